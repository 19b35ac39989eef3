#pragma once
// Scene loading by build index or name, immediate or in the background: the World's
// loader. Game code calls the SceneManager facade (platform/scenes/scene_manager.h).
//
// Loads are applied at the end of the frame that asked (frame step 10); when several
// are asked in one frame the last one wins, and a request made while a background load
// runs replaces it (the running one is cancelled: it never reports done). Order of a
// load: the old scene's components get onDisable/onDestroy, the new scene is built
// and woken, the scene-loaded event fires, and its starts run in the next frame.
// An unknown name or index is an error line and no load.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"

namespace platform {

class Scene;
class SceneBuilder;
class World;

struct SceneEntry {
    std::string name;
    std::function<void(SceneBuilder&)> build;
};

// A background load. progress() rises over the load's frames to 1; isDone() is true
// from the frame in which the new scene is active.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool cancelled() const { return cancelled_; }
    int buildIndex() const { return index_; }

private:
    friend class SceneLoader;
    int index_ = -1;
    int framesElapsed_ = 0;
    float progress_ = 0;
    bool done_ = false;
    bool cancelled_ = false;
};

class SceneLoader {
public:
    explicit SceneLoader(World& world) : world_(world) {}

    void setBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    int indexOf(std::string_view name) const;  // -1 when unknown

    bool load(int buildIndex);
    bool load(std::string_view name);
    std::shared_ptr<AsyncOperation> loadAsync(int buildIndex);  // nullptr when unknown
    std::shared_ptr<AsyncOperation> loadAsync(std::string_view name);

    // Replaces the active scene at once (engine start, outside the frame loop).
    bool loadNow(int buildIndex);

    // Frame step 10.
    void applyPending();
    bool hasPendingLoad() const { return pendingIndex_ >= 0; }

    Event<Scene&>& sceneLoaded() { return sceneLoaded_; }

    // How many frames a background load spreads over (a device's load time, so that
    // progress bars move). The request's own frame counts as the first.
    int backgroundLoadFrames = 30;

private:
    bool valid(int index) const;
    void activate(int index);

    World& world_;
    std::vector<SceneEntry> buildList_;
    int pendingIndex_ = -1;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    Event<Scene&> sceneLoaded_;
};

}  // namespace platform
