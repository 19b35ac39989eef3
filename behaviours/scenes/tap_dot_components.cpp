/*
 * Runs the tap-dot scene's view and feedback on top of the game component. The camera maps world
 * units to screen pixels, which is what lets the ripple's sizes be given in pixels. The HUD polls
 * the game every frame and writes a text only when the shown value changes. A press goes from
 * TapRipple, which spawns the prefab, to RippleRing, which animates the new object by itself.
 */
#include "behaviours/scenes/tap_dot_components.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "behaviours/tap_dot_game.h"
#include "platform/core/math.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"
#include "platform/ui/screen.h"
#include "platform/ui/style.h"
#include "platform/ui/text.h"

namespace behaviours::scenes {

namespace pf = platform;
namespace render = platform::render;
namespace style = platform::ui::style;

// ---- PixelCamera ----

void PixelCamera::awake() {
    // Fitting already here gives the camera its pixel view before its first update.
    fit();
}

void PixelCamera::update() {
    fit();
}

void PixelCamera::fit() {
    auto* camera = getComponent<render::Camera>();
    if (!camera) return;
    const float width = static_cast<float>(pf::ui::Screen::width());
    const float height = static_cast<float>(pf::ui::Screen::height());
    if (!(width > 0 && height > 0)) return;  // minimised: keep the last fit
    // The orthographic size is half the view's height. On a 1280 x 720 screen it is 360 with the
    // camera at (640, 360), so the view spans 0 to 1280 and 0 to 720.
    camera->orthographic = true;
    camera->orthographicSize = height * 0.5f;
    transform().setPosition({width * 0.5f, height * 0.5f, -kDistance});
}

// ---- TapDotHud ----

void TapDotHud::update() {
    WanderingDotTapGame* g = game.get();
    if (!g) return;
    // The shown values start at -1, so a score of 0 is also written on the first frame.
    const bool scoreChanged = g->score != shownScore_;
    if (scoreChanged) {
        shownScore_ = g->score;
        if (pf::ui::Text* t = scoreText.get()) t->setText(std::to_string(shownScore_));
    }
    // Rounding up keeps 0.1 on show until the time is really used up. The small subtraction
    // absorbs float noise: 3.00001 seconds gives 30 tenths and shows 3.0, not 3.1.
    const int tenths = static_cast<int>(std::ceil(g->timeLeft() * 10 - 1e-3f));
    if (tenths != shownTenths_) {
        shownTenths_ = tenths;
        if (pf::ui::Text* t = timeText.get()) {
            t->setText(fmt::format("{}.{}", tenths / 10, tenths % 10));
            t->color = tenths <= 30 ? style::kDanger : style::kText;
        }
    }
    // True for a single frame, so the log line and the panel switch happen once.
    const bool ended = g->over() && !shownOver_;
    if (ended) {
        shownOver_ = true;
        pf::log::info("tap-dot: time's up, score {}", g->score);
        if (pf::GameObject* h = hint.get()) h->setActive(false);
        if (pf::GameObject* p = endPanel.get()) p->setActive(true);
    }
    // Presses still count after the end: the result follows them.
    if (shownOver_ && (ended || scoreChanged))
        if (pf::ui::Text* t = resultText.get())
            t->setText(g->score == 1 ? std::string("1 tap on the dot")
                                     : fmt::format("{} taps on the dot", g->score));
}

// ---- TapRipple ----

void TapRipple::onMouseDown() {
    if (ripple) pf::instantiate(ripple, transform().position(), glm::quat(1, 0, 0, 0));
}

// ---- RippleRing ----

void RippleRing::start() {
    sprite_ = getComponent<render::SpriteRenderer>();
    // The fade scales the alpha the sprite started with, so a half-transparent ring starts half
    // transparent.
    if (sprite_) alpha_ = sprite_->color.a;
}

void RippleRing::update() {
    render::SpriteRenderer* s = sprite_.get();
    if (!s || !s->sprite) return;
    age_ += static_cast<float>(pf::Time::deltaTime());
    const float t = pf::math::clamp01(age_ / lifetime);
    // Fast at first, then slowing. With the default sizes, half the lifetime gives 0.75 and a size
    // of 96 + 0.75 * 124 = 189 pixels, at half the alpha.
    const float eased = 1 - (1 - t) * (1 - t);
    const float size = pf::math::lerp(startSize, endSize, eased);
    // Dividing by the sprite's own width makes the result independent of the texture's resolution.
    transform().setLocalScale(glm::vec3(size / s->sprite->worldSize().x));
    s->color.a = alpha_ * (1 - t);
}

}  // namespace behaviours::scenes
