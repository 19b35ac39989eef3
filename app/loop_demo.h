#pragma once
// A small scene that proves the frame loop: a clear colour that drifts through the
// palette's blues, and a frame counter in the log once a second.

#include "platform/core/scene.h"

namespace app {

void buildLoopDemo(platform::SceneBuilder& scene);

}  // namespace app
