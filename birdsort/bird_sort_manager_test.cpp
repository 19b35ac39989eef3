// The level manager's rules on a bare board: the move table, selection, flights, the
// fly-away of a full set, level completion, the level tables and the rewarded videos.

#include <gtest/gtest.h>

#include <algorithm>

#include "birdsort/constants.h"
#include "birdsort/test_board.h"
#include "platform/services/ads.h"

namespace birdsort {
namespace {

using testing::BoardSetup;
using testing::BoardTest;
using testing::Side;

constexpr float kEps = 1e-4f;

void expectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

// ---- the move table ----

struct MoveCase {
    int run;        // s: equal birds on top of the source
    int onTarget;   // m: birds already on the destination
    bool sameKind;  // the destination's top bird has the run's kind
    bool moves;
};

class BirdSortMoveTable : public BoardTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(BirdSortMoveTable, RunMovesOnlyWhereTheRuleAllows) {
    const MoveCase c = GetParam();
    // Source: a 'b' under a run of 'a's (four 'a's alone). Destination: 'c's, topped by an
    // 'a' when the kinds match. Branches of neither side keep full sets, so nothing flies.
    std::string source = c.run == 4 ? "aaaa" : std::string(1, 'b').append(std::size_t(c.run), 'a');
    std::string target = c.onTarget == 0 ? "" : std::string(c.onTarget - 1, 'c') + (c.sameKind ? "a" : "c");
    build({{source, target}});
    const auto run = childrenOf(0);  // top first
    const auto before = childrenOf(1);

    tap(0);
    ASSERT_EQ(manager->LastSelectedObjects.size(), std::size_t(c.run));
    tap(1);
    EXPECT_FALSE(manager->LastSelectedBranch);
    EXPECT_TRUE(manager->LastSelectedObjects.empty());

    const int m = c.onTarget, s = c.run;
    if (!c.moves) {
        EXPECT_EQ(birdsOn(0), source);
        EXPECT_EQ(birdsOn(1), target);
        EXPECT_TRUE(manager->MovingBirds.empty());
        return;
    }
    EXPECT_EQ(birdsOn(0), "b");
    EXPECT_EQ(birdsOn(1), target + std::string(s, 'a'));
    // Child order: onto birds, each arrival goes on top (child 1); onto a bare branch the
    // run keeps its order from landing point 0 up.
    std::vector<platform::GameObject*> expected;
    if (m == 0) {
        expected.assign(run.begin(), run.begin() + s);
    } else {
        for (int k = s - 1; k >= 0; --k) expected.push_back(run[k]);
        expected.insert(expected.end(), before.begin(), before.end());
    }
    EXPECT_EQ(childrenOf(1), expected);
    EXPECT_EQ(branch(1).branch.size(), std::size_t(m + s));
    EXPECT_EQ(branch(0).branch.size(), 1u);
    EXPECT_EQ(manager->MovingBirds.size(), std::size_t(s));

    settle();
    for (int k = 0; k < s; ++k) expectNear(run[k]->transform().position(), landingPoint(1, m + k));
    EXPECT_TRUE(manager->MovingBirds.empty());
}

// Every run length against every destination count and both kinds.
std::vector<MoveCase> moveCases() {
    std::vector<MoveCase> out;
    for (int s = 1; s <= 4; ++s)
        for (int m = 0; m <= 3; ++m)
            for (bool same : {true, false}) {
                if (m == 0 && !same) continue;
                const bool moves = s <= 3 && m + s <= 4;
                out.push_back({s, m, same, moves && (m == 0 || same)});
            }
    return out;
}

INSTANTIATE_TEST_SUITE_P(AllRuns, BirdSortMoveTable, ::testing::ValuesIn(moveCases()), [](const auto& info) {
    const MoveCase& c = info.param;
    return "run" + std::to_string(c.run) + "_onto" + std::to_string(c.onTarget) +
           (c.sameKind ? "_same" : "_other");
});

// ---- selection ----

using BirdSortSelection = BoardTest;

TEST_F(BirdSortSelection, RunStopsAtTheFirstOtherKind) {
    build({{"abaa", "", "bbab"}});
    tap(0);
    EXPECT_EQ(manager->LastSelectedBranch.get(), branches[0]);
    ASSERT_EQ(manager->LastSelectedObjects.size(), 2u);
    EXPECT_EQ(manager->LastSelectedObjects[0].get(), childrenOf(0)[0]);
    tap(1);  // moves the two 'a's
    EXPECT_EQ(birdsOn(0), "ab");
    tap(2);
    EXPECT_EQ(manager->LastSelectedObjects.size(), 1u);
}

TEST_F(BirdSortSelection, EmptyBranchSelectsNothingAndTheNextTapClears) {
    build({{"", "ab", "b"}});
    tap(0);
    EXPECT_EQ(manager->LastSelectedBranch.get(), branches[0]);
    EXPECT_TRUE(manager->LastSelectedObjects.empty());
    tap(1);
    EXPECT_FALSE(manager->LastSelectedBranch);
    EXPECT_EQ(birdsOn(1), "ab");
    EXPECT_EQ(birdsOn(0), "");
}

TEST_F(BirdSortSelection, FullBranchIsSelectedInsteadOfReceiving) {
    build({{"ab", "abab", ""}});
    tap(0);
    tap(1);
    EXPECT_EQ(manager->LastSelectedBranch.get(), branches[1]);
    EXPECT_EQ(manager->LastSelectedObjects.size(), 1u);
    EXPECT_EQ(birdsOn(0), "ab");
    tap(2);
    EXPECT_EQ(birdsOn(1), "aba");
    EXPECT_EQ(birdsOn(2), "b");
}

TEST_F(BirdSortSelection, SecondTapOnTheSelectedBranchDropsTheSelection) {
    build({{"ab", ""}});
    tap(0);
    tap(0);
    EXPECT_FALSE(manager->LastSelectedBranch);
    EXPECT_EQ(birdsOn(0), "ab");
    EXPECT_EQ(branch(0).branch.size(), 2u);
}

TEST_F(BirdSortSelection, OnePressAtATimeAndOnlyThroughA2DCollider) {
    build({{"ab", ""}});
    manager->OnBranchTapped(*branches[0]);  // held
    manager->OnBranchTapped(*branches[1]);  // a second finger: ignored
    EXPECT_EQ(manager->LastSelectedBranch.get(), branches[0]);
    manager->ReleasePress();
    tap(1);
    EXPECT_EQ(birdsOn(1), "b");

    // An object without a 2D collider is ignored, and the press stays taken until it ends.
    auto& stray = h.world().activeScene().createObject("Stray");
    stray.addComponent<SortBranch>();
    manager->OnBranchTapped(stray);
    EXPECT_TRUE(manager->branchPressed);
    EXPECT_FALSE(manager->LastSelectedBranch);
    manager->OnBranchTapped(*branches[0]);
    EXPECT_FALSE(manager->LastSelectedBranch);
    manager->ReleasePress();
    tap(0);
    EXPECT_EQ(manager->LastSelectedBranch.get(), branches[0]);
}

TEST_F(BirdSortSelection, EveryPressPlaysThePickSoundForOneSecond) {
    build({{"ab", ""}, -1, Side::None, 1, true});
    // A long looping clip, so that only the sequence's stop ends it.
    auto tone = platform::AudioClip::create("tone", 1, std::vector<float>(44100 * 3, 0.1f));
    ui->birdsPickSound->clip = tone;
    ui->birdsPickSound->loop = true;
    manager->OnBranchTapped(*branches[0]);
    EXPECT_TRUE(ui->birdsPickSound->isPlaying());
    h.stepSeconds(0.9);
    EXPECT_TRUE(ui->birdsPickSound->isPlaying());
    h.stepSeconds(0.2);
    EXPECT_FALSE(ui->birdsPickSound->isPlaying());
    // A press ignored while another is held still chirps.
    manager->OnBranchTapped(*branches[1]);
    EXPECT_TRUE(ui->birdsPickSound->isPlaying());
    EXPECT_EQ(manager->LastSelectedBranch.get(), branches[0]);
}

// ---- flights ----

using BirdSortFlight = BoardTest;

TEST_F(BirdSortFlight, MidpointAfterHalfTheDurationAndExactLandingAfterTheLandingPause) {
    build({{"ba", ""}, -1, Side::Left, 1.0f});
    platform::GameObject* bird = childrenOf(0)[0];
    const glm::vec3 from = bird->transform().position();
    tap(0);
    tap(1);
    const glm::vec3 to = landingPoint(1, 0);
    h.step(30);  // 0.5 s of a 1 s flight
    expectNear(bird->transform().position(), from + (to - from) * 0.5f);
    EXPECT_TRUE(bird->getComponent<SortBird>()->flying());
    h.step(30 + 29);  // flight over, landing pause nearly over
    EXPECT_FALSE(std::find(manager->MovingBirds.begin(), manager->MovingBirds.end(), bird) ==
                 manager->MovingBirds.end());
    h.step(2);
    expectNear(bird->transform().position(), to);
    EXPECT_FALSE(bird->getComponent<SortBird>()->flying());
    EXPECT_TRUE(manager->MovingBirds.empty());
    // Landing turned the bird to its branch's side.
    const glm::quat facing = manager->SaveRotationLeft->rotation();
    EXPECT_NEAR(std::abs(glm::dot(bird->childAt(0)->transform().rotation(), facing)), 1.0f, kEps);
}

TEST_F(BirdSortFlight, EachLandingHandlesOnlyItsOwnBirdAndANewFlightReplacesTheOld) {
    build({{"ca", "c", ""}, -1, Side::None, 1.0f});
    platform::GameObject* a = childrenOf(0)[0];
    platform::GameObject* c = childrenOf(1)[0];
    tap(0);
    tap(2);  // 'a' flies to branch 2
    h.step(30);
    tap(1);
    tap(0);  // 'c' flies onto the 'c' on branch 0 while 'a' is in the air
    EXPECT_EQ(manager->MovingBirds.size(), 2u);
    h.step(65);  // 'a' has landed (1.5 s after its start); 'c' is still in the air
    ASSERT_EQ(manager->MovingBirds.size(), 1u);
    EXPECT_EQ(manager->MovingBirds[0].get(), c);

    // 'a' sent again before it lands: the new flight wins, no jump back to the old target.
    tap(2);
    tap(1);
    const glm::vec3 target = landingPoint(1, 0);
    h.step(10);
    tap(1);
    tap(2);  // straight back, mid-flight
    settle();
    expectNear(a->transform().position(), landingPoint(2, 0));
    EXPECT_NE(a->transform().position(), target);
    EXPECT_TRUE(manager->MovingBirds.empty());
}

// ---- fly-away ----

using BirdSortFlyAway = BoardTest;

TEST_F(BirdSortFlyAway, FullSetLeavesOneBirdEveryTenthOfASecondFrom2_3s) {
    build({{"aaa", "ba", "b"}, -1, Side::Left, 0.5f});
    tap(1);
    tap(0);
    ASSERT_TRUE(branch(0).flyingAway());
    const auto set = childrenOf(0);
    ASSERT_EQ(set.size(), 4u);
    auto attached = [&] {
        return std::count_if(set.begin(), set.end(),
                             [&](auto* b) { return b->parentObject() == branches[0]; });
    };
    // Frames at 1/60 s: 2.3 s = 138 frames, then 6 frames per bird.
    const int departures[] = {138, 144, 150, 156};
    int frame = 0;
    for (int i = 0; i < 4; ++i) {
        h.step(departures[i] - 1 - frame);
        EXPECT_EQ(attached(), 4 - i) << "before departure " << i;
        // A tap while the set leaves is ignored: no selection, no second fly-away.
        tap(0);
        EXPECT_FALSE(manager->LastSelectedBranch);
        h.step(1);
        frame = departures[i];
        EXPECT_EQ(attached(), 3 - i) << "after departure " << i;
    }
    EXPECT_FALSE(branch(0).IsEmpty);
    h.step(5);
    EXPECT_FALSE(branch(0).IsEmpty);
    h.step(1);  // 2.7 s
    EXPECT_TRUE(branch(0).IsEmpty);
    EXPECT_TRUE(branch(0).branch.empty());
    EXPECT_FALSE(branch(0).flyingAway());
    h.stepSeconds(1);
    for (auto* b : set) EXPECT_FALSE(b->activeSelf());
}

TEST_F(BirdSortFlyAway, RefreshWhileLeavingStartsNoSecondSequence) {
    build({{"aaa", "a", "bbb", "b"}, -1, Side::Right, 0.5f});
    tap(1);
    tap(0);
    h.stepSeconds(1.0);
    manager->RefreshAllBranches();
    h.stepSeconds(1.0);
    manager->RefreshAllBranches();
    h.stepSeconds(1.0);
    EXPECT_TRUE(branch(0).IsEmpty);
    // The branch takes part again: a new run can land on it.
    tap(3);
    tap(0);
    EXPECT_EQ(birdsOn(0), "b");
    EXPECT_FALSE(branch(0).flyingAway());
}

TEST_F(BirdSortFlyAway, MixedOrUnmarkedFullBranchesStay) {
    build({{"aaba", "b", "bb", "a"}, -1, Side::Left});
    h.stepSeconds(3);
    EXPECT_EQ(birdsOn(0), "aaba");
    EXPECT_TRUE(branch(0).IsFull);
    EXPECT_FALSE(branch(0).flyingAway());
}

// ---- completion ----

using BirdSortCompletion = BoardTest;

TEST_F(BirdSortCompletion, StartsOnceWhenEveryBranchIsEmpty) {
    build({{"aaa", "a", ""}, -1, Side::Left, 0.5f, true});
    ASSERT_NE(ui, nullptr);
    tap(1);
    tap(0);
    h.stepSeconds(2.8);
    ASSERT_TRUE(manager->levelCompleteStarted());
    EXPECT_TRUE(ui->fadeImage->activeSelf());
    EXPECT_TRUE(manager->LastSelectedObjects.empty());
    h.stepSeconds(3.0);
    EXPECT_FALSE(ui->fadeImage->activeSelf());
    EXPECT_TRUE(ui->levelCompletePanel->activeSelf());
    EXPECT_FALSE(ui->nextLevelBtn->activeSelf());
    EXPECT_TRUE(ui->watchVideo2X->activeSelf());
    // Later refreshes of the empty board start no second sequence.
    manager->RefreshAllBranches();
    tap(2);
    tap(1);
    EXPECT_FALSE(ui->fadeImage->activeSelf());
    h.stepSeconds(4.0);
    EXPECT_TRUE(ui->nextLevelBtn->activeSelf());
    EXPECT_FALSE(ui->watchVideo2X->activeSelf());
    h.stepSeconds(3.0);
    EXPECT_FALSE(ui->fadeImage->activeSelf());
    EXPECT_TRUE(ui->nextLevelBtn->activeSelf());
}

TEST_F(BirdSortCompletion, NotWhileABirdIsLeft) {
    build({{"aaa", "ab", ""}, -1, Side::Left, 0.5f});
    tap(1);
    tap(2);  // 'b' to the bare branch
    tap(1);
    tap(0);
    h.stepSeconds(4);
    EXPECT_TRUE(branch(0).IsEmpty);
    EXPECT_TRUE(branch(1).IsEmpty);
    EXPECT_FALSE(branch(2).IsEmpty);
    EXPECT_FALSE(manager->levelCompleteStarted());
}

TEST_F(BirdSortCompletion, NeverWithoutActiveBranchesAndSkippedWithoutUi) {
    build({{"", ""}, 0});
    manager->CheckLevelComplete();
    EXPECT_FALSE(manager->levelCompleteStarted());
    EXPECT_TRUE(manager->activeBranches.empty());

    build({{"aaa", "a"}, -1, Side::Left, 0.5f});
    tap(1);
    tap(0);
    h.stepSeconds(3);
    EXPECT_TRUE(manager->levelCompleteStarted());
    EXPECT_TRUE(h.logged("no puzzle UI"));
}

// ---- level tables ----

using BirdSortLevelTables = BoardTest;

TEST_F(BirdSortLevelTables, SavedLevelAndBranchCountAreClamped) {
    struct Case {
        int saved;
        std::vector<int> pairs, counts;
        int level, inPlay;
        const char* log;
    };
    const Case cases[] = {
        {1, {4, 4, 4}, {2, 3, 1}, 1, 3, nullptr},         {7, {4, 4}, {2, 1}, 1, 1, "outside the tables"},
        {-2, {4, 4}, {2, 1}, 0, 2, "outside the tables"}, {0, {4}, {9}, 0, 3, "asks for 9 branches"},
        {0, {4}, {-1}, 0, 0, "asks for -1 branches"},     {0, {}, {}, 0, 3, "no level tables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        h.prefs().setInt(kBirdSortLevelKey, c.saved);
        h.clearLog();
        h.loadBuilt("Tables", [&](platform::SceneBuilder& b) {
            auto& m = b.object("Manager").add<BirdSortManager>();
            m.PairInLevels = c.pairs;
            m.BranchesNumber = c.counts;
            for (int i = 0; i < 3; ++i)
                m.AllBranches.push_back(&b.object(fmt::format("B{}", i)).add<SortBranch>());
        });
        BirdSortManager* m = BirdSortManager::BIRDMANAGER.get();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->levelIndex(), c.level);
        EXPECT_EQ(int(m->activeBranches.size()), c.inPlay);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m->AllBranches[i]->gameObject().activeSelf(), i < c.inPlay);
        if (c.log) {
            EXPECT_TRUE(h.logged(c.log)) << c.log;
        }
    }
}

TEST_F(BirdSortLevelTables, NextAdvancesTheSavedLevelBelowTheLast) {
    h.prefs().setInt(kBirdSortLevelKey, 0);
    h.loadBuilt("Tables", [&](platform::SceneBuilder& b) {
        auto& m = b.object("Manager").add<BirdSortManager>();
        m.PairInLevels = {4, 4};
        m.BranchesNumber = {1, 1};
        m.AllBranches.push_back(&b.object("B").add<SortBranch>());
    });
    BirdSortManager::BIRDMANAGER->next();
    EXPECT_EQ(h.prefs().getInt(kBirdSortLevelKey), 1);
    h.step();
    EXPECT_EQ(BirdSortManager::BIRDMANAGER->levelIndex(), 1);  // the scene was reloaded
    BirdSortManager::BIRDMANAGER->next();
    h.step();
    EXPECT_EQ(h.prefs().getInt(kBirdSortLevelKey), 1);
}

// ---- rewarded videos ----

using BirdSortRewards = BoardTest;

platform::services::ScriptedAdsBackend& scriptedAds() {
    return dynamic_cast<platform::services::ScriptedAdsBackend&>(platform::services::Ads::backend());
}

TEST_F(BirdSortRewards, ExtraBranchOpensTheNextSpareOnlyWhenWatched) {
    build({{"ab", "ba", "", ""}, 2});
    platform::services::Ads::initializeAds();
    h.step(2);
    scriptedAds().grantReward = false;
    manager->WatchVideoForBranch();
    h.stepSeconds(1.5);
    EXPECT_EQ(manager->activeBranches.size(), 2u);
    EXPECT_TRUE(h.logged(kRewardNotEarned));

    scriptedAds().grantReward = true;
    manager->WatchVideoForBranch();
    h.stepSeconds(1.5);
    ASSERT_EQ(manager->activeBranches.size(), 3u);
    EXPECT_TRUE(branches[2]->activeSelf());
    EXPECT_FALSE(branches[3]->activeSelf());
    // The new branch starts, refreshes and takes birds.
    tap(0);
    tap(2);
    EXPECT_EQ(birdsOn(2), "b");

    manager->OnExtraBranchRewarded(true);
    manager->OnExtraBranchRewarded(true);  // all branches in play: nothing more
    EXPECT_EQ(manager->activeBranches.size(), 4u);
}

TEST_F(BirdSortRewards, SkipGoesThroughThePuzzleUiNext) {
    build({{"ab", "ba", ""}, -1, Side::None, 1, true});
    auto list = h.world().scenes().buildList();
    list.push_back({"After", [](platform::SceneBuilder&) {}});
    h.world().scenes().setBuildList(list);
    ui->TotalScenes = int(list.size()) + 5;

    manager->OnSkipRewarded(false);
    h.step();
    EXPECT_EQ(h.activeSceneName(), "Board");
    EXPECT_TRUE(h.logged(kRewardNotEarned));
    manager->OnSkipRewarded(true);
    h.step();
    EXPECT_EQ(h.activeSceneName(), "After");
}

TEST_F(BirdSortRewards, MissingUiIsSkippedWithALogLine) {
    build({{"ab", "ba", ""}});
    manager->RestartCurrentLevel();
    manager->ShowPausePanel();
    manager->OnSkipRewarded(true);
    EXPECT_TRUE(h.logged("restart asked, but there is no puzzle UI"));
    EXPECT_TRUE(h.logged("pause asked, but there is no puzzle UI"));
    EXPECT_TRUE(h.logged("skip granted, but there is no puzzle UI"));
}

}  // namespace
}  // namespace birdsort
