#pragma once
// The ads mediation layer: interstitials, rewarded videos, the layer's own banner and ad
// removal. Nothing shows an ad on its own; every ad is asked for by a component.
//
// Rules the games rely on:
// - initializeAds() starts the layer (once per run; the boot splash calls it). Every
//   other call made before it logs a line and does nothing, except that a rewarded
//   request then calls back false 1 s later, and removeAds() is saved all the same.
// - Callbacks (the interstitial's action, the rewarded result, the init action) run on
//   the main thread, in a frame that is not paused.
// - A rewarded callback gets true when the video was watched to the end, and false
//   1 s (real time) after the video closed early, or after a request that could not
//   show a video (none ready, another ad up, layer not started).
// - The interstitial's action runs when the interstitial closes, or at once (next
//   frame) when none is shown (none ready, ads removed, another ad up).
// - While an interstitial or rewarded video covers the screen the engine is paused
//   (AppControl::pause("ad"), app_control.h): no game update, time frozen, audio paused.
// - removeAds(true) is saved in the preference store: interstitials and the layer's
//   banner stop in this and later runs. Rewarded videos are not affected.
//
// Backends: OverlayAdsBackend draws placeholder ads in the window (the app);
// ScriptedAdsBackend decides every outcome and records every call (tests and headless
// runs). Main thread only, except AdsEvents, which backends may call from any thread.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ad_types.h"

namespace platform::services {

inline constexpr const char* kAdsRemovedKey = "AdsRemoved";
// How long after an unrewarded close (or a refused request) the false result arrives.
inline constexpr double kNoRewardDelay = 1.0;

// What a backend reports to the layer. Thread-safe; events are acted on at the start of
// the next frame on the main thread.
class AdsEvents {
public:
    enum class Kind { Initialized, Opened, Closed };
    struct Entry {
        Kind kind;
        bool rewarded = false;  // Closed: the video was watched to the end
    };

    void initialized() { push({Kind::Initialized}); }
    // A full-screen ad now covers the game.
    void opened() { push({Kind::Opened}); }
    // The full-screen ad is gone (or failed to show).
    void closed(bool rewarded) { push({Kind::Closed, rewarded}); }

    std::vector<Entry> take();

private:
    void push(Entry e);
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

class ScriptedAdsBackend;

class AdsBackend {
public:
    virtual ~AdsBackend() = default;
    // Starts the vendor SDK; it reports through `events` from then on.
    virtual void initialize(std::shared_ptr<AdsEvents> events) = 0;
    virtual bool interstitialReady() = 0;
    virtual bool rewardedReady() = 0;
    // Shows the ad; the backend reports opened() and later closed(rewarded).
    virtual void showInterstitial() = 0;
    virtual void showRewarded() = 0;
    virtual void showBanner(AdPosition position, AdSize size) = 0;
    virtual void hideBanner() = 0;
    // Every frame on the main thread, paused frames included, with real seconds.
    virtual void frame(double /*realDelta*/) {}
    // In the render pass, after the game and the UI.
    virtual void render() {}
    // Every facade call, refused ones included, as text ("showAdBanner(Top, Banner)").
    virtual void noteCall(std::string_view /*call*/) {}
};

// The static face game code calls.
class Ads {
public:
    static void initializeAds(std::function<void()> action = {});
    static bool isInitialized();
    static void showInterstitial(std::function<void()> action = {});
    static void showRewardedVideo(std::function<void(bool)> onResult);
    static bool isRewardedVideoReady();
    static void showAdBanner(AdPosition position, AdSize size);
    static void hideAdBanner();
    static void removeAds(bool removed);
    static bool adsRemoved();
    // True while an interstitial or rewarded video is up.
    static bool showingAd();

    // The current world's backend. A new world starts with ScriptedAdsBackend headless
    // and OverlayAdsBackend in the app (installServices). Replacing it while the layer
    // runs starts over: not initialised, nothing pending.
    static AdsBackend& setBackend(std::unique_ptr<AdsBackend> backend);
    static AdsBackend& backend();
    // The backend when it is the scripted one (headless runs), else null.
    static ScriptedAdsBackend* scripted();
};

// Tests and headless runs: every outcome is decided by its fields; every call is
// recorded in order.
class ScriptedAdsBackend : public AdsBackend {
public:
    bool interstitialsReady = true;
    bool rewardedVideosReady = true;
    bool grantReward = true;        // a shown rewarded video is watched to the end
    int failShows = 0;              // the next N shows fail (closed at once, no reward)
    double showSeconds = 0;         // how long a shown ad stays up (real seconds)
    bool reportFromWorker = false;  // report events from a worker thread, as vendor SDKs do

    void initialize(std::shared_ptr<AdsEvents> events) override;
    bool interstitialReady() override { return interstitialsReady; }
    bool rewardedReady() override { return rewardedVideosReady; }
    void showInterstitial() override { show(false); }
    void showRewarded() override { show(true); }
    void showBanner(AdPosition position, AdSize size) override;
    void hideBanner() override { bannerShown_ = false; }
    void frame(double realDelta) override;
    void noteCall(std::string_view call) override { calls_.emplace_back(call); }

    const std::vector<std::string>& calls() const { return calls_; }
    int count(std::string_view callPrefix) const;
    void clearCalls() { calls_.clear(); }
    bool bannerShown() const { return bannerShown_; }
    AdPosition bannerPosition() const { return bannerPosition_; }
    AdSize bannerSize() const { return bannerSize_; }

private:
    void show(bool rewarded);
    void report(std::function<void(AdsEvents&)> fn);

    std::shared_ptr<AdsEvents> events_;
    std::vector<std::string> calls_;
    bool bannerShown_ = false;
    AdPosition bannerPosition_ = AdPosition::Top;
    AdSize bannerSize_ = AdSize::Banner;
    bool open_ = false;
    bool openRewarded_ = false;
    double openLeft_ = 0;
};

}  // namespace platform::services
