#pragma once
// Builders of the bird-sort scenes: the loader, the level picker and one scene per level.

#include <functional>

#include <glm/vec3.hpp>

#include "platform/core/scene.h"

namespace birdsort::scenes {

void buildLoaderScene(platform::SceneBuilder& scene);
void buildPickerScene(platform::SceneBuilder& scene);
// The scene of level `slot` (0..21): its board from the level tables, the HUD and, when the
// run has none yet, the persistent puzzle UI.
void buildLevelScene(platform::SceneBuilder& scene, int slot);
std::function<void(platform::SceneBuilder&)> levelScene(int slot);

// Where branch `index` of a level with `count` branches sits: its trunk end (world units)
// and side. Left and right alternate; the rows are centred on the screen.
struct BranchPlace {
    glm::vec3 trunk;
    bool left;
};
BranchPlace branchPlace(int index, int count);
// Landing point p of a branch, in the branch's own frame.
glm::vec3 landingOffset(int p);

}  // namespace birdsort::scenes
