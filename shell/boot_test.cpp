// The boot splash: the policy accepted at wake, the ads layer started on the first frame,
// the top banner at 2 s and the hub at 5 s, whatever the ads layer does.
#include <gtest/gtest.h>

#include "platform/prefs/prefs.h"
#include "platform/services/app_services.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/privacy_splash.h"
#include "shell/scenes/widgets.h"
#include "shell/shell_test_support.h"

namespace shell {
namespace {

using platform::testing::Harness;
using shell::testing::scriptedAds;
using shell::testing::shellBuildList;

constexpr int kFramesPerSecond = 60;

TEST(BootSplash, TimelineFromWakeToHub) {
    // Both rounds go through the same checks with the same numbers, which is how the test shows
    // that a failing ads layer does not shift the timeline.
    for (bool adsFail : {false, true}) {
        SCOPED_TRACE(adsFail ? "ads failing" : "ads working");
        Harness h({.buildList = shellBuildList()});
        auto& ads = scriptedAds();
        if (adsFail) {
            ads.interstitialsReady = false;
            ads.rewardedVideosReady = false;
            // The count is set well above the number of shows this timeline asks for, so it does
            // not run out before the hub is reached.
            ads.failShows = 1000;
        }
        // Loading steps no frame, so the checks that follow see what waking the scene did on its
        // own.
        ASSERT_TRUE(h.load(0));
        // Wake: accepted and written; nothing asked of the ads layer yet.
        EXPECT_EQ(h.prefs().getInt(kPrivacyAcceptedKey), 1);
        EXPECT_EQ(ads.count("initializeAds"), 0);
        auto* splash = h.component<PrivacyPolicySplash>("PrivacySplash");
        ASSERT_NE(splash, nullptr);
        ASSERT_TRUE(splash->PolicyPanel);
        EXPECT_FALSE(splash->PolicyPanel->activeSelf()) << "the policy panel is never shown at boot";

        h.step();
        EXPECT_EQ(ads.count("initializeAds"), 1) << "the ads layer starts on the first frame";

        // Frame n ends at n / 60 s: frame 119 is the last before 2 s.
        h.step(2 * kFramesPerSecond - 2);
        // One frame plus 118 make 119 frames, or 1.983 s. The banner must not have been asked for
        // yet.
        EXPECT_EQ(ads.count("showAdBanner"), 0);
        h.step();  // 2.00 s
        // The full call text, arguments included, is matched here. The later count uses the bare
        // name, so it would also catch a banner requested with other arguments.
        EXPECT_EQ(ads.count("showAdBanner(Top, Banner)"), 1);

        h.step(3 * kFramesPerSecond - 1);  // frame 299, the last before 5 s
        EXPECT_EQ(h.activeSceneName(), kBootScene);
        h.step();  // 5.00 s
        EXPECT_EQ(h.activeSceneName(), kHubScene);
        EXPECT_EQ(ads.count("initializeAds"), 1) << "started exactly once";
        EXPECT_EQ(ads.count("showAdBanner"), 1);
    }
}

TEST(BootSplash, AcceptEventRaisedOnceBeforeTheFlagIsWritten) {
    Harness h;
    // 7 differs both from the 1 written on acceptance and from the 0 returned for a missing key.
    // Reading 7 inside the event therefore proves that the write had not happened yet.
    h.prefs().setInt(kPrivacyAcceptedKey, 7);  // whatever an earlier run left
    std::vector<int> flagAtRaise;
    h.loadBuilt("Splash", [&](platform::SceneBuilder& s) {
        auto& splash = s.object("PrivacySplash").add<PrivacyPolicySplash>();
        // The listener is added while the scene is being built. Acceptance is raised as the scene
        // wakes, so a listener added after loadBuilt would miss it.
        splash.OnAcceptPolicy.add(
            [&] { flagAtRaise.push_back(platform::Prefs::getInt(kPrivacyAcceptedKey, 0)); });
    });
    ASSERT_EQ(flagAtRaise.size(), 1u);
    EXPECT_EQ(flagAtRaise[0], 7) << "raised before the key is written";
    EXPECT_EQ(h.prefs().getInt(kPrivacyAcceptedKey), 1);
    // Further frames must not raise the event again.
    h.step(10);
    EXPECT_EQ(flagAtRaise.size(), 1u);
}

TEST(BootSplash, ShowPolicyOrContinueTakesTheAcceptedBranchWithoutWriting) {
    Harness h;
    int raised = 0;
    platform::Ref<platform::GameObject> panel;
    PrivacyPolicySplash* splash = nullptr;
    h.loadBuilt("Splash", [&](platform::SceneBuilder& s) {
        panel = &s.object("Panel");
        splash = &s.object("PrivacySplash").add<PrivacyPolicySplash>();
        splash->PolicyPanel = panel;
        splash->OnAcceptPolicy.add([&] { ++raised; });
    });
    // Loading the scene has already accepted the policy and written the key, so it is removed to
    // reach the branch for a policy not yet accepted.
    h.prefs().deleteKey(kPrivacyAcceptedKey);
    panel->setActive(true);
    // Not accepted: the panel shows (typing needs texts; without them it logs and stops).
    splash->ShowPolicyOrContinue();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(h.prefs().hasKey(kPrivacyAcceptedKey));
    // The one call counted here came from loading the scene. Showing the panel raised nothing.
    EXPECT_EQ(raised, 1);

    h.prefs().setInt(kPrivacyAcceptedKey, 1);
    // With the key present the same method raises the event a second time and hides the panel.
    splash->ShowPolicyOrContinue();
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(panel->activeSelf());
}

TEST(BootSplash, TypewriterStepsWholeUtf8Characters) {
    Harness h;
    PrivacyPolicySplash* splash = nullptr;
    platform::Ref<platform::ui::Text> source, typed;
    platform::Ref<platform::GameObject> accept, website;
    h.loadBuilt("Splash", [&](platform::SceneBuilder& s) {
        source = &scenes::kit::node(s.scene(), "PrivacyText", nullptr).add<platform::ui::Text>();
        typed = &scenes::kit::node(s.scene(), "Typed", nullptr).add<platform::ui::Text>();
        accept = &s.object("Accept");
        website = &s.object("Website");
        // Both buttons start inactive, so seeing them active later can only come from the end of
        // the typing.
        accept->setActive(false);
        website->setActive(false);
        splash = &s.object("PrivacySplash").add<PrivacyPolicySplash>();
        splash->PrivacyText = source;
        splash->text1 = typed;
        splash->buttons = {accept, website};
    });
    h.prefs().deleteKey(kPrivacyAcceptedKey);
    // a, e-acute (2 bytes), euro (3 bytes), an emoji (4 bytes), b.
    const std::string policy =
        "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80"
        "b";
    // The key is deleted and the text set after the scene has loaded, because waking accepts the
    // policy by itself and the typing has to be started by hand.
    source->setText(policy);
    splash->ShowPolicyOrContinue();
    // Each entry adds one whole character to the one before. Stepping by bytes would show
    // \"a\\xC3\" as the second state, which is half a character.
    const std::vector<std::string> expected = {
        "a", "a\xC3\xA9", "a\xC3\xA9\xE2\x82\xAC", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80", policy,
    };
    EXPECT_EQ(typed->text(), expected[0]) << "the first character appears at once";
    // 0.015 s per character at 60 frames per second: one character per frame.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        h.step();
        EXPECT_EQ(typed->text(), expected[i]) << "after " << i << " waits";
        EXPECT_FALSE(accept->activeSelf());
    }
    // The last character also has its wait before the buttons appear. Five characters take four
    // frames after the first one, and the fifth frame activates both buttons.
    h.step();
    EXPECT_TRUE(accept->activeSelf());
    EXPECT_TRUE(website->activeSelf());
}

TEST(BootSplash, Utf8CharLengthTable) {
    struct Case {
        std::string text;
        std::size_t pos, expected;
    };
    // Broken input yields 1, so a caller that advances by the result still moves on: \xE2\x82
    // announces three bytes but has two, and counts as a single byte. Zero is returned only at the
    // end of the text. The \xC3 and the a are separate literals because a is a hex digit and would
    // be read as part of the escape.
    const Case cases[] = {
        {"a", 0, 1},
        {"\xC3\xA9", 0, 2},
        {"\xE2\x82\xAC", 0, 3},
        {"\xF0\x9F\x9A\x80", 0, 4},
        {"\xE2\x82", 0, 1},  // cut short
        {"\xC3"
         "a",
         0, 1},          // stray byte in place of a continuation
        {"\x80", 0, 1},  // a continuation byte on its own
        {"ab", 2, 0},    // past the end
    };
    for (const auto& c : cases) EXPECT_EQ(utf8CharLength(c.text, c.pos), c.expected) << c.pos;
}

TEST(BootSplash, MissingButtonsEntryIsSkippedWithALogLine) {
    Harness h;
    PrivacyPolicySplash* splash = nullptr;
    platform::Ref<platform::ui::Text> source, typed;
    platform::Ref<platform::GameObject> only;
    h.loadBuilt("Splash", [&](platform::SceneBuilder& s) {
        source = &scenes::kit::node(s.scene(), "PrivacyText", nullptr).add<platform::ui::Text>();
        typed = &scenes::kit::node(s.scene(), "Typed", nullptr).add<platform::ui::Text>();
        only = &s.object("Only");
        only->setActive(false);
        splash = &s.object("PrivacySplash").add<PrivacyPolicySplash>();
        splash->PrivacyText = source;
        splash->text1 = typed;
        // The list holds one entry where the splash looks for two. Entry 0 must still be
        // activated, while index 1 is logged.
        splash->buttons = {only};
    });
    h.prefs().deleteKey(kPrivacyAcceptedKey);
    source->setText("ok");
    splash->ShowPolicyOrContinue();
    // The first letter appears in the call, the second after one frame and the button after the
    // next, so five frames are more than enough.
    h.step(5);
    EXPECT_TRUE(only->activeSelf());
    EXPECT_TRUE(h.logged("buttons entry 1 is missing"));
}

TEST(BootSplash, SplashScreenLoaderSetsUpTheScreen) {
    {
        Harness h({.buildList = shellBuildList()});
        auto* rec = &shell::testing::recordedServices();
        ASSERT_TRUE(h.load(0));
        h.step();
        auto* loader = h.component<SplashScreenLoader>("PrivacySplash");
        ASSERT_NE(loader, nullptr);
        ASSERT_TRUE(loader->SplashImage);
        EXPECT_EQ(loader->SplashImage->sprite, loader->splashSprite);
        // The comparison above would also pass if both sprites were null, so this check is needed
        // to show that an image was really set.
        EXPECT_NE(loader->splashSprite, nullptr);
        EXPECT_EQ(rec->screenSleep(), platform::services::SleepTimeout::NeverSleep);
        EXPECT_EQ(rec->orientation(), platform::services::ScreenOrientation::LandscapeLeft);
    }
}

}  // namespace
}  // namespace shell
