/*
 * Runs the two corner banners and the scene-start interstitials. Show components find a corner
 * controller through its static Instance and call ShowBanner or HideBanner, while the controller's
 * own start sequence and hide timer use the same show and hide path. The controller records the
 * latest request in wanted_, because a load finishes later and its handler must know whether the
 * banner is still asked for. A generation number ties each load event to the view that caused it.
 */
#include "shell/ads/banner_ads.h"

#include "platform/core/singleton.h"
#include "platform/core/lookup.h"
#include "platform/log.h"
#include "platform/services/ads.h"
#include "shell/ads/remote_config_loader.h"

namespace shell {

namespace log = platform::log;
namespace services = platform::services;

namespace {
constexpr const char* kHideCall = "HideNativeBanner";
constexpr double kShowDelay = 2.0;
constexpr double kHideDelay = 5.0;
}  // namespace

// Later instances are kept and run; the field keeps the first.
void BottomLeftBannerAd::awake() {
    (void)platform::claimSingleton(Instance, *this, {platform::OnDuplicate::Keep, platform::Lifetime::Scene});
}

void TopRightBannerAd::awake() {
    (void)platform::claimSingleton(Instance, *this, {platform::OnDuplicate::Keep, platform::Lifetime::Scene});
}

void CornerBannerAd::onEnable() {
    platform::dontDestroyOnLoad(gameObject());
    // The timer clears wanted_ as well as hiding the view, so a load that finishes after it stays
    // hidden.
    invoke(kHideCall, kHideDelay, [this] { HideNativeBanner(); });
}

void CornerBannerAd::start() {
    startRoutine(startSequence());
}

platform::Routine CornerBannerAd::startSequence() {
    // Set before the wait, because RequestBanner reads customBannerId when it constructs the view.
    if (EnableTestAd) customBannerId = ads::kTestBannerUnitId;
    co_await platform::wait(kShowDelay);
    ShowBanner();
}

void CornerBannerAd::ShowBanner() {
    // Recorded before the view is looked at: if it is still loading, OnBannerLoaded reads this
    // flag to decide whether it may stay up.
    wanted_ = true;
    if (bannerView) {
        bannerView->show();
        return;
    }
    RequestBanner();
}

void CornerBannerAd::RequestBanner() {
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    bannerView =
        std::make_unique<services::BannerView>(customBannerId, services::AdSize::MediumRectangle, corner_);
    // Each handler captures its view's number. If view 1 fails, its replacement gets 2, and a late
    // event still carrying 1 no longer matches and is dropped.
    const unsigned generation = ++generation_;
    platform::Ref<platform::Object> self(this);
    // Both events reach us on the main thread, next frame, and only while we live.
    bannerView->onAdLoaded(self, [this, generation] { OnBannerLoaded(generation); });
    bannerView->onAdFailedToLoad(self, [this, generation](const services::LoadAdError& error) {
        OnBannerLoadFailed(generation, error);
    });
    // Loading starts only after both handlers are attached, so neither outcome can be missed.
    bannerView->load(services::AdRequest{});
}

void CornerBannerAd::OnBannerLoaded(unsigned viewGeneration) {
    // The null check covers DestroyBanner, which drops the view without changing the generation.
    if (viewGeneration != generation_ || !bannerView) return;  // a view replaced since
    // A view shows itself once loaded; one that was hidden (or re-made after a failure)
    // while nobody asked for it stays hidden.
    if (!wanted_) bannerView->hide();
}

void CornerBannerAd::OnBannerLoadFailed(unsigned viewGeneration, const services::LoadAdError& error) {
    if (viewGeneration != generation_) return;
    log::info("banner {}: load failed ({}: {}); asking again", services::toString(corner_), error.code,
              error.message);
    // The new view is requested even when wanted_ is false; OnBannerLoaded then keeps it hidden,
    // ready for the next ShowBanner.
    RequestBanner();
}

void CornerBannerAd::HideNativeBanner() {
    wanted_ = false;
    if (bannerView) bannerView->hide();
}

void CornerBannerAd::HideBanner() {
    HideNativeBanner();
}

void CornerBannerAd::DestroyBanner() {
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    wanted_ = false;
    log::info("banner {}: destroyed", services::toString(corner_));
}

namespace {

// Returns null after a warning when no controller has registered, so callers test the result and
// skip that corner.
CornerBannerAd* bottomLeft(const char* who) {
    CornerBannerAd* c = BottomLeftBannerAd::Instance.get();
    if (!c) log::warn("{}: no bottom-left banner controller in this or an earlier scene; skipped", who);
    return c;
}

CornerBannerAd* topRight(const char* who) {
    CornerBannerAd* c = TopRightBannerAd::Instance.get();
    if (!c) log::warn("{}: no top-right banner controller in this or an earlier scene; skipped", who);
    return c;
}

bool adsEnabled() {
    return RemoteConfigLoader::IsAdsEnable.load();
}

}  // namespace

void DualBannerOnEnable::onEnable() {
    if (!adsEnabled()) return;
    if (auto* c = bottomLeft("DualBannerOnEnable")) c->ShowBanner();
    if (auto* c = topRight("DualBannerOnEnable")) c->ShowBanner();
}

void DualBannerOnEnable::onDisable() {
    if (!adsEnabled()) return;
    if (auto* c = bottomLeft("DualBannerOnEnable")) c->HideBanner();
    if (auto* c = topRight("DualBannerOnEnable")) c->HideBanner();
}

void BannerOnEnable::onEnable() {
    if (!adsEnabled()) return;
    if (auto* c = bottomLeft("BannerOnEnable")) c->ShowBanner();
    if (IsEnableBoth)
        if (auto* c = topRight("BannerOnEnable")) c->ShowBanner();
}

// Not gated by adsEnabled(), so a banner shown while ads were on is still hidden if the flag has
// changed since.
void BannerOnEnable::onDisable() {
    if (auto* c = bottomLeft("BannerOnEnable")) c->HideBanner();
    if (IsEnableBoth)
        if (auto* c = topRight("BannerOnEnable")) c->HideBanner();
}

void GatedSceneStartAdTrigger::start() {
    if (adsEnabled()) services::Ads::showInterstitial();
}

void DelayedSceneAd::start() {
    startRoutine(showLater());
}

platform::Routine DelayedSceneAd::showLater() {
    co_await platform::wait(0.5);
    services::Ads::showInterstitial();
}

}  // namespace shell
