/*
 * Connects renderer colours to the tween engine. Four constant accessors each join a channel count
 * to a getter and a setter on an Object, and the public functions pass one of them to to() with
 * the target, end value and duration. One-channel accessors carry their value in x and leave the
 * rest zero.
 */
#include "platform/render/tweens.h"

#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

namespace platform::tween {

namespace {

// The cast is unchecked, so an accessor must only meet objects of its own type; the typed
// overloads below see to that.
render::Renderer& asRenderer(Object& o) {
    return static_cast<render::Renderer&>(o);
}
render::SpriteRenderer& asSprite(Object& o) {
    return static_cast<render::SpriteRenderer&>(o);
}

const Accessor kMaterialColor{4, [](Object& o) { return asRenderer(o).material().color(); },
                              [](Object& o, const glm::vec4& v) { asRenderer(o).material().setColor(v); }};
const Accessor kMaterialAlpha{
    1, [](Object& o) { return glm::vec4(asRenderer(o).material().color().a, 0, 0, 0); },
    [](Object& o, const glm::vec4& v) {
        // Reads the current colour on each write and replaces alpha alone, so rgb set meanwhile
        // survives: (0, 1, 0, 1) with v.x 0.5 becomes (0, 1, 0, 0.5).
        auto& m = asRenderer(o).material();
        glm::vec4 c = m.color();
        c.a = v.x;
        m.setColor(c);
    }};
const Accessor kSpriteColor{4, [](Object& o) { return asSprite(o).color; },
                            [](Object& o, const glm::vec4& v) { asSprite(o).color = v; }};
const Accessor kSpriteAlpha{1, [](Object& o) { return glm::vec4(asSprite(o).color.a, 0, 0, 0); },
                            [](Object& o, const glm::vec4& v) { asSprite(o).color.a = v.x; }};

}  // namespace

Tween color(render::Renderer& renderer, glm::vec4 end, float duration) {
    return to(renderer, kMaterialColor, end, duration);
}
Tween fade(render::Renderer& renderer, float alpha, float duration) {
    return to(renderer, kMaterialAlpha, glm::vec4(alpha, 0, 0, 0), duration);
}
Tween color(render::SpriteRenderer& sprite, glm::vec4 end, float duration) {
    return to(sprite, kSpriteColor, end, duration);
}
Tween fade(render::SpriteRenderer& sprite, float alpha, float duration) {
    return to(sprite, kSpriteAlpha, glm::vec4(alpha, 0, 0, 0), duration);
}

}  // namespace platform::tween
