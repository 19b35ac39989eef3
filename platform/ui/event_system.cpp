/*
 * Turns the frame's touches and mouse position into calls on the handlers of UI objects. route()
 * finds the slot for each touch, asks the HitSource what lies under it, and then runs hover,
 * press, drag or release on that slot's event data. The mouse itself only hovers, because its
 * button arrives as a touch. Slots remember the pressed, dragged and hovered objects between
 * frames, so every press has to be closed by a release. The frame stamp on a slot lets queries
 * still answer in the frame a touch ends.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

namespace {

// Calls `f` on every handler H of the object (active, enabled components).
template <class H, class F>
bool execute(GameObject* object, F&& f) {
    // Accepts null, so callers can pass an empty reference's get() directly.
    if (!object || !object->activeInHierarchy() || object->destroyPending()) return false;
    bool any = false;
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
        // Fetched by index on every pass, because a handler that adds components may move the
        // storage.
        Component* c = object->components()[i].get();
        if (!c->enabled() || c->destroyPending()) continue;
        if (auto* h = dynamic_cast<H*>(c)) {
            any = true;
            f(*h);
            // A handler may switch off or destroy its own object; the remaining components then
            // get no call.
            if (!object->activeInHierarchy() || object->destroyPending()) break;
        }
    }
    return any;
}

// The first object from `start` up that handles H gets the event; returns it.
template <class H, class F>
GameObject* executeHierarchy(GameObject* start, F&& f) {
    GameObject* target = findHandler<H>(start);
    if (target) execute<H>(target, f);
    return target;
}

// Each object counts as its own ancestor, so for a parent and its child the result is the parent.
// Null means separate trees or a null argument.
GameObject* commonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->parentObject())
        for (GameObject* y = b; y; y = y->parentObject())
            if (x == y) return x;
    return nullptr;
}

}  // namespace

namespace {
const render::Camera* eventCameraOf(const RaycastResult& r) {
    // A hit on a canvas uses that canvas's event camera, which may be null for an overlay; other
    // hits use the camera stored in the result.
    if (Canvas* c = r.canvas.get()) return c->eventCamera();
    return r.camera.get();
}
}  // namespace

const render::Camera* PointerEventData::pressEventCamera() const {
    return eventCameraOf(pointerPressRaycast);
}

const render::Camera* PointerEventData::enterEventCamera() const {
    return eventCameraOf(pointerCurrentRaycast);
}

EventSystem* EventSystem::current() {
    World* w = World::tryCurrent();
    return w ? w->findSystem<EventSystem>() : nullptr;
}

void EventSystem::setSelectedGameObject(GameObject* object) {
    GameObject* old = selected_.get();
    if (old == object) return;
    // Stored before the handlers run, so one that asks for the selection sees the new object, and
    // selecting that same object again returns early.
    selected_ = object;
    execute<DeselectHandler>(old, [](DeselectHandler& h) { h.onDeselect(); });
    execute<SelectHandler>(object, [](SelectHandler& h) { h.onSelect(); });
}

RaycastResult EventSystem::raycast(glm::vec2 screen) const {
    World* w = World::tryCurrent();
    UiSystem* ui = w ? w->findSystem<UiSystem>() : nullptr;
    // Without a current world or UiSystem the result is empty, which callers read as no hit.
    return ui ? ui->raycast(screen) : RaycastResult{};
}

bool EventSystem::isScreenPointOverUi(glm::vec2 screen) const {
    // A query, not the frame's routing: no layout here (the pointer step lays out once).
    return static_cast<bool>(raycast(screen));
}

bool EventSystem::isPointerOverUi(int pointerId) const {
    if (pointerId == kMousePointerId) return mouseOverUi_;
    // The frame test rather than the live flag is used here, so a touch that ended this frame
    // still answers, while an older slot does not.
    for (const Pointer& p : pointers_)
        if (p.data.pointerId == pointerId && p.seenFrame == Time::frameCount()) return p.overUi;
    return false;
}

bool EventSystem::isPressOverUi(int pointerId) const {
    // Reports where the press began, not where the finger is now. The frame test keeps the answer
    // available in the frame of the release.
    for (const Pointer& p : pointers_)
        if (p.data.pointerId == pointerId && (p.live || p.seenFrame == Time::frameCount()))
            return p.data.pressOverUi;
    return false;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    if (pointerId == kMousePointerId) return &mouse_.data;
    // The slot remains after the touch ends, so the live test is what makes this return null for a
    // finger that has lifted.
    for (const Pointer& p : pointers_)
        if (p.data.pointerId == pointerId && p.live) return &p.data;
    return nullptr;
}

// Finds the slot of a finger or adds one. A later touch with the same id gets the old slot back
// with its old data, which is why route() resets fields when a touch begins.
EventSystem::Pointer& EventSystem::pointerSlot(int id) {
    for (Pointer& p : pointers_)
        if (p.data.pointerId == id) return p;
    Pointer& p = pointers_.emplace_back();
    p.data.pointerId = id;
    return p;
}

// Moves the hover from the old object to target and calls only what changed. Going from Panel/A to
// Panel/B exits A and enters B, while Panel, their common root, gets neither call.
void EventSystem::updateHover(PointerEventData& p, GameObject* target) {
    if (!target || !p.pointerEnter) {
        // Leaving everything (or entering from nothing): exit whatever is still hovered.
        scratch_.assign(p.hovered.begin(), p.hovered.end());
        // The list is copied and emptied first, so the loop does not depend on p.hovered while
        // handlers run.
        p.hovered.clear();
        for (auto& h : scratch_)
            execute<PointerExitHandler>(h.get(), [&](PointerExitHandler& x) { x.onPointerExit(p); });
        scratch_.clear();
        if (!target) {
            p.pointerEnter.reset();
            return;
        }
    }
    GameObject* old = p.pointerEnter.get();
    if (old == target) return;
    // With no old object the common root is null, so the loop below enters every ancestor of
    // target up to the top.
    GameObject* root = commonRoot(old, target);
    for (GameObject* g = old; g && g != root; g = g->parentObject()) {
        // Also drops references whose object is gone.
        std::erase_if(p.hovered, [&](const Ref<GameObject>& r) { return !r || r.get() == g; });
        execute<PointerExitHandler>(g, [&](PointerExitHandler& x) { x.onPointerExit(p); });
    }
    p.pointerEnter = target;
    for (GameObject* g = target; g && g != root; g = g->parentObject()) {
        p.hovered.emplace_back(g);
        execute<PointerEnterHandler>(g, [&](PointerEnterHandler& x) { x.onPointerEnter(p); });
    }
}

// Starts a press on whatever p.pointerCurrentRaycast holds, so the hit must be refreshed before
// the call. It records the objects that moveOrDrag() and release() act on later.
void EventSystem::press(PointerEventData& p) {
    p.pressed = true;
    p.eligibleForClick = true;
    p.dragging = false;
    // Set back to true before onInitializePotentialDrag is called with p, so each press starts out
    // with the threshold on.
    p.useDragThreshold = true;
    p.delta = {0, 0};
    p.pressPosition = p.position;
    // Kept apart from the current hit, which changes as the finger moves; pressEventCamera() reads
    // this copy.
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    p.pressOverUi = p.pointerCurrentRaycast.isUi();
    GameObject* over = p.pointerCurrentRaycast.gameObject.get();

    // A press on anything that is not the selected object clears the selection; a
    // Selectable's own down handler then selects it.
    if (findHandler<SelectHandler>(over) != selected_.get()) setSelectedGameObject(nullptr);

    GameObject* down =
        executeHierarchy<PointerDownHandler>(over, [&](PointerDownHandler& h) { h.onPointerDown(p); });
    // With no down handler, the click handler is remembered as the pressed object, so release()
    // still has something to compare with.
    if (!down) down = findHandler<PointerClickHandler>(over);
    p.pointerPress = down;
    p.rawPointerPress = over;
    p.clickTime = Time::unscaledTime();
    p.pointerDrag = findHandler<DragHandler>(over);
    if (GameObject* d = p.pointerDrag.get())
        execute<InitializePotentialDragHandler>(
            d, [&](InitializePotentialDragHandler& h) { h.onInitializePotentialDrag(p); });
}

// Ends a press in a fixed order: up, click, end of drag, then the reset. Handlers therefore still
// see the press and drag state. A canceled press gets its up and end-drag calls but no click.
void EventSystem::release(PointerEventData& p, bool canceled) {
    GameObject* over = p.pointerCurrentRaycast.gameObject.get();
    GameObject* pressed = p.pointerPress.get();
    execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(p); });
    // A click needs the press and the release on the same click handler.
    GameObject* clickHandler = findHandler<PointerClickHandler>(over);
    // The test for null matters: with nothing pressed and no click handler under the finger, two
    // nulls would otherwise match.
    if (!canceled && pressed && pressed == clickHandler && p.eligibleForClick) {
        ++p.clickCount;
        execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.onPointerClick(p); });
    }
    if (p.dragging) execute<EndDragHandler>(p.pointerDrag.get(), [&](EndDragHandler& h) { h.onEndDrag(p); });
    p.pressed = false;
    p.eligibleForClick = false;
    p.dragging = false;
    p.pointerPress.reset();
    p.rawPointerPress.reset();
    p.pointerDrag.reset();
}

void EventSystem::moveOrDrag(PointerEventData& p) {
    if (!p.pressed || !p.pointerDrag) return;
    // A finger that rests sends no drag calls.
    if (p.delta == glm::vec2(0, 0)) return;
    if (!p.dragging) {
        glm::vec2 d = p.position - p.pressPosition;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64
        // = 100 and starts the drag. The distance is measured from the press, so slow movement
        // adds up.
        bool far = !p.useDragThreshold || glm::dot(d, d) >= dragThreshold * dragThreshold;
        if (!far) return;
        execute<BeginDragHandler>(p.pointerDrag.get(), [&](BeginDragHandler& h) { h.onBeginDrag(p); });
        p.dragging = true;
        // Dragging something other than what was pressed: that press will not click.
        if (p.pointerPress.get() != p.pointerDrag.get()) {
            // The pressed object gets its up call now, and clearing the reference keeps release()
            // from sending a second one. When pressed and dragged object are the same, the press
            // stays eligible for a click.
            execute<PointerUpHandler>(p.pointerPress.get(), [&](PointerUpHandler& h) { h.onPointerUp(p); });
            p.eligibleForClick = false;
            p.pointerPress.reset();
            p.rawPointerPress.reset();
        }
    }
    // Also runs in the frame the drag begins, directly after onBeginDrag.
    execute<DragHandler>(p.pointerDrag.get(), [&](DragHandler& h) { h.onDrag(p); });
}

void EventSystem::route(const InputState& input, HitSource& hits) {
    const InputState* in = &input;
    const std::int64_t frame = Time::frameCount();
    const glm::vec2 mousePos = in->mousePosition();

    for (const Touch& t : in->touches()) {
        Pointer& slot = pointerSlot(t.fingerId);
        PointerEventData& p = slot.data;
        const bool began = t.phase == TouchPhase::Began;
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (began) {
            // A fresh press: carry nothing over from the finger's last use.
            if (slot.live) release(p, true);
            p.delta = {0, 0};
            p.position = t.position;
            // Without this the reused slot would keep counting clicks from the finger's earlier
            // touches.
            p.clickCount = 0;
            slot.live = true;
            // The mouse's own touch takes over what the mouse hovers, without exit/enter.
            if (mouse_.data.pointerEnter && t.position == mousePos) {
                // With the hover handed over, updateHover() below finds the same object already
                // entered and returns without calls. The equal position is what identifies the
                // mouse's own touch.
                p.hovered.swap(mouse_.data.hovered);
                p.pointerEnter = mouse_.data.pointerEnter;
                mouse_.data.hovered.clear();
                mouse_.data.pointerEnter.reset();
            }
        } else {
            if (!slot.live) {
                // First seen mid-touch (it began while the game was paused): follow, no press.
                slot.live = true;
                // Set before the delta is taken, so the first delta is zero rather than a jump
                // from the slot's old position.
                p.position = t.position;
                p.pressed = false;
                p.pressOverUi = false;
            }
            p.delta = t.position - p.position;
            p.position = t.position;
        }
        // Looked up after the position is updated and before any handler runs, so a release is
        // judged by what lies under the finger at the end.
        p.pointerCurrentRaycast = hits.uiHitAt(p.position);
        slot.overUi = p.pointerCurrentRaycast.isUi();
        slot.seenFrame = frame;
        GameObject* over = p.pointerCurrentRaycast.gameObject.get();

        if (began) {
            // Hover goes first, so an object gets its enter call before its down call.
            updateHover(p, over);
            press(p);
        } else if (ended) {
            // A touch first seen in mid-air of a press has pressed false and gets no up call.
            if (p.pressed) release(p, t.phase == TouchPhase::Canceled);
            // Looks for another finger still down. The hover returns to the mouse only when the
            // last touch ends at the mouse position; otherwise everything hovered is exited.
            bool others = false;
            for (const Touch& o : in->touches())
                if (o.fingerId != t.fingerId && o.phase != TouchPhase::Ended &&
                    o.phase != TouchPhase::Canceled)
                    others = true;
            if (!others && t.position == mousePos && !mouse_.data.pointerEnter) {
                // The mouse button came up: the mouse keeps hovering what it is over.
                mouse_.data.hovered.swap(p.hovered);
                mouse_.data.pointerEnter = p.pointerEnter;
                p.hovered.clear();
                p.pointerEnter.reset();
            } else {
                updateHover(p, nullptr);
            }
            slot.live = false;
        } else {
            updateHover(p, over);
            moveOrDrag(p);
        }
    }
    // Touches that vanished without an end (input reset): cancel them.
    for (Pointer& slot : pointers_) {
        // Touches handled above carry this frame's number, so a live slot with an older one has
        // lost its touch. Releasing it as canceled closes the press and any drag without a click.
        if (!slot.live || slot.seenFrame == frame) continue;
        if (slot.data.pressed) release(slot.data, true);
        updateHover(slot.data, nullptr);
        slot.live = false;
    }

    // The mouse: hover only (its button is a touch above).
    const RaycastResult& over = hits.uiHitAt(mousePos);
    // Updated even while touches are down, so the mouse answer of isPointerOverUi() stays current.
    mouseOverUi_ = over.isUi();
    mouse_.data.delta = mousePos - mouse_.data.position;
    mouse_.data.position = mousePos;
    // While a touch is listed, the hover belongs to that touch; moving the mouse's hover as well
    // would enter the same objects twice.
    if (in->touchCount() == 0) {
        mouse_.data.pointerCurrentRaycast = over;
        updateHover(mouse_.data, over.gameObject.get());
    }
}

}  // namespace platform::ui
