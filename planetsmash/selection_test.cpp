// The planet selection screen in a small scene of its own: paging arrows, locks and their
// keys, the rewarded unlock, the first-run key, and where play and back lead.
#include <gtest/gtest.h>

#include "planetsmash/constants.h"
#include "planetsmash/selection_screen.h"
#include "planetsmash/test_arena.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ads.h"
#include "platform/services/loading_screen.h"
#include "platform/testing/harness.h"
#include "platform/ui/builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace planetsmash;
using planetsmash::testing::scriptedAds;
using platform::GameObject;
using platform::Prefs;
using platform::services::Ads;
using platform::services::LoadingScreen;

namespace {

// Builds a selection screen with every reference wired and keeps raw pointers to its parts. Those
// objects belong to the harness's scene, so the pointers are good only until that scene is
// replaced or the object destroyed.
struct Screen {
    // Empty scenes are enough here, since the tests look only at which scene a load leads to.
    platform::testing::Harness h{{.buildList = {{"Hub", [](platform::SceneBuilder&) {}},
                                                {kGameplayScene, [](platform::SceneBuilder&) {}}}}};
    PlanetSelectionScreen* screen = nullptr;
    std::vector<GameObject*> planets;
    GameObject *left = nullptr, *right = nullptr, *play = nullptr, *buy = nullptr, *lock = nullptr;
    GameObject* chip = nullptr;
    platform::ui::Text *name = nullptr, *small = nullptr;
    platform::AudioSource* click = nullptr;

    // `planetCount` planets; `before` runs on the store before the scene wakes.
    explicit Screen(int planetCount, const std::function<void()>& before = {},
                    const std::string& sceneName = kSelectionScene) {
        Ads::initializeAds();
        // Values must be stored before the load: onEnable reads the first-run key and the planet's
        // lock as the scene wakes, so later writes would not show in the widgets.
        if (before) before();
        h.loadBuilt(sceneName, [&](platform::SceneBuilder& b) {
            auto& canvas = platform::ui::uiObject(b.scene(), "Canvas");
            canvas.add<platform::ui::Canvas>();
            auto ui = [&](const char* n) -> GameObject& {
                auto& g = platform::ui::uiObject(canvas, n);
                g.add<platform::ui::Image>();
                return g;
            };
            left = &ui("Left");
            right = &ui("Right");
            play = &ui("Play");
            buy = &ui("Buy");
            lock = &ui("Lock");
            chip = &ui("Chip");
            auto& highlight = ui("Highlight");
            name = &platform::ui::uiObject(canvas, "Name").add<platform::ui::Text>();
            small = &platform::ui::uiObject(canvas, "Small").add<platform::ui::Text>();
            auto& object = b.object("Selection");
            click = &object.add<platform::AudioSource>();
            // With automatic playback off, isPlaying can only become true through the screen's own
            // click().
            click->playOnAwake = false;
            click->clip = platform::AudioClip::create("click", 1, std::vector<float>(4410, 0.5f));
            screen = &object.add<PlanetSelectionScreen>();
            for (int i = 0; i < planetCount; ++i) {
                planets.push_back(&b.object("Planet " + std::to_string(i)));
                // Matches currentSelected starting at 0; the screen itself activates a planet only
                // when paging, so the builder has to set the first one.
                planets.back()->setActive(i == 0);
                screen->objectSelected.push_back(planets.back());
            }
            screen->leftButton = left;
            screen->rightButton = right;
            screen->selectPlayer = play;
            screen->buyPlayer = buy;
            screen->Lock = lock;
            screen->NameOfPlannet = name;
            screen->NameOfPlannetSmall = small;
            screen->SelectedImageForPlannet = highlight.getComponent<platform::ui::Image>();
            screen->ButtonSfx = click;
        });
        h.step();
    }
    // Left and right arrows shown, as a two-letter code ("-R": only the right one).
    std::string arrows() const {
        // For example, three planets at index 1 give "LR", and a single planet gives "--".
        return std::string(left->activeSelf() ? "L" : "-") + (right->activeSelf() ? "R" : "-");
    }
    // This and unlockedShown each test all three widgets, so a half-updated screen, such as lock
    // hidden but play not shown, fails both.
    bool lockedShown() const { return lock->activeSelf() && buy->activeSelf() && !play->activeSelf(); }
    bool unlockedShown() const { return !lock->activeSelf() && !buy->activeSelf() && play->activeSelf(); }
};

}  // namespace

// Each case is a walk through the list, comparing the arrows at the start and after every step.
TEST(PlanetSelection, ArrowsShowExactlyWhereThereIsAPlanetToPageTo) {
    struct Case {
        int planets;
        std::vector<bool> pages;          // true: right
        std::vector<std::string> arrows;  // after the start, then after each page
    };
    // In the last case the index goes 0, 1, 2, 1, so both ends and the middle are covered, and the
    // left arrow is seen to stay when paging back from the end.
    for (const Case& c : {Case{1, {}, {"--"}}, Case{2, {true, false}, {"-R", "L-", "-R"}},
                          Case{3, {true, true, false}, {"-R", "LR", "L-", "LR"}}}) {
        SCOPED_TRACE(::testing::Message() << c.planets << " planets");
        Screen s(c.planets);
        EXPECT_EQ(s.arrows(), c.arrows[0]);
        // arrows holds one entry more than pages, because entry 0 is the state before paging;
        // hence the i + 1.
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            s.screen->leftRightState(c.pages[i]);
            EXPECT_EQ(s.arrows(), c.arrows[i + 1]) << "page " << i + 1;
        }
    }
}

// A refused step must leave the index and the active planet untouched, at the left end as well as
// the right.
TEST(PlanetSelection, PagingShowsOnePlanetAndItsNameAndRefusesToPassTheEnds) {
    {
        Screen one(1);
        // From index 0 this asks for -1. The range check returns before the current planet is
        // hidden, so it is still active afterwards.
        one.screen->leftRightState(false);
        EXPECT_EQ(one.screen->currentSelected, 0);
        EXPECT_TRUE(one.planets[0]->activeSelf());
    }
    Screen s(3);
    EXPECT_EQ(s.name->text(), "Planet 0");
    EXPECT_EQ(s.small->text(), "Planet 0");
    s.screen->leftRightState(true);
    EXPECT_FALSE(s.planets[0]->activeSelf());
    EXPECT_TRUE(s.planets[1]->activeSelf());
    EXPECT_EQ(s.name->text(), "Planet 1");
    s.screen->leftRightState(true);
    s.screen->leftRightState(true);  // past the last: refused
    EXPECT_EQ(s.screen->currentSelected, 2);
    EXPECT_TRUE(s.planets[2]->activeSelf());
    // The log names the index that was asked for, 2 + 1 = 3, beside the number of planets.
    EXPECT_TRUE(s.h.logged("no planet 3 (there are 3)"));
}

// The unsaved case and the saved 0 are separate because the first tests the default passed to
// getInt and the second a stored value; both must read as locked.
TEST(PlanetSelection, OnlyTheValueOneUnlocksAPlanet) {
    struct Case {
        bool saved;
        int value;
        bool unlocked;
    };
    for (Case c : {Case{false, 0, false}, Case{true, 0, false}, Case{true, 1, true}, Case{true, 2, false},
                   Case{true, -1, false}}) {
        SCOPED_TRACE(::testing::Message() << "saved " << c.saved << " value " << c.value);
        // Planet 1 is used because onEnable opens planet 0 on a fresh store, which would hide the
        // effect of the value under test.
        Screen s(2, [c] {
            if (c.saved) Prefs::setInt(PlanetSelectionScreen::unlockKey(1), c.value);
        });
        // Paging to planet 1 makes refreshLock read its key, so the widgets can be compared with
        // isUnlocked.
        s.screen->leftRightState(true);
        EXPECT_EQ(s.unlockedShown(), c.unlocked);
        EXPECT_EQ(s.lockedShown(), !c.unlocked);
        EXPECT_EQ(PlanetSelectionScreen::isUnlocked(1), c.unlocked);
    }
}

TEST(PlanetSelection, TheFirstVisitUnlocksTheFirstPlanetThroughTheFirstRunKey) {
    // The whole first-visit unlock rests on these two strings being equal; if either changed
    // alone, planet 0 would start locked.
    EXPECT_EQ(std::string(kFirstRunKey), PlanetSelectionScreen::unlockKey(0));
    {
        // The inner scope ends this harness before the second screen is built with a different
        // stored value.
        Screen s(2);
        EXPECT_EQ(Prefs::getInt(kFirstRunKey), 1);
        EXPECT_TRUE(s.unlockedShown()) << "planet 0 plays without a video";
    }
    // A value already there is left alone.
    Screen again(2, [] { Prefs::setInt(kFirstRunKey, 5); });
    // onEnable writes only over 0, so the 5 survives, and since 5 is not the unlocking value
    // planet 0 is shown locked.
    EXPECT_EQ(Prefs::getInt(kFirstRunKey), 5);
    EXPECT_TRUE(again.lockedShown());
}

TEST(PlanetSelection, AWatchedVideoUnlocksTheChosenPlanetAndAnUnwatchedOneNothing) {
    Screen s(5);
    auto* ads = &scriptedAds();
    // An unrewarded result reaches buyProduct(false), which returns before writing, so the key
    // still reads its default 0.
    ads->grantReward = false;
    s.screen->WatchAdForPlanet(3);
    s.h.stepSeconds(1.5);
    EXPECT_EQ(Prefs::getInt(PlanetSelectionScreen::unlockKey(3)), 0);
    ads->grantReward = true;
    s.screen->WatchAdForPlanet(3);
    s.h.step(3);
    EXPECT_EQ(Prefs::getInt(PlanetSelectionScreen::unlockKey(3)), 1);
    // WatchAdForPlanet sets the index directly instead of paging, so currentSelected becomes 3
    // while planet 0 stays the active object. The lock widgets then describe planet 3.
    EXPECT_EQ(s.screen->currentSelected, 3);
    EXPECT_TRUE(s.planets[0]->activeSelf()) << "the shown planet does not change";
    EXPECT_TRUE(s.unlockedShown());
    // Both calls reach the ad service, the refused one included, because no check is made before
    // asking for a video.
    EXPECT_EQ(ads->count("showRewardedVideo"), 2);
}

TEST(PlanetSelection, AVideoThatEndsAfterTheScreenIsGoneStillUnlocks) {
    Screen s(3);
    // The half second leaves room to destroy the screen while the reward is still pending.
    scriptedAds().showSeconds = 0.5;
    s.screen->leftRightState(true);
    s.screen->WatchAdAndBuyProduct();
    platform::destroy(s.screen->gameObject());
    s.h.stepSeconds(1);
    // By now the callback's Ref is null, so it writes the key itself from the index it captured,
    // 1, rather than calling buyProduct.
    EXPECT_EQ(Prefs::getInt(PlanetSelectionScreen::unlockKey(1)), 1);
}

TEST(PlanetSelection, UnlockAllUnlocksEveryPlanet) {
    Screen s(3);
    s.screen->leftRightState(true);
    // Planet 1 has to be seen locked first; otherwise the final check could pass without
    // UnlockAllPlanets refreshing the widgets.
    ASSERT_TRUE(s.lockedShown());
    s.screen->UnlockAllPlanets();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(PlanetSelectionScreen::isUnlocked(i)) << i;
    EXPECT_TRUE(s.unlockedShown());
}

TEST(PlanetSelection, PlaySavesTheShownPlanetAndOpensTheGameAndBackGoesHome) {
    {
        Screen s(3);
        s.screen->leftRightState(true);
        s.screen->selectedPlayer();
        EXPECT_EQ(Prefs::getInt(kSelectedPlanetKey), 1);
        EXPECT_EQ(LoadingScreen::target(), kGameplayScene);
        // Checked before stepping, since the audio source belongs to the scene that the load is
        // about to replace.
        EXPECT_TRUE(s.click->isPlaying());
        ASSERT_TRUE(s.h.stepUntil([&] { return s.h.activeSceneName() == kGameplayScene; }));
    }
    Screen back(2);
    back.screen->BackBtn();
    EXPECT_EQ(LoadingScreen::target(), kHomeScene);
    EXPECT_TRUE(back.click->isPlaying());
}

TEST(PlanetSelection, InsideTheGameplaySceneTheScreenStaysQuiet) {
    Screen s(3, {}, kGameplayScene);
    // The first-run key is written even here, because onEnable does so before it tests for the
    // gameplay scene. The names come after that test, so the label stays empty.
    EXPECT_EQ(Prefs::getInt(kFirstRunKey), 1);
    EXPECT_EQ(s.name->text(), "") << "labels are left alone";
    s.screen->selectedPlayer();
    EXPECT_FALSE(s.click->isPlaying());
    EXPECT_EQ(LoadingScreen::target(), kGameplayScene) << "play reloads the game";
}

TEST(PlanetSelection, TheHighlightGoesToThePressedButton) {
    Screen s(3);
    auto& highlight = s.screen->SelectedImageForPlannet->gameObject();
    // An unusual position, so that the highlight can match it only by having been moved there.
    s.chip->transform().setPosition({321, 123, 0});
    s.screen->SelectPlannet();
    EXPECT_TRUE(s.h.logged("no UI object is selected"));
    // The test selects the chip by hand because SelectPlannet takes no argument; the earlier call,
    // with nothing selected, could only log.
    platform::ui::EventSystem::current()->setSelectedGameObject(s.chip);
    s.screen->SelectPlannet();
    EXPECT_EQ(highlight.transform().position(), glm::vec3(321, 123, 0));
}
