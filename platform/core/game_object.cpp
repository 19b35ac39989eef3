/*
 * Implements the parts of a game object that need the full World and Transform types. Hierarchy
 * queries and placement go through the object's Transform, while activation, child creation,
 * component waking and lookups are handed to the World. Components enter through one path that
 * checks conflicts, takes ownership, registers and then wakes or queues. Messages go to the
 * object's own components first, then down to its children.
 */
#include "platform/core/game_object.h"

#include <cstdlib>

#include "platform/core/world.h"
#include "platform/log.h"

namespace platform {

// Leaves transform_ null, so it must be set before any hierarchy, placement or broadcast call,
// since those dereference it unchecked.
GameObject::GameObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

int GameObject::childCount() const {
    return transform_->childCount();
}
GameObject* GameObject::childAt(int index) const {
    Transform* t = transform_->child(index);
    return t ? &t->gameObject() : nullptr;
}
GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

GameObject& GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::warn("'{}': layer {} is outside 0..31; keeping {}", name_, layer, layer_);
        return *this;
    }
    layer_ = layer;
    return *this;
}

GameObject& GameObject::setActive(bool active) {
    if (destroyPending()) return *this;
    world_->setActive(*this, active);
    return *this;
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    if (destroyPending()) {
        log::warn("addComponent: '{}' is being destroyed", name_);
        return nullptr;
    }
    for (auto& existing : components_) {
        // A component already marked for destruction no longer blocks a replacement added before
        // it is gone.
        if (existing->destroyPending()) continue;
        // Asked in both directions, so a rule known to only one of the two types still refuses the
        // pair.
        if (existing->conflictsWith(*c) || c->conflictsWith(*existing)) {
            log::warn(
                "addComponent refused on '{}': it cannot share the object with a component already there",
                name_);
            return nullptr;
        }
    }
    Component* raw = c.get();
    raw->gameObject_ = this;
    contacts_ |= raw->contacts_;
    components_.push_back(std::move(c));
    world_->registerComponent(*raw);
    if (activeInHierarchy_) {
        // While waking is deferred, the object is queued instead, so a builder can set fields
        // before awake sees them.
        if (world_->deferDepth_ > 0) {
            world_->deferred_.emplace_back(this);
        } else {
            world_->wakeComponent(*raw);
        }
    }
    return raw;
}

void GameObject::refusedInBuilder() {
    log::error("scene data error: a component could not be added to '{}'", name_);
    std::abort();
}

GameObject& GameObject::child(std::string name) {
    return world_->createObject(*scene_, std::move(name), transform_);
}

GameObject& GameObject::at(glm::vec3 p) {
    transform_->setLocalPosition(p);
    return *this;
}
GameObject& GameObject::rotated(glm::vec3 e) {
    transform_->setLocalEulerAngles(e);
    return *this;
}
GameObject& GameObject::scaled(glm::vec3 s) {
    transform_->setLocalScale(s);
    return *this;
}

void GameObject::sendMessage(std::string_view name, const std::any& arg) {
    if (!activeInHierarchy_ || destroyPending()) return;
    // The index and the size re-read each pass keep the loop valid if a handler adds a component,
    // which then gets this message too.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->handlesMessage(name, arg);
}

void GameObject::broadcastMessage(std::string_view name, const std::any& arg) {
    if (!activeInHierarchy_ || destroyPending()) return;
    sendMessage(name, arg);
    // A handler may reparent children; walk a copy.
    std::vector<Ref<GameObject>> kids;
    // Collected after this object's own handlers ran, so children they added are included.
    for (Transform* t : transform_->children()) kids.emplace_back(&t->gameObject());
    for (auto& k : kids)
        if (GameObject* g = k.get()) g->broadcastMessage(name, arg);
}

GameObject* GameObject::find(std::string_view nameOrPath) {
    return World::current().find(nameOrPath);
}
GameObject* GameObject::findWithTag(std::string_view tag) {
    return World::current().findWithTag(tag);
}
std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    return World::current().findAllWithTag(tag);
}

}  // namespace platform
