#pragma once
// The UI event system: turns this frame's touches and mouse into pointer events on UI objects.
//
// Routing: the topmost raycast target under a pointer (highest canvas sort order, then the
// graphic drawn last) is hit; each event goes to the first object from the hit upwards whose
// components handle it. Per pointer (touch fingerId; the mouse when nothing is touching):
//   enter/exit   when the hit object changes (objects between the two and their common
//                ancestor get exit and enter);
//   down         on press; a press selects the pressed Selectable (or clears the selection);
//   up           on release, to the object that took the down;
//   click        on release, when the release is over the same click handler that was pressed;
//   drag         begin once the pointer has moved `dragThreshold` pixels from the press (at
//                once for handlers that turn the threshold off), then drag on every move,
//                end on release. A drag that begins on another object than the pressed one
//                cancels that press's click.
// The pointer router (platform/pointer) drives it in frame step 4: it raycasts each pointer
// once, hands the results in through route(), then delivers collider pointer events. So
// "is this pointer over UI" reads that frame's result and costs nothing.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"

namespace platform::render {
class Camera;
}

namespace platform {
class World;
class InputState;
}  // namespace platform

namespace platform::ui {

// The pointer id of the mouse (hover and left button) in the queries below; touches use
// their fingerId.
inline constexpr int kMousePointerId = -1;

class Canvas;
class Graphic;

// What a pointer is over: a UI graphic on a canvas, or (through a camera's
// pointer::PhysicsRaycaster) a collider's object, which takes UI events like a UI object.
struct RaycastResult {
    Ref<GameObject> gameObject;  // the graphic's object, or the hit collider's
    Ref<Graphic> graphic;        // empty for a collider
    Ref<Canvas> canvas;          // empty for a collider
    Ref<render::Camera> camera;  // a collider's: the raycasting camera
    glm::vec2 screenPosition{0};
    explicit operator bool() const { return static_cast<bool>(gameObject); }
    // A UI raycast target: what "is the pointer over UI" means (a collider is not).
    [[nodiscard]] bool isUi() const { return static_cast<bool>(graphic); }
};

struct PointerEventData {
    int pointerId = kMousePointerId;
    glm::vec2 position{0};       // screen pixels, bottom-left origin
    glm::vec2 delta{0};          // since last frame
    glm::vec2 pressPosition{0};  // where the current press began
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // the hovered object
    Ref<GameObject> pointerPress;     // the object that took the down (or the click handler)
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> pointerDrag;      // the drag handler of this press
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool pressOverUi = false;  // the current (or last) press began over a raycast target
    bool dragging = false;
    bool useDragThreshold = true;
    bool pressed = false;
    int clickCount = 0;
    double clickTime = 0;
    // The cameras of what was hit at the press and now: a canvas's event camera (null for
    // overlays; pass it to RectTransform::screenPointToLocalPoint), or the camera whose
    // physics raycaster hit a collider.
    const render::Camera* pressEventCamera() const;
    const render::Camera* enterEventCamera() const;
};

// Handler interfaces a Component implements to receive events on its object.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& e) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& e) = 0;
};
// Called at the press on the drag handler; it may set e.useDragThreshold = false.
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& e) = 0;
};
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void onSelect() = 0;
};
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void onDeselect() = 0;
};

class EventSystem : public System {
public:
    // Pixels a press must move before it becomes a drag.
    float dragThreshold = 10;

    // The event system of the current world, or null when no canvas has woken yet.
    [[nodiscard]] static EventSystem* current();

    // -- selection
    [[nodiscard]] GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void setSelectedGameObject(GameObject* object);

    // -- "is the pointer over UI": the mouse (default) or a touch by fingerId, as this
    // frame's pointer step found it (no raycast).
    [[nodiscard]] bool isPointerOverGameObject(int pointerId = kMousePointerId) const {
        return isPointerOverUi(pointerId);
    }
    [[nodiscard]] bool isPointerOverUi(int pointerId) const;
    // Whether touch `pointerId`'s press began over a UI raycast target: while it is held
    // and in the frame it ends, as this frame's pointer step saw it (before that step, a
    // press of this frame is not known yet). False for the mouse's hover pointer.
    [[nodiscard]] bool isPressOverUi(int pointerId) const;
    // Raycasts the canvases now, as they were last laid out. For a pointer, ask
    // isPointerOverGameObject instead.
    [[nodiscard]] bool isScreenPointOverUi(glm::vec2 screen) const;

    // The topmost raycast target under a screen point (no target: an empty result), from
    // the canvases as they were last laid out. A fresh raycast: the pointer router's
    // results of this frame are in pointer(id)->pointerCurrentRaycast.
    [[nodiscard]] RaycastResult raycast(glm::vec2 screen) const;

    // Pointer state by id (null when that pointer is not live).
    [[nodiscard]] const PointerEventData* pointer(int pointerId) const;

    // Where route() reads the UI raycast result of a screen point from: the pointer
    // router's per-frame cache. The reference must stay valid until route() returns.
    class HitSource {
    public:
        virtual const RaycastResult& uiHitAt(glm::vec2 screen) = 0;

    protected:
        ~HitSource() = default;
    };
    // One frame of UI pointer events for `input`'s touches and mouse (frame step 4; the
    // pointer router calls it after laying the canvases out).
    void route(const InputState& input, HitSource& hits);

private:
    struct Pointer {
        PointerEventData data;
        bool live = false;
        bool overUi = false;
        std::int64_t seenFrame = -1;
    };
    Pointer& pointerSlot(int id);
    void press(PointerEventData& p);
    void release(PointerEventData& p, bool canceled);
    void moveOrDrag(PointerEventData& p);
    void updateHover(PointerEventData& p, GameObject* target);
    void clearHover(PointerEventData& p);

    std::vector<Pointer> pointers_;  // touches by fingerId, plus the mouse
    Pointer mouse_;
    bool mouseOverUi_ = false;
    Ref<GameObject> selected_;
    std::vector<Ref<GameObject>> scratch_;
};

// The first object from `start` upwards with an active, enabled component implementing H.
template <class H>
GameObject* findHandler(GameObject* start);
template <class H>
H* handlerOn(GameObject& object);

}  // namespace platform::ui

namespace platform::ui {

template <class H>
H* handlerOn(GameObject& object) {
    if (!object.activeInHierarchy() || object.destroyPending()) return nullptr;
    for (auto& c : object.components()) {
        if (!c->enabled() || c->destroyPending()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) return h;
    }
    return nullptr;
}

template <class H>
GameObject* findHandler(GameObject* start) {
    for (GameObject* g = start; g; g = g->parentObject())
        if (handlerOn<H>(*g)) return g;
    return nullptr;
}

}  // namespace platform::ui
