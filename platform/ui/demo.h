#pragma once
// A scene that shows the shared look: starfield, top bar with the coin balance, a panel with
// the three button styles, a toggle, a slider and two filled images. The lead can put
// `build` in the app's build list; `addTestPanel` is the fixed (motionless) panel the render
// screenshot test draws over its 3D scene.

#include "platform/core/scene.h"

namespace platform::ui {
class Canvas;
}

namespace platform::ui::demo {

void build(SceneBuilder& scene);

// A canvas with one rounded panel (a heading, a line of body text, a 70 % radial fill and a
// 40 % bar) in the lower-left quarter of the screen. Nothing in it moves, so a screenshot of
// it is the same on every run.
Canvas& addTestPanel(SceneBuilder& scene);

}  // namespace platform::ui::demo
