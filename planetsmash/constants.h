#pragma once
// Text constants of planet smashing: scene names, preference keys, labels, log texts and the
// physics layers of the gameplay scene. Names shared with the hub are in shared_constants.h.

#include "shell/shared_constants.h"

namespace planetsmash {

// ---- scenes ----
// The planet selection screen (build index 7); the hub's planet button opens it.
inline constexpr const char* kSelectionScene = shell::kPlanetSelectionScene;
// The planet gameplay scene (build index 9), opened by name from the selection screen.
inline constexpr const char* kGameplayScene = "PlanetSmash";
// Where Home and Back go (the rocket and tap-smash games go there too).
inline constexpr const char* kHomeScene = shell::kHomeScene;

// ---- preference keys (ints) ----
// The planet chosen on the selection screen; absent reads planet 0.
inline constexpr const char* kSelectedPlanetKey = "Planet.Selected";
// A planet is unlocked while the key "<prefix><index>" holds exactly 1.
inline constexpr const char* kPlanetUnlockPrefix = "Planet.Unlocked.";
// Written 1 the first time the selection screen opens. It is planet 0's unlock key, so the
// first planet is free from the first visit and the mode plays without any video.
inline constexpr const char* kFirstRunKey = "Planet.Unlocked.0";
// The value that unlocks a projectile button (any non-zero value reads as unlocked).
inline constexpr int kProjectileUnlockedValue = 2;
inline constexpr int kPlanetUnlockedValue = 1;

// ---- texts ----
// After the remaining-parts number ("100%").
inline constexpr const char* kLabelSuffix = "%";
// The remaining-parts label once the planet has blown apart.
inline constexpr const char* kFinalLabel = "SMASHED!";
inline constexpr const char* kNoRewardLog =
    "planet smash: the video was closed early; the projectile stays locked";

// ---- the gameplay scene ----
// Below this many standing parts (R / 2 < 30) the rest of the planet blows apart.
inline constexpr int kExplosionHalfThreshold = 30;
// Number of attack groups; the laser's group is Attack6.
inline constexpr int kAttackGroupCount = 9;
// Physics layers. Projectiles pass through the planet's core (the camera's aim always finds
// it, so launching never stalls while parts are left), but not through the parts.
inline constexpr int kPartLayer = 0;
inline constexpr int kProjectileLayer = 9;
inline constexpr int kCoreLayer = 10;
// Names of the projectile's two delayed steps.
inline constexpr const char* kEndFlightStep = "EndFlight";
inline constexpr const char* kHideImpactStep = "_DestroyObject";

}  // namespace planetsmash
