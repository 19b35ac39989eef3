#include "platform/ui/starfield.h"

#include <cmath>

#include "platform/time/time.h"
#include "platform/ui/style.h"

namespace platform::ui {

namespace {

// Per-layer look: far (many, small, dim, slow) to near (few, large, bright, fast).
struct Layer {
    int count;
    float minSize, maxSize;
    float brightness;
    float speed;  // fraction of the drift
};
constexpr Layer kLayers[3] = {
    {90, 1.5f, 2.5f, 0.45f, 0.25f},
    {45, 2.5f, 3.5f, 0.7f, 0.55f},
    {18, 3.5f, 5.0f, 0.95f, 1.0f},
};

// A small fixed generator: the backdrop looks the same on every run and takes nothing from
// the game's random sequence.
float next(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s & 0xFFFFFF) / static_cast<float>(0x1000000);
}

}  // namespace

Starfield::Starfield() : topColor(style::kBackgroundTop), bottomColor(style::kBackgroundBottom) {
    raycastTarget = false;
}

void Starfield::makeStars() {
    stars_.clear();
    std::uint32_t s = seed ? seed : 1;
    for (int l = 0; l < 3; ++l) {
        for (int i = 0; i < kLayers[l].count; ++i) {
            Star st;
            st.pos = {next(s), next(s)};
            st.size = kLayers[l].minSize + (kLayers[l].maxSize - kLayers[l].minSize) * next(s);
            st.brightness = kLayers[l].brightness * (0.6f + 0.4f * next(s));
            st.twinkleRate = 0.5f + 1.5f * next(s);
            st.twinklePhase = 6.2831853f * next(s);
            st.layer = l;
            stars_.push_back(st);
        }
    }
    madeFor_ = seed;
}

void Starfield::populate(UiMesh& mesh, float) {
    if (stars_.empty() || madeFor_ != seed) makeStars();
    Rect r = rectTransform().rect();
    if (r.width <= 0 || r.height <= 0) return;

    // Gradient: the top colour above, the bottom colour below.
    render::OverlayVertex bg[4] = {
        {{r.x, r.y}, {0, 0}, bottomColor * color},
        {{r.x + r.width, r.y}, {1, 0}, bottomColor * color},
        {{r.x + r.width, r.y + r.height}, {1, 1}, topColor * color},
        {{r.x, r.y + r.height}, {0, 1}, topColor * color},
    };
    mesh.addQuad(nullptr, bg);

    const render::Texture* dot = style::circleSprite()->texture.get();
    const float t = static_cast<float>(Time::unscaledTime());
    for (const Star& st : stars_) {
        const Layer& layer = kLayers[st.layer];
        glm::vec2 p = st.pos * r.size() + drift * layer.speed * t;
        // Wrap inside the rectangle so the field never runs out.
        p.x = std::fmod(p.x, r.width);
        p.y = std::fmod(p.y, r.height);
        if (p.x < 0) p.x += r.width;
        if (p.y < 0) p.y += r.height;
        float twinkle = 0.75f + 0.25f * std::sin(t * st.twinkleRate + st.twinklePhase);
        float a = st.brightness * twinkle;
        glm::vec2 c = r.min() + p;
        glm::vec2 h(st.size * 0.5f);
        // Slightly blue-white, as stars over a blue sky read.
        glm::vec4 col = glm::vec4(0.92f, 0.95f, 1.0f, a) * color;
        mesh.addQuad(dot, c - h, c + h, {0, 0, 1, 1}, col);
    }
}

}  // namespace platform::ui
