/*
 * Moves a dot along a path computed from the game clock, counts presses and ends the game after
 * gameTime. start() notes the clock and launches a routine that waits, sets over_ and hides the
 * dot; timeLeft() works from the same start time and flags. update() and onMouseDown() do not look
 * at over_, so the path and the count go on after the end.
 */
#include "behaviours/tap_dot_game.h"

#include <algorithm>

#include "behaviours/warn_once.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/time/time.h"
#include "platform/ui/screen.h"

namespace behaviours {

namespace pf = platform;

float WanderingDotTapGame::noise(float x, float y) {
    const float low = pf::perlinNoise(x * 0.6f + 0.371f, y * 0.6f + 0.613f) - 0.5f;
    const float high = pf::perlinNoise(x * 1.3f + 5.29f, y * 1.3f + 3.17f) - 0.5f;
    // Both octaves are centred on 0 and the finer one counts half. With low 0.2 and high 0.1 the
    // result is 0.5 + 1.5 x 0.25 = 0.875; with 0.3 and 0.2 it would be 1.1 and is cut to 1.
    return pf::math::clamp01(0.5f + 1.5f * (low + 0.5f * high));
}

glm::vec3 WanderingDotTapGame::dotPosition(double t, float width, float height) {
    const float x = static_cast<float>(t);
    return {noise(x, 0) * width, noise(0, x) * height, 0};
}

float WanderingDotTapGame::timeLeft() const {
    if (over_) return 0;
    if (!started_) return gameTime;
    // Held at 0 in case the clock passes gameTime before the routine has set over_.
    return std::max(0.f, gameTime - static_cast<float>(pf::Time::time() - startedAt_));
}

void WanderingDotTapGame::start() {
    score = 0;
    startedAt_ = pf::Time::time();
    started_ = true;
    startRoutine(endAfterGameTime());
}

pf::Routine WanderingDotTapGame::endAfterGameTime() {
    co_await pf::wait(gameTime);
    over_ = true;
    // Looked up after the wait, since the dot may have been destroyed meanwhile.
    if (pf::GameObject* d = dot.get()) d->setActive(false);
}

void WanderingDotTapGame::update() {
    pf::GameObject* d = dot.get();
    if (!d) {
        warnOnce(warned_, "WanderingDotTapGame", *this, "no dot to move");
        return;
    }
    // Also while hidden: the path depends on the game clock alone.
    d->transform().setPosition(dotPosition(pf::Time::time(), static_cast<float>(pf::ui::Screen::width()),
                                           static_cast<float>(pf::ui::Screen::height())));
}

void WanderingDotTapGame::onMouseDown() {
    ++score;
}

}  // namespace behaviours
