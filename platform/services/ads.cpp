/*
 * Passes ad requests from game code to a replaceable backend and brings the outcomes back as
 * callbacks on the main thread. A facade call finds or creates the current world's AdsLayer, which
 * checks its state and asks the backend to show something. The backend answers only through the
 * AdsEvents queue; beginFrame empties it, updates the pause and the showing state, and puts
 * callbacks in pending_. afterRoutines then runs those that are due. The scripted backend at the
 * end plays the same part without a real ad, timing its ads from the frame calls.
 */
#include "platform/services/ads.h"
#include "platform/core/system_order.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services/app_control.h"
#include "platform/services/services.h"
#include "platform/services/worker.h"

namespace platform::services {

namespace {

constexpr const char* kPauseReason = "ad";

std::mutex gFactoryMutex;
AdsBackendFactory gFactory;

// Per-world state of the layer; also the System that ticks and draws the backend.
class AdsLayer : public System {
public:
    // A layer made on first use picks up whatever default factory is set at that moment. The pause
    // flag is still false here, so reset() has nothing to resume.
    AdsLayer() { reset(makeDefaultAdsBackend()); }
    // No resume here: the world goes with its engine, whose listeners may be gone already.
    ~AdsLayer() override = default;

    // The pause is released first because the old ad's close can no longer reach this layer. The
    // new queue cuts off the old backend: reports it still sends from a worker go into a queue
    // that beginFrame no longer reads. Callbacks of an ad that was up are dropped, as closed()
    // acts only on what showing_ says. A null backend becomes a scripted one.
    void reset(std::unique_ptr<AdsBackend> next) {
        releasePause();
        backend_ = next ? std::move(next) : std::make_unique<ScriptedAdsBackend>();
        events_ = std::make_shared<AdsEvents>();
        initialized_ = false;
        showing_ = Showing::None;
        pending_.clear();
        initActions_.clear();
    }

    AdsBackend& backend() { return *backend_; }

    // ---- the facade's calls ----

    void initialize(std::function<void()> action) {
        // Noted before any check, here and in the other calls, so that refused calls are recorded
        // too.
        backend_->noteCall("initializeAds");
        if (initialized_) {
            log::info("ads: already initialised");
            if (action) deliverNow([a = std::move(action)] { a(); });
            return;
        }
        // Set when the start is asked for, not when the backend reports back. Ads can be requested
        // straight away, and a second call made before the report gets its action run without
        // waiting for it.
        initialized_ = true;
        log::info("ads: initialising");
        if (action) initActions_.push_back(std::move(action));
        backend_->initialize(events_);
    }

    void showInterstitial(std::function<void()> action) {
        backend_->noteCall("showInterstitial");
        if (!initialized_) {
            log::warn("ads: showInterstitial before initializeAds; ignored");
            return;
        }
        if (adsRemoved()) {
            log::info("ads: interstitial skipped: ads removed");
        } else if (showing_ != Showing::None) {
            log::info("ads: interstitial skipped: an ad is already showing");
        } else if (!backend_->interstitialReady()) {
            log::info("ads: interstitial skipped: none loaded");
        } else {
            // Marked as showing at the request, before Opened arrives, so a second request in the
            // same frame is already refused.
            showing_ = Showing::Interstitial;
            current_ = {};
            interstitialAction_ = std::move(action);
            backend_->showInterstitial();
            return;
        }
        if (action) deliverNow([a = std::move(action)] { a(); });
    }

    void showRewarded(std::function<void(bool)> onResult) {
        backend_->noteCall("showRewardedVideo");
        // Moves onResult out through a reference, so it may run only once per request; each use
        // below returns at once. Saved ad removal is not checked on this path.
        auto noReward = [this, &onResult](const char* why) {
            log::info("ads: rewarded video not shown: {}", why);
            if (onResult) deliverAfter(kNoRewardDelay, [cb = std::move(onResult)] { cb(false); });
        };
        if (!initialized_) {
            log::warn("ads: showRewardedVideo before initializeAds");
            return noReward("the ads layer was not started");
        }
        if (showing_ != Showing::None) return noReward("an ad is already showing");
        if (!backend_->rewardedReady()) return noReward("none loaded");
        showing_ = Showing::Rewarded;
        current_ = std::move(onResult);
        backend_->showRewarded();
    }

    bool rewardedReady() {
        backend_->noteCall("isRewardedVideoReady");
        if (!initialized_) {
            log::warn("ads: isRewardedVideoReady before initializeAds");
            return false;
        }
        return showing_ == Showing::None && backend_->rewardedReady();
    }

    void showBanner(AdPosition position, AdSize size) {
        backend_->noteCall(fmt::format("showAdBanner({}, {})", toString(position), toString(size)));
        if (!initialized_) {
            log::warn("ads: showAdBanner before initializeAds; ignored");
            return;
        }
        if (adsRemoved()) {
            log::info("ads: banner skipped: ads removed");
            return;
        }
        backend_->showBanner(position, size);
    }

    void hideBanner() {
        backend_->noteCall("hideAdBanner");
        if (!initialized_) {
            log::warn("ads: hideAdBanner before initializeAds; ignored");
            return;
        }
        backend_->hideBanner();
    }

    void removeAds(bool removed) {
        // Saved even before initializeAds: a removal the player paid for must not be lost
        // because this scene was started without the boot splash.
        backend_->noteCall(removed ? "removeAds(true)" : "removeAds(false)");
        Prefs::setInt(kAdsRemovedKey, removed ? 1 : 0);
        log::info("ads: {}", removed ? "removed for good" : "restored");
        // Only hides: restoring ads does not bring back a banner, which has to be asked for again.
        if (removed && initialized_) backend_->hideBanner();
    }

    static bool adsRemoved() { return Prefs::hasKey(kAdsRemovedKey) && Prefs::getInt(kAdsRemovedKey) != 0; }

    bool showing() const { return showing_ != Showing::None; }
    bool initialized() const { return initialized_; }

    // ---- frame hooks ----

    void beginFrame() override {
        // take() hands over the whole batch, so the queue's lock is not held while events are
        // handled. Events pushed meanwhile wait for the next call.
        for (const AdsEvents::Entry& e : events_->take()) {
            switch (e.kind) {
                case AdsEvents::Kind::Initialized:
                    log::info("ads: initialised");
                    // The actions are queued rather than called here, so they run in afterRoutines
                    // like every other callback.
                    for (auto& a : initActions_) deliverNow(std::move(a));
                    initActions_.clear();
                    break;
                case AdsEvents::Kind::Opened:
                    if (showing_ == Showing::None) break;  // a late report of an ad already closed
                    // The flag makes a repeated Opened harmless: reasons nest, and closing sends
                    // just one resume. With no AppControl nothing is held, so nothing is resumed
                    // later.
                    if (AppControl* app = appControl(); app && !pauseHeld_) {
                        app->pause(kPauseReason);
                        pauseHeld_ = true;
                    }
                    break;
                case AdsEvents::Kind::Closed:
                    closed(e.rewarded);
                    break;
            }
        }
    }

    // The backend must keep its clock during a pause, or an ad timed by frame() would never close
    // and the pause it caused would never end. Callbacks are not delivered here; those that fall
    // due wait for the next afterRoutines.
    void pausedFrame(double realDelta) override {
        realTime_ += realDelta;
        backend_->frame(realDelta);
    }

    void afterRoutines() override {
        const double dt = World::current().clock().unscaledDeltaTime;
        // Time moves on before deliverDue, so this frame's own length counts towards a delay that
        // beginFrame started.
        realTime_ += dt;
        backend_->frame(dt);
        deliverDue();
    }

    void render() override { backend_->render(); }

private:
    enum class Showing { None, Interstitial, Rewarded };
    struct Pending {
        double due;
        std::function<void()> fn;
    };

    // Also reached without an Opened, when a show failed; releasePause then does nothing. A Closed
    // that arrives while nothing is showing runs no callback.
    void closed(bool rewarded) {
        releasePause();
        const Showing was = showing_;
        // Cleared before the callbacks are queued, so by the time they run they can ask for
        // another ad.
        showing_ = Showing::None;
        if (was == Showing::Interstitial) {
            log::info("ads: interstitial closed");
            if (interstitialAction_) deliverNow(std::move(interstitialAction_));
            // A moved-from std::function may still hold something, so it is emptied explicitly.
            interstitialAction_ = nullptr;
        } else if (was == Showing::Rewarded) {
            auto cb = std::move(current_);
            current_ = nullptr;
            if (rewarded) {
                log::info("ads: rewarded video watched to the end");
                if (cb) deliverNow([cb = std::move(cb)] { cb(true); });
            } else {
                log::info("ads: rewarded video closed early: no reward");
                if (cb) deliverAfter(kNoRewardDelay, [cb = std::move(cb)] { cb(false); });
            }
        }
    }

    void releasePause() {
        if (!pauseHeld_) return;
        pauseHeld_ = false;
        if (AppControl* app = appControl()) app->resume(kPauseReason);
    }

    void deliverNow(std::function<void()> fn) { pending_.push_back({realTime_, std::move(fn)}); }
    void deliverAfter(double seconds, std::function<void()> fn) {
        pending_.push_back({realTime_ + seconds, std::move(fn)});
    }

    void deliverDue() {
        // Callbacks may ask for new ads; those land in pending_ and wait for their time.
        for (std::size_t i = 0; i < pending_.size();) {
            // The small tolerance absorbs rounding: sixty steps of 1/60 s may add up to slightly
            // under 1.0, which would push a one-second delay to frame 61.
            if (pending_[i].due <= realTime_ + 1e-9) {
                // Taken out and erased before the call, since the callback may add to pending_ or,
                // through setBackend, clear it. The loop uses an index and rereads the size for
                // the same reason.
                auto fn = std::move(pending_[i].fn);
                pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
                if (fn) fn();
            } else {
                ++i;
            }
        }
    }

    std::unique_ptr<AdsBackend> backend_;
    std::shared_ptr<AdsEvents> events_;
    bool initialized_ = false;
    bool pauseHeld_ = false;
    Showing showing_ = Showing::None;
    std::function<void(bool)> current_;
    std::function<void()> interstitialAction_;
    std::vector<std::function<void()>> initActions_;
    std::vector<Pending> pending_;
    // Sum of unscaled frame times, paused frames included; the clock that Pending::due is measured
    // on.
    double realTime_ = 0;
};

// Creates the layer if this world has none yet. The queries isInitialized and showingAd use
// findSystem instead, so asking neither creates a layer nor logs a warning.
AdsLayer* layer() {
    World* world = World::tryCurrent();
    if (!world) {
        log::warn("ads: no world is running; call ignored");
        return nullptr;
    }
    return &world->ensureSystem<AdsLayer>(systemOrder::kAds);
}

}  // namespace

// Affects layers created afterwards; one that exists keeps its backend.
void setDefaultAdsBackend(AdsBackendFactory factory) {
    std::lock_guard lock(gFactoryMutex);
    gFactory = std::move(factory);
}

std::unique_ptr<AdsBackend> makeDefaultAdsBackend() {
    std::lock_guard lock(gFactoryMutex);
    // The factory runs with the mutex held, so it must not call setDefaultAdsBackend or
    // makeDefaultAdsBackend itself. A null result falls through to the scripted backend.
    if (gFactory)
        if (auto made = gFactory()) return made;
    return std::make_unique<ScriptedAdsBackend>();
}

// ---- events ----

std::vector<AdsEvents::Entry> AdsEvents::take() {
    std::lock_guard lock(mutex_);
    std::vector<Entry> out;
    out.swap(entries_);
    return out;
}

void AdsEvents::push(Entry e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
}

// ---- facade ----

void Ads::initializeAds(std::function<void()> action) {
    if (auto* l = layer()) l->initialize(std::move(action));
}
bool Ads::isInitialized() {
    World* world = World::tryCurrent();
    AdsLayer* l = world ? world->findSystem<AdsLayer>() : nullptr;
    return l && l->initialized();
}
void Ads::showInterstitial(std::function<void()> action) {
    if (auto* l = layer()) l->showInterstitial(std::move(action));
}
void Ads::showRewardedVideo(std::function<void(bool)> onResult) {
    if (auto* l = layer()) l->showRewarded(std::move(onResult));
}
bool Ads::isRewardedVideoReady() {
    auto* l = layer();
    return l && l->rewardedReady();
}
void Ads::showAdBanner(AdPosition position, AdSize size) {
    if (auto* l = layer()) l->showBanner(position, size);
}
void Ads::hideAdBanner() {
    if (auto* l = layer()) l->hideBanner();
}
void Ads::removeAds(bool removed) {
    if (auto* l = layer()) l->removeAds(removed);
}
// Reads the preference directly, so it needs neither a layer nor a world of its own.
bool Ads::adsRemoved() {
    return AdsLayer::adsRemoved();
}
bool Ads::showingAd() {
    World* world = World::tryCurrent();
    AdsLayer* l = world ? world->findSystem<AdsLayer>() : nullptr;
    return l && l->showing();
}

// The layer owns the backend, so the returned reference lasts until the next setBackend or the end
// of the world.
AdsBackend& Ads::setBackend(std::unique_ptr<AdsBackend> backend) {
    World& world = World::current();
    AdsLayer& l = world.ensureSystem<AdsLayer>(systemOrder::kAds);
    l.reset(std::move(backend));
    return l.backend();
}

AdsBackend& Ads::backend() {
    return World::current().ensureSystem<AdsLayer>(systemOrder::kAds).backend();
}

// ---- scripted backend ----

void ScriptedAdsBackend::initialize(std::shared_ptr<AdsEvents> events) {
    events_ = std::move(events);
    report([](AdsEvents& e) { e.initialized(); });
}

void ScriptedAdsBackend::showBanner(AdPosition position, AdSize size) {
    bannerShown_ = true;
    bannerPosition_ = position;
    bannerSize_ = size;
}

void ScriptedAdsBackend::show(bool rewarded) {
    // A failed show reports a close with no open, so the engine is never paused for it. With
    // failShows = 1 the first show fails and the next one goes ahead.
    if (failShows > 0) {
        --failShows;
        report([](AdsEvents& e) { e.closed(false); });
        return;
    }
    if (showSeconds <= 0) {
        // One report, so a worker cannot deliver the close before the open.
        const bool reward = rewarded && grantReward;
        report([reward](AdsEvents& e) {
            e.opened();
            e.closed(reward);
        });
        return;
    }
    report([](AdsEvents& e) { e.opened(); });
    open_ = true;
    openRewarded_ = rewarded;
    openLeft_ = showSeconds;
}

void ScriptedAdsBackend::frame(double realDelta) {
    if (!open_) return;
    openLeft_ -= realDelta;
    // With showSeconds = 2 and frames of 1/60 s the ad closes on the 120th frame; the tolerance
    // keeps rounding from adding one more.
    if (openLeft_ > 1e-9) return;
    open_ = false;
    // grantReward is read at the close, so changing it while the ad is up still decides the
    // outcome.
    const bool reward = openRewarded_ && grantReward;
    report([reward](AdsEvents& e) { e.closed(reward); });
}

void ScriptedAdsBackend::report(std::function<void(AdsEvents&)> fn) {
    if (!events_) return;
    if (!reportFromWorker) {
        fn(*events_);
        return;
    }
    // The task holds its own reference to the queue and does not capture this, so it can still run
    // after the backend has been replaced.
    WorkerPool::post([events = events_, fn = std::move(fn)] { fn(*events); });
}

// Matching by prefix lets "showAdBanner" count banner calls whatever their arguments; an empty
// prefix counts every call.
int ScriptedAdsBackend::count(std::string_view callPrefix) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const std::string& c) {
        return std::string_view(c).substr(0, callPrefix.size()) == callPrefix;
    }));
}

}  // namespace platform::services
