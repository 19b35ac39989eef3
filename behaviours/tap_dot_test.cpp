// The ten-second tap-dot game, in its own scene and on its own.
#include <gtest/gtest.h>

#include "behaviours/constants.h"
#include "behaviours/scenes/scenes.h"
#include "behaviours/scenes/tap_dot_components.h"
#include "behaviours/tap_dot_game.h"
#include "behaviours/test_scenes.h"
#include "platform/core/display.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"

namespace behaviours {
namespace {

namespace pf = platform;
namespace render = platform::render;
using pf::testing::Harness;

pf::testing::HarnessOptions tapDotApp(glm::ivec2 screen = {1280, 720}) {
    pf::testing::HarnessOptions o;
    // The home scene is empty; it is listed so that the Home button has a scene to load.
    o.buildList = {{kTapDotScene, scenes::buildTapDotScene}, {shell::kHomeScene, [](pf::SceneBuilder&) {}}};
    o.screenSize = screen;
    return o;
}

// Loads the game's scene and keeps pointers to its game component and its dot. Both point into
// that scene, so they must not be used once another one has been loaded.
struct TapDot {
    Harness h;
    WanderingDotTapGame* game = nullptr;
    pf::GameObject* dot = nullptr;
    explicit TapDot(glm::ivec2 screen = {1280, 720}) : h(tapDotApp(screen)) {
        // EXPECT, since gtest's ASSERT macros cannot be used in a constructor. Tests that read the
        // pointers directly may check them first.
        EXPECT_TRUE(h.load(kTapDotScene));
        game = h.component<WanderingDotTapGame>("Tap Dot Game");
        dot = h.find("Dot");
    }
    // One world unit is one pixel in this scene, so the world position serves as the screen
    // position without a conversion.
    glm::vec2 dotScreen() const { return glm::vec2(dot->transform().position()); }
    std::string text(const char* path) const {
        auto* t = h.component<pf::ui::Text>(path);
        return t ? t->text() : "<none>";
    }
    // Steps until the dot is well clear of the HUD, so a press on it reaches the game.
    void stepUntilDotIsClear() {
        h.stepUntil([&] {
            // The limits are fixed pixels for the default 1280 x 720 screen and do not suit
            // another size.
            const glm::vec2 p = dotScreen();
            return p.x > 200 && p.x < 1080 && p.y > 150 && p.y < 560;
        });
    }
};

TEST(TapDotGame, TheDotFollowsTheNoisePathAndHidesAfterTenSeconds) {
    TapDot t;
    ASSERT_TRUE(t.game && t.dot);
    // The game starts on frame 1, so after frame 600 only 599 / 60 = 9.983 seconds have passed and
    // one frame is left. Frame 601 completes the ten seconds and hides the dot.
    for (int frame = 1; frame <= 600; ++frame) {
        t.h.step();
        const glm::vec3 expected = WanderingDotTapGame::dotPosition(pf::Time::time(), 1280, 720);
        // Exact equality holds because both sides come from the same function with the same clock
        // and screen size.
        ASSERT_EQ(t.dot->transform().position(), expected) << "frame " << frame;
        ASSERT_TRUE(t.dot->activeSelf()) << "frame " << frame;
    }
    EXPECT_NEAR(t.game->timeLeft(), 1 / 60.f, 1e-4f);
    t.h.step();  // ten seconds after the first frame
    EXPECT_FALSE(t.dot->activeSelf());
    EXPECT_TRUE(t.game->over());
    EXPECT_EQ(t.game->timeLeft(), 0);
    t.h.step(30);
    EXPECT_EQ(t.dot->transform().position(), WanderingDotTapGame::dotPosition(pf::Time::time(), 1280, 720))
        << "the path goes on while the dot is hidden";
}

TEST(TapDotGame, ThePathCoversTheScreenAndDependsOnlyOnTheClock) {
    // Reversed extremes, so that the first sample replaces both.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    // 60 seconds in steps of 0.05 give about 1200 samples, enough for the path to come within a
    // tenth of each side: below 100 and above 900 of 1000, below 50 and above 450 of 500.
    for (double t = 0; t < 60; t += 0.05) {
        const glm::vec3 p = WanderingDotTapGame::dotPosition(t, 1000, 500);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
        ASSERT_EQ(p, WanderingDotTapGame::dotPosition(t, 1000, 500));
        ASSERT_EQ(p.z, 0);
    }
    EXPECT_LT(lo.x, 100) << "out to the edges";
    EXPECT_GT(hi.x, 900);
    EXPECT_LT(lo.y, 50);
    EXPECT_GT(hi.y, 450);
    // Not back at the centre at every whole second (as gradient noise on its lattice is).
    int centred = 0;
    // Each comparison adds 0 or 1, so `centred` counts the whole seconds at which the dot is
    // within 50 pixels of the middle; up to 9 of 60 are accepted.
    for (int s = 0; s < 60; ++s)
        centred += glm::distance(glm::vec2(WanderingDotTapGame::dotPosition(s, 1000, 500)),
                                 glm::vec2(500, 250)) < 50;
    EXPECT_LT(centred, 10);
    const glm::vec3 a = WanderingDotTapGame::dotPosition(3.3, 1000, 500);
    // Dividing by the screen size leaves the two noise values. If they were equal, the dot would
    // move only along the screen's diagonal.
    EXPECT_NE(a.x / 1000, a.y / 500) << "the two axes wander independently";
}

TEST(TapDotGame, PressesOnTheDotScoreAlsoAfterTheEnd) {
    TapDot t;
    t.stepUntilDotIsClear();
    t.h.tap(t.dotScreen());
    EXPECT_EQ(t.game->score, 1);
    // A Ref, because it has to turn empty once the ring is destroyed.
    pf::Ref<pf::GameObject> ripple = t.h.find("Ripple");
    EXPECT_TRUE(ripple) << "a press sends a ring out";
    t.h.stepSeconds(0.5);
    EXPECT_FALSE(ripple) << "gone with its DestroyAfterDelay";
    t.h.tap({5, 5});  // far from the dot: no point
    EXPECT_EQ(t.game->score, 1);
    t.stepUntilDotIsClear();
    t.h.tap(t.dotScreen());
    EXPECT_EQ(t.game->score, 2);
    EXPECT_EQ(t.text("Canvas/Safe Area/Score/Value"), "2");

    t.h.stepUntil([&] { return t.game->over(); }, 700);
    // One more frame after over() turns true, so the checks do not depend on whether the HUD
    // updates before or after the game within a frame.
    t.h.step();
    pf::GameObject* end = t.h.find("End Panel");
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->activeInHierarchy());
    EXPECT_EQ(t.text("Canvas/Safe Area/End Panel/Result"), "2 taps on the dot");
    EXPECT_EQ(t.text("Canvas/Safe Area/Time/Value"), "0.0");
    EXPECT_TRUE(t.h.logged("tap-dot: time's up, score 2"));

    // The counter goes on where the hidden dot's path goes.
    t.h.stepUntil([&] {
        // The end panel is active by now, so besides the usual HUD limits the dot must be more
        // than 250 pixels from the centre of the screen.
        const glm::vec2 p = t.dotScreen();
        return p.x > 200 && p.x < 1080 && p.y > 150 && p.y < 560 &&
               glm::distance(p, glm::vec2(640, 360)) > 250;
    });
    t.h.tap(t.dotScreen());
    EXPECT_EQ(t.game->score, 3);
    t.h.step();
    EXPECT_EQ(t.text("Canvas/Safe Area/End Panel/Result"), "3 taps on the dot");
}

// Three pointers go down before a single step, so all three presses must count in the same frame.
// The offsets of 20 pixels keep the fingers apart while each still lands on the dot.
TEST(TapDotGame, EveryFingerOnTheDotScores) {
    TapDot t;
    t.stepUntilDotIsClear();
    const glm::vec2 at = t.dotScreen();
    t.h.press(at, 0);
    t.h.press(at + glm::vec2(20, 0), 1);
    t.h.press(at + glm::vec2(0, -20), 2);
    t.h.step();
    EXPECT_EQ(t.game->score, 3);
}

TEST(TapDotGame, TimeScaleZeroFreezesTheDotAndTheClock) {
    TapDot t;
    t.h.stepSeconds(4);
    const float left = t.game->timeLeft();
    const glm::vec3 at = t.dot->transform().position();
    pf::Time::setTimeScale(0);
    // The harness steps on for three seconds, but at scale 0 the game clock stands still, and with
    // it the path and the wait in the routine.
    t.h.stepSeconds(3);
    EXPECT_EQ(t.dot->transform().position(), at);
    EXPECT_EQ(t.game->timeLeft(), left);
    EXPECT_TRUE(t.dot->activeSelf());
    pf::Time::setTimeScale(1);
    // Stops 0.1 seconds before the end; the 0.2 seconds below then go 0.1 past it. Had the frozen
    // seconds counted, the dot would already be hidden here.
    t.h.stepSeconds(left - 0.1);
    EXPECT_TRUE(t.dot->activeSelf());
    t.h.stepSeconds(0.2);
    EXPECT_FALSE(t.dot->activeSelf());
}

// The tap replaces the scene, so afterwards only the harness is asked, not the game or dot
// pointers.
TEST(TapDotGame, HomeLeadsBackToTheHub) {
    TapDot t;
    t.h.step();
    pf::GameObject* home = t.h.find("Canvas/Safe Area/Home");
    ASSERT_NE(home, nullptr);
    t.h.tap(glm::vec2(home->transform().position()));
    t.h.step();
    EXPECT_EQ(t.h.activeSceneName(), shell::kHomeScene);
}

TEST(TapDotGame, TheCameraShowsOnePixelPerUnitAndTheSkyCoversItOnEveryScreen) {
    for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(2560, 1080)}) {
        SCOPED_TRACE(screen.x);
        TapDot t(screen);
        t.h.step();
        auto* camera = render::Camera::main();
        ASSERT_NE(camera, nullptr);
        // The depth equals the camera's distance from the plane z = 0, so the pixel (100, 200)
        // must come out as the world point (100, 200, 0).
        const glm::vec3 w = camera->screenToWorldPoint({100, 200, scenes::PixelCamera::kDistance});
        EXPECT_NEAR(w.x, 100, 1e-3f);
        EXPECT_NEAR(w.y, 200, 1e-3f);
        EXPECT_NEAR(w.z, 0, 1e-3f);
        auto* sky = t.h.component<render::SpriteRenderer>("Background");
        ASSERT_TRUE(sky && sky->sprite);
        const render::Bounds b = sky->bounds();
        // The sky has to reach all four screen edges; half a pixel is allowed for rounding.
        EXPECT_LE(b.min().x, 0.5f);
        EXPECT_LE(b.min().y, 0.5f);
        EXPECT_GE(b.max().x, screen.x - 0.5f);
        EXPECT_GE(b.max().y, screen.y - 0.5f);
    }
    // A resize (a turned phone) refits the camera on the next frame.
    TapDot t;
    t.h.step();
    pf::Display::setSize({720, 1280});
    t.h.step();
    auto* camera = render::Camera::main();
    // The orthographic size is half the view height, 1280 / 2 = 640. The camera stands over the
    // middle of the screen, (360, 640), which puts the world origin at the screen's corner.
    EXPECT_EQ(camera->orthographicSize, 640);
    EXPECT_EQ(camera->transform().position(), glm::vec3(360, 640, -scenes::PixelCamera::kDistance));
    // The display size is set through a static call, so it is put back to the default of these
    // tests.
    pf::Display::setSize({1280, 720});
}

TEST(TapDotGame, WithoutADotTheClockStillRuns) {
    Harness h;
    WanderingDotTapGame* game = nullptr;
    h.loadBuilt("Bare", [&](pf::SceneBuilder& b) { game = &b.object("Game").add<WanderingDotTapGame>(); });
    // Just past the ten seconds, hundreds of frames in which update() finds no dot. The routine
    // must still end the game, and warned_ must hold the message to one.
    h.stepSeconds(10.1);
    EXPECT_TRUE(game->over());
    EXPECT_EQ(testing::loggedTimes(h, "no dot to move"), 1);
}

}  // namespace
}  // namespace behaviours
