/*
 * Turns pointer drags into movement, a drawn line or rotation. The UI handlers place an element in
 * its parent's plane or tie the object to its parent with a line, while the collider handlers work
 * through the main camera, looked up again at each event. MouseDragObject needs its press before
 * its drags, because the press stores the grab offset. DragTetherLine builds its line in a drag
 * event, moves it in update() and drops it at the end of the drag. A missing camera, canvas or
 * parent is reported through warnOnce and that event does nothing more.
 */
#include "behaviours/draggers.h"

#include "behaviours/constants.h"
#include "behaviours/warn_once.h"
#include "platform/core/lookup.h"
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/pointer/pointer_router.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/touch/touch_controls.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace behaviours {

namespace pf = platform;
namespace render = platform::render;
namespace ui = platform::ui;

namespace {

// The screen position of the finger whose collider event is being delivered (each finger
// drags what it pressed); the mouse outside those events.
glm::vec2 pressingPointer() {
    if (auto* router = pf::pointer::PointerRouter::current())
        if (const pf::pointer::PointerHit* p = router->eventPointer()) return p->position;
    return pf::Input::mousePosition();
}

}  // namespace

// ---- DraggableUIElement ----

void DraggableUIElement::awake() {
    rect_ = ui::rectOf(gameObject());
    canvas_ = getComponentInParent<ui::Canvas>(true);
}

void DraggableUIElement::onBeginDrag(ui::PointerEventData&) {
    transform().setAsLastSibling();
}

void DraggableUIElement::onDrag(ui::PointerEventData& e) {
    if (pf::GameObject* d = dot.get()) d->setActive(true);
    ui::RectTransform* rect = rect_.get();
    ui::Canvas* canvas = canvas_.get();
    // A parent that is a plain Transform casts to null and is reported just like a missing one.
    ui::RectTransform* parent = rect ? dynamic_cast<ui::RectTransform*>(rect->parent()) : nullptr;
    if (!rect || !canvas || !parent) {
        warnOnce(warned_, "DraggableUIElement", *this,
                 !rect ? "the object has no RectTransform"
                       : (!canvas ? "no canvas above the object" : "the parent has no RectTransform"));
        return;
    }
    glm::vec2 local;
    if (!parent->screenPointToLocalPoint(e.position, canvas->eventCamera(), local)) {
        warnOnce(warned_, "DraggableUIElement", *this, "the pointer does not meet the parent's plane");
        return;
    }
    // The local position is that of the pivot, so no anchor or size enters the sum; z is set to 0
    // to keep the element in its parent's plane.
    rect->setLocalPosition({local.x, local.y, 0});
}

void DraggableUIElement::onEndDrag(ui::PointerEventData&) {
    if (pf::GameObject* d = dot.get()) d->setActive(false);
}

// ---- MouseDragObject ----

void MouseDragObject::onMouseDown() {
    render::Camera* camera = render::Camera::main();
    if (!camera) {
        warnOnce(warned_, "MouseDragObject", *this, "no main camera to drag in");
        return;
    }
    dragging_ = true;
    const glm::vec3 position = transform().position();
    const float depth = camera->worldToScreenPoint(position).z;
    // Unprojecting at the object's own depth gives a point in its camera-facing plane, so the
    // offset has no part along the view. An object at (2, 1, 5) grabbed at (2.3, 0.8, 5) stores
    // (-0.3, 0.2, 0).
    offset_ = position - camera->screenToWorldPoint(glm::vec3(pressingPointer(), depth));
}

void MouseDragObject::onMouseDrag() {
    // A press that found no camera stored no offset, so its drag events must be ignored.
    if (!dragging_) return;
    render::Camera* camera = render::Camera::main();
    if (!camera) {
        warnOnce(warned_, "MouseDragObject", *this, "no main camera to drag in");
        return;
    }
    const float depth = camera->worldToScreenPoint(transform().position()).z;
    transform().setPosition(camera->screenToWorldPoint(glm::vec3(pressingPointer(), depth)) + offset_);
}

void MouseDragObject::onMouseUp() {
    dragging_ = false;
}

// ---- DragTetherLine ----

void DragTetherLine::onDrag(ui::PointerEventData&) {
    // Later events of the same drag stop here and leave the line's ends to update().
    if (lineActive_) return;
    pf::Transform* parent = transform().parent();
    if (!parent) {
        warnOnce(warned_, "DragTetherLine", *this, "no parent to tether to");
        return;
    }
    auto* line = gameObject().addComponent<render::LineRenderer>();
    if (!line) return;
    line->setMaterial(render::Material::create(kTetherShader));
    line->setColors(kColor, kColor);
    line->setWidth(kWidth);
    line->setPositions({transform().position(), parent->position()});
    line_ = line;
    lineActive_ = true;
}

void DragTetherLine::update() {
    render::LineRenderer* line = line_.get();
    if (!lineActive_ || !line) return;
    line->setPosition(0, transform().position());
    if (pf::Transform* parent = transform().parent()) line->setPosition(1, parent->position());
}

void DragTetherLine::onEndDrag(ui::PointerEventData&) {
    if (render::LineRenderer* line = line_.get()) pf::destroy(*line);
    line_.reset();
    lineActive_ = false;
}

// ---- DragRotate ----

void DragRotate::onMouseDrag() {
    render::Camera* camera = render::Camera::main();
    if (!camera) {
        warnOnce(warned_, "DragRotate", *this, "no main camera to turn against");
        return;
    }
    const float ax = pf::TouchControls::namedAxisValue(kPointerXAxis);
    const float ay = pf::TouchControls::namedAxisValue(kPointerYAxis);
    const glm::vec3 v = transform().position() - camera->transform().position();
    const glm::vec3 right = glm::cross(camera->transform().up(), v);
    // With the camera at (0, 0, -10), its up at (0, 1, 0) and the object at (0, 0, 5), v is (0, 0,
    // 15), right is (15, 0, 0) and up is (0, 225, 0): directions, not unit vectors.
    const glm::vec3 up = glm::cross(v, right);
    // An object at the camera's own position has no view axes: angleAxis of a zero axis is
    // no turn.
    transform().setRotation(pf::math::angleAxis(-ax * rotSpeed, up) * transform().rotation());
    // Multiplying on the left turns about world axes; this tip starts from the rotation the spin
    // has just written.
    transform().setRotation(pf::math::angleAxis(ay * rotSpeed, right) * transform().rotation());
}

}  // namespace behaviours
