/*
 * Runs a scene load as a state machine inside a world system. A request checks and records the
 * target; afterRoutines then takes one step per frame through fade in, load and fade out, and
 * passes opacity and progress to the view. The static functions look the system up in the current
 * world and report idle values when it is absent; only loadScene creates it.
 */
#include "platform/services/loading_screen.h"
#include "platform/core/system_order.h"

#include <algorithm>
#include <memory>

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/loading_view.h"

namespace platform::services {

namespace {

class LoadingSystem : public System {
public:
    // Both checks come before any member changes, so a refused request leaves a running load as it
    // was.
    bool request(std::string_view name) {
        if (phase_ != LoadingScreen::Phase::Idle) {
            log::warn("loading screen: \"{}\" ignored: \"{}\" is still loading", name, target_);
            return false;
        }
        if (SceneManager::buildIndexOf(name) < 0) {
            log::error("loading screen: no scene named \"{}\" in the build list", name);
            return false;
        }
        target_ = std::string(name);
        phase_ = LoadingScreen::Phase::FadingIn;
        progress_ = 0;
        op_.reset();
        log::info("loading screen: loading \"{}\"", target_);
        view_.show(alpha_, progress_);
        return true;
    }

    void afterRoutines() override {
        if (phase_ == LoadingScreen::Phase::Idle) return;
        const double dt = World::current().clock().unscaledDeltaTime;
        // The share of a full fade this frame covers: at 1/60 s it is about 0.048, so 21 frames
        // make a fade.
        const float step = static_cast<float>(dt / LoadingScreen::kFadeSeconds);
        switch (phase_) {
            case LoadingScreen::Phase::FadingIn:
                alpha_ = std::min(1.0f, alpha_ + step);
                if (alpha_ >= 1.0f) startLoad();
                break;
            case LoadingScreen::Phase::Loading:
                if (!op_) break;
                progress_ = op_->progress();
                if (op_->isDone()) {
                    // Sets the bar to full for this frame's drawing; opacity starts to drop on the
                    // next frame.
                    progress_ = 1;
                    phase_ = LoadingScreen::Phase::FadingOut;
                } else if (op_->cancelled()) {
                    // Another load replaced ours; it shows its own scene.
                    log::info("loading screen: \"{}\" was replaced by another load", target_);
                    phase_ = LoadingScreen::Phase::FadingOut;
                }
                break;
            case LoadingScreen::Phase::FadingOut:
                alpha_ = std::max(0.0f, alpha_ - step);
                if (alpha_ <= 0.0f) finish();
                break;
            case LoadingScreen::Phase::Idle:
                break;
        }
        // finish() may just have hidden the view, and showing it again here would reactivate its
        // root.
        if (phase_ != LoadingScreen::Phase::Idle) view_.show(alpha_, progress_);
    }

    LoadingScreen::Phase phase() const { return phase_; }
    float alpha() const { return alpha_; }
    float progress() const { return progress_; }
    const std::string& target() const { return target_; }

private:
    // Called once the overlay is opaque. The phase becomes Loading only with an operation in hand;
    // otherwise the overlay goes straight to fading out over the current scene.
    void startLoad() {
        op_ = SceneManager::loadSceneAsync(target_);
        if (!op_) {
            // The name vanished from the build list between the request and now.
            phase_ = LoadingScreen::Phase::FadingOut;
            return;
        }
        phase_ = LoadingScreen::Phase::Loading;
    }

    // Releases the operation and returns to Idle, which lets request accept again. progress_ keeps
    // its last value until the next request sets it to 0.
    void finish() {
        phase_ = LoadingScreen::Phase::Idle;
        alpha_ = 0;
        op_.reset();
        target_.clear();
        view_.hide();
    }

    LoadingScreen::Phase phase_ = LoadingScreen::Phase::Idle;
    float alpha_ = 0;
    float progress_ = 0;
    std::string target_;
    std::shared_ptr<AsyncOperation> op_;
    LoadingView view_;
};

// Null without a world and also before the first loadScene in it, so asking for the state never
// creates the system.
LoadingSystem* find() {
    World* w = World::tryCurrent();
    return w ? w->findSystem<LoadingSystem>() : nullptr;
}

}  // namespace

bool LoadingScreen::loadScene(std::string_view sceneName) {
    World* w = World::tryCurrent();
    if (!w) {
        log::warn("loading screen: no world is running; \"{}\" not loaded", sceneName);
        return false;
    }
    return w->ensureSystem<LoadingSystem>(systemOrder::kLoadingScreen).request(sceneName);
}

LoadingScreen::Phase LoadingScreen::phase() {
    auto* s = find();
    return s ? s->phase() : Phase::Idle;
}

float LoadingScreen::alpha() {
    auto* s = find();
    return s ? s->alpha() : 0.0f;
}

float LoadingScreen::progress() {
    auto* s = find();
    return s ? s->progress() : 0.0f;
}

std::string LoadingScreen::target() {
    auto* s = find();
    return s ? s->target() : std::string();
}

}  // namespace platform::services
