/*
 * Turns a sprite into two textured triangles and swaps sprites by name. The bounds and the written
 * vertices both come from corners(), so culling and drawing agree on flips, pivot and transform. A
 * collection only replaces the pointer its display holds, and the new sprite is picked up when the
 * display next reads it.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/game_object.h"
#include "platform/log.h"
#include "platform/render/camera.h"

namespace platform::render {

// Needs a non-null sprite, which both callers check first. Corners run lower left, lower right,
// upper right, upper left before any flip. For a size of 2x1 and a pivot of (0.5, 0), lo is (-1,
// 0) and hi is (1, 1).
void SpriteRenderer::corners(glm::vec3 out[4], glm::vec2 uv[4]) const {
    glm::vec2 size = sprite->worldSize();
    glm::vec2 lo = -sprite->pivot * size;
    glm::vec2 hi = lo + size;
    // Flipping mirrors about the pivot, as a negative scale would.
    if (flipX) {
        // With the pivot at the left edge and width 2, x from 0 to 2 becomes 0 to -2. lo may then
        // exceed hi, which is why bounds() encapsulates all four corners.
        lo.x = -lo.x;
        hi.x = -hi.x;
    }
    if (flipY) {
        lo.y = -lo.y;
        hi.y = -hi.y;
    }
    const glm::mat4& m = transform().localToWorldMatrix();
    out[0] = glm::vec3(m * glm::vec4(lo.x, lo.y, 0, 1));
    out[1] = glm::vec3(m * glm::vec4(hi.x, lo.y, 0, 1));
    out[2] = glm::vec3(m * glm::vec4(hi.x, hi.y, 0, 1));
    out[3] = glm::vec3(m * glm::vec4(lo.x, hi.y, 0, 1));
    glm::vec4 r = sprite->uv();
    uv[0] = {r.x, r.y};
    uv[1] = {r.z, r.y};
    uv[2] = {r.z, r.w};
    uv[3] = {r.x, r.w};
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return {transform().position(), glm::vec3(0)};
    glm::vec3 c[4];
    glm::vec2 uv[4];
    corners(c, uv);
    Bounds b{c[0], glm::vec3(0)};
    for (int i = 1; i < 4; ++i) b.encapsulate(c[i]);
    return b;
}

bool SpriteRenderer::collect(const Camera&, DrawItem& item) {
    if (!sprite || !sprite->texture || sprite->rect.z <= 0 || sprite->rect.w <= 0) return false;
    item.texture = sprite->texture.get();
    // Must equal what writeVertices() returns: two triangles sharing the diagonal from corner 0 to
    // corner 2.
    item.vertexCount = 6;
    return true;
}

std::uint32_t SpriteRenderer::writeVertices(const Camera&, DynVertex* out, std::uint32_t max) {
    if (max < 6 || !sprite) return 0;
    glm::vec3 c[4];
    glm::vec2 uv[4];
    corners(c, uv);
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) out[i] = {c[order[i]], uv[order[i]], color};
    return 6;
}

std::shared_ptr<Sprite> SpriteCollection::find(std::string_view name) const {
    // Null entries are skipped, and the first of several equal names wins.
    for (const auto& s : sprites)
        if (s && s->name == name) return s;
    return nullptr;
}

bool SpriteCollection::setSprite(std::string_view name) {
    SpriteDisplay* display =
        target ? dynamic_cast<SpriteDisplay*>(target.get()) : getComponent<SpriteDisplay>();
    if (!display) {
        log::warn("sprite collection on {}: {} to set \"{}\" on", gameObject().name(),
                  target ? "its target shows no sprites" : "no sprite renderer or image", name);
        return false;
    }
    auto s = find(name);
    if (!s) {
        log::warn("sprite collection on {}: no sprite named \"{}\"; keeping the current one",
                  gameObject().name(), name);
        return false;
    }
    display->displayedSprite() = std::move(s);
    return true;
}

}  // namespace platform::render
