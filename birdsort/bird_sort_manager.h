#pragma once
// The rules of one bird-sort level: selecting the run of equal birds on top of a branch,
// moving it onto another branch when the rule allows, the level set-up from the level
// tables, the level-complete sequence and the level's sounds and rewarded videos.

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace birdsort {

class SortBranch;

class BirdSortManager : public platform::Component {
public:
    // The shared instance; branches and birds reach the manager only through it.
    static platform::Ref<BirdSortManager> BIRDMANAGER;

    // ---- scene data ----
    int ObjectsInPair = 4;  // birds per complete set; replaced at wake from PairInLevels
    std::vector<int> PairInLevels;
    std::vector<int> BranchesNumber;
    std::vector<platform::Ref<SortBranch>> AllBranches;  // activation order
    float FlySpeed = 3;                                  // seconds per flight (a duration)
    std::array<std::string, 3> IdleAnimations;
    std::string Fly;
    std::string Landing;
    platform::Ref<platform::Transform> SaveRotationLeft;   // facing and fly-away target, left side
    platform::Ref<platform::Transform> SaveRotationRight;  // the same for the right side
    platform::Ref<platform::GameObject> LevelComplete;     // while active, no level-complete sequence starts
    platform::Ref<platform::GameObject> fadeImage;         // shown when the level completes
    // The level this scene is; -1: the level comes from the bird-sort level key.
    int LevelIndex = -1;

    // ---- state ----
    std::vector<platform::Ref<SortBranch>> activeBranches;
    std::vector<platform::Ref<platform::GameObject>> MovingBirds;
    platform::Ref<platform::GameObject> LastSelectedBranch;
    std::vector<platform::Ref<platform::GameObject>> LastSelectedObjects;
    bool branchPressed = false;

    // Called by a branch when a press on it begins.
    void OnBranchTapped(platform::GameObject& branch);
    void RefreshAllBranches();
    void CheckLevelComplete();

    // Rewarded-video results.
    void OnExtraBranchRewarded(bool rewarded);
    void OnSkipRewarded(bool rewarded);

    // Handlers the level scene binds.
    void WatchVideoForBranch();
    void WatchVideoToSkip();
    void RestartCurrentLevel();
    void ShowPausePanel();
    void next();
    void Home();
    void ReleasePress();
    void PlayPickSound();
    void PlayFlyingSound();

    // The level index the tables were read with at wake.
    int levelIndex() const { return level_; }
    // True once this scene's level-complete sequence has started (it starts once).
    bool levelCompleteStarted() const { return completeStarted_; }

protected:
    void awake() override;
    void start() override;

private:
    platform::Routine firstFrame();
    platform::Routine levelCompleteSequence(double firstWait);
    platform::Routine pickSound();
    platform::Routine flyingSound();
    void selectBranch(platform::GameObject& branch, SortBranch& sortBranch);
    void moveSelectionTo(platform::GameObject& destination, SortBranch& sortDestination);
    void clearSelection();

    int level_ = 0;
    bool completeStarted_ = false;
};

}  // namespace birdsort
