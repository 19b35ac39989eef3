#pragma once
// The planet smashing scenes: the planet selection screen (build index 7) and the planet
// gameplay scene (build index 9), both opened by name.

#include "platform/core/scene.h"

namespace planetsmash::scenes {

void buildSelectionScene(platform::SceneBuilder& scene);
void buildGameplayScene(platform::SceneBuilder& scene);

// The gameplay scene's planet: how many parts and how they are cut (shared with tests and
// the benchmark, which check the scene they build).
inline constexpr int kPlanetParts = 199;
inline constexpr float kPlanetRadius = 3.0f;
inline constexpr unsigned kFractureSeed = 2024;

}  // namespace planetsmash::scenes
