#pragma once
// Names that several subsystems share: scene names, the trigger tag, the load-progress
// suffix and the preference keys more than one game reads or writes. One constant each,
// so that a game that opens another's scene or touches a shared key cannot misspell it.

namespace shell {

// ---- scenes ----
// The boot splash (build index 0) and the hub menu (build index 1).
inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kHubScene = "Hub";
// Where the rocket, tap-smash and planet games go when the player asks for home: the hub.
inline constexpr const char* kHomeScene = kHubScene;
// The tap-smash game itself (the hub opens it; the game reloads it on retry and restart).
inline constexpr const char* kTapSmashGameScene = "TapSmashGame";
// The planet selection screen (the hub opens it; the planet game goes back to it).
inline constexpr const char* kPlanetSelectionScene = "PlanetSelection";
// The horror escape game's play scene; the self-contained games' start-scene exits lead here.
inline constexpr const char* kStartScene = "EscapeHouse";

// ---- text ----
// Appended to every loading panel's progress number ("42%").
inline constexpr const char* kPercentSuffix = "%";
// Tag of trigger volumes that several games' components look for.
inline constexpr const char* kTriggerTag = "Trigger";

// ---- shared preference keys (ints) ----
// The coin balance; absent reads 0.
inline constexpr const char* kCoinsKey = "Coins";
// 1 once the one-time starting grant has run.
inline constexpr const char* kStartingGrantKey = "StartingCoinsGranted";
// The mission level the picker chose (read by the mission gameplay scene).
inline constexpr const char* kSelectedLevelKey = "SelectedLevel";
// Index of the highest unlocked mission level.
inline constexpr const char* kUnlockedLevelKey = "UnlockedLevel";
// 1 after a mission level started since the hub last started, else 0.
inline constexpr const char* kInMissionKey = "InMission";

}  // namespace shell
