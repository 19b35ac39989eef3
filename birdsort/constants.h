#pragma once
// Text constants of the bird-sort puzzle: scene names, its preference key, log messages and
// the animation names its birds play. Names other games share come from shell/shared_constants.h.

#include <array>

#include "shell/shared_constants.h"

namespace birdsort {

// ---- scenes ----
// The loader that opens the picker one second after it starts (the puzzle's entry scene).
inline constexpr const char* kLoaderScene = "BirdSortLoader";
// The level picker.
inline constexpr const char* kLevelPickerScene = "BirdSortLevels";
// Where the picker's back button goes.
inline constexpr const char* kBackScene = shell::kStartScene;

// One scene per level, slot k at build index kFirstLevelBuildIndex + k.
inline constexpr int kLevelCount = 22;
inline constexpr int kFirstLevelBuildIndex = 11;
inline constexpr int kTotalScenes = kFirstLevelBuildIndex + kLevelCount - 1;  // the last level's index
inline constexpr std::array<const char*, kLevelCount> kLevelScenes = {
    "BirdSortLevel01", "BirdSortLevel02", "BirdSortLevel03", "BirdSortLevel04", "BirdSortLevel05",
    "BirdSortLevel06", "BirdSortLevel07", "BirdSortLevel08", "BirdSortLevel09", "BirdSortLevel10",
    "BirdSortLevel11", "BirdSortLevel12", "BirdSortLevel13", "BirdSortLevel14", "BirdSortLevel15",
    "BirdSortLevel16", "BirdSortLevel17", "BirdSortLevel18", "BirdSortLevel19", "BirdSortLevel20",
    "BirdSortLevel21", "BirdSortLevel22",
};

// ---- preference keys (ints) ----
// The bird-sort level index into the level tables; only the level manager's next writes it.
inline constexpr const char* kBirdSortLevelKey = "BirdSortLevel";

// ---- log messages ----
// The level manager's two rewarded videos, when the reward was not earned.
inline constexpr const char* kRewardNotEarned = "bird sort: rewarded video not watched to the end; no reward";
// The puzzle UI's rewarded video.
inline constexpr const char* kRewardedVideoWatched = "bird sort: rewarded video watched";
inline constexpr const char* kRewardedVideoFailed = "bird sort: rewarded video failed or closed early";
// Appended to the unlocked slot when the puzzle UI raises the unlocked-level key.
inline constexpr const char* kUnlockedSuffix = " unlocked";

// ---- animations of a bird ----
inline constexpr std::array<const char*, 3> kIdleAnimations = {"IdleLook", "IdlePreen", "IdleHop"};
inline constexpr const char* kFlyAnimation = "Fly";
inline constexpr const char* kLandingAnimation = "Landing";
// The three animation states that play at half speed (the idles: calm birds).
inline constexpr std::array<const char*, 3> kHalfSpeedStates = kIdleAnimations;

}  // namespace birdsort
