// Pointer events on colliders (onMouseDown/Up/UpAsButton/Drag/Enter/Exit), after the UI
// event system in the frame's pointer step. The mouse and the primary touch drive them.
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics_scene.h"
#include "platform/ui/pointer_query.h"

namespace platform {

// Calls fn on the components of the collider's own object, then on those of its attached
// rigidbody's object when that is a different one, so a handler on a compound body's root hears
// presses on its child colliders.
void PhysicsSystem::sendPointer(Collider* c, void (Component::*fn)()) {
    if (!c || c->destroyPending() || c->gameObject().destroyPending()) return;
    auto send = [&](GameObject& g) {
        // The count is fixed first, so a component that a handler appends does not get this event;
        // the second bound is tested again because a handler may shorten the list.
        const std::size_t count = g.components().size();
        for (std::size_t i = 0; i < count && i < g.components().size(); ++i) {
            Component* comp = g.components()[i].get();
            if (comp && comp->isActiveAndEnabled() && !comp->destroyPending()) (comp->*fn)();
        }
    };
    GameObject& own = c->gameObject();
    send(own);
    if (Rigidbody* b = c->attachedRigidbody(); b && &b->gameObject() != &own) send(b->gameObject());
}

void PhysicsSystem::pointerEvents() {
    InputState* in = Input::current();
    World* world = World::tryCurrent();
    if (!raySource_ || !in || !world) return;
    const glm::vec2 pos = in->mousePosition();
    const bool down = in->mouseButtonDown(0);
    const bool held = in->mouseButton(0);
    const bool up = in->mouseButtonUp(0);

    auto* ui = world->findSystem<ui::UiPointerQuery>();
    Collider* hit = nullptr;
    // A point over the UI leaves hit null, which also ends any hover with an exit.
    if (!(ui && ui->isScreenPointOverUi(pos))) {
        if (std::optional<PointerRay> ray = raySource_(pos)) {
            int mask = ~(1 << kIgnoreRaycastLayer);
            if (auto h = Physics::raycast(ray->origin, ray->direction, pointerRayLength, mask, true))
                hit = h->collider;
        }
    }

    Collider* hovered = hover_.get();
    if (hit != hovered) {
        hover_ = hit;
        if (hovered) sendPointer(hovered, &Component::onMouseExit);
        if (hit) sendPointer(hit, &Component::onMouseEnter);
    }
    if (down) {
        // A press on empty space stores null, so the drag and up that follow reach no collider.
        pressed_ = hit;
        if (hit) sendPointer(hit, &Component::onMouseDown);
    } else if (held) {
        // Drags go to the collider where the press began, even after the pointer has left it, and
        // not in the frame of the press itself.
        if (Collider* p = pressed_.get()) sendPointer(p, &Component::onMouseDrag);
    }
    if (up) {
        // The press ends on the collider it began on, wherever the pointer is now.
        if (Collider* p = pressed_.get()) {
            sendPointer(p, &Component::onMouseUp);
            if (p == hit) sendPointer(p, &Component::onMouseUpAsButton);
        }
        pressed_.reset();
    }
}

}  // namespace platform
