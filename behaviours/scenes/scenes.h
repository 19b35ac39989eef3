#pragma once
// Scenes of the shared behaviours: the ten-second tap-dot game.

#include "platform/core/scene.h"

namespace behaviours::scenes {

// The tap-dot game (build index 10, opened by name): a glowing dot drifts over a starry
// background for ten seconds; the score and the time left show at the top, Home leads back
// to the hub.
void buildTapDotScene(platform::SceneBuilder& scene);

}  // namespace behaviours::scenes
