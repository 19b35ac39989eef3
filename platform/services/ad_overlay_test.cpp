/*
 * Drives the overlay backend through the Ads facade, frame by frame in a Harness, and checks what
 * a player would notice: countdown text, the pause, the reward answer and the banner. The fixture
 * installs a backend with shortened times and keeps a raw pointer to it. Each test has to
 * initialise the ads itself, then step frames, since fills and countdowns advance only with them.
 */
#include "platform/services/ad_overlay.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/services/app_services.h"
#include "platform/testing/harness.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform::services {
namespace {

using testing::Harness;

struct OverlayTest : ::testing::Test {
    Harness h;
    OverlayAdsBackend* ads = nullptr;

    void SetUp() override {
        h.loadBuilt("Game", [](SceneBuilder& b) { b.object("Player"); });
        auto backend = std::make_unique<OverlayAdsBackend>();
        backend->loadSeconds = 0.5;
        backend->rewardedSeconds = 3;
        backend->interstitialSeconds = 2;
        // Ownership moves into Ads, so the tests reach the backend through this pointer, which is
        // good only while that backend stays installed.
        ads = static_cast<OverlayAdsBackend*>(&Ads::setBackend(std::move(backend)));
    }
    void startAndWaitForFill() {
        Ads::initializeAds();
        // The limit of 120 frames is 2 s, well beyond the 0.5 s load.
        ASSERT_TRUE(h.stepUntil([] { return Ads::isRewardedVideoReady(); }, 120));
    }
    glm::vec2 closeButton() const { return ads->closeButton()->localPointToScreenPoint({0, 0}, nullptr); }
    std::string countdown() {
        auto* t = h.find("Ad Overlay/Countdown")->getComponent<ui::Text>();
        return t ? t->text() : std::string();
    }
};

TEST_F(OverlayTest, ARewardedVideoWatchedToTheEndRewardsAndFreezesTheGameMeanwhile) {
    startAndWaitForFill();
    std::optional<bool> result;
    Ads::showRewardedVideo([&](bool r) { result = r; });
    h.step();
    ASSERT_TRUE(ads->overlay() && ads->overlay()->activeInHierarchy());
    EXPECT_TRUE(h.engine().paused());
    EXPECT_EQ(countdown(), "Reward in 3 s");
    const double gameTime = Time::time();
    // About 1.5 of the 3 s remain, which rounds up to 2. The countdown moves while Time::time()
    // stands still, so the ad cannot be running on game time.
    h.stepSeconds(1.5);
    EXPECT_EQ(countdown(), "Reward in 2 s");
    EXPECT_EQ(Time::time(), gameTime) << "game time ran under the ad";
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(h.stepUntil([&] { return result.has_value(); }, 240));
    EXPECT_TRUE(*result);
    EXPECT_FALSE(h.engine().paused());
    EXPECT_FALSE(ads->overlay()->activeInHierarchy());
    // The next video takes a moment to load.
    EXPECT_FALSE(Ads::isRewardedVideoReady());
    EXPECT_TRUE(h.stepUntil([] { return Ads::isRewardedVideoReady(); }, 120));
}

TEST_F(OverlayTest, ClosingARewardedVideoEarlyAnswersFalseOneSecondLater) {
    startAndWaitForFill();
    std::optional<bool> result;
    Ads::showRewardedVideo([&](bool r) { result = r; });
    h.step(10);
    h.press(closeButton());
    h.step();
    EXPECT_TRUE(ads->overlay()->activeInHierarchy()) << "the close button acts on release";
    h.release(closeButton());
    h.step();
    ASSERT_FALSE(ads->overlay()->activeInHierarchy());
    // The backend reports the close at once; the wait counted here is added above it, in the Ads
    // layer. The bound of 200 ends the loop if no answer comes.
    int frames = 0;
    while (!result && frames < 200) {
        h.step();
        ++frames;
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    // Exactly one second of 1/60 s frames after the close.
    EXPECT_EQ(frames, 60);
}

TEST_F(OverlayTest, AnInterstitialClosesByItselfOrByItsButton) {
    startAndWaitForFill();
    int closed = 0;
    Ads::showInterstitial([&] { ++closed; });
    h.step();
    EXPECT_EQ(countdown(), "Closes in 2 s");
    // Outlasts the 2 s countdown, so this ad ends without a press; the second one is ended by its
    // button.
    h.stepSeconds(2.2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(h.engine().paused());

    ASSERT_TRUE(h.stepUntil([] { return Ads::showingAd() == false && Ads::isRewardedVideoReady(); }));
    h.stepSeconds(1);  // the next interstitial loads
    Ads::showInterstitial([&] { ++closed; });
    h.step(3);
    ASSERT_TRUE(Ads::showingAd());
    h.tap(closeButton());
    h.step(2);
    EXPECT_EQ(closed, 2);
}

TEST_F(OverlayTest, WithoutInternetNothingFillsAndRewardedRequestsSayNo) {
    auto& services = static_cast<RecordingAppServices&>(AppServices::backend());
    services.reachable = false;
    Ads::initializeAds();
    // Covers the first rewarded attempt at about 0.5 s, which fails and plans another 5 s later.
    h.stepSeconds(2);
    EXPECT_FALSE(Ads::isRewardedVideoReady());
    std::optional<bool> result;
    Ads::showRewardedVideo([&](bool r) { result = r; });
    Ads::showAdBanner(AdPosition::Top, AdSize::Banner);
    h.stepSeconds(1.1);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    EXPECT_FALSE(ads->bannerVisible());
    EXPECT_FALSE(h.engine().paused());

    // Back online: the next attempt fills, the banner appears at the top.
    services.reachable = true;
    // The rewarded fill tries again at about 5.5 s; the banner, asked for at 2 s, failed at about
    // 2.5 and tries again at 7.5. This runs from about 3.1 to 8.6 s, past both.
    h.stepSeconds(ads->retrySeconds + 0.5);
    EXPECT_TRUE(Ads::isRewardedVideoReady());
    EXPECT_TRUE(ads->bannerVisible());
    Ads::hideAdBanner();
    // No step is needed in between, because hiding updates the banner within the call.
    EXPECT_FALSE(ads->bannerVisible());
}

}  // namespace
}  // namespace platform::services
