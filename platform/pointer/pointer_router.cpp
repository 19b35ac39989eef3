/*
 * Turns the frame's touches and mouse into hits, then into events, in one pass that starts at
 * pointerEvents. Raycast results are cached by screen point, so the UI routing and the collider
 * routing work from the same answers. The UI event system runs first, reading the cache through
 * UiHits; collider events follow from the recorded hits. What outlives a frame is the per-finger
 * slots and the mouse's slot, which hold the hovered and pressed colliders and let changes be told
 * from the frame before.
 */
#include "platform/pointer/pointer_router.h"

#include "platform/core/system_order.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/pointer/physics_raycaster.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/ui/ui_system.h"

namespace platform::pointer {

namespace {
// Both phases release a press, but only Ended can also lead to onMouseUpAsButton.
bool ends(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}
}  // namespace

// The event system's view of the cache: UI hits by screen point.
class PointerRouter::UiHits : public ui::EventSystem::HitSource {
public:
    explicit UiHits(PointerRouter& router) : router_(router) {}
    const ui::RaycastResult& uiHitAt(glm::vec2 screen) override {
        // The world result is filled only where the UI one is empty, so when neither hit, the
        // caller gets an empty result. The reference points into the cache.
        const Cached& c = router_.at(screen);
        return c.ui ? c.ui : c.world;
    }

private:
    PointerRouter& router_;
};

PointerRouter* PointerRouter::current() {
    World* w = World::tryCurrent();
    return w ? w->findSystem<PointerRouter>() : nullptr;
}

const PointerHit* PointerRouter::pointer(int pointerId) const {
    for (const PointerHit& h : hits_)
        if (h.pointerId == pointerId) return &h;
    return nullptr;
}

bool PointerRouter::isPointerOverUi(int pointerId) const {
    const PointerHit* h = pointer(pointerId);
    // An id with no hit this frame counts as not over UI.
    return h && h->overUi;
}

PointerRouter::Cached& PointerRouter::at(glm::vec2 screen) {
    // The match is exact: a pointer even a fraction of a pixel away gets an entry and raycasts of
    // its own.
    for (Cached& c : cache_)
        if (c.position == screen) return c;
    Cached& c = cache_.emplace_back();
    c.position = screen;
    World* w = World::tryCurrent();
    if (auto* events = w ? w->findSystem<ui::EventSystem>() : nullptr) {
        c.ui = events->raycast(screen);
        ++stats_.uiRaycasts;
    }
    if (!c.ui && !raycasters_.empty()) raycastWorld(c);
    return c;
}

void PointerRouter::raycastWorld(Cached& c) {
    for (PhysicsRaycaster* r : raycasters_) {
        render::Camera* camera = r->eventCamera();
        if (!camera || !camera->isActiveAndEnabled()) continue;
        const render::Ray ray = camera->screenPointToRay(c.position);
        ++stats_.raycasterRaycasts;
        // Both masks must have the layer's bit: an eventMask of ~1 clears bit 0, so colliders on
        // layer 0 are passed over even when the camera draws them.
        const int mask = r->eventMask & camera->cullingMask;
        if (auto hit = Physics::raycast(ray.origin, ray.direction, camera->farClipPlane, mask, true)) {
            c.world.gameObject = &hit->collider->gameObject();
            c.world.camera = camera;
            c.world.screenPosition = c.position;
            // The first camera to hit ends the search, however near a later camera's hit might be.
            // A miss costs a ray and moves on to the next camera.
            return;
        }
    }
}

std::optional<PointerRay> PointerRouter::rayFrom(glm::vec2 screen) {
    // A custom source replaces the main camera entirely, even when it returns no ray.
    if (raySource_) return raySource_(screen);
    if (!cameraResolved_) {
        // Kept apart from camera_ so that finding no main camera is remembered too, and not looked
        // up again for each pointer.
        cameraResolved_ = true;
        camera_ = render::Camera::main();
    }
    if (!camera_) return std::nullopt;
    const render::Ray ray = static_cast<const render::Camera*>(camera_)->screenPointToRay(screen);
    return PointerRay{ray.origin, ray.direction};
}

PointerRouter::Cached& PointerRouter::withCollider(glm::vec2 screen) {
    Cached& c = at(screen);
    if (c.colliderDone) return c;
    // Set before the early returns, so "UI in the way" and "no ray" are also final answers for
    // this point.
    c.colliderDone = true;
    if (c.ui) return c;  // UI over the point keeps it off the colliders
    const std::optional<PointerRay> ray = rayFrom(screen);
    if (!ray) return c;
    ++stats_.colliderRaycasts;
    if (auto hit = Physics::raycast(ray->origin, ray->direction, rayLength, kDefaultRaycastLayers, true)) {
        c.collider = hit->collider;
        c.worldPoint = hit->point;
    }
    return c;
}

PointerRouter::Slot& PointerRouter::slotFor(int pointerId) {
    for (Slot& s : slots_)
        if (s.pointerId == pointerId) return s;
    Slot& s = slots_.emplace_back();
    s.pointerId = pointerId;
    return s;
}

void PointerRouter::send(Collider* c, void (Component::*event)()) {
    if (!c || c->destroyPending() || c->gameObject().destroyPending()) return;
    auto sendTo = [&](GameObject& g) {
        const std::size_t count = g.components().size();  // components added now miss this event
        // Handlers may add or remove components, so the loop goes by index and checks the current
        // size at each turn instead of holding iterators.
        for (std::size_t i = 0; i < count && i < g.components().size(); ++i) {
            Component* comp = g.components()[i].get();
            if (comp && comp->isActiveAndEnabled() && !comp->destroyPending()) (comp->*event)();
        }
    };
    GameObject& own = c->gameObject();
    sendTo(own);
    // When the body sits on the collider's own object it is skipped, or its components would get
    // the event twice.
    if (Rigidbody* b = c->attachedRigidbody(); b && &b->gameObject() != &own) sendTo(b->gameObject());
}

void PointerRouter::setHover(Slot& slot, Collider* hit) {
    Collider* hovered = slot.hover.get();
    if (hit == hovered) return;
    // Stored before the handlers run, so they find the new state in place. Moving from A to B
    // sends exit to A, then enter to B; if A is already gone, only the enter is sent.
    slot.hover = hit;
    if (hovered) send(hovered, &Component::onMouseExit);
    if (hit) send(hit, &Component::onMouseEnter);
}

void PointerRouter::pointerEvents() {
    // Cleared ahead of the early return below, so a step without input or a world leaves no
    // pointers and zero counts.
    stats_ = {};
    cache_.clear();
    hits_.clear();
    cameraResolved_ = false;
    camera_ = nullptr;
    PhysicsRaycaster::enabledRaycasters(raycasters_);
    const InputState* in = Input::current();
    World* w = World::tryCurrent();
    if (!in || !w) return;
    // Layout comes before the raycasts so that they test this frame's rectangles.
    if (auto* ui = w->findSystem<ui::UiSystem>()) ui->layout();
    // At most one entry per touch and one for the mouse: references into the cache stay
    // valid while the event system routes.
    cache_.reserve(static_cast<std::size_t>(in->touchCount()) + 1);
    hits_.reserve(static_cast<std::size_t>(in->touchCount()) + 1);

    // Touches go in first, in order, and the mouse last. routeColliders relies on this: hits_[i]
    // belongs to touches[i], and hits_.back() is the mouse.
    for (const Touch& t : in->touches()) {
        const Cached& c = withCollider(t.position);
        hits_.push_back({t.fingerId, t.position, t.deltaPosition, t.phase, static_cast<bool>(c.ui),
                         c.collider, c.worldPoint});
    }
    const glm::vec2 mousePos = in->mousePosition();
    const Cached& m = withCollider(mousePos);
    const glm::vec2 mouseDelta = in->mouseDelta();
    hits_.push_back({ui::kMousePointerId, mousePos, mouseDelta,
                     mouseDelta == glm::vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved,
                     static_cast<bool>(m.ui), m.collider, m.worldPoint});

    if (auto* events = w->findSystem<ui::EventSystem>()) {
        UiHits hits(*this);
        // The collider hits were recorded above, so a UI handler that moves objects doesn't change
        // which collider gets this frame's events.
        events->route(*in, hits);
    }
    routeColliders(*in);
}

void PointerRouter::routeColliders(const InputState& in) {
    const std::int64_t frame = Time::frameCount();
    const glm::vec2 mousePos = in.mousePosition();
    const std::span<const Touch> touches = in.touches();
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const Touch& t = touches[i];
        const PointerHit& hit = hits_[i];
        eventPointer_ = &hit;
        Slot& slot = slotFor(t.fingerId);
        Collider* over = hit.collider.get();
        // Marks the slot as present; the sweep after this loop ends live slots that lack this
        // frame's number.
        slot.seenFrame = frame;
        if (t.phase == TouchPhase::Began) {
            // A fresh press: whatever the finger held before ends first.
            if (slot.live) {
                if (Collider* p = slot.pressed.get()) send(p, &Component::onMouseUp);
                slot.pressed.reset();
            }
            slot.live = true;
            // The mouse's own touch takes over what the mouse hovers, without exit/enter.
            if (mouse_.hover && t.position == mousePos) {
                // With the hover moved over first, setHover below sees no change if the touch is
                // on the same collider, and sends nothing.
                slot.hover = mouse_.hover;
                mouse_.hover.reset();
            }
            setHover(slot, over);
            slot.pressed = over;
            if (over) send(over, &Component::onMouseDown);
        } else if (ends(t.phase)) {
            setHover(slot, over);
            // The press ends on the collider it began on, wherever the pointer is now.
            if (Collider* p = slot.pressed.get()) {
                send(p, &Component::onMouseUp);
                // Pressing on A and lifting over B sends A only onMouseUp; lifting over A adds
                // onMouseUpAsButton. A cancelled touch never adds it.
                if (t.phase == TouchPhase::Ended && p == over) send(p, &Component::onMouseUpAsButton);
            }
            slot.pressed.reset();
            // Only the last touch to lift may hand its hover back to the mouse. With finger 1
            // still held, finger 0 lifting gets a plain exit instead.
            bool others = false;
            for (const Touch& o : touches)
                if (o.fingerId != t.fingerId && !ends(o.phase)) others = true;
            if (!others && t.position == mousePos && !mouse_.hover) {
                // The mouse button came up: the mouse keeps hovering what it is over.
                mouse_.hover = slot.hover;
                slot.hover.reset();
            } else {
                setHover(slot, nullptr);
            }
            slot.live = false;
        } else {
            // First seen mid-touch (it began while the game was paused): follow, no press.
            slot.live = true;
            setHover(slot, over);
            // Drag goes to the pressed collider, not the one under the pointer, and is sent even
            // in frames where the touch stays still.
            if (Collider* p = slot.pressed.get()) send(p, &Component::onMouseDrag);
        }
    }
    eventPointer_ = nullptr;
    // Touches that vanished without an end (input reset): their presses end.
    for (Slot& slot : slots_) {
        // A finger seen in frame 10 but missing in frame 11 still has seenFrame 10, so it is
        // closed here with an up and an exit. Slots that ended normally are no longer live and are
        // skipped.
        if (!slot.live || slot.seenFrame == frame) continue;
        if (Collider* p = slot.pressed.get()) send(p, &Component::onMouseUp);
        slot.pressed.reset();
        setHover(slot, nullptr);
        slot.live = false;
    }
    // The mouse hovers while nothing touches.
    if (in.touchCount() == 0) {
        // Set around the call so that hover handlers can read the mouse's hit through
        // eventPointer().
        eventPointer_ = &hits_.back();
        setHover(mouse_, hits_.back().collider.get());
        eventPointer_ = nullptr;
    }
}

PointerRouter& install(World& world) {
    return world.ensureSystem<PointerRouter>(systemOrder::kPointer);
}

}  // namespace platform::pointer
