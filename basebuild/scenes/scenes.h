#pragma once
// Builders of the base-building scene (build index 4) and the rocket-launch scene (5).

#include "platform/core/scene.h"

namespace basebuild::scenes {

void buildBaseBuildingScene(platform::SceneBuilder& scene);
void buildRocketLaunchScene(platform::SceneBuilder& scene);

}  // namespace basebuild::scenes
