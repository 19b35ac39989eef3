/*
 * Builds the geometry of images inside their own rectangle, in local units. Image::populate works
 * out the rectangle, texture and uv range once, then hands them to one of three builders according
 * to the type. The sliced builder falls back to the simple one when there is nothing to slice. The
 * filled builder works in a 0..1 square and maps its points to positions and uvs at the end. The
 * meshKey methods condense the sprite, texture and shape settings into one value that changes when
 * they do.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace platform::ui {

// Divides the sprite's pixel rectangle by the texture size. A rectangle of (32, 0, 32, 64) in a
// 128 by 64 texture gives (0.25, 0, 0.5, 1). An empty texture is caught first, so neither division
// can be by zero.
glm::vec4 spriteUv(const render::Sprite* sprite) {
    if (!sprite || !sprite->texture || sprite->texture->width() <= 0 || sprite->texture->height() <= 0)
        return {0, 0, 1, 1};
    float w = static_cast<float>(sprite->texture->width()), h = static_cast<float>(sprite->texture->height());
    const glm::vec4& r = sprite->rect;
    if (r.z <= 0 || r.w <= 0) return {0, 0, 1, 1};
    return {r.x / w, r.y / h, (r.x + r.z) / w, (r.y + r.w) / h};
}

void Image::setFillAmount(float amount) {
    // NaN is tested before clamping because its comparisons are all false: it could pass through a
    // clamp, and also get past the `amount <= 0` exit in populateFilled.
    fillAmount_ = std::isnan(amount) ? 0.0f : math::clamp01(amount);
}

void Image::populate(UiMesh& mesh, float) {
    Rect r = rectTransform().rect();
    if (r.width <= 0 || r.height <= 0) return;
    const render::Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    glm::vec4 uv = spriteUv(sprite.get());
    switch (type) {
        case ImageType::Simple:
            populateSimple(mesh, r, uv, tex, color);
            break;
        case ImageType::Sliced:
            populateSliced(mesh, r, uv, tex, color);
            break;
        case ImageType::Filled:
            populateFilled(mesh, r, uv, tex, color);
            break;
    }
}

bool Image::meshKey(std::uint64_t& key) const {
    MeshKey k;
    k.add(sprite.get());
    // The pointers alone would miss edits made in place, so the texture size and the sprite's
    // rect, border and scale go in by value.
    if (sprite) {
        k.add(sprite->texture.get());
        if (sprite->texture) k.add(sprite->texture->width()).add(sprite->texture->height());
        k.add(sprite->rect).add(sprite->border).add(sprite->pixelsPerUnit);
    }
    k.add(type).add(fillMethod).add(fillOrigin).add(fillClockwise).add(fillCenter);
    k.add(pixelsPerUnitMultiplier).add(fillAmount_);
    key = k.value();
    return true;
}

void Image::populateSimple(UiMesh& mesh, const Rect& r, glm::vec4 uv, const render::Texture* tex,
                           glm::vec4 c) {
    mesh.addQuad(tex, r.min(), r.max(), uv, c);
}

// Cuts the rectangle into a 3 by 3 grid. Corners keep their border size, while the edges and the
// middle stretch to take up the rest.
void Image::populateSliced(UiMesh& mesh, const Rect& r, glm::vec4 uv, const render::Texture* tex,
                           glm::vec4 c) {
    if (!sprite || !tex || sprite->border == glm::vec4(0)) {
        populateSimple(mesh, r, uv, tex, c);
        return;
    }
    // Border sizes in local units: left, bottom, right, top.
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    float mult = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    // A 20 pixel border at 200 pixels per unit with a multiplier of 1 is drawn 20 * 100 / 200 = 10
    // units wide.
    glm::vec4 b = sprite->border * (100.0f / ppu) / mult;
    // A rectangle smaller than its borders shrinks them in proportion.
    if (b.x + b.z > r.width && b.x + b.z > 0) {
        // With borders of 30 and 10 in a width of 20, k is 0.5 and they become 15 and 5. The
        // middle column then has no width and is skipped below, where otherwise the columns would
        // overlap.
        float k = r.width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0) {
        float k = r.height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const glm::vec4& bp = sprite->border;  // pixels in the texture
    float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    // The uv cuts use the unscaled pixel borders, so a shrunken border still shows its whole strip
    // of the texture.
    float us[4] = {uv.x, uv.x + bp.x / tw, uv.z - bp.z / tw, uv.z};
    float vs[4] = {uv.y, uv.y + bp.y / th, uv.w - bp.w / th, uv.w};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            mesh.addQuad(tex, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]},
                         c);
        }
    }
}

namespace {

// Where the ray from `c` at `angle` (degrees) leaves the unit square.
glm::vec2 squareExit(glm::vec2 c, float angle) {
    float a = angle * math::kDeg2Rad;
    glm::vec2 d(std::cos(a), std::sin(a));
    // The direction has unit length, so at least one axis passes the test below and replaces this
    // starting value.
    float t = 1e9f;
    for (int k = 0; k < 2; ++k) {
        // The cosine of 90 degrees comes out as a tiny non-zero number. From a centre on the left
        // wall it could give a distance of 0 and collapse the exit point onto the centre.
        if (std::abs(d[k]) < 1e-6f) continue;
        // Signed distance to the wall the ray heads for; its sign matches d[k], so the quotient is
        // not negative. From (0.5, 0.5) at 0 degrees only x counts: t is 0.5 and the exit is (1,
        // 0.5).
        float edge = d[k] > 0 ? 1.0f - c[k] : -c[k];
        t = std::min(t, edge / d[k]);
    }
    glm::vec2 p = c + d * t;
    return glm::clamp(p, glm::vec2(0), glm::vec2(1));
}

}  // namespace

void Image::populateFilled(UiMesh& mesh, const Rect& r, glm::vec4 uv, const render::Texture* tex,
                           glm::vec4 c) {
    const float amount = fillAmount_;
    if (amount <= 0) return;
    // Maps a point of the unit square to position and uv together, so a partial fill crops the
    // picture instead of squeezing it.
    auto vertexAt = [&](glm::vec2 n) {
        render::OverlayVertex v;
        v.pos = r.min() + n * r.size();
        v.uv = {uv.x + (uv.z - uv.x) * n.x, uv.y + (uv.w - uv.y) * n.y};
        v.color = c;
        return v;
    };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // A horizontal fill of 0.25 from origin 1 sets lo.x to 0.75 and covers the right quarter.
        glm::vec2 lo(0, 0), hi(1, 1);
        // Origin 0 fills from the left (bottom), 1 from the right (top).
        if (fillOrigin == 1)
            lo[axis] = 1 - amount;
        else
            hi[axis] = amount;
        render::OverlayVertex v[4] = {vertexAt(lo), vertexAt({hi.x, lo.y}), vertexAt(hi),
                                      vertexAt({lo.x, hi.y})};
        mesh.addQuad(tex, v);
        return;
    }

    // Radial fills: a fan from the centre over the swept angle.
    glm::vec2 center;
    float range, cwStart;
    // fillOrigin is a plain public int, and it indexes tables of four entries below.
    const int o = std::clamp(fillOrigin, 0, 3);
    if (fillMethod == FillMethod::Radial90) {
        static constexpr glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // BL, TL, TR, BR
        center = corners[o];
        range = 90;
        // Angles are in degrees, counterclockwise from the +x axis. Bottom left starts at 90
        // (straight up) and sweeps down to 0; each next corner starts 90 lower.
        cwStart = 90.0f - 90.0f * static_cast<float>(o);
    } else if (fillMethod == FillMethod::Radial180) {
        static constexpr glm::vec2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // B, L, T, R
        center = edges[o];
        range = 180;
        cwStart = 180.0f - 90.0f * static_cast<float>(o);
    } else {
        center = {0.5f, 0.5f};
        range = 360;
        static constexpr float starts[4] = {-90, 0, 90, 180};  // Bottom, Right, Top, Left
        cwStart = starts[o];
    }
    float lo, hi;
    // Both directions give lo <= hi, which the corner search relies on. Radial90 at origin 0 and
    // amount 0.5 covers 45..90 clockwise and 0..45 counterclockwise. A full circle starts at the
    // same angle either way.
    if (fillClockwise) {
        hi = cwStart;
        lo = cwStart - amount * range;
    } else {
        lo = range == 360 ? cwStart : cwStart - range;
        hi = lo + amount * range;
    }
    // Boundary points: the two sweep ends and every square corner strictly between them.
    float angles[8];
    int n = 0;
    angles[n++] = lo;
    static constexpr glm::vec2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float between[4];
    int m = 0;
    for (glm::vec2 q : square) {
        glm::vec2 d = q - center;
        // A corner that is itself the fan's centre has no direction.
        if (glm::dot(d, d) < 1e-8f) continue;
        // The angle is shifted by whole turns to the first value above lo, so one comparison with
        // hi decides. For a clockwise Radial360 from the bottom at 0.5, the sweep is -270..-90:
        // the top left corner moves from 135 to -225 and is kept.
        float a = std::atan2(d.y, d.x) * math::kRad2Deg;
        while (a <= lo) a += 360;
        while (a - 360 > lo) a -= 360;
        if (a < hi) between[m++] = a;
    }
    for (int i = 1; i < m; ++i)  // at most four: a plain insertion sort
        for (int j = i; j > 0 && between[j] < between[j - 1]; --j) std::swap(between[j], between[j - 1]);
    for (int i = 0; i < m; ++i) angles[n++] = between[i];
    angles[n++] = hi;
    render::OverlayVertex cv = vertexAt(center);
    // Each slice joins neighbouring boundary points, so the angles must be in order. With the
    // corners included, its outer edge runs along one side of the square instead of cutting a
    // corner off.
    for (int i = 0; i + 1 < n; ++i) {
        if (angles[i + 1] - angles[i] < 1e-4f) continue;
        render::OverlayVertex a = vertexAt(squareExit(center, angles[i]));
        render::OverlayVertex b = vertexAt(squareExit(center, angles[i + 1]));
        mesh.addTriangle(tex, cv, a, b);
    }
}

bool RawImage::meshKey(std::uint64_t& key) const {
    key = MeshKey().add(texture.get()).add(uvRect).value();
    return true;
}

void RawImage::populate(UiMesh& mesh, float) {
    Rect r = rectTransform().rect();
    if (r.width <= 0 || r.height <= 0) return;
    // uvRect holds a width and height while addQuad takes two opposite corners: (0.25, 0, 0.5, 1)
    // becomes u from 0.25 to 0.75.
    glm::vec4 uv{uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w};
    mesh.addQuad(texture.get(), r.min(), r.max(), uv, color);
}

}  // namespace platform::ui
