#pragma once
// Behaviour components: the unit of game logic. A component lives on one GameObject;
// the World calls its lifecycle operations on the main thread in the order given in
// docs/architecture.md ("The frame").
//
// Override what you need. Whether a class overrides update(), fixedUpdate() or
// lateUpdate() is read from its type when it is added (addComponent<T>): a component
// without its own version takes no part in that phase at all. The base versions do
// nothing, so an override may call them or not.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/time/routine.h"

namespace platform {

class GameObject;
class Transform;
class Collision;
class Collider;
class Component;

namespace detail {
template <class T>
struct PhaseProbe;
template <class T>
constexpr unsigned phasesOf();
template <class T>
constexpr unsigned contactsOf();
}  // namespace detail

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;  // the object's name
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    // Disabling calls onDisable and stops update; routines keep running.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    [[nodiscard]] T* getComponent() const;
    template <class T>
    [[nodiscard]] std::vector<T*> getComponents() const;
    template <class T>
    [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* getComponentInParent(bool includeInactive = false) const;

    // Routines. Starting one on an inactive object is refused with a log line (empty handle).
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);  // clears the handle
    void stopAllRoutines();
    [[nodiscard]] bool isRoutineRunning(RoutineHandle handle) const;

    // Delayed calls by name, in scaled time. They keep their schedule while the
    // component is disabled or its object inactive, until cancelled or destroyed.
    void invoke(std::string_view name, double delay, std::function<void()> fn);
    void invokeRepeating(std::string_view name, double delay, double rate, std::function<void()> fn);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    [[nodiscard]] bool isInvoking(std::string_view name) const;
    [[nodiscard]] bool isInvoking() const;

    // Messages by name: sendMessage/broadcastMessage on an object call every handler
    // registered under that name on its (and its children's) components.
    void onMessage(std::string name, std::function<void(const std::any&)> handler);

    // addComponent refuses a new component when an existing one (or the new one)
    // says they cannot share an object.
    virtual bool conflictsWith(const Component& /*other*/) const { return false; }

    // ---- physics contacts (delivered after each fixed step) ----
    // Which of these six the component's type overrides (bits below), read from the type
    // by addComponent like the phases: physics calls only those, and skips a contact
    // whose objects have no component that takes it.
    static constexpr unsigned kCollisionEnter = 1, kCollisionStay = 2, kCollisionExit = 4;
    static constexpr unsigned kTriggerEnter = 8, kTriggerStay = 16, kTriggerExit = 32;
    [[nodiscard]] unsigned contactCallbacks() const { return contacts_; }
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    // ---- press events on this object's collider (2D or 3D) ----
    // onMouseDown when a press begins over the collider; onMouseUp when that press
    // ends wherever it ends; onMouseUpAsButton when it ends over the same collider.
    virtual void onMouseDown() {}
    virtual void onMouseUp() {}
    virtual void onMouseUpAsButton() {}
    virtual void onMouseDrag() {}
    virtual void onMouseEnter() {}
    virtual void onMouseExit() {}

    // ---- hierarchy ----
    virtual void onTransformParentChanged() {}

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class World;
    friend class GameObject;

    template <class T>
    friend constexpr unsigned detail::phasesOf();
    template <class T>
    friend constexpr unsigned detail::contactsOf();
    static constexpr unsigned kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4;
    static constexpr int kPhaseCount = 3;  // bit k of phases_ is phase list k of the World
    static constexpr std::uint32_t kNoSlot = ~0u;

    bool handlesMessage(std::string_view name, const std::any& arg);

    GameObject* gameObject_ = nullptr;
    std::size_t worldIndex_ = 0;
    std::uint32_t phaseSlot_[kPhaseCount] = {kNoSlot, kNoSlot, kNoSlot};  // place in each phase list
    unsigned phases_ = kUpdate | kFixedUpdate | kLateUpdate;
    unsigned contacts_ = 63;  // set from the type by addComponent; a transform has none              // set
                              // from the type by addComponent
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool startQueued_ = false;
    std::vector<std::pair<std::string, std::function<void(const std::any&)>>> messages_;
};

namespace detail {

// Names T's phase functions publicly. `&PhaseProbe<T>::update` is a pointer to a member of
// the class that declared the update T runs: Component's own when T does not override it.
template <class T>
struct PhaseProbe : T {
    using T::fixedUpdate;
    using T::lateUpdate;
    using T::update;
};

// The phases (Component::kUpdate...) a component of type T takes part in.
template <class T>
constexpr unsigned phasesOf() {
    if constexpr (std::is_final_v<T>) {
        return Component::kUpdate | Component::kFixedUpdate | Component::kLateUpdate;  // cannot probe
    } else {
        using Base = void (Component::*)();
        unsigned m = 0;
        if (!std::is_same_v<decltype(&PhaseProbe<T>::update), Base>) m |= Component::kUpdate;
        if (!std::is_same_v<decltype(&PhaseProbe<T>::fixedUpdate), Base>) m |= Component::kFixedUpdate;
        if (!std::is_same_v<decltype(&PhaseProbe<T>::lateUpdate), Base>) m |= Component::kLateUpdate;
        return m;
    }
}

// The contact callbacks (Component::kCollisionEnter...) T overrides. Component declares
// them public, so `&T::onCollisionEnter` names the class whose version T runs (Component's
// own when T does not override it); a name T made protected or private cannot be named
// here, which also means T overrides it.
template <class T>
constexpr unsigned contactsOf() {
    using OnCollision = void (Component::*)(const Collision&);
    using OnTrigger = void (Component::*)(Collider&);
    unsigned m = 0;
    if constexpr (requires { &T::onCollisionEnter; }) {
        if (!std::is_same_v<decltype(&T::onCollisionEnter), OnCollision>) m |= Component::kCollisionEnter;
    } else {
        m |= Component::kCollisionEnter;
    }
    if constexpr (requires { &T::onCollisionStay; }) {
        if (!std::is_same_v<decltype(&T::onCollisionStay), OnCollision>) m |= Component::kCollisionStay;
    } else {
        m |= Component::kCollisionStay;
    }
    if constexpr (requires { &T::onCollisionExit; }) {
        if (!std::is_same_v<decltype(&T::onCollisionExit), OnCollision>) m |= Component::kCollisionExit;
    } else {
        m |= Component::kCollisionExit;
    }
    if constexpr (requires { &T::onTriggerEnter; }) {
        if (!std::is_same_v<decltype(&T::onTriggerEnter), OnTrigger>) m |= Component::kTriggerEnter;
    } else {
        m |= Component::kTriggerEnter;
    }
    if constexpr (requires { &T::onTriggerStay; }) {
        if (!std::is_same_v<decltype(&T::onTriggerStay), OnTrigger>) m |= Component::kTriggerStay;
    } else {
        m |= Component::kTriggerStay;
    }
    if constexpr (requires { &T::onTriggerExit; }) {
        if (!std::is_same_v<decltype(&T::onTriggerExit), OnTrigger>) m |= Component::kTriggerExit;
    } else {
        m |= Component::kTriggerExit;
    }
    return m;
}

}  // namespace detail

}  // namespace platform

#include "platform/core/game_object.h"
