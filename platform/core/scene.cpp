/*
 * Keeps a scene's list of root objects and passes object creation on to the World. Removed front
 * roots stay as null slots before head_ until they are packed away, so unloading first to last
 * need not shift the vector each time. Code that reorders roots must go through packedRoots().
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/world.h"

namespace platform {

Scene::Scene(World& world, std::string name, int buildIndex, bool persistent)
    : world_(world), name_(std::move(name)), buildIndex_(buildIndex), persistent_(persistent) {}

Scene::~Scene() = default;

void Scene::removeRoot(GameObject* g) {
    if (noRoots()) return;
    if (roots_[head_] == g) {
        roots_[head_++] = nullptr;
        // With the last live root gone the index restarts at 0, so roots added later begin at the
        // front again.
        if (head_ == roots_.size()) {
            roots_.clear();
            head_ = 0;
        } else if (head_ >= 32 && 2 * head_ >= roots_.size()) {
            packedRoots();  // at most as many moves as were removed: linear over an unload
        }
        return;
    }
    if (roots_.back() == g) {
        roots_.pop_back();
        return;
    }
    // The search starts at head_ to skip the nulled slots; an object that is not a root here
    // changes nothing.
    auto it = std::find(roots_.begin() + static_cast<std::ptrdiff_t>(head_), roots_.end(), g);
    if (it != roots_.end()) roots_.erase(it);
}

// The reference is to the scene's own vector, so a caller's reordering takes effect directly.
std::vector<GameObject*>& Scene::packedRoots() {
    if (head_ > 0) {
        roots_.erase(roots_.begin(), roots_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    return roots_;
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    return world_.createObject(*this, std::move(name), parent);
}

GameObject& SceneBuilder::object(std::string name) {
    return scene_.createObject(std::move(name));
}

}  // namespace platform
