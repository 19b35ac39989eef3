#pragma once
// The two corner banners (medium rectangles at the bottom-left and top-right corners),
// the components that show them while their object is enabled, and the scene-start
// interstitial triggers.
//
// Each corner controller is persistent: it requests its banner 2 s after it starts,
// hides it at 5 s, and from then on the banner shows only while a show component asks
// for it. A failed load is answered with a fresh view on the next frame. A view that
// finishes loading while nobody wants the banner is hidden again at once.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/ad_types.h"
#include "platform/services/banner_view.h"
#include "shell/ads/ads_constants.h"

namespace shell {

class CornerBannerAd : public platform::Component {
public:
    bool EnableTestAd = false;
    std::string customBannerId = ads::kTestBannerUnitId;
    std::unique_ptr<platform::services::BannerView> bannerView;

    void ShowBanner();
    void RequestBanner();
    void HideNativeBanner();
    // Hides the view if there is one (the show components' disable step).
    void HideBanner();
    void DestroyBanner();
    void OnBannerLoaded(unsigned viewGeneration);
    void OnBannerLoadFailed(unsigned viewGeneration, const platform::services::LoadAdError& error);

    // Whether a show operation (the start sequence or a show component) wants the banner
    // up right now.
    bool wanted() const { return wanted_; }

protected:
    explicit CornerBannerAd(platform::services::AdPosition corner) : corner_(corner) {}
    void onEnable() override;
    void start() override;

private:
    platform::Routine startSequence();
    platform::services::AdPosition corner_;
    unsigned generation_ = 0;  // of bannerView: events of replaced views are ignored
    bool wanted_ = false;
};

class BottomLeftBannerAd : public CornerBannerAd {
public:
    static inline platform::Ref<BottomLeftBannerAd> Instance;
    BottomLeftBannerAd() : CornerBannerAd(platform::services::AdPosition::BottomLeft) {}

protected:
    void awake() override;
};

class TopRightBannerAd : public CornerBannerAd {
public:
    static inline platform::Ref<TopRightBannerAd> Instance;
    TopRightBannerAd() : CornerBannerAd(platform::services::AdPosition::TopRight) {}

protected:
    void awake() override;
};

// Shows both corner banners while its object is enabled (when ads are enabled).
class DualBannerOnEnable : public platform::Component {
protected:
    void onEnable() override;
    void onDisable() override;
};

// Shows the bottom-left banner, and the top-right one when IsEnableBoth, while its object
// is enabled (when ads are enabled); hides them when disabled in any case.
class BannerOnEnable : public platform::Component {
public:
    bool IsEnableBoth = true;

protected:
    void onEnable() override;
    void onDisable() override;
};

// Asks for an interstitial on its first frame when ads are enabled.
class GatedSceneStartAdTrigger : public platform::Component {
protected:
    void start() override;
};

// Asks for an interstitial half a second (scaled) after its first frame.
class DelayedSceneAd : public platform::Component {
protected:
    void start() override;

private:
    platform::Routine showLater();
};

}  // namespace shell
