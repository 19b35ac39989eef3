#pragma once
// What game code asks of the world it runs in, without the World's definition (so a
// change to the World's insides rebuilds only the engine):
//
//   platform::destroy(gameObject(), 2.0);                // at the end of the frame 2 s from now
//   platform::dontDestroyOnLoad(gameObject());
//   auto* ui = platform::findObjectOfType<HudController>();
//   platform::GameObject* door = platform::GameObject::find("House/Door");  // game_object.h
//
// Every call works on the current world (the most recent one alive) and must be made on
// the main thread.

#include <vector>

#include "platform/core/component.h"

namespace platform {

class World;

// The current world; asserts when there is none (create an Engine or a World first).
[[nodiscard]] World& currentWorld();
// The current world, or null.
[[nodiscard]] World* tryCurrentWorld();

// Destroys the object (and its children) or the component at the end of this frame, or
// `delay` scaled seconds from now. From the call on it gets no more callbacks.
void destroy(Object& object, double delay = 0);
void destroy(Object* object, double delay = 0);  // null-safe
// Keeps a root object (and its children) across scene loads; a child keeps its root.
void dontDestroyOnLoad(GameObject& object);

namespace detail {
// Visits the components of the current world in creation order (destroyed ones skipped,
// inactive ones unless asked for) until `visit` returns false.
void visitComponents(bool includeInactive, void* context, bool (*visit)(void* context, Component& c));
}  // namespace detail

// The first component of type T in creation order (active objects only, unless asked), or null.
template <class T>
[[nodiscard]] T* findObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    detail::visitComponents(includeInactive, &found, [](void* ctx, Component& c) {
        T* p = dynamic_cast<T*>(&c);
        if (p) *static_cast<T**>(ctx) = p;
        return p == nullptr;
    });
    return found;
}
// Every component of type T, in creation order.
template <class T>
[[nodiscard]] std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    detail::visitComponents(includeInactive, &out, [](void* ctx, Component& c) {
        if (T* p = dynamic_cast<T*>(&c)) static_cast<std::vector<T*>*>(ctx)->push_back(p);
        return true;
    });
    return out;
}

}  // namespace platform
