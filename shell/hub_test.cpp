// The hub scene driven headless: start-up, mode buttons, sound, rewards and unlocks.
#include <gtest/gtest.h>

#include <limits>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/display.h"
#include "platform/prefs/prefs.h"
#include "platform/services/app_services.h"
#include "platform/services/banner_view.h"
#include "platform/services/loading_screen.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/narrow_layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/ads/banner_ads.h"
#include "shell/ads/remote_config_loader.h"
#include "shell/main_menu.h"
#include "shell/shell_test_support.h"
#include "shell/sound_manager.h"
#include "shell/wallet.h"

namespace shell {
namespace {

using platform::testing::Harness;
using shell::Kessimar::MainMenu_ZRV;
using shell::testing::scriptedAds;
using shell::testing::shellBuildList;
using shell::testing::tapObject;

constexpr int kMaxInt = std::numeric_limits<int>::max();

// A hub reached the way the app reaches it: the boot scene first (it carries the
// persistent wallet and sound manager), then the hub.
struct HubFixture : ::testing::Test {
    Harness h{{.buildList = shellBuildList()}};

    // Goes through the boot scene on every call, so loops can reopen the hub on one harness while
    // the preferences stay as they are. The ASSERTs leave only this function; a test whose openHub
    // failed goes on with its next statement.
    void openHub() {
        ASSERT_TRUE(h.load(0));
        h.world().scenes().load(1);
        h.step();  // the load is applied at the end of this frame
        h.step();  // the hub's first frame
        ASSERT_EQ(h.activeSceneName(), kHubScene);
        ASSERT_NE(menu(), nullptr);
    }
    // Looked up afresh on each use, because loading the hub again creates a new menu and a pointer
    // kept from the earlier one would no longer be valid.
    MainMenu_ZRV* menu() { return MainMenu_ZRV::mmsh.get(); }
    // A missing text field gives a value that matches no balance, so the comparison fails with a
    // readable message and nothing null is dereferenced.
    std::string coinText() { return menu()->UserCoinsText ? menu()->UserCoinsText->text() : "<none>"; }
};

TEST_F(HubFixture, StartResetsTheClockPlaysMenuMusicAndShowsTheStoredBalance) {
    ASSERT_TRUE(h.load(0));
    h.prefs().setInt(kCoinsKey, 1234);
    // Marks the starting grant as already given, so that the hub's start leaves the 1234 coins
    // alone.
    h.prefs().setInt(kStartingGrantKey, 1);
    // Stands for a game mode that was left while paused. The hub has to set the scale back to 1
    // itself.
    platform::Time::setTimeScale(0);
    h.world().scenes().load(1);
    h.step(2);
    ASSERT_EQ(h.activeSceneName(), kHubScene);
    EXPECT_EQ(platform::Time::timeScale(), 1.0);
    auto* sound = Kessimar::SoundManager::_SoundManager.get();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->musicSource);
    EXPECT_EQ(sound->musicSource->clip, sound->mainMenuSound);
    EXPECT_TRUE(sound->musicSource->isPlaying());
    EXPECT_FLOAT_EQ(sound->musicSource->volume, 1.0f);
    EXPECT_EQ(coinText(), "1234");
    EXPECT_EQ(h.world().findObjectsOfType<StoreScriptHandler_ZRV>().size(), 1u)
        << "the hub's own wallet copy removed itself";
    EXPECT_EQ(h.world().findObjectsOfType<Kessimar::SoundManager>().size(), 1u);

    // Coming back to the hub restarts the menu music from its beginning, on the same source.
    h.step(30);
    // 30 frames are 0.5 s of playback. That is far enough from the 0.05 s allowed after the reload
    // to tell a restart from music that simply played on.
    EXPECT_GT(sound->musicSource->time(), 0.4);
    h.world().scenes().load(1);
    h.step(2);
    // The manager must be the same object as before: it outlives the scene change, and the copy in
    // the reloaded hub must not take its place.
    EXPECT_EQ(Kessimar::SoundManager::_SoundManager.get(), sound);
    EXPECT_LT(sound->musicSource->time(), 0.05);
    EXPECT_TRUE(sound->musicSource->isPlaying());
}

TEST(HubStart, InMissionFlagTable) {
    struct Case {
        int stored;  // -1: absent
        int expected;
    };
    // Only a stored 1 is changed, and it becomes 0. Other values, a negative one included, stay as
    // they are, and a missing key must not be created.
    for (const Case c : {Case{-1, -1}, Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{-5, -5}}) {
        Harness h({.buildList = shellBuildList()});
        // -1 means that no key is written. -5 is a real stored value, so it needs its own test to
        // get past the check for negatives.
        if (c.stored >= 0 || c.stored == -5) h.prefs().setInt(kInMissionKey, c.stored);
        ASSERT_TRUE(h.load(1));
        h.step();
        if (c.expected == -1) {
            EXPECT_FALSE(h.prefs().hasKey(kInMissionKey)) << "absent stays absent";
        } else {
            EXPECT_EQ(h.prefs().getInt(kInMissionKey), c.expected) << "stored " << c.stored;
        }
    }
}

TEST_F(HubFixture, StartingGrantRunsOnceThenTheStoredBalanceShows) {
    openHub();
    EXPECT_EQ(h.prefs().getInt(kStartingGrantKey), 1);
    // The default of -1 separates a stored zero from a missing key, so this proves that the grant
    // wrote a balance even though it amounts to 0.
    EXPECT_EQ(h.prefs().getInt(kCoinsKey, -1), 0);
    EXPECT_EQ(coinText(), "0");

    // The grant key is set by now, so the second start must neither add to this balance nor
    // overwrite it.
    h.prefs().setInt(kCoinsKey, 750);
    h.world().scenes().load(1);
    h.step(2);
    EXPECT_EQ(coinText(), "750") << "a later start changes nothing and shows the balance";
}

// One mode button with the scene it opens. A buildIndex of -1 also selects the checks for the
// loading screen in place of those for the menu's own loading panel.
struct ModeCase {
    const char* button;
    int buildIndex;  // -1: opened by name
    const char* sceneName;
};

TEST_F(HubFixture, ModeButtonsAskForAnInterstitialThenOpenTheirScene) {
    const ModeCase cases[] = {
        {"Canvas/SafeArea/Modes/Missions", 2, kMissionPickerScene},
        {"Canvas/SafeArea/Modes/BaseBuilding", 4, kBaseBuildingScene},
        {"Canvas/SafeArea/Modes/RocketLaunch", 5, kRocketLaunchScene},
        {"Canvas/SafeArea/Modes/TapSmash", -1, kTapSmashGameScene},
        {"Canvas/SafeArea/Modes/PlanetSmash", -1, kPlanetSelectionScene},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        openHub();
        auto& ads = scriptedAds();
        // Cleared after the hub has opened, so the first recorded call is the first one caused by
        // the tap.
        ads.clearCalls();
        tapObject(h, c.button);
        ASSERT_GE(ads.calls().size(), 1u);
        // rfind with position 0 matches only at the start of the string, so this is a prefix test
        // that ignores the arguments recorded after the name.
        EXPECT_EQ(ads.calls().front().rfind("showInterstitial", 0), 0u) << "interstitial first";
        if (c.buildIndex >= 0) {
            ASSERT_TRUE(menu()->loadingPanel);
            EXPECT_TRUE(menu()->loadingPanel->activeInHierarchy());
        }
        // 600 frames are ten game seconds, a limit that makes a load that never finishes fail
        // instead of hanging the test.
        EXPECT_TRUE(h.stepUntil([&] { return h.activeSceneName() == c.sceneName; }, 600));
        if (c.buildIndex < 0) {
            // Opened through the loading screen, which fades out (and takes taps) first.
            EXPECT_TRUE(h.stepUntil([] { return !platform::services::LoadingScreen::busy(); }, 120));
        }
        // Every stand-in scene has a way home.
        tapObject(h, "Canvas/SafeArea/HomeButton");
        EXPECT_TRUE(h.stepUntil([&] { return h.activeSceneName() == kHubScene; }, 600));
    }
}

TEST_F(HubFixture, LoadSequenceShowsProgressTextAndFillUntilTheSceneChanges) {
    for (bool withBar : {true, false}) {
        SCOPED_TRACE(withBar ? "with bar" : "without bar");
        openHub();
        MainMenu_ZRV* m = menu();
        // Clearing the bar checks that the load runs and the text still counts up without one.
        if (!withBar) m->LoadingBar = nullptr;
        platform::Ref<platform::ui::Text> text = m->loading_Text;
        platform::Ref<platform::ui::Image> bar = m->LoadingBar;
        ASSERT_TRUE(text);
        m->loadingDelayTime = 0.5f;
        m->CityMode();
        // The wait before the load: 30 frames at 60 fps.
        h.step(29);
        EXPECT_EQ(h.activeSceneName(), kHubScene);
        h.step();
        EXPECT_EQ(text->text(), std::string("0") + kPercentSuffix) << "the first progress shows at once";
        std::vector<int> shown;
        // The text belongs to the hub, so it is read only while that scene is active. The limit of
        // 200 samples ends the loop if the scene never changes.
        while (h.activeSceneName() == kHubScene && shown.size() < 200) {
            const std::string t = text->text();
            // At least one digit and the suffix must be present, otherwise the conversion to a
            // number below would throw.
            ASSERT_GE(t.size(), 2u);
            ASSERT_EQ(t.substr(t.size() - 1), kPercentSuffix);
            shown.push_back(std::stoi(t));
            if (withBar) {
                // The text shows whole percent while the bar holds a fraction, so the two may
                // differ by up to one point: a fill of 0.456 is 45.6 against a shown 45 or 46.
                EXPECT_NEAR(bar->fillAmount() * 100.0f, static_cast<float>(shown.back()), 1.0f);
            }
            h.step();
        }
        EXPECT_EQ(h.activeSceneName(), kBaseBuildingScene);
        // Several samples are needed. With just one, the checks for order and for a rise would say
        // little about how the percentage moves.
        ASSERT_GT(shown.size(), 2u);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_GT(shown.back(), shown.front()) << "the percentage rises while the load runs";
        h.world().scenes().load(0);
        h.step();
    }
}

TEST_F(HubFixture, LoadingBarCreepsWhileIsLoadingAndStopsAtExactlyOne) {
    openHub();
    MainMenu_ZRV* m = menu();
    ASSERT_TRUE(m->LoadingBar);
    m->LoadingBar->setFillAmount(0);
    m->isLoading = true;
    // 0.006 per frame: 166 frames reach 0.996, the 167th clamps to 1 and ends the creep.
    h.step(166);
    EXPECT_TRUE(m->isLoading);
    // The tolerance covers the rounding that builds up over 166 float additions. The final value
    // is compared exactly, because clamping gives 1 itself.
    EXPECT_NEAR(m->LoadingBar->fillAmount(), 0.996f, 1e-4f);
    h.step();
    EXPECT_FALSE(m->isLoading);
    EXPECT_EQ(m->LoadingBar->fillAmount(), 1.0f);
    // More frames after the end must neither push the fill past 1 nor start it over.
    h.step(5);
    EXPECT_EQ(m->LoadingBar->fillAmount(), 1.0f);

    // No bar: a log line, no crash.
    m->LoadingBar = nullptr;
    m->isLoading = true;
    h.step(3);
    EXPECT_TRUE(h.logged("no LoadingBar"));
}

TEST_F(HubFixture, SoundToggleTwiceRestoresVolumeAndIcon) {
    openHub();
    MainMenu_ZRV* m = menu();
    ASSERT_TRUE(m->soundButton);
    const auto initialIcon = m->soundButton->sprite;
    // The listener volume is global and may hold what an earlier test left, so it is set to a
    // known value before the toggles.
    platform::AudioListener::setVolume(1.0f);
    tapObject(h, "Canvas/SafeArea/TopBar/SoundButton");
    EXPECT_FALSE(m->isSoundOn);
    EXPECT_EQ(platform::AudioListener::volume(), 0.0f);
    EXPECT_EQ(m->soundButton->sprite, m->SoundOff);
    tapObject(h, "Canvas/SafeArea/TopBar/SoundButton");
    EXPECT_TRUE(m->isSoundOn);
    EXPECT_EQ(platform::AudioListener::volume(), 1.0f);
    EXPECT_EQ(m->soundButton->sprite, m->soundOn);
    EXPECT_EQ(initialIcon, m->soundOn) << "the scene starts with the sound-on icon";

    // A muted listener stays muted in the next hub, whose toggle starts at on again.
    m->SoundToggle();
    // The new hub brings a new menu with its toggle at on, while the listener's volume survives
    // the scene change at 0. AudioOn sets the volume regardless of what the toggle says.
    h.world().scenes().load(1);
    h.step(2);
    EXPECT_TRUE(menu()->isSoundOn);
    EXPECT_EQ(platform::AudioListener::volume(), 0.0f);
    menu()->AudioOn();
    EXPECT_EQ(platform::AudioListener::volume(), 1.0f);
}

TEST_F(HubFixture, SavedVolumesReadOneWhenAbsent) {
    openHub();
    auto* sound = Kessimar::SoundManager::_SoundManager.get();
    ASSERT_NE(sound, nullptr);
    // Both volumes are moved away from 1 first. Otherwise a method that did nothing at all would
    // pass the checks for absent keys.
    platform::AudioListener::setVolume(0.25f);
    sound->sfxSource->volume = 0.25f;
    sound->ApplySavedMasterVolume();
    sound->ApplySavedEffectsVolume();
    EXPECT_EQ(platform::AudioListener::volume(), 1.0f);
    EXPECT_EQ(sound->sfxSource->volume, 1.0f);

    h.prefs().setFloat(kMasterVolumeKey, 0.5f);
    h.prefs().setFloat(kEffectsVolumeKey, 0.3f);
    sound->ApplySavedMasterVolume();
    sound->ApplySavedEffectsVolume();
    EXPECT_EQ(platform::AudioListener::volume(), 0.5f);
    // Exact comparison works although 0.3 has no exact binary form, because the same float is
    // written and read back.
    EXPECT_EQ(sound->sfxSource->volume, 0.3f);
}

TEST_F(HubFixture, ButtonClickRestartsTheClickRatherThanOverlapping) {
    openHub();
    auto* sound = Kessimar::SoundManager::_SoundManager.get();
    ASSERT_NE(sound, nullptr);
    sound->PlayButtonClick();
    h.step(2);
    // A position above zero shows that the first click was under way. After the second call it
    // reads 0 with no frame in between, so the same source was restarted.
    const double t = sound->sfxSource->time();
    EXPECT_GT(t, 0.0);
    sound->PlayButtonClick();
    EXPECT_EQ(sound->sfxSource->time(), 0.0);
    EXPECT_TRUE(sound->sfxSource->isPlaying());
}

TEST_F(HubFixture, RewardedVideoGrantsOnRewardOnlyAndShowsTheNewBalance) {
    for (bool reward : {false, true}) {
        SCOPED_TRACE(reward ? "rewarded" : "not rewarded");
        openHub();
        // Writing the preference does not touch the screen, so ShowCoins is called to bring the
        // text to 100 before the video.
        h.prefs().setInt(kCoinsKey, 100);
        menu()->ShowCoins();
        auto& ads = scriptedAds();
        ads.clearCalls();
        ads.grantReward = reward;
        tapObject(h, "Canvas/SafeArea/VideoPanel/WatchButton");
        // Two game seconds give the scripted video time to end and report its result.
        h.stepSeconds(2.0);
        EXPECT_EQ(ads.count("showRewardedVideo"), 1);
        // The reward is 200 coins: 100 + 200 = 300. Without it the balance stays at 100.
        EXPECT_EQ(h.prefs().getInt(kCoinsKey), reward ? 300 : 100);
        EXPECT_EQ(coinText(), reward ? "300" : "100");
        ASSERT_TRUE(menu()->VideoPanel);
        // The offer closes only when the reward was given. Reopening the hub at the top of the
        // loop brings a fresh panel for the second round.
        EXPECT_EQ(menu()->VideoPanel->activeSelf(), !reward);
    }
}

TEST_F(HubFixture, RewardSaturatesAtTheIntRange) {
    openHub();
    // Fifty below the limit, so adding 200 would go past the int range by 150. Signed overflow is
    // undefined in C++, so the sum has to be limited before it is stored.
    h.prefs().setInt(kCoinsKey, kMaxInt - 50);
    menu()->OnMenuVideoRewarded(true);
    EXPECT_EQ(h.prefs().getInt(kCoinsKey), kMaxInt);
    EXPECT_EQ(coinText(), std::to_string(kMaxInt));
    // Starting exactly at the limit, a further 500 must change nothing.
    MainMenu_ZRV::AddCoins500();
    EXPECT_EQ(h.prefs().getInt(kCoinsKey), kMaxInt);
}

TEST_F(HubFixture, UnlockEverythingTable) {
    // -1 stands for a missing key. 25 lies above the value the method writes and is still brought
    // to 9, so the level is set outright and not raised to a minimum.
    for (int stored : {-1, 0, 3, 9, 25}) {
        SCOPED_TRACE(stored);
        openHub();
        if (stored < 0) {
            h.prefs().deleteKey(kUnlockedLevelKey);
        } else {
            h.prefs().setInt(kUnlockedLevelKey, stored);
        }
        h.prefs().setInt(kCoinsKey, 40);
        auto& ads = scriptedAds();
        ads.clearCalls();
        menu()->UnlockEverything();
        EXPECT_EQ(h.prefs().getInt(kUnlockedLevelKey), 9);
        // 40 + 500 = 540. The repeated call further down adds another 500 and gives 1040, so the
        // coins are not a one-time gift.
        EXPECT_EQ(h.prefs().getInt(kCoinsKey), 540);
        EXPECT_EQ(coinText(), "540") << "the balance shown follows at once";
        EXPECT_TRUE(platform::services::Ads::adsRemoved());
        EXPECT_EQ(ads.count("removeAds(true)"), 1);
        EXPECT_EQ(ads.count("hideAdBanner"), 1);
        menu()->UnlockEverything();  // repeatable
        EXPECT_EQ(h.prefs().getInt(kCoinsKey), 1040);
        // Removal is kept both as a preference and in the ads layer. Both are undone, so the next
        // round shows that its own call removed the ads.
        h.prefs().setInt(platform::services::kAdsRemovedKey, 0);
        platform::services::Ads::removeAds(false);
    }
}

TEST(HubGrants, ClassLevelGrantsNeedNoMenuAndReadAbsentAsZero) {
    Harness h;
    // No scene is loaded, so there is neither a menu nor a wallet. The missing balance counts as
    // 0, which gives 200 and then 700.
    MainMenu_ZRV::AddCoins200();
    EXPECT_EQ(h.prefs().getInt(kCoinsKey), 200);
    MainMenu_ZRV::AddCoins500();
    EXPECT_EQ(h.prefs().getInt(kCoinsKey), 700);
}

TEST_F(HubFixture, LinksQuitAndPanels) {
    openHub();
    auto* rec = &shell::testing::recordedServices();
    MainMenu_ZRV* m = menu();
    m->rateUsApp();
    m->OpenMoreapps();
    m->OpenPrivacyLink();
    tapObject(h, "Canvas/SafeArea/Links/QuitButton");
    const auto calls = rec->calls();
    const std::vector<platform::services::RecordingAppServices::Call> expected = {
        {"openUrl", kRateAppLink}, {"openUrl", kMoreAppsLink}, {"openUrl", kPrivacyPolicyLink}, {"quit", ""}};
    std::vector<platform::services::RecordingAppServices::Call> got;
    // The recorder also holds other service calls, such as the screen set-up done at boot, so only
    // links and quitting are kept. Their order is compared as well.
    for (const auto& c : calls)
        if (c.name == "openUrl" || c.name == "quit") got.push_back(c);
    EXPECT_EQ(got, expected);

    ASSERT_TRUE(m->Shop && m->settingsDialoug);
    EXPECT_FALSE(m->Shop->activeSelf());
    tapObject(h, "Canvas/SafeArea/TopBar/ShopButton");
    EXPECT_TRUE(m->Shop->activeSelf());
    // Opening one panel must not open the other.
    EXPECT_FALSE(m->settingsDialoug->activeSelf());
    // The shop covers the menu: its close button hides it again.
    tapObject(h, "Canvas/Shop/Card/CloseButton");
    EXPECT_FALSE(m->Shop->activeSelf());
    tapObject(h, "Canvas/SafeArea/TopBar/SettingsButton");
    EXPECT_TRUE(m->settingsDialoug->activeSelf());
    m->settingsDialougStatus(false);
    EXPECT_FALSE(m->settingsDialoug->activeSelf());
}

TEST(HubWithoutPersistentObjects, StartsWithLogLinesInsteadOfCrashing) {
    // The build list holds a single scene, so the hub is at index 0 here. It has nothing but the
    // menu component: no sound manager, no wallet and none of the menu's texts or panels.
    Harness h({.buildList = {{kHubScene, [](platform::SceneBuilder& s) {
                                  auto& m = s.object("MainMenu").add<MainMenu_ZRV>();
                                  (void)m;
                              }}}});
    h.prefs().setInt(kCoinsKey, 12);
    ASSERT_TRUE(h.load(0));
    h.step();
    MainMenu_ZRV* m = MainMenu_ZRV::mmsh.get();
    ASSERT_NE(m, nullptr);
    m->PlayButtonClickSound();
    m->SurvivalMode();
    m->SoundToggle();
    // One game second gives work started by the calls above time to run, so that a missing object
    // met later on would show up as well.
    h.step(60);
    EXPECT_TRUE(h.logged("no hub sound manager"));
    EXPECT_TRUE(h.logged("no wallet"));
    // The toggle muted the global listener, so its volume is put back for the tests that follow.
    platform::AudioListener::setVolume(1.0f);
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

// Screen rectangle of a UI object (overlay canvas: world units are pixels).
platform::ui::Rect screenRect(platform::GameObject& g) {
    glm::vec3 c[4];
    // Corners 0 and 2 are opposite each other, lower left and upper right, so their difference
    // gives width and height.
    platform::ui::rectOf(g)->worldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// The comparisons are strict, so rectangles that merely touch do not overlap. With one from x = 0
// to 10 and another starting at 10, the test 10 < 10 fails.
bool overlap(const platform::ui::Rect& a, const platform::ui::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every button inside the safe area, at least 64 reference units square, none overlapping.
void expectButtonsInsideAndApart(Harness& h, glm::ivec2 screen) {
    const platform::SafeArea safe = platform::Display::safeArea();
    const platform::ui::Rect area{safe.position.x, safe.position.y, safe.size.x, safe.size.y};
    auto buttons = h.find("Canvas")->getComponentsInChildren<platform::ui::Button>();
    // 5 + 1 + 1 + 1 + 1 + 3 + 1 = 13. It is a lower limit, so adding a button does not break the
    // test, but an empty or partly built canvas does.
    ASSERT_GE(buttons.size(), 13u) << "five modes, shop, settings, sound, video, three links, quit";
    std::vector<std::pair<std::string, platform::ui::Rect>> rects;
    for (auto* b : buttons) rects.emplace_back(b->name(), screenRect(b->gameObject()));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const auto& [name, r] = rects[i];
        // The half pixel here and below absorbs rounding from the canvas scale.
        EXPECT_GE(r.x, area.x - 0.5f) << name;
        EXPECT_GE(r.y, area.y - 0.5f) << name;
        EXPECT_LE(r.x + r.width, area.x + area.width + 0.5f) << name;
        EXPECT_LE(r.y + r.height, area.y + area.height + 0.5f) << name;
        // Touch targets of at least 64 reference units (the canvas scales by the shorter side).
        const float scale = static_cast<float>(std::min(screen.x, screen.y)) / 720.0f;
        // On 1280x720 the scale is 720/720 = 1 and the smaller side must reach 64 pixels. On
        // 1080x1920 it is 1080/720 = 1.5, which asks for 96.
        EXPECT_GE(std::min(r.width, r.height), 64.0f * scale - 0.5f) << name;
        // Starting after i compares each pair once and keeps a button from being tested against
        // itself.
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(overlap(r, rects[j].second)) << name << " overlaps " << rects[j].first;
    }
}

TEST(HubLayout, ButtonsStayInsideTheSafeAreaAndApartOnEveryScreen) {
    struct Case {
        const char* what;
        glm::ivec2 screen;
        platform::SafeArea safe;  // size 0: the whole screen
        bool narrow;              // the portrait arrangement
    };
    // Safe areas are given as position and size with y counted upwards. {0, 40} with {2240, 1040}
    // on a 2340x1080 screen leaves out 100 pixels on the right and 40 at the bottom.
    const Case cases[] = {
        {"reference", {1280, 720}, {}, false},
        {"4:3 tablet", {1024, 768}, {}, false},
        {"5:4 monitor", {1280, 1024}, {}, false},
        {"phone with a notch on the left", {2400, 1080}, {{80, 0}, {2320, 1080}}, false},
        {"phone with a notch on the right and a home bar", {2340, 1080}, {{0, 40}, {2240, 1040}}, false},
        {"21:9", {2520, 1080}, {}, false},
        {"portrait phone", {1080, 1920}, {}, true},
        {"portrait tablet", {768, 1024}, {}, true},
        {"portrait phone with a notch and a home bar", {1080, 2340}, {{0, 68}, {1080, 2180}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h({.buildList = shellBuildList(), .screenSize = c.screen});
        // Set before the scene is loaded, so the first layout already uses it. Cases with an empty
        // area skip the call.
        if (c.safe.size.x > 0) platform::Display::setSafeArea(c.safe);
        ASSERT_TRUE(h.load(1));
        h.step(2);
        auto* layout = h.find("Canvas/SafeArea")->getComponent<platform::ui::NarrowLayout>();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->isNarrow(), c.narrow);
        expectButtonsInsideAndApart(h, c.screen);
        // The safe area is global display state. Left in place, it would also apply to later cases
        // that expect the whole screen.
        platform::Display::clearSafeArea();
    }
    platform::Display::setSize({1280, 720});
}

// Turning the device rearranges the hub each way, and a minimised window keeps what it had.
TEST(HubLayout, RotationSwitchesTheArrangementBothWays) {
    using shell::testing::screenCenter;
    Harness h({.buildList = shellBuildList(), .screenSize = {1920, 1080}});
    ASSERT_TRUE(h.load(1));
    h.step(2);
    auto* layout = h.find("Canvas/SafeArea")->getComponent<platform::ui::NarrowLayout>();
    ASSERT_NE(layout, nullptr);
    auto* canvas = h.find("Canvas")->getComponent<platform::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const glm::vec2 wideMissions = screenCenter(h, "Canvas/SafeArea/Modes/Missions");
    // The second size stands for a minimised window. Coming straight after portrait, it must leave
    // the narrow arrangement on, and the landscape size after it must switch it off.
    const glm::ivec2 screens[] = {{1080, 1920}, {0, 0}, {1920, 1080}, {1080, 1920}};
    const bool narrowAfter[] = {true, true, false, true};
    for (std::size_t i = 0; i < std::size(screens); ++i) {
        SCOPED_TRACE(::testing::Message() << screens[i].x << "x" << screens[i].y);
        platform::Display::setSize(screens[i]);
        canvas->refresh();  // a presented frame does this; headless runs draw nothing
        h.step(3);
        EXPECT_EQ(layout->isNarrow(), narrowAfter[i]);
        // At size 0x0 there is no area the buttons could lie in, so only the arrangement is
        // checked.
        if (screens[i].x > 0) expectButtonsInsideAndApart(h, screens[i]);
    }
    platform::Display::setSize({1920, 1080});
    canvas->refresh();
    h.step(3);
    // The position must match exactly, so any drift left behind by the switches back and forth
    // would show.
    EXPECT_EQ(screenCenter(h, "Canvas/SafeArea/Modes/Missions"), wideMissions)
        << "back in landscape, the buttons are where the scene put them";
    platform::Display::setSize({1280, 720});
}

// The corner banner controllers come once per run: the hub reached from the boot scene
// makes no second pair (they would cover its top bar and video offer 2 s after arrival);
// a hub started first brings its own.
TEST(HubAds, TheHubAddsCornerBannerControllersOnlyWhenNoneLive) {
    for (const bool viaBoot : {true, false}) {
        SCOPED_TRACE(viaBoot ? "through the boot scene" : "hub first");
        Harness h({.buildList = shellBuildList()});
        auto banners = std::make_shared<platform::services::ScriptedBannerBackend>();
        // Installed once the harness exists and before the first scene loads, so every banner
        // request of the run is counted here.
        platform::services::BannerAds::setBackend(banners);
        RemoteConfigLoader::IsAdsEnable = true;
        ASSERT_TRUE(h.load(viaBoot ? 0 : 1));
        if (viaBoot) h.stepSeconds(5.5);  // the hub loads at 5 s, as the controllers hide
        ASSERT_EQ(h.activeSceneName(), kHubScene);
        // On the way through boot, the earlier pair has already made its requests. Only requests
        // made after this point would belong to a second pair.
        const int loadsOnArrival = banners->count("load");
        // Six seconds go past both the request at 2 s and the hide at 5 s, so a surplus pair would
        // have had time to make its requests.
        h.stepSeconds(6);
        EXPECT_EQ(platform::findObjectsOfType<BottomLeftBannerAd>().size(), 1u);
        EXPECT_EQ(platform::findObjectsOfType<TopRightBannerAd>().size(), 1u);
        if (viaBoot)
            EXPECT_EQ(banners->count("load"), loadsOnArrival) << "no banner requested over the hub";
        else
            EXPECT_EQ(banners->count("load"), 2) << "the hub's own pair, one request each";
    }
    platform::services::BannerAds::setBackend(nullptr);  // a fresh scripted one
}

}  // namespace
}  // namespace shell
