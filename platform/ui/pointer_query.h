#pragma once
// The hook between the UI event system and pointer events on colliders.
//
// Collider pointer events (Component::onMouseDown/Up/UpAsButton/Drag/Enter/Exit) belong to the
// physics module; it delivers them in its own pointerEvents hook, which runs after the UI
// event system's (order 10). They go to a collider only when no UI raycast target is under
// the pointer, so before starting a press or a hover on a collider physics asks the UI here:
//
//     auto* ui = world.findSystem<platform::ui::UiPointerQuery>();
//     bool blocked = ui && ui->isScreenPointOverUi(touch.position);
//
// A press that began on a collider still ends on it (onMouseUp) wherever the pointer is
// released. A world without canvases has no UiPointerQuery: nothing blocks.
// Header only, so physics needs no link to the UI library.

#include <glm/vec2.hpp>

namespace platform::ui {

// The pointer id of the mouse (hover and left button) in the queries below; touches use
// their fingerId.
inline constexpr int kMousePointerId = -1;

class UiPointerQuery {
public:
    virtual ~UiPointerQuery() = default;
    // True when a UI raycast target was under the pointer in this frame's event pass.
    virtual bool isPointerOverUi(int pointerId) const = 0;
    // Raycasts the canvases now.
    virtual bool isScreenPointOverUi(glm::vec2 screen) const = 0;
};

}  // namespace platform::ui
