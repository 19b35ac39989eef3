// The base-building manager in its own scene, driven headless: choosing items, the timed
// sequences, the reload, the instruction OK, the progress key, the +200 video.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>

#include "basebuild/base_build_level_manager.h"
#include "basebuild/build_intro_typewriter.h"
#include "basebuild/build_item_rotator.h"
#include "basebuild/test_support.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/shared_constants.h"

namespace basebuild {
namespace {

using platform::GameObject;
using Manager = BaseBuildLevelManager;

// Counts how often its object is shown.
struct EnableCounter : platform::Component {
    int enables = 0;
    void onEnable() override { ++enables; }
};

// Shared ground for the tests that need the real scene. A test stores what the scene should find
// in the prefs, calls open(), and calls afterIntro() if it needs the tray's own components to have
// started.
struct BaseScene : testing::SceneTest {
    Manager* manager = nullptr;

    // The single step after the load gives the manager its first frame, in which it takes
    // Instance; reading Instance before that step would not yield this scene's manager.
    void open() {
        ASSERT_TRUE(h.load(kBaseBuildingScene));
        h.step();
        manager = Manager::Instance.get();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->Items.size(), 13u);
        ASSERT_EQ(manager->ItemUnlock.size(), 14u);
        ASSERT_EQ(manager->UnlockAds.size(), 5u);
    }
    // The tray (and the unlock buttons on it, which read the saved unlocks on their first
    // frame) wakes when the intro ends, and starts in the frame after.
    void afterIntro() {
        h.stepSeconds(Manager::kIntroSeconds);
        h.step();
    }
    // Stores the unlock that a watched video would leave behind. Call it before the tray wakes:
    // the unlock buttons read the saved value once, on their first frame, so a later write would
    // leave the overlay up.
    void unlock(int k) { h.prefs().setInt(buildItemUnlockKey(k), kUnlockedByReward); }
    bool interactable(int n) {
        return manager->ItemUnlock[static_cast<std::size_t>(n)]
            ->getComponent<platform::ui::Selectable>()
            ->interactable();
    }
    // An unset reference counts as hidden. The object's own switch is read, not its parents', so
    // an object under a hidden panel can still count as shown.
    bool shown(const platform::Ref<GameObject>& g) { return g && g->activeSelf(); }
};

TEST_F(BaseScene, OpensOnTheIntroInLandscapeWithOnlyTheFirstItemButtonOpen) {
    open();
    EXPECT_EQ(device().orientation(), platform::services::ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(shown(manager->Start_Camera));
    EXPECT_FALSE(shown(manager->StartBuild));
    for (int n = 0; n < 14; ++n) EXPECT_EQ(interactable(n), n == 0) << n;
    for (auto& overlay : manager->UnlockAds) EXPECT_TRUE(shown(overlay));
}

// ---- the choice ----

struct SelectCase {
    // Item number handed to SelectItem; -1 and 13 lie just outside the valid range 0 to 12.
    int k;
    // Whether the item's overlay is left up. It matters for items 2, 4, 6, 8 and 10; the others
    // are run with false.
    bool locked;
};

class SelectItemTable : public BaseScene, public ::testing::WithParamInterface<SelectCase> {};

// Works out the expected state from k and the lock alone, then compares every flag, text, item,
// button and panel with it. Three outcomes are possible: chosen, refused because locked (the
// internet panel shows), or ignored because k is out of range.
TEST_P(SelectItemTable, FlagsButtonsPanelsAsTheChainSaysOrOnlyTheInternetPanel) {
    const SelectCase c = GetParam();
    const bool lockable = c.k >= 2 && c.k <= 10 && c.k % 2 == 0;
    // The unlock has to be in the prefs before open(), so that the overlay is already down when
    // SelectItem looks at it.
    if (lockable && !c.locked) unlock(c.k);
    open();
    afterIntro();
    BuildItemRotator::fifth = true;  // a flag from before: a choice clears it, a refusal keeps it
    manager->SelectItem(c.k);

    const bool valid = c.k >= 0 && c.k <= 12;
    const bool chosen = valid && !(lockable && c.locked);
    EXPECT_EQ(shown(manager->IntenetPanel), lockable && c.locked);
    for (int i = 0; i < 13; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        // The fifth flag belongs to item 4. After a refused or out-of-range choice it must still
        // be the one set, which shows that SelectItem clears the flags only once the choice
        // stands.
        EXPECT_EQ(BuildItemRotator::itemFlag(i), chosen ? i == c.k : i == 4) << "flag " << i;
        EXPECT_EQ(shown(manager->BuildText[s]), chosen && i == c.k) << "text " << i;
        EXPECT_EQ(shown(manager->Items[s]), chosen && i == c.k) << "item " << i;
    }
    // Expected buttons, starting from the fresh scene where button 0 alone is open. Choosing k
    // closes button k and opens k + 1: k = 0 leaves just button 1 open, while k = 5 leaves 0 and 6
    // open, because nothing closed 0 on the way. k = 1 closes button 0 as well, leaving just
    // button 2.
    std::vector<bool> open(14, false);
    open[0] = true;
    if (chosen && c.k < 12) {
        open[static_cast<std::size_t>(c.k)] = false;
        open[static_cast<std::size_t>(c.k + 1)] = true;
        if (c.k == 1) open[0] = false;
    }
    // The last item has no successor in the tray, so its choice opens the further button 13 and
    // leaves button 0 as it was.
    if (chosen && c.k == 12) open[13] = true;
    for (int n = 0; n < 14; ++n)
        EXPECT_EQ(interactable(n), open[static_cast<std::size_t>(n)]) << "button " << n;
    // Choosing item 12 sets its flag, text and object but does not swap the panels, so the tray is
    // expected to stay up there.
    const bool switched = chosen && c.k < 12;
    EXPECT_EQ(shown(manager->ItemsPanel), !switched);
    EXPECT_EQ(shown(manager->BuildPanel), switched);
}

// Fifteen values of k from -1 to 13 without a lock, plus the five lockable items again with their
// overlay up: twenty cases.
std::vector<SelectCase> selectCases() {
    std::vector<SelectCase> out;
    for (int k = -1; k <= 13; ++k) {
        out.push_back({k, false});
        if (k >= 2 && k <= 10 && k % 2 == 0) out.push_back({k, true});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryItem, SelectItemTable, ::testing::ValuesIn(selectCases()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so -1 is
                             // spelled out as minus1; item 4 with its lock up becomes
                             // item4_locked.
                             const int k = info.param.k;
                             return (k < 0 ? std::string("minus1") : "item" + std::to_string(k)) +
                                    (info.param.locked ? "_locked" : "");
                         });

TEST_F(BaseScene, ALockedItemOnlineShowsThePanelThenTheUnlockHidesItForItsOneVideo) {
    open();
    h.stepSeconds(Manager::kIntroSeconds);
    // The chain would open button 4 only after item 3 is chosen; opening it by hand lets the tap
    // reach the locked item directly.
    manager->ItemUnlock[4]->getComponent<platform::ui::Selectable>()->setInteractable(true);
    // The panel is shown and hidden again within one tap, so its final state cannot prove that it
    // was ever up; the counter can.
    auto& shows = manager->IntenetPanel->add<EnableCounter>();
    ads().showSeconds = 1;
    // Scene names count from 1, so Item 5 is item 4, whose overlay is UnlockAds[4 / 2 - 1], entry
    // 1.
    tapUi("HUD/Start Build/Items Panel/Grid/Item 5 Solar Array/Button");
    EXPECT_EQ(ads().count("showRewardedVideo"), 1);
    EXPECT_EQ(shows.enables, 1) << "the choice showed the panel...";
    EXPECT_FALSE(shown(manager->IntenetPanel)) << "...and the unlock, bound after it, hid it";
    EXPECT_FALSE(BuildItemRotator::fifth);
    // Outlasts the one-second video, so the reward has arrived and the overlay is down before the
    // second tap.
    h.stepSeconds(1.5);
    EXPECT_FALSE(shown(manager->UnlockAds[1]));
    tapUi("HUD/Start Build/Items Panel/Grid/Item 5 Solar Array/Button");
    EXPECT_TRUE(BuildItemRotator::fifth) << "unlocked, it is chosen";
    EXPECT_TRUE(shown(manager->Items[4]));
}

TEST_F(BaseScene, ALockedItemOfflineLeavesTheNoInternetPanelUp) {
    open();
    h.stepSeconds(Manager::kIntroSeconds);
    // Without a connection the unlock button asks for no video and does not hide the panel, so the
    // one SelectItem raised stays until its own OK is pressed.
    device().reachable = false;
    manager->ItemUnlock[2]->getComponent<platform::ui::Selectable>()->setInteractable(true);
    tapUi("HUD/Start Build/Items Panel/Grid/Item 3 Habitat Dome/Button");
    EXPECT_TRUE(shown(manager->IntenetPanel));
    EXPECT_EQ(ads().count("showRewardedVideo"), 0);
    tapUi("Panels/No Internet/Card/OK");
    EXPECT_FALSE(shown(manager->IntenetPanel));
}

// ---- timed sequences ----

struct Sequence {
    // Also used as the test's name suffix, so it must be made of letters, digits or underscores.
    const char* name;
    // Starts the sequence and, for some, checks what must already have changed before the first
    // wait.
    std::function<void(Manager&)> start;
    double seconds;
    std::function<bool(Manager&)> done;  // the state the sequence ends in
};

class Sequences : public BaseScene, public ::testing::WithParamInterface<Sequence> {};

// Brackets the end of each wait: the fireworks, for example, must still be running at 7.95 seconds
// and be over at 8. For the replayed intro the first check also proves that ReplayIntro puts the
// opening state back, since the first intro has already reached the end state.
TEST_P(Sequences, EndOnTheSecondAndNotAFrameBefore) {
    const Sequence& s = GetParam();
    open();
    h.stepSeconds(Manager::kIntroSeconds + 0.5);  // the intro's own sequence is over
    s.start(*manager);
    h.stepSeconds(s.seconds - 0.05);
    EXPECT_FALSE(s.done(*manager)) << s.name;
    h.stepSeconds(0.05);
    h.step();  // a scene load lands at the end of the frame it is asked in
    EXPECT_TRUE(s.done(*manager)) << s.name;
}

// Home sets the time scale back to 1 itself, so it is not among these.
class PausedSequences : public Sequences {};

TEST_P(PausedSequences, StandStillWhileTheGameIsPaused) {
    const Sequence& s = GetParam();
    open();
    h.stepSeconds(Manager::kIntroSeconds + 0.5);
    manager->Pause();
    s.start(*manager);
    // Far more than the full wait passes in frames, but at time scale 0 none of it counts towards
    // the sequence.
    h.stepSeconds(s.seconds + 5);
    EXPECT_FALSE(s.done(*manager)) << s.name;
    manager->Resume();
    // The whole duration is needed again after Resume, because nothing was used up during the
    // pause.
    h.stepSeconds(s.seconds + 0.1);
    EXPECT_TRUE(s.done(*manager)) << s.name;
}

// Does the same as the fixture's shown(), as a free function that the sequence lambdas can call
// without a fixture.
bool on(const platform::Ref<GameObject>& g) {
    return g && g->activeSelf();
}

std::vector<Sequence> sequences(bool withHome) {
    std::vector<Sequence> out = {
        Sequence{
            "Intro", [](Manager& m) { m.ReplayIntro(); }, 6,
            [](Manager& m) { return on(m.StartBuild) && !on(m.Start_Camera) && !on(m.RocketParticles); }},
        Sequence{"Fireworks",
                 [](Manager& m) {
                     m.CompleteDelay();
                     EXPECT_TRUE(on(m.FireWorks) && on(m.LevelCompleteCamera) && !on(m.MenuButton));
                     // The tray is already up after the intro; hiding it here makes the end state
                     // prove that the sequence itself brings it back.
                     m.ItemsPanel->setActive(false);
                 },
                 8,
                 [](Manager& m) {
                     return !on(m.FireWorks) && !on(m.LevelCompleteCamera) && on(m.MenuButton) &&
                            on(m.ItemButton) && on(m.ItemsPanel);
                 }},
        Sequence{"CompletePanel", [](Manager& m) { m.LastComplete(); }, 9,
                 [](Manager& m) { return on(m.Complete) && !on(m.ItemsPanel); }},
        Sequence{"Instructions",
                 [](Manager& m) {
                     m.InstPanell();
                     EXPECT_TRUE(on(m.InstPanel) && !on(m.InstButtton));
                 },
                 5, [](Manager& m) { return !on(m.InstPanel) && on(m.InstButtton); }},
    };
    // Home's end is read from the active scene's name, since the manager belongs to the scene
    // being left.
    if (withHome)
        out.push_back(Sequence{
            "Home",
            [](Manager& m) {
                // Starts from a stopped clock: Home waits in scaled time, so its four seconds
                // would not pass unless it set the scale back first.
                platform::Time::setTimeScale(0);
                m.Home();
                EXPECT_EQ(platform::Time::timeScale(), 1.0);
                EXPECT_TRUE(on(m.loadingScreen));
            },
            4, [](Manager&) { return platform::SceneManager::activeScene().name() == shell::kHubScene; }});
    return out;
}

auto sequenceName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Manager, Sequences, ::testing::ValuesIn(sequences(true)), sequenceName);
INSTANTIATE_TEST_SUITE_P(Manager, PausedSequences, ::testing::ValuesIn(sequences(false)), sequenceName);

// ---- reload ----

TEST(LoadProgress, TheIntegerPercentThenTheSuffix) {
    EXPECT_EQ(loadProgressText(0.0f), "0%");
    EXPECT_EQ(loadProgressText(0.5f), "50%");
    // 55.5 is cut to 55, not rounded to 56.
    EXPECT_EQ(loadProgressText(0.555f), "55%");
    EXPECT_EQ(loadProgressText(1.0f), "100%");
}

TEST_F(BaseScene, RestartFromThePauseResumesTimeShowsProgressAndReloads) {
    open();
    manager->Pause();
    ASSERT_EQ(platform::Time::timeScale(), 0.0);
    tapUi("Panels/Pause Panel/Card/Restart");
    EXPECT_EQ(platform::Time::timeScale(), 1.0);
    EXPECT_FALSE(on(manager->PuausePanel));
    EXPECT_TRUE(on(manager->loadingScreen));
    // Steps past the delay before the reload, 0.5 seconds by default, to land while progress is
    // being shown.
    h.stepSeconds(manager->Loadingdelay + 0.2);
    const std::string text = manager->loading_Text->text();
    ASSERT_FALSE(text.empty());
    // stoi stops at the percent sign; the next check rebuilds the text from the number, so extra
    // digits or a decimal part would fail it.
    const int percent = std::stoi(text);
    EXPECT_EQ(text, std::to_string(percent) + "%");
    // The text drops the fraction, so a fill of 0.427 beside "42%" differs by 0.7; anything below
    // one point is expected.
    EXPECT_NEAR(manager->LoadingImage->fillAmount() * 100, percent, 1.0);
    EXPECT_GT(percent, 0);
    // Kept for comparison only: once the new scene is in, the old manager must not be
    // dereferenced.
    Manager* old = manager;
    EXPECT_TRUE(h.stepUntil([&] { return Manager::Instance.get() && Manager::Instance.get() != old; }));
    EXPECT_EQ(h.activeSceneName(), kBaseBuildingScene);
}

// The flags are static members of BuildItemRotator, so a new scene does not reset them; code that
// relies on a clean start has to clear them itself.
TEST_F(BaseScene, TheItemFlagsSurviveAReload) {
    unlock(2);
    open();
    afterIntro();
    manager->SelectItem(2);
    BuildItemRotator::UpdateOn = true;
    h.world().scenes().load(kBaseBuildingScene);
    // The load lands at the end of the first frame, and the new manager takes Instance in the
    // second.
    h.step(2);
    EXPECT_NE(Manager::Instance.get(), manager);
    EXPECT_TRUE(BuildItemRotator::third);
    EXPECT_TRUE(BuildItemRotator::UpdateOn);
}

// ---- the instruction's OK ----

TEST_F(BaseScene, OkayHidesEveryInstructionAndTheOkButtonAndShowsTheRotateButton) {
    open();
    afterIntro();
    manager->SelectItem(0);
    // Gives the typewriter time to finish the text and show the OK button, so that hiding it can
    // be observed.
    h.stepSeconds(3);
    auto* typewriter = BuildIntroTypewriter::Instance.get();
    ASSERT_NE(typewriter, nullptr);
    ASSERT_TRUE(on(typewriter->OkButton)) << "typed out";
    // A second instruction, not the chosen one, is switched on to prove that OkayButton clears the
    // whole array and not just item 0's text.
    manager->BuildText[5]->setActive(true);
    manager->OkayButton();
    for (auto& text : manager->BuildText) EXPECT_FALSE(on(text));
    EXPECT_FALSE(on(typewriter->OkButton));
    EXPECT_TRUE(on(manager->RotateButton));

    manager->RotateButton->setActive(false);
    manager->BuildText.clear();
    manager->OkayButton();
    EXPECT_FALSE(on(manager->RotateButton)) << "no instructions: nothing changes";
}

// ---- progress ----

class UnlockedItems : public BaseScene, public ::testing::WithParamInterface<std::optional<int>> {};

TEST_P(UnlockedItems, HidesTheFirstChildOfTheButtonsUpToTheStoredCount) {
    const std::optional<int> stored = GetParam();
    if (stored) h.prefs().setInt(kBuildProgressKey, *stored);
    open();
    // In this scene only the five video-locked buttons have a first child: their overlays.
    manager->ShowUnlockedItems();
    const int count = stored.value_or(0);
    EXPECT_EQ(manager->totalLevelsUnlocked, count);
    // The bound is inclusive: a stored 2 hides button 2's overlay and leaves 4 to 10 up, 13 hides
    // all five, and a negative count hides none.
    for (int n = 2; n <= 10; n += 2)
        EXPECT_EQ(manager->ItemUnlock[static_cast<std::size_t>(n)]->childAt(0)->activeSelf(),
                  !(count >= 0 && n <= count))
            << n;
    // Buttons run from 0 to 13, so 14 is the first count that reaches beyond the array; the log
    // line is then expected, with the valid buttons still handled.
    if (count >= 14) {
        EXPECT_TRUE(h.logged("runs past the 14 item buttons"));
    }
}

// The empty optional leaves the key unset, which must read as 0.
INSTANTIATE_TEST_SUITE_P(Counts, UnlockedItems,
                         ::testing::Values(std::nullopt, std::optional<int>(2), std::optional<int>(13),
                                           std::optional<int>(20), std::optional<int>(-1)));

TEST_F(BaseScene, AddBuildProgressCountsUpAndSaturates) {
    open();
    manager->AddBuildProgress();
    manager->AddBuildProgress();
    EXPECT_EQ(h.prefs().getInt(kBuildProgressKey), 2);
    // One more than INT_MAX would be signed overflow, so the counter has to stay where it is.
    h.prefs().setInt(kBuildProgressKey, INT_MAX);
    manager->AddBuildProgress();
    EXPECT_EQ(h.prefs().getInt(kBuildProgressKey), INT_MAX);
}

// ---- the +200 video ----

TEST_F(BaseScene, AWatchedVideoAddsTwoHundredCoinsEvenAfterTheSceneIsGone) {
    open();
    h.prefs().setInt(shell::kCoinsKey, 10);
    manager->WatchVideo();
    h.step(2);
    EXPECT_EQ(h.prefs().getInt(shell::kCoinsKey), 210);
    // A video that ends without a reward must leave the balance at 210.
    ads().grantReward = false;
    manager->WatchVideo();
    h.stepSeconds(1.5);
    EXPECT_EQ(h.prefs().getInt(shell::kCoinsKey), 210);
    ads().grantReward = true;
    ads().showSeconds = 1;
    manager->WatchVideo();
    // Leaves the scene while the one-second video is still running; the reward arrives later and
    // must still be paid, taking 210 to 410.
    h.world().scenes().load(kRocketLaunchScene);
    h.stepSeconds(2);
    EXPECT_EQ(h.prefs().getInt(shell::kCoinsKey), 410);
    // Adding 200 here would overflow, so the balance is expected to stop at INT_MAX. The call goes
    // through the rocket scene's manager because that is the scene now loaded.
    h.prefs().setInt(shell::kCoinsKey, INT_MAX - 1);
    ads().showSeconds = 0;
    RocketLaunchManager::instance->WatchVideo();
    h.step(2);
    EXPECT_EQ(h.prefs().getInt(shell::kCoinsKey), INT_MAX);
}

TEST_F(BaseScene, TheClickIsTheScenesOwnSound) {
    open();
    manager->ButtonClickSound();
    ASSERT_TRUE(manager->SfxMusic);
    EXPECT_EQ(manager->SfxMusic->clip, manager->ButtonClick);
    EXPECT_TRUE(manager->SfxMusic->isPlaying());
}

// ---- a scene that leaves pieces out ----

TEST_F(BaseScene, ShortArraysAndMissingObjectsAreSkippedWithALogLine) {
    Manager* bare = nullptr;
    h.loadBuilt("Bare", [&](platform::SceneBuilder& s) {
        bare = &s.object("Manager").add<Manager>();
        // One entry makes item 0 available and leaves every higher index, and every other array,
        // empty.
        bare->Items.push_back(&s.object("Only Item"));
    });
    h.step();
    bare->SelectItem(12);
    // With no UnlockAds entry, isLocked finds no overlay that is up, so the choice goes through
    // and sets the fifth flag even though the item object is absent as well.
    bare->SelectItem(4);
    bare->SetPositions(0);
    bare->OkayButton();
    bare->ShowUnlockedItems();
    bare->ButtonClickSound();
    EXPECT_TRUE(h.logged("Items has no entry 12"));
    EXPECT_TRUE(h.logged("UnlockAds has no entry 1"));
    EXPECT_TRUE(h.logged("BuildingPositions has no entry 0"));
    EXPECT_TRUE(h.logged("SfxMusic is not in the scene"));
    EXPECT_TRUE(BuildItemRotator::fifth) << "no overlay: the item is not locked";
    h.stepSeconds(7);  // the intro runs over nothing
}

}  // namespace
}  // namespace basebuild
