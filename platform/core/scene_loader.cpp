/*
 * Records scene requests and carries them out later, when the frame loop calls applyPending(). One
 * pending index holds the latest request, and a background load adds an AsyncOperation that counts
 * frames before the switch. loadNow() skips the wait and drops whatever was pending. Both paths
 * end in activate(), which swaps the scene, builds it and then tells systems and listeners.
 */
#include "platform/core/scene_loader.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/log.h"

namespace platform {

int SceneLoader::indexOf(std::string_view name) const {
    // The first entry wins when names repeat, and an empty name finds nothing.
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (!name.empty() && buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The range test must come before the cast and lookup. An entry with an empty build function is
// refused too, since activate() calls it unchecked.
bool SceneLoader::valid(int index) const {
    return index >= 0 && index < static_cast<int>(buildList_.size()) &&
           buildList_[static_cast<std::size_t>(index)].build;
}

bool SceneLoader::load(int buildIndex) {
    if (!valid(buildIndex)) {
        log::error("loadScene: no scene at build index {} (the build list has {})", buildIndex,
                   buildList_.size());
        return false;
    }
    // Without this reset, applyPending() would make the plain load wait out the old operation's
    // frames.
    if (pendingAsync_) {
        pendingAsync_->cancelled_ = true;
        pendingAsync_.reset();
    }
    pendingIndex_ = buildIndex;
    return true;
}

bool SceneLoader::load(std::string_view name) {
    int i = indexOf(name);
    if (i < 0) {
        log::error("loadScene: no scene named '{}' in the build list", name);
        return false;
    }
    return load(i);
}

std::shared_ptr<AsyncOperation> SceneLoader::loadAsync(int buildIndex) {
    if (!valid(buildIndex)) {
        log::error("loadSceneAsync: no scene at build index {} (the build list has {})", buildIndex,
                   buildList_.size());
        return nullptr;
    }
    // The caller may still hold the replaced operation, so it is marked cancelled; the new one
    // counts from zero, even for the same index.
    if (pendingAsync_) pendingAsync_->cancelled_ = true;
    pendingAsync_ = std::make_shared<AsyncOperation>();
    pendingAsync_->index_ = buildIndex;
    pendingIndex_ = buildIndex;
    return pendingAsync_;
}

std::shared_ptr<AsyncOperation> SceneLoader::loadAsync(std::string_view name) {
    int i = indexOf(name);
    if (i < 0) {
        log::error("loadSceneAsync: no scene named '{}' in the build list", name);
        return nullptr;
    }
    return loadAsync(i);
}

bool SceneLoader::loadNow(int buildIndex) {
    if (!valid(buildIndex)) {
        log::error("loadScene: no scene at build index {} (the build list has {})", buildIndex,
                   buildList_.size());
        return false;
    }
    if (pendingAsync_) pendingAsync_->cancelled_ = true;
    pendingAsync_.reset();
    pendingIndex_ = -1;
    activate(buildIndex);
    return true;
}

void SceneLoader::applyPending() {
    if (pendingIndex_ < 0) return;
    if (pendingAsync_) {
        AsyncOperation& op = *pendingAsync_;
        // With 30 frames the first call sets progress to 1/30 and the 29th to 29/30; the 30th goes
        // on to activate. Zero or a negative setting counts as 1, which activates on the first
        // call.
        int total = std::max(1, backgroundLoadFrames);
        ++op.framesElapsed_;
        if (op.framesElapsed_ < total) {
            op.progress_ = static_cast<float>(op.framesElapsed_) / static_cast<float>(total);
            return;
        }
    }
    // The request is taken out before activate() runs, so a load asked for by a builder or
    // listener is kept for the next applyPending() instead of being erased.
    int index = pendingIndex_;
    std::shared_ptr<AsyncOperation> op = std::move(pendingAsync_);
    pendingIndex_ = -1;
    pendingAsync_.reset();
    activate(index);
    if (op && !op->cancelled_) {
        op->progress_ = 1.f;
        op->done_ = true;
    }
}

void SceneLoader::activate(int index) {
    const SceneEntry& entry = buildList_[static_cast<std::size_t>(index)];
    auto next = std::make_unique<Scene>(world_, entry.name, index);
    // The reference is taken before the move empties `next`; the Scene itself stays at the same
    // address.
    Scene& scene = *next;
    world_.replaceActiveScene(std::move(next));
    // The old scene is replaced first, then the build runs between the deferred-wake calls, so
    // systems and listeners hear of the scene only after endDeferredWake().
    world_.beginDeferredWake();
    SceneBuilder builder(scene);
    entry.build(builder);
    world_.endDeferredWake();
    world_.forEachSystem([&](System& s) { s.sceneLoaded(scene); });
    sceneLoaded_.invoke(scene);
}

}  // namespace platform
