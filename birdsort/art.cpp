/*
 * Paints the bird, branch, padlock and hand pictures in memory and turns them into sprites. A
 * drawing function fills a transparent Canvas from back to front, later shapes covering earlier
 * ones, and ends by handing the pixels to a texture. The public functions draw on first request
 * and keep the result in function-local statics, so later calls share one sprite. Those caches
 * take no lock, so requests belong on one thread. A bird's look is a table row chosen by kind, and
 * kinds out of range are clamped alike for table and caches.
 */
#include "birdsort/art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "birdsort/levels.h"
#include "platform/render/texture.h"

namespace birdsort::art {

namespace {

using platform::render::Sprite;
using platform::render::Texture;

// A small RGBA canvas with anti-aliased shapes (coverage from signed distances).
// Coordinates are pixels, origin bottom-left, as the texture wants its rows.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * h * 4, 0) {}

    // dist gives the signed distance to the outline in pixels, negative inside. Coverage is 0.5 -
    // d clamped to 0..1: full from half a pixel inside, half on the outline, nothing from half a
    // pixel outside. Parts beyond the canvas are simply cut off.
    template <class Dist>
    void shape(glm::vec4 c, Dist dist) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float d = dist(glm::vec2(x + 0.5f, y + 0.5f));
                const float a = std::clamp(0.5f - d, 0.f, 1.f) * c.a;
                if (a > 0) blend(x, y, c, a);
            }
    }
    // Measures where the ellipse is a unit circle, then scales back by the smaller radius. That is
    // exact for circles; along the longer axis of a stretched ellipse the soft edge gets wider.
    // Both radii must be above zero.
    void ellipse(glm::vec2 centre, glm::vec2 radii, glm::vec4 c) {
        shape(c, [=](glm::vec2 p) {
            const glm::vec2 q = (p - centre) / radii;
            return (glm::length(q) - 1.f) * std::min(radii.x, radii.y);
        });
    }
    void circle(glm::vec2 centre, float r, glm::vec4 c) { ellipse(centre, {r, r}, c); }
    // The largest of the three edge distances decides, so a point is inside only when it lies
    // behind all edges. The corners must differ, as an edge of zero length has no normal.
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 col) {
        shape(col, [=](glm::vec2 p) {
            auto edge = [&](glm::vec2 u, glm::vec2 v) {
                const glm::vec2 e = v - u, n = glm::normalize(glm::vec2(e.y, -e.x));
                return glm::dot(p - u, n);
            };
            // Winding-independent: the inside is where all edges agree.
            const float s = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? 1.f : -1.f;
            return std::max({s * edge(a, b), s * edge(b, c), s * edge(c, a)});
        });
    }
    // Distance to the nearest point of the segment, less the radius; clamping t is what rounds the
    // ends. The two ends must differ, or the division is 0/0.
    void capsule(glm::vec2 a, glm::vec2 b, float r, glm::vec4 c) {
        shape(c, [=](glm::vec2 p) {
            const glm::vec2 pa = p - a, ba = b - a;
            const float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
            return glm::length(pa - ba * t) - r;
        });
    }
    // Moves the pixel buffer out, so this must be the last call on a canvas.
    std::shared_ptr<Sprite> sprite(const char* name, float pixelsPerUnit, glm::vec2 pivot) {
        auto texture = Texture::fromPixels(w_, h_, std::move(px_));
        texture->name = name;
        return Sprite::create(std::move(texture), name, pixelsPerUnit, pivot);
    }

private:
    // Source-over mixing on colours that are not multiplied by alpha, hence the division by the
    // resulting alpha. A half-covered pixel on an empty canvas gives oa = 0.5 and out = c * 0.5 /
    // 0.5, so it stores the full colour with alpha 128 and edges get no dark fringe.
    void blend(int x, int y, glm::vec4 c, float a) {
        std::uint8_t* p = &px_[(std::size_t(y) * w_ + x) * 4];
        const float da = p[3] / 255.f;
        const float oa = a + da * (1 - a);
        for (int i = 0; i < 3; ++i) {
            const float dst = p[i] / 255.f;
            const float out = oa > 0 ? (c[i] * a + dst * da * (1 - a)) / oa : 0;
            p[i] = std::uint8_t(std::lround(std::clamp(out, 0.f, 1.f) * 255));
        }
        p[3] = std::uint8_t(std::lround(oa * 255));
    }
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

constexpr glm::vec4 rgb(std::uint32_t hex, float a = 1) {
    return {float((hex >> 16) & 0xFF) / 255.f, float((hex >> 8) & 0xFF) / 255.f, float(hex & 0xFF) / 255.f,
            a};
}

// What makes each kind recognisable at a glance besides its colour.
enum class Feature { Round, Crest, Chick, Parrot, LongBeak, Jay, Plumes, Heart, Owl };

struct Look {
    glm::vec4 body, belly, wing, beak;
    Feature feature;
};

// The row number is the kind number, so moving a row changes which bird a kind shows. Raising the
// kind count without adding a row would leave an all-zero look at the end, its body fully
// transparent.
const std::array<Look, kBirdKinds> kLooks = {{
    {rgb(0xE8443A), rgb(0xFFB199), rgb(0xA82A22), rgb(0xFFC93C), Feature::Round},     // a: robin red
    {rgb(0xFF8A1F), rgb(0xFFD3A1), rgb(0xC75F00), rgb(0x5A3A1A), Feature::Crest},     // b: orange crest
    {rgb(0xFFD93B), rgb(0xFFF2A8), rgb(0xE0A800), rgb(0xFF7A1A), Feature::Chick},     // c: yellow chick
    {rgb(0x3DBB4E), rgb(0xB6F0A0), rgb(0x1E7F31), rgb(0xF5F0E0), Feature::Parrot},    // d: green parrot
    {rgb(0x19B5B0), rgb(0xFF9D5C), rgb(0x0B7C78), rgb(0x202020), Feature::LongBeak},  // e: teal kingfisher
    {rgb(0x3F6FFF), rgb(0xDDE6FF), rgb(0x1D3FB0), rgb(0x2A2A2A), Feature::Jay},       // f: blue jay
    {rgb(0x9A4DFF), rgb(0xDCC2FF), rgb(0x6222C4), rgb(0xFFCF40), Feature::Plumes},    // g: purple plumes
    {rgb(0xFF6FB5), rgb(0xFFD1E8), rgb(0xD13B85), rgb(0x3A2030), Feature::Heart},     // h: pink
    {rgb(0xE9ECF5), rgb(0xB9A58F), rgb(0x9097AD), rgb(0xE0A020), Feature::Owl},       // i: snowy owl
}};

const Look& lookOf(int kind) {
    return kLooks[std::size_t(std::clamp(kind, 0, kBirdKinds - 1))];
}

constexpr int kBirdPixels = 128;
// Makes the 128-pixel picture kBirdSize wide: 128 / 0.62 is about 206 pixels per unit. The wing
// uses the same scale so that it fits the body.
constexpr float kBirdPpu = kBirdPixels / kBirdSize;
constexpr glm::vec4 kEyeWhite = rgb(0xFFFFFF);
constexpr glm::vec4 kPupil = rgb(0x10131F);

void eye(Canvas& c, glm::vec2 at, float r) {
    c.circle(at, r, kEyeWhite);
    c.circle(at + glm::vec2(r * 0.25f, 0), r * 0.55f, kPupil);
    c.circle(at + glm::vec2(r * 0.4f, r * 0.3f), r * 0.2f, kEyeWhite);
}

std::shared_ptr<Sprite> drawBody(int kind) {
    const Look& l = lookOf(kind);
    Canvas c(kBirdPixels, kBirdPixels);
    // Default proportions, kept by features without a case below. Head and belly details follow
    // these values, but legs and tails sit at fixed canvas positions.
    glm::vec2 body{60, 50}, bodyR{38, 32}, head{86, 80};
    float headR = 24;
    switch (l.feature) {
        case Feature::Chick:
            bodyR = {34, 30}, head = {80, 72}, headR = 28;
            break;
        case Feature::Crest:
            bodyR = {34, 36}, head = {84, 86};
            break;
        case Feature::Owl:
            bodyR = {40, 38}, head = {70, 84}, headR = 30;
            break;
        case Feature::Heart:
            bodyR = {42, 34};
            break;
        case Feature::LongBeak:
            bodyR = {34, 26}, head = {76, 72}, headR = 25;
            break;
        default:
            break;
    }
    // Tails and crests first, under the body.
    switch (l.feature) {
        case Feature::Parrot:
            c.triangle({30, 48}, {2, 6}, {18, 2}, l.wing), c.triangle({28, 44}, {10, 0}, {24, 0}, l.body);
            break;
        case Feature::Jay:
            c.triangle({30, 54}, {4, 30}, {6, 16}, l.wing);
            break;
        case Feature::LongBeak:
            c.triangle({28, 50}, {8, 40}, {10, 30}, l.wing);
            break;
        default:
            c.triangle({28, 52}, {8, 46}, {14, 32}, l.wing);
            break;
    }
    if (l.feature == Feature::Crest) {
        c.triangle(head + glm::vec2(-6, 16), head + glm::vec2(-18, 34), head + glm::vec2(4, 22), l.wing);
        c.triangle(head + glm::vec2(2, 18), head + glm::vec2(2, 36), head + glm::vec2(12, 16), l.body);
    }
    if (l.feature == Feature::Jay)
        c.triangle(head + glm::vec2(-10, 14), head + glm::vec2(-26, 34), head + glm::vec2(6, 20), l.wing);
    if (l.feature == Feature::Plumes) {
        c.capsule(head + glm::vec2(-4, 18), head + glm::vec2(-14, 32), 3, l.wing);
        c.capsule(head + glm::vec2(4, 20), head + glm::vec2(6, 34), 3, l.wing);
        c.circle(head + glm::vec2(-14, 32), 6, l.beak);
        c.circle(head + glm::vec2(6, 34), 6, l.beak);
    }
    // The tuft tips reach y = 84 + 40 = 124 of 128, the highest point of all the birds.
    if (l.feature == Feature::Owl) {
        c.triangle(head + glm::vec2(-26, 12), head + glm::vec2(-22, 40), head + glm::vec2(-8, 22), l.body);
        c.triangle(head + glm::vec2(26, 12), head + glm::vec2(22, 40), head + glm::vec2(8, 22), l.body);
    }
    // Legs, then body, belly, head.
    c.capsule({56, 20}, {54, 4}, 3, rgb(0xF0A030));
    c.capsule({70, 20}, {72, 4}, 3, rgb(0xF0A030));
    c.ellipse(body, bodyR, l.body);
    // Two circles and a downward triangle in one colour merge into a heart, in place of the oval
    // belly.
    if (l.feature == Feature::Heart) {
        c.circle(body + glm::vec2(8, 2), 12, l.belly);
        c.circle(body + glm::vec2(24, 2), 12, l.belly);
        c.triangle(body + glm::vec2(-3, -2), body + glm::vec2(35, -2), body + glm::vec2(16, -26), l.belly);
    } else {
        c.ellipse(body + glm::vec2(14, -8), bodyR * glm::vec2(0.55f, 0.6f), l.belly);
    }
    c.circle(head, headR, l.body);
    // The owl looks at the viewer, so it gets two eyes with the beak below them and returns here,
    // before the side-view beak and single eye.
    if (l.feature == Feature::Owl) {
        c.circle(head + glm::vec2(-11, 0), 12, l.belly);
        c.circle(head + glm::vec2(11, 0), 12, l.belly);
        eye(c, head + glm::vec2(-11, 0), 8);
        eye(c, head + glm::vec2(11, 0), 8);
        c.triangle(head + glm::vec2(-4, -8), head + glm::vec2(4, -8), head + glm::vec2(0, -18), l.beak);
        // The pivot, 0.08 * 128 or about 10 pixels up, lies on the legs, so the object's position
        // is where the bird stands. The other return must use the same one.
        return c.sprite("bird", kBirdPpu, {0.5f, 0.08f});
    }
    // Beak.
    const glm::vec2 beakBase = head + glm::vec2(headR - 6, -2);
    switch (l.feature) {
        case Feature::LongBeak:
            c.triangle(beakBase + glm::vec2(0, 7), beakBase + glm::vec2(0, -6), beakBase + glm::vec2(30, -3),
                       l.beak);
            break;
        case Feature::Parrot:
            c.ellipse(beakBase + glm::vec2(6, -2), {10, 11}, l.beak);
            c.triangle(beakBase + glm::vec2(6, -4), beakBase + glm::vec2(16, -4),
                       beakBase + glm::vec2(10, -16), l.beak);
            break;
        case Feature::Chick:
            c.triangle(beakBase + glm::vec2(0, 5), beakBase + glm::vec2(0, -5), beakBase + glm::vec2(12, 0),
                       l.beak);
            break;
        default:
            c.triangle(beakBase + glm::vec2(0, 6), beakBase + glm::vec2(0, -6), beakBase + glm::vec2(18, -1),
                       l.beak);
            break;
    }
    eye(c, head + glm::vec2(6, 6), l.feature == Feature::Chick ? 10.f : 8.f);
    if (l.feature == Feature::Round) c.circle(head + glm::vec2(4, -10), 5, rgb(0xFF8A80, 0.8f));  // cheek
    return c.sprite("bird", kBirdPpu, {0.5f, 0.08f});
}

std::shared_ptr<Sprite> drawWing(int kind) {
    const Look& l = lookOf(kind);
    Canvas c(64, 48);
    // Pivot at the shoulder (left end): flapping scales and turns it there.
    c.ellipse({30, 24}, {28, 15}, l.wing);
    c.ellipse({36, 20}, {18, 7}, glm::mix(l.wing, l.body, 0.45f));
    c.triangle({44, 30}, {62, 18}, {46, 14}, l.wing);
    // The pivot falls near pixel (8, 26), just inside the ellipse's left end at x = 2.
    return c.sprite("wing", kBirdPpu, {0.12f, 0.55f});
}

}  // namespace

glm::vec4 birdColor(int kind) {
    return lookOf(kind).body;
}

std::shared_ptr<Sprite> birdBody(int kind) {
    static std::array<std::shared_ptr<Sprite>, kBirdKinds> cache;
    auto& s = cache[std::size_t(std::clamp(kind, 0, kBirdKinds - 1))];
    if (!s) s = drawBody(kind);
    return s;
}

std::shared_ptr<Sprite> birdWing(int kind) {
    static std::array<std::shared_ptr<Sprite>, kBirdKinds> cache;
    auto& s = cache[std::size_t(std::clamp(kind, 0, kBirdKinds - 1))];
    if (!s) s = drawWing(kind);
    return s;
}

std::shared_ptr<Sprite> branch() {
    static std::shared_ptr<Sprite> s;
    if (s) return s;
    constexpr int w = 384, h = 72;
    Canvas c(w, h);
    const glm::vec4 bark = rgb(0x8A5A36), barkDark = rgb(0x5E3A20), leaf = rgb(0x4CC46A),
                    leafDark = rgb(0x2E8F4A);
    // Starting 10 pixels left of the canvas cuts the rounded end off, leaving a straight trunk end
    // at x = 0, where the pivot is.
    c.capsule({-10, 30}, {w - 14.f, 34}, 11, barkDark);
    c.capsule({-10, 32}, {w - 16.f, 35}, 8, bark);
    c.capsule({150, 34}, {190, 58}, 5, bark);
    c.ellipse({196, 60}, {14, 8}, leaf);
    c.ellipse({w - 8.f, 40}, {14, 9}, leafDark);
    c.ellipse({70, 16}, {12, 7}, leafDark);
    c.ellipse({300, 54}, {13, 8}, leaf);
    // The picture's width spans kBranchLength: 384 / 2.7 is about 142 pixels per unit. The pivot
    // height, 0.45 * 72 or about 32, lies along the middle of the bark.
    s = c.sprite("branch", w / kBranchLength, {0.0f, 0.45f});
    return s;
}

std::shared_ptr<Sprite> padlock() {
    static std::shared_ptr<Sprite> s;
    if (s) return s;
    Canvas c(64, 80);
    const glm::vec4 metal = rgb(0xC9D2F0), dark = rgb(0x3A4C9A);
    c.shape(metal, [](glm::vec2 p) {  // the shackle: a ring's upper half
        const float ring = std::abs(glm::length(p - glm::vec2(32, 44)) - 16.f) - 5.f;
        // Below y = 40 the ring is cut away. The body reaches up to 26 + 16 + 5 = 47, so it covers
        // the cut ends.
        return p.y < 40 ? std::max(ring, 40.f - p.y) : ring;
    });
    c.shape(metal, [](glm::vec2 p) {  // the body: a rounded box
        const glm::vec2 q = glm::abs(p - glm::vec2(32, 26)) - glm::vec2(20, 16);
        return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - 5.f;
    });
    c.circle({32, 29}, 5, dark);
    c.capsule({32, 27}, {32, 18}, 2.5f, dark);
    s = c.sprite("padlock", 100, {0.5f, 0.5f});
    return s;
}

std::shared_ptr<Sprite> hand() {
    static std::shared_ptr<Sprite> s;
    if (s) return s;
    Canvas c(96, 128);
    const glm::vec4 skin = rgb(0xFFE2C4), edge = rgb(0x8C5E3C);
    // All parts are drawn 3 pixels fatter in the edge colour first, then all in skin. Finishing
    // them one by one would leave outlines across the places where they overlap.
    for (int pass = 0; pass < 2; ++pass) {
        const glm::vec4 col = pass ? skin : edge;
        const float grow = pass ? 0.f : 3.f;
        c.capsule({48, 70}, {48, 118}, 10 + grow, col);      // pointing finger
        c.ellipse({50, 46}, glm::vec2(30, 30) + grow, col);  // palm
        c.capsule({22, 54}, {12, 74}, 8 + grow, col);        // thumb
        c.capsule({64, 62}, {66, 78}, 8 + grow, col), c.capsule({76, 56}, {78, 70}, 7 + grow, col);
    }
    // The finger ends at y = 118 + 10 = 128, the top of the picture, at x = 48 of 96, so this
    // pivot puts the fingertip on the object's position.
    s = c.sprite("hand", 160, {0.5f, 1.0f});
    return s;
}

}  // namespace birdsort::art
