#pragma once
// The app's ads: placeholder ads drawn over everything, standing in for the mediation
// SDK's full-screen ads and its banner.
//
// - Interstitial: "Advertisement", a countdown ("Closes in N s") and a close button;
//   it closes by itself when the countdown ends.
// - Rewarded video: "Reward in N s" and a close button; watched to the end it closes by
//   itself with the reward, closed early it gives none.
// - Fill: an ad of each kind is "loaded" `loadSeconds` after initialisation and after
//   each show; a load fails (and is retried) while the internet is unreachable or the
//   SPACEHUB_ADS_FILL setting is "fail".
// - The banner: a placeholder of the asked size at its place, shown once loaded.

#include <memory>

#include "platform/core/ref.h"
#include "platform/services/ads.h"

namespace platform {
class GameObject;
}
namespace platform::ui {
class Text;
class RectTransform;
}  // namespace platform::ui

namespace platform::services {

class OverlayAdsBackend : public AdsBackend {
public:
    double interstitialSeconds = 5;
    double rewardedSeconds = 8;
    double loadSeconds = 1.5;
    double retrySeconds = 5;

    ~OverlayAdsBackend() override;

    void initialize(std::shared_ptr<AdsEvents> events) override;
    bool interstitialReady() override { return interstitial_.loaded; }
    bool rewardedReady() override { return rewarded_.loaded; }
    void showInterstitial() override { open(false); }
    void showRewarded() override { open(true); }
    void showBanner(AdPosition position, AdSize size) override;
    void hideBanner() override;
    void frame(double realDelta) override;

    // The overlay's objects, for tests: null until first shown.
    GameObject* overlay() const;
    ui::RectTransform* closeButton() const;
    bool bannerVisible() const;

private:
    struct Fill {
        bool loaded = false;
        double loadIn = -1;  // seconds until the next load attempt; < 0: none planned
    };
    void open(bool rewarded);
    void close(bool rewarded);
    void tickFill(Fill& fill, const char* what, double dt);
    bool fillAvailable() const;
    void buildOverlay();
    void updateBanner();

    std::shared_ptr<AdsEvents> events_;
    Fill interstitial_, rewarded_, banner_;
    double initIn_ = -1;
    bool open_ = false;
    bool openRewarded_ = false;
    double remaining_ = 0;
    int shownSeconds_ = -1;
    bool closeArmed_ = false;
    bool bannerWanted_ = false;
    AdPosition bannerPosition_ = AdPosition::Top;
    AdSize bannerSize_ = AdSize::Banner;
    unsigned placedFor_ = 0;  // Display::version() the banner was placed for

    Ref<GameObject> overlay_;
    Ref<ui::Text> countdown_;
    Ref<ui::Text> title_;
    Ref<ui::RectTransform> close_;
    Ref<GameObject> bannerRoot_;
    Ref<ui::RectTransform> bannerRect_;
};

// Places a placeholder in a screen-pixel rectangle (x, y, w, h) on an overlay canvas.
void placeInPixels(ui::RectTransform& rect, glm::vec4 pixels);

}  // namespace platform::services
