/*
 * Plays placeholder ads as a small state machine that frame() advances. Each kind counts down to a
 * load attempt and becomes ready; open() then uses up the fill and starts the countdown, and
 * frame() ends the ad by time or by the close button. close() hides the overlay, plans the next
 * load and reports through the AdsEvents given to initialize(). The UI is built when first needed,
 * then switched on and off. The banner has its own fill and is placed again when the display
 * changes.
 */
#include "platform/services/ad_overlay.h"

#include <cmath>

#include "platform/core/display.h"
#include "platform/core/lookup.h"
#include "platform/log.h"
#include "platform/services/app_services.h"
#include "platform/services/drawn.h"
#include "platform/services/settings.h"
#include "platform/ui/builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/style.h"
#include "platform/ui/text.h"

namespace platform::services {

namespace style = ui::style;

namespace {
std::string countdownText(bool rewarded, int seconds) {
    return rewarded ? fmt::format("Reward in {} s", seconds) : fmt::format("Closes in {} s", seconds);
}
}  // namespace

// Divides pixels by the canvas scale to get canvas units: at a scale of 1.5, a 480 by 75 pixel
// rectangle becomes 320 by 50. Anchors and pivot at the bottom-left make x and y plain offsets
// from that corner.
void placeInPixels(ui::RectTransform& rect, glm::vec4 px) {
    const float scale = ui::scaleForScreen(glm::vec2(Display::size()), {1280, 720});
    const float s = scale > 0 ? scale : 1.0f;
    rect.setAnchors({0, 0}, {0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition(glm::vec2(px.x, px.y) / s);
    rect.setSizeDelta(glm::vec2(px.z, px.w) / s);
}

OverlayAdsBackend::~OverlayAdsBackend() {
    if (GameObject* g = overlay_.get()) destroy(*g);
    if (GameObject* g = bannerRoot_.get()) destroy(*g);
}

// The initialized event comes from frame() about 0.25 s later, not from inside this call. The
// banner gets no load time here; its first load is planned by showBanner().
void OverlayAdsBackend::initialize(std::shared_ptr<AdsEvents> events) {
    events_ = std::move(events);
    initIn_ = 0.25;
    interstitial_.loadIn = loadSeconds;
    rewarded_.loadIn = loadSeconds;
}

// Asked anew at each load attempt, so a changed setting or connection counts from the next retry.
bool OverlayAdsBackend::fillAvailable() const {
    if (setting(kAdsFillSetting).value_or("") == "fail") return false;
    return AppServices::internetReachable();
}

// Does nothing once loaded or while loadIn is negative. With loadIn 1.5 and dt 0.5, the third call
// makes the attempt; a failure sets loadIn to retrySeconds, so attempts go on until one succeeds.
void OverlayAdsBackend::tickFill(Fill& fill, const char* what, double dt) {
    if (fill.loaded || fill.loadIn < 0) return;
    fill.loadIn -= dt;
    if (fill.loadIn > 0) return;
    if (fillAvailable()) {
        fill.loaded = true;
        fill.loadIn = -1;
        log::info("ads: {} loaded", what);
    } else {
        fill.loadIn = retrySeconds;
        log::info("ads: no {} to load (no fill or no internet); retrying in {} s", what, retrySeconds);
    }
}

void OverlayAdsBackend::frame(double dt) {
    if (initIn_ >= 0) {
        initIn_ -= dt;
        if (initIn_ <= 0) {
            // Disarmed before the event is raised, so it fires once and a handler that calls
            // initialize() again keeps its new delay.
            initIn_ = -1;
            if (events_) events_->initialized();
        }
    }
    tickFill(interstitial_, "interstitial", dt);
    tickFill(rewarded_, "rewarded video", dt);
    // Kept so that the frame in which the fill arrives also shows a banner asked for earlier.
    const bool bannerWasLoaded = banner_.loaded;
    tickFill(banner_, "banner", dt);
    // A resized window moves the banner with its edge.
    if (banner_.loaded != bannerWasLoaded || (bannerWanted_ && Display::version() != placedFor_))
        updateBanner();

    if (!open_) return;
    remaining_ -= dt;
    // Rounds up, so 1.5 s left reads as 2. Taking off 1e-9 first keeps rounding noise such as
    // 2.0000000001 from reading as 3.
    const int seconds = std::max(0, static_cast<int>(std::ceil(remaining_ - 1e-9)));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        if (auto* t = countdown_.get()) t->setText(countdownText(openRewarded_, seconds));
    }
    // Time is checked before the button, so a rewarded video released in its last frame still
    // counts as watched. An interstitial passes false here.
    if (remaining_ <= 1e-9) {
        close(openRewarded_);
        return;
    }
    if (auto* c = close_.get(); c && drawn::released(*c, closeArmed_)) close(false);
}

void OverlayAdsBackend::open(bool rewarded) {
    Fill& fill = rewarded ? rewarded_ : interstitial_;
    // Readiness is not tested here, so ask for it beforehand. A loaded fill has loadIn at -1, so
    // clearing loaded leaves nothing planned until close() sets the next load.
    fill.loaded = false;
    if (!overlay_) buildOverlay();
    open_ = true;
    openRewarded_ = rewarded;
    remaining_ = rewarded ? rewardedSeconds : interstitialSeconds;
    // Differs from any real count, so the next frame writes the countdown again.
    shownSeconds_ = -1;
    closeArmed_ = false;
    if (auto* t = title_.get()) t->setText(rewarded ? "Rewarded video" : "Advertisement");
    if (auto* t = countdown_.get())
        t->setText(countdownText(rewarded, static_cast<int>(std::ceil(remaining_))));
    overlay_->setActive(true);
    if (events_) events_->opened();
}

// The argument is the outcome, while openRewarded_ is the kind: a rewarded video closed early
// passes false yet still reloads the rewarded fill. The event comes last, so its handler finds the
// ad already finished.
void OverlayAdsBackend::close(bool rewarded) {
    open_ = false;
    if (GameObject* g = overlay_.get()) g->setActive(false);
    // The next ad of that kind loads after this one.
    (openRewarded_ ? rewarded_ : interstitial_).loadIn = loadSeconds;
    if (events_) events_->closed(rewarded);
}

void OverlayAdsBackend::buildOverlay() {
    GameObject& root = drawn::overlayRoot("Ad Overlay", style::kAdOrder);
    overlay_ = Ref<GameObject>(&root);
    ui::rect(style::image(root, "Backdrop", {0.02f, 0.03f, 0.08f, 0.97f})).fill();

    ui::Text& title = style::text(root, "Title", "Advertisement", style::kHeadingSize, style::kText,
                                  ui::TextAnchor::MiddleCenter, true, {800, 60});
    ui::rect(title).anchored({0.5f, 1}, {0.5f, 1}).at({0, -70});
    title_ = Ref<ui::Text>(&title);

    // The "creative": what an ad network would fill.
    ui::Image& creative = style::panel(root, "Creative", {640, 340});
    GameObject& c = creative.gameObject();
    ui::rect(style::image(c, "Glow", style::kSecondary, style::circleSprite(), {150, 150})).at({0, 50});
    ui::rect(style::text(c, "Headline", "Space Hub", style::kTitleSize, style::kCoin,
                         ui::TextAnchor::MiddleCenter, true, {600, 70}))
        .at({0, -70});
    ui::rect(style::text(c, "Tagline", "Placeholder ad", style::kBodySize, style::kTextMuted,
                         ui::TextAnchor::MiddleCenter, false, {600, 40}))
        .at({0, -125});

    // Starts empty because open() writes the text right after building.
    ui::Text& countdown = style::text(root, "Countdown", "", style::kBodySize, style::kText,
                                      ui::TextAnchor::MiddleCenter, false, {600, 40});
    ui::rect(countdown).anchored({0.5f, 0}, {0.5f, 0}).at({0, 70});
    countdown_ = Ref<ui::Text>(&countdown);

    ui::Button& close = style::secondaryButton(root, "Close", "X", {72, 72});
    ui::RectTransform& r = ui::rect(close);
    r.anchored({1, 1}, {1, 1}).at({-60, -60});
    close_ = Ref<ui::RectTransform>(&r);
}

void OverlayAdsBackend::showBanner(AdPosition position, AdSize size) {
    bannerWanted_ = true;
    bannerPosition_ = position;
    bannerSize_ = size;
    // Plans a load only when none is loaded or pending, so repeated calls do not restart a running
    // countdown.
    if (!banner_.loaded && banner_.loadIn < 0) banner_.loadIn = loadSeconds;
    updateBanner();
}

// Leaves the fill in place, so a loaded banner can be shown again at once.
void OverlayAdsBackend::hideBanner() {
    bannerWanted_ = false;
    updateBanner();
}

bool OverlayAdsBackend::bannerVisible() const {
    const GameObject* g = bannerRoot_.get();
    return g && g->activeSelf();
}

// Works out the banner's state from bannerWanted_ and banner_.loaded, so callers change those
// first and then call this. It may be called repeatedly; the objects are built only when the
// banner is first visible.
void OverlayAdsBackend::updateBanner() {
    const bool visible = bannerWanted_ && banner_.loaded;
    if (!visible) {
        if (GameObject* g = bannerRoot_.get()) g->setActive(false);
        return;
    }
    if (!bannerRoot_) {
        GameObject& root = drawn::overlayRoot("Ad Banner", style::kAdOrder - 20);
        bannerRoot_ = Ref<GameObject>(&root);
        ui::Image& plate = style::panel(root, "Plate", {320, 50});
        bannerRect_ = Ref<ui::RectTransform>(&ui::rect(plate));
        ui::rect(style::text(plate.gameObject(), "Label", "Advertisement", 18, style::kTextMuted,
                             ui::TextAnchor::MiddleCenter))
            .fill();
        plate.raycastTarget = true;
    }
    if (auto* r = bannerRect_.get()) placeInPixels(*r, adRect(bannerPosition_, bannerSize_));
    // Stops frame() from placing the banner again until the display next changes.
    placedFor_ = Display::version();
    bannerRoot_->setActive(true);
}

GameObject* OverlayAdsBackend::overlay() const {
    return overlay_.get();
}
ui::RectTransform* OverlayAdsBackend::closeButton() const {
    return close_.get();
}

}  // namespace platform::services
