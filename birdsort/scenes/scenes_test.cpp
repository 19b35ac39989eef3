// The bird-sort scenes run headless: loader to picker, the picker's locks and slots, a level
// solved with injected taps through to the next level, and the persistent puzzle UI.

#include <gtest/gtest.h>

#include "birdsort/bird_sort_manager.h"
#include "birdsort/constants.h"
#include "birdsort/level_selection.h"
#include "birdsort/levels.h"
#include "birdsort/scenes/scenes.h"
#include "birdsort/shared_ui_manager.h"
#include "birdsort/sort_branch.h"
#include "platform/core/display.h"
#include "platform/render/camera.h"
#include "platform/scenes/scene_manager.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace birdsort {
namespace {

// Index 1 stands for the hub; the level slots sit where the app puts them.
std::vector<platform::SceneEntry> buildList() {
    // An entry's position in this list serves as its build index, so the order here matters:
    // SharedUIManager works out the next level and the unlocked slot from that index.
    std::vector<platform::SceneEntry> list;
    // Fillers take up the indexes below the first level. Index 1 needs the hub's name because
    // home() and next() load scene 1 by number.
    for (int i = 0; i < kFirstLevelBuildIndex; ++i)
        list.push_back({i == 1 ? std::string(shell::kHubScene) : "Unused" + std::to_string(i), [](auto&) {}});
    for (int k = 0; k < kLevelCount; ++k) list.push_back({kLevelScenes[k], scenes::levelScene(k)});
    // These follow the levels, so one past the last level is the loader. next() must therefore
    // recognise the last level instead of adding one.
    list.push_back({kLoaderScene, scenes::buildLoaderScene});
    list.push_back({kLevelPickerScene, scenes::buildPickerScene});
    list.push_back({kBackScene, [](auto&) {}});
    return list;
}

// Holds one harness with the full scene list and turns objects into screen points for taps.
// GoogleTest builds a new fixture for each test, so each starts with its own harness.
class BirdSortScenes : public ::testing::Test {
protected:
    platform::testing::Harness h{{.buildList = buildList()}};

    glm::vec2 screenOf(platform::GameObject& uiObject) {
        // A failed EXPECT doesn't stop the function, hence the fallback to (0, 0) below. ASSERT
        // can't be used here because the function returns a value.
        auto* rect = dynamic_cast<platform::ui::RectTransform*>(&uiObject.transform());
        EXPECT_NE(rect, nullptr) << uiObject.name();
        return rect ? rect->localPointToScreenPoint(rect->rect().center(), nullptr) : glm::vec2(0);
    }
    // The middle of branch i's perch, on screen.
    glm::vec2 screenOfBranch(int i) {
        // Reads the layout of slot 0, so the points fit the first level. The reward branches must
        // be counted too, since the rows are centred using the total.
        const auto& level = levelLayouts()[0];
        const scenes::BranchPlace place =
            scenes::branchPlace(i, static_cast<int>(level.branches.size()) + level.rewardBranches);
        // Moves from the trunk end along the perch: a left trunk at x = -3 would give x = -1.6, a
        // right one at x = 3 would give x = 1.6.
        const glm::vec3 world = place.trunk + glm::vec3(place.left ? 1.4f : -1.4f, 0.35f, 0);
        return glm::vec2(platform::render::Camera::main()->worldToScreenPoint(world));
    }
    void tapUi(platform::GameObject& g) { h.tap(screenOf(g)); }
};

// The two checks bracket the delay: still the loader at 0.9 s, the picker by 1.1 s.
TEST_F(BirdSortScenes, LoaderOpensThePickerAfterOneSecond) {
    ASSERT_TRUE(h.load(kLoaderScene));
    h.stepSeconds(0.9);
    EXPECT_EQ(h.activeSceneName(), kLoaderScene);
    h.stepSeconds(0.2);
    EXPECT_EQ(h.activeSceneName(), kLevelPickerScene);
}

TEST_F(BirdSortScenes, PickerOpensSlotsUpToTheSavedLevel) {
    struct Case {
        bool saved;
        int value;
        int lastOpen;
    };
    // The saved value is the last open slot, clamped to 0..21: 400 opens up to 21, -3 leaves slot
    // 0 open, and a missing key counts as 0.
    const Case cases[] = {{false, 0, 0}, {true, 5, 5}, {true, 21, 21}, {true, 400, 21}, {true, -3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The cases share one harness, so each sets or deletes the key before loading the picker.
        if (c.saved)
            h.prefs().setInt(shell::kUnlockedLevelKey, c.value);
        else
            h.prefs().deleteKey(shell::kUnlockedLevelKey);
        ASSERT_TRUE(h.load(kLevelPickerScene));
        h.step();
        LevelSelection* picker = LevelSelection::instance.get();
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->Levels.size(), std::size_t(kLevelCount));
        EXPECT_EQ(picker->totalLevelsUnlocked, c.lastOpen);
        // The bound is inclusive: a saved 5 opens the six slots 0 to 5.
        for (int slot = 0; slot < kLevelCount; ++slot)
            EXPECT_EQ(picker->isOpen(slot), slot <= c.lastOpen) << slot;
    }
}

TEST_F(BirdSortScenes, PickerIgnoresLockedAndBadSlotsAndLoadsAnOpenOne) {
    // A saved 2 opens slots 0, 1 and 2, so slot 5 below is locked and slot 2 is the last open one.
    h.prefs().setInt(shell::kUnlockedLevelKey, 2);
    ASSERT_TRUE(h.load(kLevelPickerScene));
    h.step();
    LevelSelection* picker = LevelSelection::instance.get();
    ASSERT_NE(picker, nullptr);

    tapUi(*picker->Levels[5]);  // locked
    // Called directly, because the picker has 22 buttons and none of them stands for slot 40 or
    // -1.
    picker->selectLevel(40);
    picker->selectLevel(-1);
    EXPECT_TRUE(h.logged("no level slot 40"));
    EXPECT_TRUE(h.logged("no level slot -1"));
    EXPECT_FALSE(h.prefs().hasKey(shell::kSelectedLevelKey));
    EXPECT_FALSE(picker->loadingPanel->activeSelf());
    // A refused slot must not start a delayed load either; checking straight after the tap would
    // miss one.
    h.stepSeconds(3.5);
    EXPECT_EQ(h.activeSceneName(), kLevelPickerScene);

    tapUi(*picker->Levels[2]);
    // The default of -1 keeps a missing key from passing for a real slot.
    EXPECT_EQ(h.prefs().getInt(shell::kSelectedLevelKey, -1), 2);
    EXPECT_TRUE(picker->loadingPanel->activeSelf());
    EXPECT_TRUE(h.stepUntil([&] { return h.activeSceneName() == kLevelScenes[2]; }, 60 * 5));
}

// Plays the whole chain: picker tap, three moves, sets flying away, completion panel, next button.
// No progress is saved beforehand, so slot 0 is the one that can be opened.
TEST_F(BirdSortScenes, LevelOneSolvedByTapsLeadsToLevelTwo) {
    ASSERT_TRUE(h.load(kLevelPickerScene));
    h.step();
    tapUi(*LevelSelection::instance->Levels[0]);
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == kLevelScenes[0]; }, 60 * 5));
    // SortBranch waits 1.0 s before its first RefreshState, so IsFull and IsEmpty are not set from
    // the birds until then.
    h.stepSeconds(1.2);  // branches settle
    BirdSortManager* manager = BirdSortManager::BIRDMANAGER.get();
    SharedUIManager* ui = SharedUIManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->restartLvlButton->activeSelf());
    EXPECT_TRUE(h.find("Hint Finger")->activeSelf());

    // "bbaa" "aabb" "": the two a's to the bare branch, the b's together, then the a's.
    const int moves[][2] = {{0, 2}, {1, 0}, {1, 2}};
    // Traced over the three branches: after {0, 2} they hold "bb", "aabb", "aa"; after {1, 0}
    // "bbbb", "aa", "aa"; after {1, 2} the middle one is bare and the last holds "aaaa".
    for (auto [from, to] : moves) {
        h.tap(screenOfBranch(from));
        // The first tap of a move selects the source branch, and the second completes the move and
        // clears the selection.
        EXPECT_EQ(manager->LastSelectedBranch.get(), &manager->AllBranches[from]->gameObject());
        h.tap(screenOfBranch(to));
        EXPECT_FALSE(manager->LastSelectedBranch);
        h.stepSeconds(1.5);
    }
    // By now 1.2 + 3 * 1.5 = 5.7 s have passed since the level opened, beyond the 4 s.
    EXPECT_FALSE(h.find("Hint Finger")->activeSelf());  // hidden 4 s after the start
    // Completion lags behind the last move: a finished set waits 2.3 s, sends its birds 0.1 s
    // apart, and then refreshes the branch, which asks the manager to check the level.
    ASSERT_TRUE(h.stepUntil([&] { return manager->levelCompleteStarted(); }, 60 * 4));
    for (auto& b : manager->activeBranches) EXPECT_TRUE(b->IsEmpty);
    h.stepSeconds(7.1);
    ASSERT_TRUE(ui->levelCompletePanel->activeSelf());
    ASSERT_TRUE(ui->nextLevelBtn->activeSelf());
    // The button leads to next(): from build index 11 it loads 12, which is slot 1. The stored
    // level rises from 0 to 1, as checked below.
    tapUi(*ui->nextLevelBtn);
    h.step();
    EXPECT_EQ(h.activeSceneName(), kLevelScenes[1]);
    EXPECT_EQ(h.prefs().getInt(shell::kUnlockedLevelKey), 1);
    EXPECT_FALSE(ui->levelCompletePanel->activeSelf());
    EXPECT_EQ(SharedUIManager::Instance.get(), ui);  // the same persistent UI
}

TEST_F(BirdSortScenes, EveryLevelSceneSetsUpItsOwnBoardWhateverTheSavedLevel) {
    // The saved bird-sort level names another level: each scene still shows its own board
    // whole (no bird left on a branch that stays switched off).
    h.prefs().setInt(kBirdSortLevelKey, 0);
    // The expected number of branches in play for each slot, compared with the manager's active
    // list.
    const auto counts = branchesNumber();
    for (int slot = 0; slot < kLevelCount; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(h.load(kLevelScenes[slot]));
        h.step();
        // Fetched again after each load, because the manager must be the one for the scene just
        // opened.
        BirdSortManager* manager = BirdSortManager::BIRDMANAGER.get();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->levelIndex(), slot);
        EXPECT_EQ(int(manager->activeBranches.size()), counts[slot]);
        int birds = 0;
        for (auto& b : manager->AllBranches) {
            // Child 0 of a branch is not a bird; SortBranch also starts collecting at child 1.
            const int onIt = b->gameObject().childCount() - 1;
            if (!b->gameObject().activeSelf()) {
                EXPECT_EQ(onIt, 0) << "birds on a branch out of play";
            }
            birds += onIt;
        }
        // Each character of a layout string is one bird: "bbaa", "aabb" and "" make 8.
        int expected = 0;
        for (const std::string& b : levelLayouts()[slot].branches) expected += int(b.size());
        EXPECT_EQ(birds, expected);
    }
    // The manager's next opens the following level's scene and saves its index.
    ASSERT_TRUE(h.load(kLevelScenes[3]));
    h.step();
    // This is the level manager's own next, which saves under the bird-sort key, unlike
    // SharedUIManager::next with its shared unlock key.
    BirdSortManager::BIRDMANAGER->next();
    h.step();
    EXPECT_EQ(h.activeSceneName(), kLevelScenes[4]);
    EXPECT_EQ(h.prefs().getInt(kBirdSortLevelKey), 4);
    ASSERT_TRUE(h.load(kLevelScenes[kLevelCount - 1]));
    h.step();
    // At the last slot there is no following level: the scene stays and the saved index is still
    // the 4 written above.
    BirdSortManager::BIRDMANAGER->next();
    h.step();
    EXPECT_EQ(h.activeSceneName(), kLevelScenes[kLevelCount - 1]);
    EXPECT_EQ(h.prefs().getInt(kBirdSortLevelKey), 4);
}

TEST_F(BirdSortScenes, NextAtTheLastLevelGoesHomeAndElsewhereCoversTheLoad) {
    h.prefs().setInt(shell::kUnlockedLevelKey, 9);
    ASSERT_TRUE(h.load(kLevelScenes[3]));
    h.step();
    SharedUIManager* ui = SharedUIManager::Instance.get();
    ASSERT_NE(ui, nullptr);
    // Shown by hand, since no level is solved here; next() has to hide it.
    ui->levelCompletePanel->setActive(true);
    ui->next();
    // Checked before any step, so the cover must go up within the call to next() itself, while the
    // scene changes on the following step.
    EXPECT_TRUE(ui->loadingPanel->activeSelf());  // covers the load
    h.step();
    EXPECT_EQ(h.activeSceneName(), kLevelScenes[4]);
    // Replaying an early level never lowers the shared progress.
    EXPECT_EQ(h.prefs().getInt(shell::kUnlockedLevelKey), 9);
    EXPECT_FALSE(ui->levelCompletePanel->activeSelf());
    // The new level's manager takes the cover down as it starts; the 2 s cover ends too.
    h.stepSeconds(2.1);
    EXPECT_FALSE(ui->loadingPanel->activeSelf());

    ASSERT_TRUE(h.load(kLevelScenes[kLevelCount - 1]));
    h.step();
    ui->levelCompletePanel->setActive(true);
    // Opened so the check below can tell that next() hides the completion panel but not this one.
    ui->_GamePausePanel->setActive(true);
    // Here the build index equals TotalScenes, so next() loads the hub and returns before it
    // reaches the unlock key or the loading cover.
    ui->next();
    h.step();
    EXPECT_EQ(h.activeSceneName(), shell::kHubScene);
    EXPECT_FALSE(ui->levelCompletePanel->activeSelf());
    EXPECT_TRUE(ui->_GamePausePanel->activeSelf());  // next leaves the pause panel alone
    EXPECT_EQ(h.prefs().getInt(shell::kUnlockedLevelKey), 9);
}

TEST_F(BirdSortScenes, PuzzleUiIsKeptAcrossLoadsAndLaterInstancesStayOrdinary) {
    ASSERT_TRUE(h.load(kLevelScenes[0]));
    h.step();
    SharedUIManager* first = SharedUIManager::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().scene().isPersistent());
    ASSERT_TRUE(h.load(kLevelScenes[1]));
    h.step();
    EXPECT_EQ(SharedUIManager::Instance.get(), first);
    // The second level found the persistent UI already present and added none of its own.
    EXPECT_EQ(platform::findObjectsOfType<SharedUIManager>().size(), 1u);

    // Adds a second instance on purpose. The claim in awake() uses OnDuplicate::Keep, so it must
    // survive without replacing Instance or becoming persistent.
    h.loadBuilt("Extra", [](platform::SceneBuilder& b) { b.object("Another UI").add<SharedUIManager>(); });
    h.step();
    EXPECT_EQ(SharedUIManager::Instance.get(), first);
    auto* other = h.component<SharedUIManager>("Another UI");
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->gameObject().scene().isPersistent());

    // home and RestartLevel hide the pause panel.
    ASSERT_TRUE(h.load(kLevelScenes[2]));
    h.step();
    first->ShowPausePanel();
    // Reloads by the active scene's name, so the same level must come back.
    first->RestartLevel();
    h.step(2);
    EXPECT_EQ(h.activeSceneName(), kLevelScenes[2]);
    EXPECT_FALSE(first->_GamePausePanel->activeSelf());
    first->ShowPausePanel();
    first->home();
    h.step();
    EXPECT_EQ(h.activeSceneName(), shell::kHubScene);
    EXPECT_FALSE(first->_GamePausePanel->activeSelf());
    // The persistent UI follows the player into the hub, so home() has to hide the level's restart
    // button itself.
    EXPECT_FALSE(first->restartLvlButton->activeSelf());
}

// The level's buttons (HUD and the puzzle UI's restart) stay inside the safe area, apart
// and at least 64 reference units square, on notched phones either way up.
TEST(BirdSortLayout, LevelButtonsStayInsideTheSafeAreaAndApart) {
    // The safe area is given as position and size in screen pixels. Each case builds its own
    // harness for its screen size, so this test doesn't use the fixture.
    struct Case {
        const char* what;
        glm::ivec2 screen;
        platform::SafeArea safe;
    };
    // In the portrait case the safe area spans y = 68 to 68 + 2180 = 2248 of 2340, leaving 68
    // pixels at one end and 92 at the other.
    const Case cases[] = {
        {"portrait phone with a notch and a home bar", {1080, 2340}, {{0, 68}, {1080, 2180}}},
        {"landscape phone with a notch on the left", {2400, 1080}, {{80, 0}, {2320, 1080}}},
        {"reference screen", {1280, 720}, {{0, 0}, {1280, 720}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::testing::Harness h({.buildList = buildList(), .screenSize = c.screen});
        // Set before the load so the scene is laid out with it; the steps afterwards give the
        // layout time to settle.
        platform::Display::setSafeArea(c.safe);
        ASSERT_TRUE(h.load(kLevelScenes[3]));
        h.step(3);
        std::vector<std::pair<std::string, platform::ui::Rect>> rects;
        for (const char* root : {"HUD", "Puzzle UI"}) {
            platform::GameObject* g = h.find(root);
            ASSERT_NE(g, nullptr) << root;
            for (auto* b : g->getComponentsInChildren<platform::ui::Button>()) {
                glm::vec3 corner[4];
                // Corners 0 and 2 are opposite each other, so their difference gives the width and
                // height.
                platform::ui::rectOf(b->gameObject())->worldCorners(corner);
                rects.emplace_back(b->name(),
                                   platform::ui::Rect{corner[0].x, corner[0].y, corner[2].x - corner[0].x,
                                                      corner[2].y - corner[0].y});
            }
        }
        // Without this, a scene with no buttons would pass the loops below unchecked.
        ASSERT_GE(rects.size(), 4u) << "pause, extra branch, skip and restart";
        // The shorter side is 720 units on the reference screen. On a 1080-pixel side the scale is
        // 1.5, so 64 units become 96 pixels. The half pixel in the checks absorbs rounding.
        const float scale = static_cast<float>(std::min(c.screen.x, c.screen.y)) / 720.0f;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const auto& [name, r] = rects[i];
            EXPECT_GE(r.x, c.safe.position.x - 0.5f) << name;
            EXPECT_GE(r.y, c.safe.position.y - 0.5f) << name;
            EXPECT_LE(r.x + r.width, c.safe.position.x + c.safe.size.x + 0.5f) << name;
            EXPECT_LE(r.y + r.height, c.safe.position.y + c.safe.size.y + 0.5f) << name;
            EXPECT_GE(std::min(r.width, r.height), 64.0f * scale - 0.5f) << name;
            // Starting at i + 1 compares each pair once and never a button with itself.
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const auto& o = rects[j].second;
                // Two rectangles are apart when a gap separates them on either axis; touching
                // edges count as apart.
                const bool apart = r.x >= o.x + o.width || o.x >= r.x + r.width || r.y >= o.y + o.height ||
                                   o.y >= r.y + r.height;
                EXPECT_TRUE(apart) << name << " overlaps " << rects[j].first;
            }
        }
        // The safe area and size belong to the static Display, not to a harness, so they are reset
        // here and after the loop for whatever runs next.
        platform::Display::clearSafeArea();
    }
    platform::Display::setSize({1280, 720});
}

}  // namespace
}  // namespace birdsort
