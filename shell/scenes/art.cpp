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
                blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
            }
    }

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

float roundedBox(glm::vec2 p, glm::vec2 center, glm::vec2 half, float r) {
    glm::vec2 q = glm::abs(p - center) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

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
        return std::max(dx, dy);
    });
}

template <class Make>
SpritePtr cached(SpritePtr& slot, Make make) {
    if (!slot) slot = make();
    return slot;
}

}  // namespace

SpritePtr coin() {
    static SpritePtr s;
    return cached(s, [] {
        Canvas c(64, 64);
        c.fill(hex(0xC99A1E), [](glm::vec2 p) { return circle(p, {32, 32}, 29); });
        c.fill(hex(0xFFD34D), [](glm::vec2 p) { return circle(p, {32, 32}, 24); });
        c.fill(hex(0xFFE89A), [](glm::vec2 p) { return circle(p, {26, 38}, 8); });
        c.fill(hex(0xC99A1E), [](glm::vec2 p) { return roundedBox(p, {32, 32}, {4, 13}, 2); });
        return c.sprite("coin");
    });
}

SpritePtr soundOnIcon() {
    static SpritePtr s;
    return cached(s, [] {
        Canvas c(64, 64);
        const glm::vec4 white = hex(0xF2F5FF);
        speaker(c, white);
        for (float r : {8.0f, 16.0f}) {
            c.fill(white, [r](glm::vec2 p) {
                const float ring = std::abs(circle(p, {36, 32}, r)) - 2.0f;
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
        // Glow, then the planet with a lit side, then the ring in front.
        c.fill(hex(0x3FA7FF, 0.18f), [&](glm::vec2 p) { return circle(p, center, 100); });
        c.fill(hex(0x3A4C9A), [&](glm::vec2 p) { return circle(p, center, 76); });
        c.fill(hex(0x3FA7FF), [&](glm::vec2 p) {
            return std::max(circle(p, center, 76), -circle(p, {150, 110}, 70));
        });
        c.fill(hex(0x9FD4FF, 0.6f), [&](glm::vec2 p) { return circle(p, {100, 160}, 14); });
        c.fill(hex(0xFFB020), [&](glm::vec2 p) {
            // A tilted ellipse ring, open where the planet hides it.
            glm::vec2 q = p - center;
            const float ca = std::cos(0.35f), sa = std::sin(0.35f);
            glm::vec2 r{q.x * ca + q.y * sa, -q.x * sa + q.y * ca};
            const float e = std::abs(glm::length(glm::vec2(r.x / 118.0f, r.y / 30.0f)) - 1.0f) * 30.0f - 4.0f;
            const bool behind = r.y > 0 && circle(p, center, 76) < 0;
            return behind ? 1.0f : e;
        });
        return c.sprite("splash-planet");
    });
}

SpritePtr panel() {
    static SpritePtr s;
    return cached(s, [] {
        Canvas c(64, 64);
        c.fill(hex(0x3A4C9A), [](glm::vec2 p) { return roundedBox(p, {32, 32}, {32, 32}, 16); });
        // The fill sits 2 px inside the border.
        Canvas inner(64, 64);
        inner.fill(hex(0x1E2A5A), [](glm::vec2 p) { return roundedBox(p, {32, 32}, {30, 30}, 14); });
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const std::uint8_t* q = &inner.px[static_cast<std::size_t>((y * 64 + x) * 4)];
                c.blend(x, y, glm::vec4(q[0], q[1], q[2], 255) / 255.0f, q[3] / 255.0f);
            }
        // 92% opacity overall.
        for (std::size_t i = 3; i < c.px.size(); i += 4) c.px[i] = static_cast<std::uint8_t>(c.px[i] * 0.92f);
        return c.sprite("panel", {20, 20, 20, 20});
    });
}

SpritePtr roundedWhite() {
    static SpritePtr s;
    return cached(s, [] {
        Canvas c(64, 64);
        c.fill(glm::vec4(1), [](glm::vec2 p) { return roundedBox(p, {32, 32}, {32, 32}, 16); });
        return c.sprite("rounded", {20, 20, 20, 20});
    });
}

SpritePtr backdropGradient() {
    static SpritePtr s;
    return cached(s, [] {
        Canvas c(4, 128);
        const glm::vec4 bottom = hex(0x0B1026), top = hex(0x1B2450);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) c.blend(x, y, glm::mix(bottom, top, y / float(c.h - 1)), 1);
        return c.sprite("backdrop");
    });
}

SpritePtr stars(int layer) {
    static SpritePtr s[3];
    layer = std::clamp(layer, 0, 2);
    return cached(s[layer], [layer] {
        Canvas c(512, 288);
        // A small LCG: the same sky on every run.
        std::uint32_t seed = 0x9E3779B9u * static_cast<std::uint32_t>(layer + 1);
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / float(1 << 24);
        };
        const int count = 120 - layer * 35;
        const float radius = 0.7f + 0.45f * layer;
        for (int i = 0; i < count; ++i) {
            const glm::vec2 p{next() * c.w, next() * c.h};
            const float bright = 0.45f + 0.55f * next();
            const glm::vec4 col = glm::mix(hex(0x9AA6D6), hex(0xF2F5FF), bright);
            const int x0 = static_cast<int>(p.x) - 3, y0 = static_cast<int>(p.y) - 3;
            for (int y = y0; y <= y0 + 6; ++y)
                for (int x = x0; x <= x0 + 6; ++x) {
                    const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - p) - radius;
                    c.blend(x, y, col, std::clamp(0.5f - d, 0.0f, 1.0f) * bright);
                }
        }
        return c.sprite("stars" + std::to_string(layer));
    });
}

}  // namespace shell::art
