#pragma once
// Game objects: a name, a tag, a layer, an active flag, one Transform and components
// in the order they were added. Objects are created through a Scene (or the scene
// builder) and destroyed with platform::destroy.

#include <any>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {

class Scene;
class World;

// The tag of the camera Camera::main() returns.
inline constexpr const char* kMainCameraTag = "MainCamera";

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    GameObject& setName(std::string name) {
        name_ = std::move(name);
        return *this;
    }
    const std::string& tag() const { return tag_; }
    GameObject& setTag(std::string tag) {
        tag_ = std::move(tag);
        return *this;
    }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    GameObject& setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation wakes the object (first time) and enables its components; deactivation
    // disables every enabled component below it and stops their routines.
    GameObject& setActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    // Adds a component. Returns nullptr (with a log line) when it cannot share this
    // object with a component already on it. Wakes it at once if the object is active.
    template <class T, class... A>
    T* addComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>,
                      "addComponent<T>: T must derive from platform::Component");
        auto made = std::make_unique<T>(std::forward<A>(args)...);
        made->phases_ = detail::phasesOf<T>();
        made->contacts_ = detail::contactsOf<T>();
        return static_cast<T*>(attach(std::move(made)));
    }
    // Scene-builder form: a refusal is an error in the scene data and stops the program.
    template <class T, class... A>
    T& add(A&&... args) {
        T* c = addComponent<T>(std::forward<A>(args)...);
        if (!c) refusedInBuilder();
        return *c;
    }

    template <class T>
    [[nodiscard]] T* getComponent() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    template <class T>
    [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* getComponentInParent(bool includeInactive = false) const;

    std::span<const std::unique_ptr<Component>> components() const { return components_; }
    // The contact callbacks its components take (Component::contactCallbacks, or-ed).
    [[nodiscard]] unsigned contactCallbacks() const { return contacts_; }

    // Scene-builder helpers.
    GameObject& child(std::string name);  // a new child object in the same scene
    GameObject& at(glm::vec3 localPosition);
    GameObject& rotated(glm::vec3 localEulerDegrees);
    GameObject& scaled(glm::vec3 localScale);
    GameObject& scaled(float uniformScale) { return scaled(glm::vec3(uniformScale)); }

    // Messages by name (a name nobody handles is a no-op). Only objects active in the
    // hierarchy receive them.
    void sendMessage(std::string_view name, const std::any& arg = {});
    void broadcastMessage(std::string_view name, const std::any& arg = {});

    // Lookups over every loaded scene (active objects only).
    // `nameOrPath`: an object name, or a path from a root such as "Canvas/Panel/Button".
    [[nodiscard]] static GameObject* find(std::string_view nameOrPath);
    [[nodiscard]] static GameObject* findWithTag(std::string_view tag);
    [[nodiscard]] static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

    // Visits this object and its descendants depth-first, parents before children.
    template <class F>
    void forEachInHierarchy(F&& f);

    // Hierarchy access without needing transform.h here.
    int childCount() const;
    GameObject* childAt(int index) const;
    GameObject* parentObject() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(World& world, Scene& scene, std::string name);

    Component* attach(std::unique_ptr<Component> c);
    [[noreturn]] void refusedInBuilder();

    World* world_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::size_t worldIndex_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    unsigned contacts_ = 0;
};

}  // namespace platform

namespace platform {

template <class F>
void GameObject::forEachInHierarchy(F&& f) {
    f(*this);
    // Index loop: a visitor may create children, never remove them (destroy is deferred).
    for (int i = 0; i < childCount(); ++i) childAt(i)->forEachInHierarchy(f);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* p = getComponent<T>()) return p;
    for (int i = 0; i < childCount(); ++i)
        if (auto* p = childAt(i)->template getComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](const GameObject& g, auto& self) -> void {
        if (!includeInactive && !g.activeInHierarchy_) return;
        for (auto& c : g.components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (int i = 0; i < g.childCount(); ++i) self(*g.childAt(i), self);
    };
    visit(*this, visit);
    return out;
}

template <class T>
T* GameObject::getComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g; g = g->parentObject()) {
        if (!includeInactive && !g->activeInHierarchy_) continue;
        if (auto* p = g->getComponent<T>()) return p;
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
template <class T>
std::vector<T*> Component::getComponents() const {
    return gameObject_->getComponents<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
    return gameObject_->getComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
    return gameObject_->getComponentInParent<T>(includeInactive);
}

}  // namespace platform

// Last, so that including any one of component.h, game_object.h or transform.h gives all three.
#include "platform/core/transform.h"
