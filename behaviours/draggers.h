#pragma once
// Behaviours driven by pointer drags on their own object: a UI element dragged with the
// pointer, a 3D object dragged at its screen depth, a tether line drawn to the parent while
// a UI drag lasts, and an object turned by pointer drags relative to the camera.
//
// The UI kinds take the event system's drag events (on a UI element, or on a collider under
// a camera that casts pointer rays into the world); the collider kinds take the press, drag
// and release events of their object's collider.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/event_system.h"

namespace platform::render {
class LineRenderer;
}
namespace platform::ui {
class Canvas;
class RectTransform;
}  // namespace platform::ui

namespace behaviours {

// Follows the dragging pointer inside its parent's rectangle: a drag brings it above its
// siblings, every drag event shows `dot` and puts the element's pivot under the pointer (no
// clamping, the grab point is not kept), the end of the drag hides `dot`.
class DraggableUIElement : public platform::Component,
                           public platform::ui::BeginDragHandler,
                           public platform::ui::DragHandler,
                           public platform::ui::EndDragHandler {
public:
    platform::Ref<platform::GameObject> dot;  // shown while dragging

    void onBeginDrag(platform::ui::PointerEventData& e) override;
    void onDrag(platform::ui::PointerEventData& e) override;
    void onEndDrag(platform::ui::PointerEventData& e) override;

protected:
    void awake() override;

private:
    platform::Ref<platform::ui::RectTransform> rect_;
    platform::Ref<platform::ui::Canvas> canvas_;
    bool warned_ = false;
};

// Dragged by the finger that pressed on its collider, in the plane facing the main camera
// at its own depth, keeping the point where it was grabbed under the finger.
class MouseDragObject : public platform::Component {
public:
    void onMouseDown() override;
    void onMouseDrag() override;
    void onMouseUp() override;

    bool dragging() const { return dragging_; }

private:
    bool dragging_ = false;
    glm::vec3 offset_{0};  // object position - the grabbed world point
    bool warned_ = false;
};

// While a UI drag on its object lasts, a green line 0.1 wide joins the object to its parent
// (a new line for every drag, destroyed with its material when the drag ends).
class DragTetherLine : public platform::Component,
                       public platform::ui::DragHandler,
                       public platform::ui::EndDragHandler {
public:
    static constexpr glm::vec4 kColor{0, 1, 0, 1};
    static constexpr float kWidth = 0.1f;

    void onDrag(platform::ui::PointerEventData& e) override;
    void onEndDrag(platform::ui::PointerEventData& e) override;

    // The line of the drag in progress (empty between drags).
    platform::render::LineRenderer* line() const { return line_.get(); }

protected:
    void update() override;

private:
    platform::Ref<platform::render::LineRenderer> line_;
    bool lineActive_ = false;
    bool warned_ = false;
};

// While the pointer that pressed on its collider is held, turns the object by the pointer's
// movement axes, `rotSpeed` degrees per unit: left and right spin it about the screen's
// vertical, up and down tip it toward or away from the viewer, whatever its own orientation.
class DragRotate : public platform::Component {
public:
    float rotSpeed = 30;  // degrees per unit of axis input

    void onMouseDrag() override;

private:
    bool warned_ = false;
};

}  // namespace behaviours
