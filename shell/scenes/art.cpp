/*
 * Draws the shell's icons and splash planet pixel by pixel into RGBA buffers and wraps them as
 * sprites. Shapes are signed distance functions, negative inside; Canvas turns each distance into
 * edge coverage and blends the colour over what is already there, so the order of fills is the
 * order of layers. Each public function draws on its first call, keeps the sprite in a static slot
 * and returns that same shared sprite afterwards.
 */
#include "shell/scenes/art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace shell::art {

namespace {

// An RGBA buffer, four bytes per pixel in rows of `w`, that starts fully transparent.
struct Canvas {
    int w, h;
    std::vector<std::uint8_t> px;
    Canvas(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(width * height * 4), 0) {}

    // Blends `c` (straight alpha) over the pixel with coverage `a`.
    void blend(int x, int y, glm::vec4 c, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
        const float sa = std::clamp(c.a * a, 0.0f, 1.0f);
        const float da = p[3] / 255.0f;
        // Source-over with straight alpha: the colour is divided by the resulting alpha again. An
        // opaque colour at coverage 0.5 over an empty pixel gives oa = 0.5 and keeps its full
        // colour, so edges do not darken. When oa is 0 the division is skipped.
        const float oa = sa + da * (1 - sa);
        for (int i = 0; i < 3; ++i) {
            const float s = c[i];
            const float d = p[i] / 255.0f;
            const float o = oa > 0 ? (s * sa + d * da * (1 - sa)) / oa : 0;
            p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(o, 0.0f, 1.0f) * 255));
        }
        p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }

    // Fills where `sd` (signed distance, negative inside) is below 0, anti-aliased.
    template <class F>
    void fill(glm::vec4 c, F sd) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float d = sd(glm::vec2(x + 0.5f, y + 0.5f));
                // The edge is one pixel wide: distance -0.5 gives full coverage, 0 gives half and
                // 0.5 or more gives none.
                blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
            }
    }

    // Moves the pixels out, so this must be the last call on a canvas.
    SpritePtr sprite(std::string name, glm::vec4 border = glm::vec4(0)) {
        auto s = std::make_shared<platform::render::Sprite>();
        s->texture = platform::render::Texture::fromPixels(w, h, std::move(px));
        s->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
        s->border = border;
        s->name = std::move(name);
        return s;
    }
};

glm::vec4 hex(std::uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

float circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

// Shrinks the box by `r`, measures to that core and subtracts `r` again. At the centre of the
// speaker's box, q is (-5, -7), so the result is 0 - 5 - 2 = -7: the nearest side is 7 away.
float roundedBox(glm::vec2 p, glm::vec2 center, glm::vec2 half, float r) {
    glm::vec2 q = glm::abs(p - center) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A line of half width `r` with round ends, because `t` is clamped to the end points. `a` and `b`
// must differ, as their squared distance is the divisor.
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    glm::vec2 pa = p - a, ba = b - a;
    float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * t) - r;
}

// A speaker: box plus cone, pointing right.
void speaker(Canvas& c, glm::vec4 col) {
    c.fill(col, [](glm::vec2 p) { return roundedBox(p, {16, 32}, {7, 9}, 2); });
    c.fill(col, [](glm::vec2 p) {
        // Cone: a trapezoid from x 20..34, half height 9 at x 20 to 20 at x 34.
        const float t = std::clamp((p.x - 20) / 14.0f, 0.0f, 1.0f);
        const float half = 9 + 11 * t;
        const float dx = std::max(20 - p.x, p.x - 34);
        const float dy = std::abs(p.y - 32) - half;
        // Taking the max of two distances keeps only the area inside both. Halfway along, at x 27,
        // t is 0.5 and the half height 14.5.
        return std::max(dx, dy);
    });
}

template <class Make>
SpritePtr cached(SpritePtr& slot, Make make) {
    if (!slot) slot = make();
    return slot;
}

}  // namespace

SpritePtr soundOnIcon() {
    static SpritePtr s;
    return cached(s, [] {
        Canvas c(64, 64);
        const glm::vec4 white = hex(0xF2F5FF);
        speaker(c, white);
        for (float r : {8.0f, 16.0f}) {
            c.fill(white, [r](glm::vec2 p) {
                const float ring = std::abs(circle(p, {36, 32}, r)) - 2.0f;
                // The max cuts the ring off left of x = 40 + 0.3r: 42.4 for the small arc and 44.8
                // for the large one.
                return std::max(ring, 40 - p.x + r * 0.3f);  // right-hand arc only
            });
        }
        return c.sprite("sound-on");
    });
}

SpritePtr soundOffIcon() {
    static SpritePtr s;
    return cached(s, [] {
        Canvas c(64, 64);
        speaker(c, hex(0x9AA6D6));
        const glm::vec4 red = hex(0xFF4D5E);
        c.fill(red, [](glm::vec2 p) { return segment(p, {40, 22}, {56, 42}, 2.5f); });
        c.fill(red, [](glm::vec2 p) { return segment(p, {40, 42}, {56, 22}, 2.5f); });
        return c.sprite("sound-off");
    });
}

SpritePtr splashPlanet() {
    static SpritePtr s;
    return cached(s, [] {
        Canvas c(256, 256);
        const glm::vec2 center{128, 128};
        auto planet = [center](glm::vec2 p) { return circle(p, center, 74); };
        // Ring in the planet's tilted plane (x along the ring, y across it).
        auto ring = [center](glm::vec2 p) {
            const glm::vec2 q = p - center;
            const float ca = std::cos(0.35f), sa = std::sin(0.35f);
            const glm::vec2 r{q.x * ca + q.y * sa, -q.x * sa + q.y * ca};
            // The ellipse has half axes 116 and 28; scaling by 28 turns the normalised distance
            // back into pixels across the ring only. The band is therefore 3.5 px to each side
            // there, but 14.5 px (116 * 3.5 / 28) at the long ends.
            return std::abs(glm::length(glm::vec2(r.x / 116.0f, r.y / 28.0f)) - 1.0f) * 28.0f - 3.5f;
        };
        auto ringHalf = [center](glm::vec2 p, bool front) {
            const glm::vec2 q = p - center;
            const float across = -q.x * std::sin(0.35f) + q.y * std::cos(0.35f);
            // Zero counts as front, so each pixel centre falls in exactly one half and the ring
            // has no doubled seam.
            return front ? across <= 0 : across > 0;
        };
        c.fill(hex(0x3FA7FF, 0.16f), [&](glm::vec2 p) { return circle(p, center, 98); });
        // The far half of the ring, then the planet over it, then the near half.
        c.fill(hex(0xC98A12), [&](glm::vec2 p) { return ringHalf(p, false) ? ring(p) : 1.0f; });
        c.fill(hex(0x3FA7FF), planet);
        // Bands and a soft shadow on the side away from the light (upper left).
        c.fill(hex(0x2F86D6, 0.8f),
               [&](glm::vec2 p) { return std::max(planet(p), std::abs(p.y - 104) - 9); });
        c.fill(hex(0x2F86D6, 0.6f),
               [&](glm::vec2 p) { return std::max(planet(p), std::abs(p.y - 150) - 6); });
        c.fill(hex(0x9FD4FF, 0.55f), [&](glm::vec2 p) { return circle(p, {100, 162}, 16); });
        c.fill(hex(0x0B1026, 0.45f), [&](glm::vec2 p) {
            // The planet minus a larger disc shifted to the upper left: what remains is a crescent
            // about 20 px thick at the lower right.
            return std::max(planet(p), -circle(p, {108, 148}, 82));
        });
        c.fill(hex(0xFFB020), [&](glm::vec2 p) { return ringHalf(p, true) ? ring(p) : 1.0f; });
        return c.sprite("splash-planet");
    });
}

}  // namespace shell::art
