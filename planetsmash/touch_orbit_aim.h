#pragma once
// The gameplay scene's touch input: a horizontal drag turns the object carrying this about
// its own vertical axis; a touch that lifts without having become a drag is a tap, which puts
// the aim marker on the tapped point and asks the attack controller to launch.
//
// Reads the touch at index 0; nothing happens while the default pointer is over the UI.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace planetsmash {

class TouchOrbitAim : public platform::Component {
public:
    float speed = 10;          // degrees of turn per pixel of horizontal movement
    float dragThreshold = 10;  // pixels from the touch's start before it counts as a drag

    bool isDragging = false;  // the current touch has become a drag
    glm::vec2 touchStart{0};  // where the current touch began, pixels

    // The first thing the main camera's ray through `screen` hits, or the point 20 units
    // along that ray when it hits nothing.
    glm::vec3 ScreenToAimPoint(glm::vec2 screen) const;
    // Moves the aim marker to `point` (turned as this object) and asks for a launch; does
    // nothing while the laser is selected.
    void FireAt(glm::vec3 point);

protected:
    void update() override;
};

}  // namespace planetsmash
