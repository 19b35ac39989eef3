// Corner banners, the show components and the scene-start interstitial triggers, over the
// scripted banner and ads backends.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/services/ads.h"
#include "platform/services/banner_view.h"
#include "platform/testing/harness.h"
#include "platform/time/time.h"
#include "shell/ads/banner_ads.h"
#include "shell/ads/remote_config_loader.h"

using namespace shell;
namespace services = platform::services;
using platform::testing::Harness;

namespace {

// Both controllers are built into one scene that the test bodies step through. The harness
// advances 60 frames per game second, and the scripted backend counts the load and destroy calls
// that the tests compare.
struct Banners : ::testing::Test {
    Harness h;
    std::shared_ptr<services::ScriptedBannerBackend> backend =
        std::make_shared<services::ScriptedBannerBackend>();
    BottomLeftBannerAd* bottomLeft = nullptr;
    TopRightBannerAd* topRight = nullptr;

    void SetUp() override {
        // The flag is a process-wide static, so it is set before the scene is built and put back
        // in TearDown. One test below leaves it false, which would otherwise leak into whichever
        // test runs next.
        RemoteConfigLoader::IsAdsEnable = true;
        services::BannerAds::setBackend(backend);
        h.loadBuilt("Boot", [this](platform::SceneBuilder& b) {
            bottomLeft = &b.object("Bottom Left Banner").add<BottomLeftBannerAd>();
            topRight = &b.object("Top Right Banner").add<TopRightBannerAd>();
        });
    }
    void TearDown() override { RemoteConfigLoader::IsAdsEnable = true; }

    // A controller that has made no view yet also counts as not visible. Where that difference
    // matters, the tests look at bannerView itself.
    bool visible(CornerBannerAd& c) const { return c.bannerView && c.bannerView->isVisible(); }
    // Events come from a worker and are handed over on the next frames: give the worker
    // real time between a few frames.
    void settle() {
        // Ten rounds give the worker at least 30 ms of real time but also move game time on by
        // 10/60, about 0.17 s. The time sums in the tests have to include that.
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            h.step();
        }
    }
};

}  // namespace

TEST_F(Banners, CreatedAtTwoSecondsAndHiddenAtFiveOnScaledTime) {
    // 1.9 s stops just short of the two-second mark and the next 0.2 s crosses it, which brackets
    // the moment the view is created.
    h.stepSeconds(1.9);
    EXPECT_FALSE(bottomLeft->bannerView);
    h.stepSeconds(0.2);
    settle();
    ASSERT_TRUE(bottomLeft->bannerView);
    EXPECT_TRUE(visible(*bottomLeft));
    EXPECT_TRUE(visible(*topRight));
    EXPECT_EQ(backend->count("load"), 2);

    // About 2.27 s have passed here: 1.9 + 0.2 and the settling frames. Four more seconds would
    // cross the 5 s mark if the hide ran on unscaled time. With the scale back at 1, 2.27 + 3 =
    // 5.27 s does cross it.
    platform::Time::setTimeScale(0);
    h.stepSeconds(4);
    EXPECT_TRUE(visible(*bottomLeft)) << "the hide waits while time stands still";
    platform::Time::setTimeScale(1);
    h.stepSeconds(3);
    EXPECT_FALSE(visible(*bottomLeft));
    EXPECT_FALSE(visible(*topRight));
    EXPECT_EQ(backend->count("load"), 2) << "hiding makes no new request";
}

TEST_F(Banners, AFailedLoadIsAnsweredWithOneFreshViewAndALateLoadStaysHidden) {
    // One load fails, and which corner gets it is left open. That is why the visibility check
    // further down accepts either banner.
    backend->failNext(1);
    h.stepSeconds(2.05);
    settle();
    EXPECT_EQ(backend->count("load"), 3) << "two first loads and one new request for the failure";
    EXPECT_EQ(backend->count("destroy"), 1) << "the failed view is destroyed first";
    EXPECT_TRUE(visible(*bottomLeft) || visible(*topRight));

    // A view that loads after the 5 s hide is not shown by itself.
    backend->delaySeconds = 0.5;
    backend->failNext(1);
    // 2.05 s, about 0.17 s of settling and 3.5 s make roughly 5.7 s, so the explicit request that
    // follows comes after the hide.
    h.stepSeconds(3.5);  // past the hide
    bottomLeft->RequestBanner();
    h.stepSeconds(1);
    EXPECT_FALSE(visible(*bottomLeft)) << "nobody asks for it";
}

TEST_F(Banners, ShowComponentsShowAndHideTheSameViewsWhileEnabled) {
    h.stepSeconds(5.5);
    settle();
    EXPECT_FALSE(visible(*bottomLeft));
    // The baseline is taken once both views exist and are hidden again, so any later increase
    // would mean a component requested a new view instead of reusing one.
    const int loads = backend->count("load");

    platform::GameObject* panel = nullptr;
    auto& scene = h.world().activeScene();
    panel = &scene.createObject("Shop Panel");
    panel->add<DualBannerOnEnable>();
    settle();
    EXPECT_TRUE(visible(*bottomLeft));
    EXPECT_TRUE(visible(*topRight));
    // No frame is stepped between setActive and the checks, so hiding and showing have to take
    // effect inside the call itself.
    panel->setActive(false);
    EXPECT_FALSE(visible(*bottomLeft));
    panel->setActive(true);
    EXPECT_TRUE(visible(*bottomLeft));
    EXPECT_EQ(backend->count("load"), loads) << "the same views, no new request";

    // With ads switched off remotely the dual component does nothing, while the single one
    // still hides on disable.
    RemoteConfigLoader::IsAdsEnable = false;
    panel->setActive(false);
    EXPECT_TRUE(visible(*bottomLeft)) << "inert";
    auto& single = scene.createObject("Single");
    single.add<BannerOnEnable>();
    // Disabling this one component is expected to clear both corners, even though the flag is
    // still off from the step before.
    single.setActive(false);
    EXPECT_FALSE(visible(*bottomLeft));
    EXPECT_FALSE(visible(*topRight));
}

TEST(ShowComponents, EnablingBeforeAnyViewRequestsAtOnceAndMissingControllersAreSkipped) {
    Harness h;
    auto backend = std::make_shared<services::ScriptedBannerBackend>();
    services::BannerAds::setBackend(backend);
    RemoteConfigLoader::IsAdsEnable = true;
    // This scene has a show component but no banner controllers. The component has to log and
    // carry on instead of dereferencing a controller that is not there.
    h.loadBuilt("Lonely", [](platform::SceneBuilder& b) { b.object("Panel").add<BannerOnEnable>(); });
    EXPECT_TRUE(h.logged("no bottom-left banner controller"));
    h.loadBuilt("Boot", [](platform::SceneBuilder& b) {
        b.object("Bottom Left Banner").add<BottomLeftBannerAd>();
        b.object("Top Right Banner").add<TopRightBannerAd>();
        b.object("Panel").add<DualBannerOnEnable>();
    });
    // The count is read without stepping a single frame, so both loads must come from the
    // component being enabled and not from the controllers' own timers.
    EXPECT_EQ(backend->count("load"), 2) << "no two-second wait";
}

TEST(SceneStartAds, GatedAsksOnlyWhenAdsAreOnAndDelayedAsksAtHalfASecond) {
    for (bool enabled : {true, false}) {
        Harness h;
        RemoteConfigLoader::IsAdsEnable = enabled;
        services::Ads::initializeAds();
        // A cast to a reference throws std::bad_cast when the backend is of another type, so a
        // wrong set-up stops the test here instead of continuing with a null pointer.
        auto& ads = dynamic_cast<services::ScriptedAdsBackend&>(services::Ads::backend());
        h.loadBuilt("Gated",
                    [](platform::SceneBuilder& b) { b.object("Trigger").add<GatedSceneStartAdTrigger>(); });
        h.step();
        EXPECT_EQ(ads.count("showInterstitial"), enabled ? 1 : 0);

        ads.clearCalls();
        h.loadBuilt("Delayed", [](platform::SceneBuilder& b) { b.object("Trigger").add<DelayedSceneAd>(); });
        // The wait is counted from the trigger's first frame. 29 further frames are 29/60 = 0.483
        // s, short of the half second, and the 30th reaches 30/60 = 0.5 s.
        h.step();  // its first frame: the wait starts
        h.step(29);
        EXPECT_EQ(ads.count("showInterstitial"), 0) << "0.49 s after the start";
        h.step();
        EXPECT_EQ(ads.count("showInterstitial"), 1) << "whatever the flag says";

        ads.clearCalls();
        h.loadBuilt("Left early",
                    [](platform::SceneBuilder& b) { b.object("Trigger").add<DelayedSceneAd>(); });
        // Ten frames leave the wait unfinished when the scene is replaced. The 40 frames after
        // that, 0.67 s, would be enough to complete it, so a count of zero shows that the wait
        // ended with its scene.
        h.step(10);
        h.loadBuilt("Elsewhere", [](platform::SceneBuilder&) {});
        h.step(40);
        EXPECT_EQ(ads.count("showInterstitial"), 0);
    }
    RemoteConfigLoader::IsAdsEnable = true;
}
