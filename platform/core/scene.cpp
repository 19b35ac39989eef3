#include "platform/core/scene.h"

#include "platform/core/world.h"

namespace platform {

Scene::Scene(World& world, std::string name, int buildIndex, bool persistent)
    : world_(world), name_(std::move(name)), buildIndex_(buildIndex), persistent_(persistent) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, Transform* parent) {
    return world_.createObject(*this, std::move(name), parent);
}

GameObject& SceneBuilder::object(std::string name) { return scene_.createObject(std::move(name)); }

}  // namespace platform
