#pragma once
// The tap-smash scenes: the splash (consent on the first run) and the game.

#include "platform/core/scene.h"

namespace tapsmash::scenes {

void buildSplashScene(platform::SceneBuilder& scene);
void buildGameScene(platform::SceneBuilder& scene);

}  // namespace tapsmash::scenes
