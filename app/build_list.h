#pragma once
// The build list: scene index -> scene name -> builder. Index 0 opens at start.

#include <vector>

#include "platform/scenes/scene_manager.h"

namespace app {

std::vector<platform::SceneEntry> buildList();

}  // namespace app
