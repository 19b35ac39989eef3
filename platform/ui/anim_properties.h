#pragma once
// Registers the UI's animatable properties with the animation property registry:
//   "Graphic.color" (any UI graphic), "Image.color", "Text.color"  colour
//   "CanvasGroup.alpha"                                            float
// Safe to call more than once; the engine calls it when it installs its modules.

namespace platform::anim {

void registerUiProperties();

}  // namespace platform::anim
