/*
 * Drives the loading screen frame by frame in a test harness with a two-scene build list. The
 * tests follow one load through its phases with game time stopped, check which requests are
 * refused, and tap a button beneath the overlay. Button presses are counted in a global that the
 * menu's click handler raises.
 */
#include "platform/services/loading_screen.h"

#include <gtest/gtest.h>

#include "platform/testing/harness.h"
#include "platform/time/time.h"
#include "platform/ui/builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/style.h"

namespace platform::services {
namespace {

using testing::Harness;
using Phase = LoadingScreen::Phase;

int gPresses = 0;

// "Menu" has a big button in the middle of the screen; "Level" is empty.
std::vector<SceneEntry> scenes() {
    return {
        {"Menu",
         [](SceneBuilder& b) {
             ui::Canvas& c = ui::canvas(b);
             ui::Button& button = ui::style::primaryButton(c.gameObject(), "Play", "Play", {600, 400});
             button.onClick.add([] { ++gPresses; });
         }},
        {"Level", [](SceneBuilder& b) { b.object("Ground"); }},
    };
}

TEST(LoadingScreen, FadesInLoadsAndFadesOutOnRealTimeEvenWithTheGameStopped) {
    Harness h({.buildList = scenes()});
    h.load("Menu");
    h.step();
    // Stopped before the request, so a fade that used scaled time would never advance; the limit
    // of 100 frames below then ends the loop and the frame count fails.
    Time::setTimeScale(0);

    ASSERT_TRUE(LoadingScreen::loadScene("Level"));
    EXPECT_EQ(LoadingScreen::phase(), Phase::FadingIn);
    float last = LoadingScreen::alpha();
    int fadeInFrames = 0;
    while (LoadingScreen::phase() == Phase::FadingIn && fadeInFrames < 100) {
        h.step();
        ++fadeInFrames;
        EXPECT_GE(LoadingScreen::alpha(), last) << "the overlay must only get more opaque while fading in";
        last = LoadingScreen::alpha();
        if (LoadingScreen::phase() == Phase::FadingIn) {
            EXPECT_EQ(h.activeSceneName(), "Menu");
        }
    }
    // 0.35 s of 1/60 s frames, whatever the time scale.
    EXPECT_EQ(fadeInFrames, 21);
    // The frame that reaches full opacity also leaves FadingIn, so this reads the value from that
    // same frame.
    EXPECT_FLOAT_EQ(LoadingScreen::alpha(), 1.0f);
    EXPECT_EQ(h.activeSceneName(), "Menu") << "the scene changed before the overlay was opaque";

    ASSERT_TRUE(h.stepUntil([] { return LoadingScreen::phase() == Phase::FadingOut; }, 200));
    EXPECT_EQ(h.activeSceneName(), "Level");
    EXPECT_FLOAT_EQ(LoadingScreen::progress(), 1.0f);
    ASSERT_TRUE(h.stepUntil([] { return LoadingScreen::phase() == Phase::Idle; }, 100));
    EXPECT_FLOAT_EQ(LoadingScreen::alpha(), 0.0f);
    EXPECT_EQ(Time::timeScale(), 0.0) << "the loading screen must not touch the time scale";
}

TEST(LoadingScreen, ASecondRequestOrAnUnknownSceneIsIgnored) {
    Harness h({.buildList = scenes()});
    h.load("Menu");
    // A world is running here, so the refusal comes from the build list check, and the phase stays
    // Idle.
    EXPECT_FALSE(LoadingScreen::loadScene("Nowhere"));
    EXPECT_TRUE(h.logged("no scene named \"Nowhere\""));
    EXPECT_EQ(LoadingScreen::phase(), Phase::Idle);

    ASSERT_TRUE(LoadingScreen::loadScene("Level"));
    // Five of the 21 fade frames leave the first request in FadingIn, so the next one is refused
    // although "Menu" is a known scene.
    h.step(5);
    EXPECT_FALSE(LoadingScreen::loadScene("Menu"));
    EXPECT_TRUE(h.logged("still loading"));
    ASSERT_TRUE(h.stepUntil([] { return !LoadingScreen::busy(); }, 300));
    EXPECT_EQ(h.activeSceneName(), "Level");
    // Once idle it takes requests again.
    EXPECT_TRUE(LoadingScreen::loadScene("Menu"));
}

TEST(LoadingScreen, TheOverlayTakesPressesMeantForTheSceneBelow) {
    // The counter outlives each test, so it starts again from zero here.
    gPresses = 0;
    Harness h({.buildList = scenes()});
    h.load("Menu");
    h.step();
    h.tap({640, 360});
    h.step();
    ASSERT_EQ(gPresses, 1) << "the scene's button should work before the loading screen is up";

    ASSERT_TRUE(LoadingScreen::loadScene("Level"));
    // After 3 of 21 frames the overlay is only about 14% opaque and "Menu" is still the active
    // scene. Its button is therefore still under the tap, and only the overlay can keep the count
    // at 1.
    h.step(3);
    h.tap({640, 360});
    h.step();
    EXPECT_EQ(gPresses, 1) << "a press went through the loading screen";
}

}  // namespace
}  // namespace platform::services
