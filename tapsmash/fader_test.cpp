// The scene fader: loads with and without a fade, the overlay made after each load, the
// scene-loaded handlers it keeps, and the game that starts by itself after a restart.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes/scene_manager.h"
#include "platform/testing/harness.h"
#include "platform/time/time.h"
#include "platform/ui/builder.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tapsmash/constants.h"
#include "tapsmash/game_manager.h"
#include "tapsmash/prefs_store.h"
#include "tapsmash/scene_fader.h"
#include "tapsmash/scenes/scenes.h"
#include "tapsmash/sound_manager.h"
#include "tapsmash/ui_manager.h"

using namespace tapsmash;
using platform::Prefs;
using platform::Time;
using platform::testing::Harness;

namespace {

// What the next built scene holds.
struct Setup {
    bool enableFade = true;
    bool withTemplate = true;
    bool withCanvas = true;
    int faders = 1;
};
// The scene builder takes no options, so tests pass them through this global. It must be set
// before the load that should see it.
Setup gSetup;
// The alpha differs from both 0 and 1, so a test can tell the configured colour from a fully clear
// or fully opaque overlay.
constexpr glm::vec4 kColor{0.1f, 0.2f, 0.3f, 0.8f};

// Builds both "From" and "To". It reads `gSetup` each time a scene is built, so changing the setup
// between two loads affects only the later scene.
void buildFadeScene(platform::SceneBuilder& s) {
    if (gSetup.withCanvas) platform::ui::canvas(s);
    for (int i = 0; i < gSetup.faders; ++i) {
        auto& fader = s.object("Fader").add<SceneFader>();
        fader.enableFade = gSetup.enableFade;
        fader.fadeDuration = 1;
        fader.fadeImageColor = kColor;
        if (gSetup.withTemplate)
            fader.fadeImage =
                platform::Prefab{"Overlay",
                                 [](platform::GameObject& g) {
                                     g.add<platform::ui::Image>();
                                     g.add<FadeOverlayImage>();
                                 },
                                 [] { return std::make_unique<platform::ui::RectTransform>(); }};
    }
}

struct Fader : ::testing::Test {
    Harness h{{.buildList = {{"From", buildFadeScene}, {"To", buildFadeScene}}}};
    // The setup outlives each fixture, so it goes back to the defaults before the next test.
    void TearDown() override { gSetup = {}; }

    // The overlays in the active scene.
    static std::vector<FadeOverlayImage*> overlays() {
        std::vector<FadeOverlayImage*> out;
        // Scenes are compared by address, which leaves out overlays belonging to any scene other
        // than the active one.
        for (auto* o : platform::findObjectsOfType<FadeOverlayImage>(true))
            if (&o->gameObject().scene() == &platform::SceneManager::activeScene()) out.push_back(o);
        return out;
    }
};

}  // namespace

TEST_F(Fader, ALoadFadesOutFirstOnlyWithAnOverlayToFade) {
    struct Case {
        const char* what;
        bool enableFade, withTemplate;
        bool fadesFirst;
        const char* logged;
    };
    // A fade before the load needs both the flag and a template; with either missing the load
    // happens at once. A null `logged` means the log is not checked for that case.
    const Case cases[] = {
        {"fading off: at once", false, true, false, nullptr},
        {"fading on: after the fade", true, true, true, nullptr},
        {"fading on without an overlay: at once, with an error", true, false, false,
         "no overlay to fade with"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSetup = {.enableFade = c.enableFade, .withTemplate = c.withTemplate};
        ASSERT_TRUE(h.load("From"));
        h.stepSeconds(1.1);     // the fade-in after the start is over
        Time::setTimeScale(0);  // as after a game over: the fade still runs
        SceneFader::Instance->LoadSceneWithFade("To", false);
        // One frame is enough for an immediate load to finish, while a one-second fade has barely
        // begun.
        h.step();
        if (!c.fadesFirst) {
            EXPECT_EQ(h.activeSceneName(), "To");
        } else {
            EXPECT_EQ(h.activeSceneName(), "From");
            // Half of the one-second fade should bring the alpha to about 0.5; the tolerance of
            // 0.03 allows for the extra frame already stepped.
            h.stepSeconds(0.5);
            ASSERT_EQ(overlays().size(), 1u);
            EXPECT_TRUE(overlays()[0]->gameObject().activeSelf());
            EXPECT_NEAR(overlays()[0]->imageUI->color.a, 0.5f, 0.03f) << "rising on unscaled time";
            EXPECT_EQ(h.activeSceneName(), "From");
            // Together with the first half second this makes 1.05 seconds, just past the fade's
            // end, so the load must have happened.
            h.stepSeconds(0.55);
            EXPECT_EQ(h.activeSceneName(), "To");
        }
        if (c.logged) {
            EXPECT_TRUE(h.logged(c.logged));
        }
        // The cases share one harness, so normal time is restored before the next one loads its
        // scene.
        Time::setTimeScale(1);
    }
}

TEST_F(Fader, AfterALoadAFreshOverlayCoversTheCanvasAndFadesAway) {
    gSetup = {};
    ASSERT_TRUE(h.load("From"));
    h.step();
    SceneFader::Instance->LoadSceneWithFade("To", false);
    // Stepping stops as soon as the new scene is active, before the fade has changed the overlay,
    // which is why its colour can be compared exactly.
    h.stepUntil([&] { return h.activeSceneName() == "To"; });
    ASSERT_EQ(overlays().size(), 1u);
    FadeOverlayImage* o = overlays()[0];
    EXPECT_EQ(o->imageUI->color, kColor) << "attached in the fader's colour, its alpha included";
    auto* canvas = platform::findObjectOfType<platform::ui::Canvas>();
    EXPECT_EQ(o->transform().parent(), &canvas->transform());
    EXPECT_EQ(o->transform().siblingIndex(), canvas->transform().childCount() - 1) << "drawn on top";
    // Anchors at opposite corners with zero offsets make the overlay fill its parent, whatever
    // size the canvas has.
    EXPECT_EQ(o->rectransfromReference->anchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(o->rectransfromReference->anchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(o->rectransfromReference->offsetMin(), glm::vec2(0, 0));
    EXPECT_EQ(o->rectransfromReference->offsetMax(), glm::vec2(0, 0));

    Time::setTimeScale(0);
    // After half of the one-second fade the alpha is 0.8 * (1 - 0.5) = 0.4. The time scale is 0,
    // so this also shows that the fade-in uses unscaled time.
    h.stepSeconds(0.5);
    EXPECT_NEAR(o->imageUI->color.a, 0.4f, 0.03f) << "from 0.8 to 0 over one second";
    h.stepSeconds(0.55);
    EXPECT_FALSE(o->gameObject().activeSelf()) << "hidden when it has faded";
}

TEST_F(Fader, AfterALoadWithoutCanvasOrTemplateNoOverlayIsMade) {
    struct Case {
        bool withCanvas, withTemplate;
        const char* logged;
    };
    // Each case takes away exactly one of the two things an overlay needs, so each message is tied
    // to its own cause.
    for (Case c : {Case{false, true, "no canvas"}, Case{true, false, "no overlay template"}}) {
        SCOPED_TRACE(c.logged);
        gSetup = {.withTemplate = c.withTemplate, .withCanvas = c.withCanvas};
        h.clearLog();
        ASSERT_TRUE(h.load("From"));
        // No frame is stepped after the load: the message must already be there when `load`
        // returns.
        EXPECT_TRUE(h.logged(c.logged));
        EXPECT_TRUE(overlays().empty());
    }
}

TEST_F(Fader, FadersKeepOneSceneLoadedHandlerEachAndTakeItAlongWhenTheyGo) {
    auto& loaded = platform::SceneManager::sceneLoaded();
    gSetup.faders = 0;
    ASSERT_TRUE(h.load("From"));
    // Counts are compared with a baseline taken in a scene without faders, so handlers registered
    // by anything else do not matter.
    const std::size_t base = loaded.count();

    gSetup.faders = 2;
    ASSERT_TRUE(h.load("To"));
    h.step();
    EXPECT_EQ(loaded.count(), base + 1) << "the second fader removes itself and registers nothing";
    EXPECT_EQ(platform::findObjectsOfType<SceneFader>().size(), 1u);
    EXPECT_EQ(overlays().size(), 1u) << "one overlay after the load";
    // Switching the object off and on would raise the count to base + 2 if enabling registered a
    // second handler while the first was still there.
    SceneFader::Instance->gameObject().setActive(false);
    SceneFader::Instance->gameObject().setActive(true);
    EXPECT_EQ(loaded.count(), base + 1) << "enabled again: still one";

    gSetup.faders = 0;
    ASSERT_TRUE(h.load("From"));
    EXPECT_EQ(loaded.count(), base) << "gone with its scene";
}

// ---- the restart after a game over, on the real game scene

namespace {

int gamesPlayed() {
    return SmashPrefsStore::GetGamesPlayed();
}

// An object counts as shown only if it and all its parents are active. A path that finds nothing
// reads as not shown.
bool shown(Harness& h, std::string_view path) {
    platform::GameObject* g = h.find(path);
    return g && g->activeInHierarchy();
}

}  // namespace

TEST(TapSmashRestart, EachRestartStartsExactlyOneGameAfterTheNewScenesFirstFrame) {
    Harness h({.buildList = {{SmashConstants::kGameScene, scenes::buildGameScene}}});
    ASSERT_TRUE(h.load(SmashConstants::kGameScene));
    h.step(2);
    // Starting from 5, the three restarts must bring the count to 6, 7 and 8.
    Prefs::setInt(SmashConstants::kGamesPlayedKey, 5);  // the tutorial is long done

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Held as a `Ref` so that it turns empty when the old scene's manager is destroyed; the
        // wait below relies on that.
        platform::Ref<SmashGameManager> old = SmashGameManager::Instance;
        old->LoseLives(99);                                    // game over: restart from there
        if (i == 1) SceneFader::Instance->enableFade = false;  // a restart without the fade starts too
        old->RestartGameWithFade();
        // Waiting for a filled `Instance` alone would end at once on the old manager, so the old
        // one must be gone as well.
        ASSERT_TRUE(h.stepUntil([&] { return !old && SmashGameManager::Instance; }));
        h.step(3);
        SmashGameManager* gm = SmashGameManager::Instance.get();
        EXPECT_EQ(gamesPlayed(), 6 + i) << "one game per load";
        EXPECT_FALSE(gm->gameOver);
        EXPECT_FALSE(gm->tutorial);
        EXPECT_TRUE(gm->loopsRunning());
        EXPECT_DOUBLE_EQ(Time::timeScale(), 1.0);
        EXPECT_TRUE(shown(h, "Canvas/Game HUD"));
        EXPECT_FALSE(shown(h, "Canvas/Main Menu")) << "straight onto the HUD";
        EXPECT_FALSE(shown(h, "Canvas/Game HUD/Tutorial")) << "started after the menu had set itself up";
        SmashSoundManager* sound = SmashSoundManager::Instance.get();
        EXPECT_EQ(sound->backgroundAudioSource->clip, sound->gameBackgroundMusic) << "the game's music";
        // Two more seconds give a late second start time to show up in the count.
        h.stepSeconds(2);
        EXPECT_EQ(gamesPlayed(), 6 + i) << "and no second start";
    }

    // A plain load afterwards (the retry button) opens the menu: the request was one-shot.
    platform::Ref<SmashGameManager> old = SmashGameManager::Instance;
    SmashUIManager::Instance->UIButton_RetryButton();
    ASSERT_TRUE(h.stepUntil([&] { return !old && SmashGameManager::Instance; }));
    h.stepSeconds(2);
    // The count stays at 8, the value after the third restart, so this load started no game.
    EXPECT_EQ(gamesPlayed(), 8);
    EXPECT_FALSE(SmashGameManager::Instance->loopsRunning());
    EXPECT_TRUE(shown(h, "Canvas/Main Menu"));
}
