/*
 * Checks the ads layer from the outside: tests call the static facade, step frames and look at
 * callbacks, the pause state and what a scripted backend recorded. Most use a fixture that loads
 * an empty scene and installs a fresh scripted backend, whose fields decide each outcome. Timing
 * is counted in frames, so expected results depend on events being taken at the start of a frame
 * and callbacks running later in that frame. The last two tests build their own harness or engine,
 * because they are about shutdown and about what survives into a second run.
 */
#include "platform/services/ads.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/files/test_support.h"
#include "platform/runtime/modules.h"
#include "platform/services/worker.h"
#include "platform/testing/harness.h"
#include "platform/time/time.h"

namespace platform::services {
namespace {

using testing::Harness;

// What a rewarded request delivered, and where.
struct Result {
    // Empty until the callback runs, which tells "no answer yet" apart from an answer of false.
    std::optional<bool> value;
    int frame = -1;
    std::thread::id thread;
};

struct AdsTest : ::testing::Test {
    Harness h;
    ScriptedAdsBackend* ads = nullptr;
    int frame = 0;

    void SetUp() override {
        h.loadBuilt("Empty", [](SceneBuilder&) {});
        // The cast is valid because the backend just handed over is a scripted one. The layer owns
        // it, so this pointer dies with the next setBackend, and tests that swap backends must
        // assign it again.
        ads = static_cast<ScriptedAdsBackend*>(&Ads::setBackend(std::make_unique<ScriptedAdsBackend>()));
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame;  // callbacks in this step see its number
            h.step();
        }
    }
    // The callback keeps references to r and to the fixture, so r must stay alive until the result
    // arrives or no more frames are stepped.
    std::function<void(bool)> recordInto(Result& r) {
        return [&r, this](bool rewarded) {
            r.value = rewarded;
            r.frame = frame;
            r.thread = std::this_thread::get_id();
        };
    }
};

// 60 frames of 1/60 s are one second: the frame in which a no-reward result arrives.
constexpr int kOneSecondOfFrames = 60;

TEST_F(AdsTest, BeforeInitialisationCallsLogAndDoNothingButRewardedSaysNoAfterOneSecond) {
    bool actionRan = false;
    Ads::showInterstitial([&] { actionRan = true; });
    Ads::showAdBanner(AdPosition::Top, AdSize::Banner);
    Ads::hideAdBanner();
    EXPECT_FALSE(Ads::isRewardedVideoReady());
    Result r;
    Ads::showRewardedVideo(recordInto(r));

    // After 59 frames 59/60 s have passed, just short of the delay; the single step that follows
    // completes the second.
    step(kOneSecondOfFrames - 1);
    EXPECT_FALSE(r.value.has_value()) << "the no-reward answer came before a second had passed";
    step();
    ASSERT_TRUE(r.value.has_value());
    EXPECT_FALSE(*r.value);
    EXPECT_EQ(r.thread, std::this_thread::get_id());

    // Extra frames give the ignored interstitial's action time to run by mistake before the check
    // that it did not.
    step(10);
    EXPECT_FALSE(actionRan);
    EXPECT_FALSE(ads->bannerShown());
    EXPECT_TRUE(h.logged("before initializeAds"));
    // The backend saw the calls but was never asked to show anything.
    EXPECT_EQ(ads->calls(),
              (std::vector<std::string>{"showInterstitial", "showAdBanner(Top, Banner)", "hideAdBanner",
                                        "isRewardedVideoReady", "showRewardedVideo"}));
}

TEST_F(AdsTest, RewardedOutcomes) {
    struct Case {
        const char* name;
        bool ready;
        bool grant;
        int failShows;
        bool expected;
        // Watched to the end takes 1 frame: open and close are both queued during the request, and
        // the next step takes them and runs the callback. A refusal takes 60, counted from the
        // request itself.
        int framesUntilResult;  // frames stepped after the request until the result
    };
    const Case cases[] = {
        {"watched to the end", true, true, 0, true, 1},
        // The close is acted on at the start of the next frame, before its time passes.
        {"closed early", true, false, 0, false, kOneSecondOfFrames},
        {"none ready", false, true, 0, false, kOneSecondOfFrames},
        {"failed to show", true, true, 1, false, kOneSecondOfFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new backend, which also resets the layer, so nothing pending or
        // initialised carries over.
        ads = static_cast<ScriptedAdsBackend*>(&Ads::setBackend(std::make_unique<ScriptedAdsBackend>()));
        ads->rewardedVideosReady = c.ready;
        ads->grantReward = c.grant;
        ads->failShows = c.failShows;
        Ads::initializeAds();
        step();
        Result r;
        const int asked = frame;
        Ads::showRewardedVideo(recordInto(r));
        // Stops after 180 frames, so a lost callback fails the check below and does not hang the
        // test.
        for (int i = 0; i < 3 * kOneSecondOfFrames && !r.value; ++i) step();
        ASSERT_TRUE(r.value.has_value());
        EXPECT_EQ(*r.value, c.expected);
        EXPECT_EQ(r.frame - asked, c.framesUntilResult);
        EXPECT_EQ(r.thread, std::this_thread::get_id());
    }
}

TEST_F(AdsTest, ResultsReportedFromAWorkerThreadStillArriveOnTheMainThread) {
    ads->reportFromWorker = true;
    bool initialised = false;
    Ads::initializeAds([&] { initialised = true; });
    // Waiting for the worker makes sure its report is in the queue before the step that should
    // take it; otherwise the result would depend on thread timing.
    ASSERT_TRUE(WorkerPool::waitIdle());
    step();
    EXPECT_TRUE(initialised);

    Result r;
    Ads::showRewardedVideo(recordInto(r));
    ASSERT_TRUE(WorkerPool::waitIdle());
    step();
    ASSERT_TRUE(r.value.has_value());
    EXPECT_TRUE(*r.value);
    EXPECT_EQ(r.thread, std::this_thread::get_id());
}

TEST_F(AdsTest, AFullScreenAdPausesTheGameUntilItCloses) {
    ads->showSeconds = 2.0;
    Ads::initializeAds();
    step();
    bool closed = false;
    Ads::showInterstitial([&] { closed = true; });
    EXPECT_TRUE(Ads::showingAd());
    const double gameTime = Time::time();
    step(2);  // the open report is acted on at the start of the next frame
    EXPECT_TRUE(h.engine().paused());
    step(kOneSecondOfFrames);
    // One frame of game time is allowed for the step in which the pause is taken; the 61 frames
    // after it must add nothing.
    EXPECT_DOUBLE_EQ(Time::time(), gameTime + 1.0 / 60.0) << "game time ran while the ad was up";
    EXPECT_FALSE(closed);

    // Meanwhile a second request is not shown over it, and its action still runs.
    bool second = false;
    // Refused at once, but its action stays queued, because callbacks are not delivered in paused
    // frames. It runs after the first ad closes.
    Ads::showInterstitial([&] { second = true; });
    // The ad lasts 2 s, or 120 frames, and 62 have gone by, so these 120 more carry the test well
    // past the close.
    step(2 * kOneSecondOfFrames);
    EXPECT_FALSE(h.engine().paused());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(second);
    // Both requests are counted, though only the first was shown, since calls are noted before
    // they are checked.
    EXPECT_EQ(ads->count("showInterstitial"), 2);
    EXPECT_FALSE(Ads::showingAd());
}

TEST_F(AdsTest, InterstitialActionRunsOnceWhetherOrNotAnAdShows) {
    struct Case {
        const char* name;
        bool ready;
        bool removed;
    };
    for (const Case& c :
         {Case{"shown", true, false}, Case{"none ready", false, false}, Case{"ads removed", true, true}}) {
        SCOPED_TRACE(c.name);
        ads = static_cast<ScriptedAdsBackend*>(&Ads::setBackend(std::make_unique<ScriptedAdsBackend>()));
        ads->interstitialsReady = c.ready;
        Ads::initializeAds();
        // Also writes false in the first two cases, so each one sets the saved removal itself.
        Ads::removeAds(c.removed);
        step();
        int runs = 0;
        Ads::showInterstitial([&] { ++runs; });
        // The action is due in the first step; the other two would expose a second run.
        step(3);
        EXPECT_EQ(runs, 1);
    }
}

TEST_F(AdsTest, RemovingAdsIsSavedEvenBeforeInitialisation) {
    Ads::removeAds(true);
    EXPECT_TRUE(Ads::adsRemoved());
    // Read from the harness's store directly, to show that the value was written and is not just
    // remembered by the layer.
    EXPECT_EQ(h.prefs().getInt(kAdsRemovedKey), 1);
    Ads::initializeAds();
    Ads::showAdBanner(AdPosition::Top, AdSize::Banner);
    // No step is needed: banner calls reach the backend directly and do not pass through the event
    // queue.
    EXPECT_FALSE(ads->bannerShown());
    Ads::removeAds(false);
    Ads::showAdBanner(AdPosition::Top, AdSize::Banner);
    EXPECT_TRUE(ads->bannerShown());
}

TEST(AdsShutdown, QuittingWhileAnAdIsUpTearsDownCleanly) {
    for (bool rewarded : {false, true}) {
        Harness h;
        h.loadBuilt("Empty", [](SceneBuilder&) {});
        auto& ads = static_cast<ScriptedAdsBackend&>(Ads::setBackend(std::make_unique<ScriptedAdsBackend>()));
        // Far longer than the three frames stepped below, so the ad is certain to be up when the
        // harness goes.
        ads.showSeconds = 30;
        Ads::initializeAds();
        h.step();
        // Declared after h, so it is destroyed first. A callback run during teardown would write
        // to a dead variable, which is why the layer drops its callbacks when it is destroyed.
        bool called = false;
        if (rewarded)
            Ads::showRewardedVideo([&](bool) { called = true; });
        else
            Ads::showInterstitial([&] { called = true; });
        h.step(3);
        ASSERT_TRUE(h.engine().paused());
        // The harness (engine, world, audio, layer) goes now, with the ad still up.
        EXPECT_FALSE(called);
    }
}

TEST(AdsRemoval, IsSavedAndStopsInterstitialsAndTheBannerInLaterRuns) {
    // Declared before both engines, so the directory that holds the preference file outlives them.
    testsupport::TempDir dir;
    EngineConfig config;
    config.prefsFile = dir / "prefs.db";
    {
        // The inner scope ends the first engine before the second opens the same file, as two runs
        // of the app would.
        Engine engine(config);
        installModules(engine);
        auto& ads = static_cast<ScriptedAdsBackend&>(Ads::setBackend(std::make_unique<ScriptedAdsBackend>()));
        Ads::initializeAds();
        Ads::showAdBanner(AdPosition::Top, AdSize::Banner);
        EXPECT_TRUE(ads.bannerShown());
        Ads::removeAds(true);
        EXPECT_FALSE(ads.bannerShown()) << "removing ads hides the banner that is up";
        engine.step();
    }
    Engine engine(config);
    installModules(engine);
    auto& ads = static_cast<ScriptedAdsBackend&>(Ads::setBackend(std::make_unique<ScriptedAdsBackend>()));
    // True before this run has called initializeAds or removeAds, so the value can only have come
    // from the file.
    EXPECT_TRUE(Ads::adsRemoved());
    Ads::initializeAds();
    Ads::showAdBanner(AdPosition::Top, AdSize::Banner);
    Ads::showInterstitial();
    engine.step();
    EXPECT_FALSE(ads.bannerShown());
    // The refused interstitial reported no open, so nothing asked the engine to pause.
    EXPECT_FALSE(engine.paused());
    // Rewarded videos are not ads the player can remove.
    bool rewarded = false;
    Ads::showRewardedVideo([&](bool r) { rewarded = r; });
    engine.step();
    engine.step();
    EXPECT_TRUE(rewarded);
}

}  // namespace
}  // namespace platform::services
