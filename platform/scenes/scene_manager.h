#pragma once
// The facade game code loads scenes with: by build index or name, immediate or in the
// background, on the current World. The rules of a load are those of the World's loader
// (platform/core/scene_loader.h): applied at the end of the frame that asked, the last
// request of a frame wins, an unknown name or index is an error line and no load.

#include <memory>
#include <string_view>

#include "platform/core/event.h"
#include "platform/core/scene_loader.h"

namespace platform {

class Scene;

class SceneManager {
public:
    static void loadScene(int buildIndex);
    static void loadScene(std::string_view name);
    // nullptr (with an error line) for an unknown scene.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    [[nodiscard]] static Scene& activeScene();
    [[nodiscard]] static int sceneCountInBuildSettings();
    [[nodiscard]] static int buildIndexOf(std::string_view name);  // -1 when unknown
    // True from a load request until its scene is active: a load asked for this frame (to
    // be applied at its end) or a background load still running.
    [[nodiscard]] static bool isLoadPending();
    // Raised after a new scene was built and woken, before its starts run.
    static Event<Scene&>& sceneLoaded();
};

}  // namespace platform
