/*
 * Runs one board of the bird puzzle: chooses its branches, turns taps into moves between them and
 * notices when the board is done. awake settles level, set size and branches in play before start
 * runs. A tap selects the top run of equal birds, tries to move the selected run or drops it.
 * Child 0 of a branch holds its landing points and the birds follow from child 1, top first, which
 * selecting and moving both count on. The puzzle UI is looked up at each use because it may be
 * absent.
 */
#include "birdsort/bird_sort_manager.h"

#include <algorithm>

#include "birdsort/constants.h"
#include "birdsort/shared_ui_manager.h"
#include "birdsort/sort_bird.h"
#include "birdsort/sort_branch.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/singleton.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/ads.h"

namespace birdsort {

using platform::GameObject;
using platform::Ref;
namespace log = platform::log;

Ref<BirdSortManager> BirdSortManager::BIRDMANAGER;

namespace {

// Null when the branch has no such child or the child is not a bird, so callers may ask past the
// end.
SortBird* birdAt(const GameObject& branch, int child) {
    GameObject* g = child < branch.childCount() ? branch.childAt(child) : nullptr;
    return g ? g->getComponent<SortBird>() : nullptr;
}

}  // namespace

void BirdSortManager::awake() {
    // A manager destroyed with an earlier scene reads as empty, so a reloaded level takes over.
    (void)platform::claimSingleton(BIRDMANAGER, *this,
                                   {platform::OnDuplicate::Keep, platform::Lifetime::Scene});

    // A LevelIndex of 0 or more ties the scene to that level; a negative one reads the saved
    // level, 0 by default.
    const int saved = LevelIndex >= 0 ? LevelIndex : platform::Prefs::getInt(kBirdSortLevelKey, 0);
    const int levels = static_cast<int>(std::min(PairInLevels.size(), BranchesNumber.size()));
    int inPlay = static_cast<int>(AllBranches.size());
    if (levels == 0) {
        log::warn("bird sort: no level tables; {} birds per set, every branch in play", ObjectsInPair);
        level_ = 0;
    } else {
        // levels is the length of the shorter table, so the clamped level can index both. With 10
        // rows, a saved 12 becomes 9.
        level_ = std::clamp(saved, 0, levels - 1);
        if (level_ != saved)
            log::warn("bird sort: level {} is outside the tables (0..{}); using {}", saved, levels - 1,
                      level_);
        const int pair = PairInLevels[level_];
        ObjectsInPair = std::clamp(pair, 1, 4);
        if (ObjectsInPair != pair)
            log::warn("bird sort: set size {} of level {} must be 1..4; using {}", pair, level_,
                      ObjectsInPair);
        const int wanted = BranchesNumber[level_];
        inPlay = std::clamp(wanted, 0, inPlay);
        if (inPlay != wanted)
            log::warn("bird sort: level {} asks for {} branches, the scene has {}; using {}", level_, wanted,
                      AllBranches.size(), inPlay);
    }

    // All branches go off first, so those beyond the level's count stay hidden until a reward adds
    // them.
    for (auto& b : AllBranches)
        if (b) b->gameObject().setActive(false);
    activeBranches.clear();
    for (int i = 0; i < inPlay; ++i) {
        if (!AllBranches[i]) continue;
        activeBranches.push_back(AllBranches[i]);
        AllBranches[i]->gameObject().setActive(true);
    }
}

void BirdSortManager::start() {
    startRoutine(firstFrame());
}

platform::Routine BirdSortManager::firstFrame() {
    if (SharedUIManager* ui = SharedUIManager::Instance.get()) {
        setShown(ui->restartLvlButton, true);
        setShown(ui->loadingPanel, false);
    } else {
        log::info("bird sort: no puzzle UI in this run; its buttons and panels are skipped");
    }
    platform::services::Ads::hideAdBanner();
    co_await platform::wait(2.0);
}

// Takes one tap per press: branchPressed stays set until ReleasePress, even when the tap leads to
// nothing. The pick sound comes before that check, so ignored taps are heard too.
void BirdSortManager::OnBranchTapped(GameObject& tapped) {
    PlayPickSound();
    if (branchPressed) return;
    branchPressed = true;

    auto* collider = tapped.getComponent<platform::Collider>();
    if (!collider || !collider->is2D()) return;
    auto* branch = tapped.getComponent<SortBranch>();
    if (!branch) {
        log::warn("bird sort: '{}' was tapped as a branch but has no SortBranch", tapped.name());
        return;
    }
    // Its birds are leaving; it takes part again once it has refreshed empty.
    if (branch->flyingAway()) return;

    // With nothing selected, the tap selects. A full branch can take no birds, so tapping one
    // makes it the new source instead of a destination.
    if (!LastSelectedBranch || (branch->IsFull && !branch->IsEmpty)) {
        selectBranch(tapped, *branch);
        return;
    }
    if (LastSelectedBranch.get() == &tapped) {
        // A second tap on the selected branch drops the selection.
        clearSelection();
        return;
    }
    moveSelectionTo(tapped, *branch);
}

// Collects birds from child 1 on for as long as they match the top one: ids 3, 3, 5, 3 select the
// first two. An empty branch is still remembered, with no birds; a move tried from it then fails
// and clears the selection.
void BirdSortManager::selectBranch(GameObject& tapped, SortBranch& branch) {
    LastSelectedBranch = &tapped;
    LastSelectedObjects.clear();
    branch.branch.clear();
    branch.CollectBirds();

    const int birds = tapped.childCount() - 1;
    if (birds < 1) return;
    if (birds > 4) {
        log::warn("bird sort: branch '{}' holds {} birds (at most 4); nothing selected", tapped.name(),
                  birds);
        return;
    }
    SortBird* top = birdAt(tapped, 1);
    if (!top) return;
    LastSelectedObjects.push_back(&top->gameObject());
    for (int child = 2; child <= birds; ++child) {
        SortBird* bird = birdAt(tapped, child);
        if (!bird || bird->BirdID != top->BirdID) break;
        LastSelectedObjects.push_back(&bird->gameObject());
    }
}

// Checks everything before touching a bird, so a run moves whole or not at all. A refused move
// also ends in a refresh and drops the selection.
void BirdSortManager::moveSelectionTo(GameObject& destination, SortBranch& target) {
    GameObject* source = LastSelectedBranch.get();
    SortBranch* from = source ? source->getComponent<SortBranch>() : nullptr;
    const int m = destination.childCount() - 1;
    const int s = static_cast<int>(LastSelectedObjects.size());

    // m birds are on the destination and s are selected; m is -1 if it has no children at all.
    // With m = 2, s = 2 fits the limit of 4 and s = 3 does not. A run of four is never moved.
    bool moves = from && s >= 1 && s <= 3 && m >= 0 && m + s <= 4;
    SortBird* first = moves ? LastSelectedObjects.front()->getComponent<SortBird>() : nullptr;
    moves = moves && first;
    // An empty branch takes any kind; otherwise the top birds must match.
    if (moves && m >= 1) {
        SortBird* top = birdAt(destination, 1);
        moves = top && top->BirdID == first->BirdID;
    }
    GameObject* points = destination.childCount() > 0 ? destination.childAt(0) : nullptr;
    if (moves && (!points || points->childCount() < m + s)) {
        log::warn("bird sort: branch '{}' lacks landing points for {} more birds", destination.name(), s);
        moves = false;
    }
    // The run must still sit on the branch it was picked from.
    for (int k = 0; moves && k < s; ++k) {
        GameObject* bird = LastSelectedObjects[k].get();
        moves = bird && bird->parentObject() == source && bird->getComponent<SortBird>();
    }

    if (moves) {
        for (int k = 0; k < s; ++k) {
            GameObject& bird = *LastSelectedObjects[k];
            // m is the count from before the loop, since reparenting raises childCount. With m = 1
            // and s = 2 the birds take points 1 and 2.
            const glm::vec3 point = points->childAt(m + k)->transform().position();
            bird.getComponent<SortBird>()->FlyToSlot(point.x, point.y);
            PlayFlyingSound();
            target.branch.push_back(&bird);
            MovingBirds.push_back(&bird);
            // Local pose kept: the bird takes on the destination's orientation and scale.
            bird.transform().setParent(&destination.transform(), false);
            // The arrival must come before the birds already there, since child 1 is read as the
            // top one. An empty branch has none to pass.
            if (m >= 1) bird.transform().setSiblingIndex(1);
            if (!from->branch.empty()) from->branch.erase(from->branch.begin());
        }
    }
    RefreshAllBranches();
    clearSelection();
}

void BirdSortManager::clearSelection() {
    LastSelectedObjects.clear();
    LastSelectedBranch.reset();
}

void BirdSortManager::RefreshAllBranches() {
    // A refresh can finish the level and so append nothing, but keep to a copy anyway:
    // the list may grow through the extra-branch reward from a callback.
    const auto branches = activeBranches;
    for (auto& b : branches)
        if (b) b->RefreshState();
}

// The level is complete when every branch still alive reports IsEmpty. Missing branches are
// skipped, and the live count keeps a board with none left from counting as solved.
void BirdSortManager::CheckLevelComplete() {
    if (completeStarted_ || activeBranches.empty()) return;
    int live = 0;
    for (auto& b : activeBranches) {
        if (!b) continue;
        if (!b->IsEmpty) return;
        ++live;
    }
    if (live == 0) return;
    if (LevelComplete && LevelComplete->activeInHierarchy()) return;
    // Once per level scene: later refreshes of the empty board start nothing.
    completeStarted_ = true;
    startRoutine(levelCompleteSequence(3.0));
}

// After firstWait, 3 s when called from CheckLevelComplete, the panel appears with watchVideo2X; 4
// s later nextLevelBtn takes that button's place. The UI is fetched anew after each wait, as it
// may be gone by then.
platform::Routine BirdSortManager::levelCompleteSequence(double firstWait) {
    if (SharedUIManager* ui = SharedUIManager::Instance.get()) {
        setShown(ui->fadeImage, true);
        if (ui->lvlCompleteSound) ui->lvlCompleteSound->play();
    } else {
        log::warn("bird sort: level complete, but there is no puzzle UI to show it");
    }
    setShown(fadeImage, true);
    co_await platform::wait(firstWait);

    if (SharedUIManager* ui = SharedUIManager::Instance.get()) {
        setShown(ui->fadeImage, false);
        setShown(ui->levelCompletePanel, true);
        setShown(ui->nextLevelBtn, false);
        setShown(ui->watchVideo2X, true);
    }
    co_await platform::wait(4.0);

    if (SharedUIManager* ui = SharedUIManager::Instance.get()) {
        setShown(ui->nextLevelBtn, true);
        setShown(ui->watchVideo2X, false);
    }
}

void BirdSortManager::PlayPickSound() {
    startRoutine(pickSound());
}
void BirdSortManager::PlayFlyingSound() {
    startRoutine(flyingSound());
}

platform::Routine BirdSortManager::pickSound() {
    if (SharedUIManager* ui = SharedUIManager::Instance.get(); ui && ui->birdsPickSound)
        ui->birdsPickSound->play();
    co_await platform::wait(1.0);
    if (SharedUIManager* ui = SharedUIManager::Instance.get(); ui && ui->birdsPickSound)
        ui->birdsPickSound->stop();
}

// Started once for each bird moved, so a run of three starts three of these together.
platform::Routine BirdSortManager::flyingSound() {
    if (SharedUIManager* ui = SharedUIManager::Instance.get(); ui && ui->BirdsFlyingeSound)
        ui->BirdsFlyingeSound->play();
    co_await platform::wait(1.0);
    if (SharedUIManager* ui = SharedUIManager::Instance.get(); ui && ui->BirdsFlyingeSound)
        ui->BirdsFlyingeSound->stop();
}

// The branches in play are taken as the first entries of AllBranches, so their count is the index
// of the next one: with 5 in play, entry 5 joins. With all in play, a reward changes nothing.
void BirdSortManager::OnExtraBranchRewarded(bool rewarded) {
    if (!rewarded) {
        log::info("{}", kRewardNotEarned);
        return;
    }
    if (activeBranches.size() >= AllBranches.size()) return;
    auto& extra = AllBranches[activeBranches.size()];
    activeBranches.push_back(extra);
    if (extra) extra->gameObject().setActive(true);
}

void BirdSortManager::OnSkipRewarded(bool rewarded) {
    if (!rewarded) {
        log::info("{}", kRewardNotEarned);
        return;
    }
    if (SharedUIManager* ui = SharedUIManager::Instance.get())
        ui->next();
    else
        log::warn("bird sort: skip granted, but there is no puzzle UI to open the next level");
}

void BirdSortManager::WatchVideoForBranch() {
    // The callback holds a Ref instead of this, because the answer can come after the level scene
    // has gone; the Ref then reads as empty and the reward is dropped.
    Ref<BirdSortManager> self = this;
    platform::services::Ads::showRewardedVideo([self](bool rewarded) {
        if (self) self->OnExtraBranchRewarded(rewarded);
    });
}

void BirdSortManager::WatchVideoToSkip() {
    Ref<BirdSortManager> self = this;
    platform::services::Ads::showRewardedVideo([self](bool rewarded) {
        if (self) self->OnSkipRewarded(rewarded);
    });
}

void BirdSortManager::RestartCurrentLevel() {
    SharedUIManager* ui = SharedUIManager::Instance.get();
    if (!ui) {
        log::warn("bird sort: restart asked, but there is no puzzle UI");
        return;
    }
    ui->RestartLevel();
    setShown(ui->_GamePausePanel, false);
}

void BirdSortManager::ShowPausePanel() {
    if (SharedUIManager* ui = SharedUIManager::Instance.get())
        setShown(ui->_GamePausePanel, true);
    else
        log::warn("bird sort: pause asked, but there is no puzzle UI");
}

void BirdSortManager::next() {
    const int levels = static_cast<int>(PairInLevels.size());
    // On the last level nothing is saved or loaded, so the key is not moved past the table.
    if (level_ >= levels - 1) return;
    // Saved before loading, because a scene with a negative LevelIndex reads the key in awake.
    // From level 3 the key becomes 4.
    platform::Prefs::setInt(kBirdSortLevelKey, level_ + 1);
    // A level scene shows one board; the next level is the next level scene. A scene
    // that reads its level from the key shows the next level when reloaded.
    if (LevelIndex >= 0 && level_ + 1 < kLevelCount)
        platform::SceneManager::loadScene(kLevelScenes[level_ + 1]);
    else
        platform::SceneManager::loadScene(platform::SceneManager::activeScene().name());
}

void BirdSortManager::Home() {
    // Intentionally empty: the level's home button is bound to the puzzle UI's home, which
    // leaves the level; a binding to this one keeps the player where they are.
}

// Ends the press that OnBranchTapped began; until this is called, further taps only play the pick
// sound.
void BirdSortManager::ReleasePress() {
    branchPressed = false;
}

}  // namespace birdsort
