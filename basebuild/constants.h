#pragma once
// Text constants of base building and rocket launch: scene names, preference keys, tags,
// object names the components look for, and log texts. Names other games share come from
// shell/shared_constants.h.

#include <string>

#include "shell/shared_constants.h"

namespace basebuild {

// ---- scenes ----
// Build index 4 and 5; the hub opens them by index.
inline constexpr const char* kBaseBuildingScene = "BaseBuilding";
inline constexpr const char* kRocketLaunchScene = "RocketLaunch";
inline constexpr int kBaseBuildingBuildIndex = 4;
inline constexpr int kRocketLaunchBuildIndex = 5;
// Where base building goes home: the hub, by build index.
inline constexpr int kHubBuildIndex = 1;
// Where the rocket scene goes home, by name (shared with the tap-smash and planet games).
inline constexpr const char* kHomeScene = shell::kHomeScene;

// ---- preference keys (ints) ----
// How many items have been placed, over every visit; 0 when absent.
inline constexpr const char* kBuildProgressKey = "BaseBuild.Progress";
// Unlock flags: 0 or absent locked, any other value unlocked, 2 written on reward. The key
// of an unlock is the name of the lock overlay its button carries; these build the names.
inline constexpr const char* kBuildItemUnlockPrefix = "BaseBuild.ItemUnlocked.";
inline constexpr const char* kRocketUnlockPrefix = "RocketLaunch.RocketUnlocked.";
// The value a rewarded video writes under an unlock key.
inline constexpr int kUnlockedByReward = 2;
inline std::string buildItemUnlockKey(int item) {
    return kBuildItemUnlockPrefix + std::to_string(item);
}
inline std::string rocketUnlockKey(int rocket) {
    return kRocketUnlockPrefix + std::to_string(rocket);
}

// ---- tags and object names ----
// Build items carry this tag; drop zones react only to colliders on tagged objects.
inline constexpr const char* kDropTag = "BuildItem";
// A slot snaps the part whose collider object has this name...
inline constexpr const char* kPartColliderName = "Part Collider";
// ...and turns blue the renderer of a collider object with this name (an item nearing it).
inline constexpr const char* kHighlightColliderName = "Highlight Collider";
// The layer of the highlight colliders: wide spheres the slots see but the pick rays skip.
inline constexpr int kHighlightLayer = 9;
// The delayed call a drop zone schedules after an item enters it.
inline constexpr const char* kDropZoneCompleteCall = "Complete";

// ---- texts ----
// What an instruction text shows before its typing begins.
inline constexpr const char* kTypewriterStartText = "";
// Written to the log when rocket 1 gets its launch impulse.
inline constexpr const char* kLaunchLogText = "rocket launch: rocket 1 launched";
// Appended to the reload progress number ("42%").
inline constexpr const char* kPercentSuffix = shell::kPercentSuffix;

// ---- rewards ----
inline constexpr int kVideoCoins = 200;

}  // namespace basebuild
