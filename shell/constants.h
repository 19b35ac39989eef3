#pragma once
// Text constants of the shell (boot splash, hub, sound managers). Names other
// subsystems share are in shared_constants.h.

#include "shell/shared_constants.h"

namespace shell {

// ---- preference keys ----
// Written 1 at every boot by the privacy splash (int).
inline constexpr const char* kPrivacyAcceptedKey = "PrivacyPolicyAccepted";
// Read-only volume keys of the sound managers (floats, 1.0 when absent).
inline constexpr const char* kMasterVolumeKey = "MasterVolume";
inline constexpr const char* kEffectsVolumeKey = "EffectsVolume";

// ---- texts ----
// What the policy text field shows before the typing begins.
inline constexpr const char* kTypingStartText = "";

// ---- outbound links ----
inline constexpr const char* kRateAppLink = "https://spacehub.example.org/rate";
inline constexpr const char* kMoreAppsLink = "https://spacehub.example.org/apps";
inline constexpr const char* kPrivacyPolicyLink = "https://spacehub.example.org/privacy";
inline constexpr const char* kWebsiteLink = "https://spacehub.example.org";

// ---- scenes of the hub's modes ----
inline constexpr const char* kMissionPickerScene = "MissionLevels";
inline constexpr const char* kMissionGameplayScene = "MissionGameplay";
inline constexpr const char* kBaseBuildingScene = "BaseBuilding";
inline constexpr const char* kRocketLaunchScene = "RocketLaunch";

}  // namespace shell
