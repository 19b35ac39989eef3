/*
 * Draws the game's pictures on the CPU, pixel by pixel, and hands them out as shared sprites. A
 * colour function goes through paint, which turns it into an 8-bit texture, and keep wraps that
 * texture in a named sprite. The skies first build up a float buffer, gradient and nebula before
 * stars, and are converted only at the end. Each public function draws on its first call and
 * returns the same sprites afterwards. Their static holders are allocated with new and not
 * deleted, so no destructor runs for them at program exit.
 */
#include "behaviours/scenes/tap_dot_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "platform/core/random.h"
#include "platform/ui/style.h"

namespace behaviours::scenes::art {

namespace render = platform::render;
namespace style = platform::ui::style;

namespace {

// A texture of w x h from a colour per pixel centre (x right, y up, in pixels).
std::shared_ptr<render::Texture> paint(int w, int h, const std::function<glm::vec4(float, float)>& colour) {
    // Four bytes a pixel, row y = 0 first: a 640 x 360 picture takes 921600 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Clamping has to come before the conversion to bytes, because stars can lift a
            // channel above 1: 1.2 would become 306, which wraps to 50 and leaves a dark spot in a
            // bright star.
            const glm::vec4 c = glm::clamp(colour(x + 0.5f, y + 0.5f), 0.f, 1.f);
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
            for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::lround(c[i] * 255));
        }
    }
    return render::Texture::fromPixels(w, h, std::move(rgba));
}

std::shared_ptr<render::Sprite> keep(const char* name, std::shared_ptr<render::Texture> texture) {
    return render::Sprite::create(std::move(texture), name);
}

// Distance from the centre of an n x n texture, 0 at the centre and 1 at the edge.
float radial(float x, float y, int n) {
    // The edge here is the middle of a side. Corners lie further out, at about 1.41, so callers
    // must cope with values above 1.
    return glm::length(glm::vec2(x, y) - glm::vec2(n * 0.5f)) / (n * 0.5f);
}

// The alpha of colour is the strength of the cloud at its centres, not the opacity of the picture,
// which is always opaque. The seed fixes the star pattern, so a sky looks the same on each run.
struct Nebula {
    glm::vec4 colour;
    glm::vec2 centres[2];  // fractions of the picture
    std::uint64_t seed;
};

std::shared_ptr<render::Sprite> background(const char* name, const Nebula& nebula) {
    constexpr int kW = 640, kH = 360;
    std::vector<glm::vec3> colour(static_cast<std::size_t>(kW * kH));
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // #1B2450 at the bottom to #0B1026 at the top.
            glm::vec3 c = glm::mix(style::kBackgroundBottom, style::kBackgroundTop, (y + 0.5f) / kH);
            for (glm::vec2 centre : nebula.centres) {
                // The offset is measured in cloud radii of 288 pixels across and 216 up, which
                // makes the cloud an ellipse.
                const glm::vec2 d =
                    (glm::vec2(x, y) - centre * glm::vec2(kW, kH)) / glm::vec2(kW * 0.45f, kH * 0.6f);
                // The blend falls off as a Gaussian: full strength at the centre, about 11% of it
                // one radius away. For a strength of 0.45 that is 0.05.
                c = glm::mix(c, glm::vec3(nebula.colour), std::exp(-glm::dot(d, d) * 2.2f) * nebula.colour.a);
            }
            colour[static_cast<std::size_t>(y * kW + x)] = c;
        }
    }
    // Stars: small discs of several sizes and brightnesses, stamped over the sky.
    platform::Rng rng(nebula.seed);
    for (int i = 0; i < 160; ++i) {
        // Braces evaluate x before y. The order of the random draws decides the picture for a
        // given seed, so reordering or adding draws changes the whole star field.
        const glm::vec2 at{rng.range(0.f, float(kW)), rng.range(0.f, float(kH))};
        const float radius = rng.range(0.5f, 1.4f), brightness = rng.range(0.3f, 1.f);
        // A star reaches at most 1.4 + 1 = 2.4 pixels, so a window of 3 to each side holds all of
        // it. The max and min keep stars near the border inside the buffer.
        for (int y = std::max(0, int(at.y - 3)); y < std::min(kH, int(at.y + 3)); ++y)
            for (int x = std::max(0, int(at.x - 3)); x < std::min(kW, int(at.x + 3)); ++x) {
                const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - at);
                // Light is added to the sky, full within radius and fading to nothing one pixel
                // further out. With radius 1, a pixel 1.5 away gets half the brightness.
                colour[static_cast<std::size_t>(y * kW + x)] +=
                    brightness * std::clamp(radius + 1 - d, 0.f, 1.f);
            }
    }
    // paint passes pixel centres, so truncating 12.5 to 12 gives back the buffer's column, and
    // likewise the row.
    return keep(name, paint(kW, kH, [&](float x, float y) {
                    return glm::vec4(colour[static_cast<std::size_t>(int(y) * kW + int(x))], 1);
                }));
}

}  // namespace

const std::vector<std::shared_ptr<render::Sprite>>& backgrounds() {
    static const auto* list = new std::vector<std::shared_ptr<render::Sprite>>{
        background("tapdot/violet nebula",
                   {style::rgb(0x6B4CD6, 0.45f), {{0.28f, 0.7f}, {0.75f, 0.35f}}, 11}),
        background("tapdot/teal nebula", {style::rgb(0x1FB5A8, 0.35f), {{0.7f, 0.72f}, {0.2f, 0.25f}}, 23}),
        background("tapdot/rose nebula", {style::rgb(0xD64C8A, 0.35f), {{0.5f, 0.55f}, {0.9f, 0.15f}}, 37}),
    };
    return *list;
}

std::shared_ptr<render::Sprite> dot() {
    static const auto* s = new std::shared_ptr<render::Sprite>(
        keep("tapdot/dot", paint(128, 128, [](float x, float y) {
                 const float r = radial(x, y, 128);
                 // Opaque up to 0.945 of the radius and gone at 0.97, a ramp of about 1.6 pixels
                 // that smooths the rim.
                 const float edge = std::clamp((0.97f - r) * 40, 0.f, 1.f);
                 // Lit from the upper left: brighter there, a little darker toward the lower right.
                 const float light =
                     0.78f + 0.22f * std::clamp(1 - glm::length(glm::vec2(x - 44, y - 84)) / 70, 0.f, 1.f);
                 // The three channels are equal, so a tint colours the orb and keeps its shading.
                 return glm::vec4(light, light, light, edge);
             })));
    return *s;
}

std::shared_ptr<render::Sprite> glow() {
    static const auto* s = new std::shared_ptr<render::Sprite>(
        keep("tapdot/glow", paint(128, 128, [](float x, float y) {
                 // Clamping before squaring matters in the corners, where 1 - radial is negative:
                 // -0.41 squared would give an alpha of 0.17 there. Halfway out the alpha is 0.25.
                 const float a = std::pow(std::clamp(1 - radial(x, y, 128), 0.f, 1.f), 2.f);
                 return glm::vec4(1, 1, 1, a);
             })));
    return *s;
}

std::shared_ptr<render::Sprite> ring() {
    static const auto* s = new std::shared_ptr<render::Sprite>(
        keep("tapdot/ring", paint(128, 128, [](float x, float y) {
                 // The line's middle is about 56 pixels from the centre. Alpha is full within 2.5
                 // pixels of it and 0 from 3.5 on, so the ring ends near 60, inside the picture's
                 // 64.
                 const float d = std::abs(radial(x, y, 128) - 0.88f) * 64;  // pixels from the ring's middle
                 return glm::vec4(1, 1, 1, std::clamp(3.5f - d, 0.f, 1.f));
             })));
    return *s;
}

}  // namespace behaviours::scenes::art
