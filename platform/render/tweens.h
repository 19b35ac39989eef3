#pragma once
// Colour tweens of what renderers draw: the renderer's own material colour (`_Color`; the
// renderer's copy, so a shared material asset is left alone) and a sprite's tint. Each holds a
// Ref to the renderer, so a destroyed one is never touched (see tween.h).

#include <glm/glm.hpp>

#include "platform/tween/tween.h"

namespace platform::render {
class Renderer;
class SpriteRenderer;
}  // namespace platform::render

namespace platform::tween {

Tween color(render::Renderer& renderer, glm::vec4 end, float duration);
Tween fade(render::Renderer& renderer, float alpha, float duration);
// A sprite's own tint (its vertex colour), not its material's.
Tween color(render::SpriteRenderer& sprite, glm::vec4 end, float duration);
Tween fade(render::SpriteRenderer& sprite, float alpha, float duration);

}  // namespace platform::tween
