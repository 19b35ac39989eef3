#pragma once
// Cameras steered by the pointer and touches, read through the touch-controls layer (which
// answers for the mouse on a desktop): OrthoDragPanCamera keeps the world point under a
// dragging pointer fixed; PlaneTouchCamera pans over a plane with one finger, pinch-zooms
// toward it with two and optionally twists about its normal.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"

namespace platform::render {
class Camera;
}

namespace behaviours {

// Every frame: when the pointer goes down, remembers the world point under it; while it is
// held, moves the main camera so that point stays under the pointer (no move on the press
// frame). Meant for an orthographic main camera.
class OrthoDragPanCamera : public platform::Component {
protected:
    void update() override;

private:
    glm::vec3 dragStart_{0};
    bool warned_ = false;
};

// Moves `Camera` (the main camera when empty) over the plane through this object with this
// object's up axis as its normal: one finger pans so the plane point under it stays under
// it; two fingers zoom toward the first finger's plane point by the ratio of their spread
// (a step whose ratio is 0, above 10 or has no value is skipped) and, with `Rotate`, turn
// the camera about the normal by the fingers' twist. Rays that miss the plane in front of
// the camera count as the zero point and move nothing.
class PlaneTouchCamera : public platform::Component {
public:
    platform::Ref<platform::render::Camera> Camera;
    bool Rotate = false;

    static constexpr float kMaxZoomStep = 10;

    // The plane as last rebuilt: a point p is on it when normal . p + distance = 0.
    glm::vec3 planeNormal() const { return normal_; }
    float planeDistance() const { return distance_; }

protected:
    void awake() override;
    void update() override;

private:
    // Where the ray through `screen` meets the plane in front of the camera (false: it does not).
    bool planeHit(const platform::render::Camera& camera, glm::vec2 screen, glm::vec3& point) const;
    glm::vec3 planePoint(const platform::render::Camera& camera, glm::vec2 screen) const;
    glm::vec3 planeDelta(const platform::render::Camera& camera, const platform::Touch& touch) const;

    glm::vec3 normal_{0, 1, 0};
    float distance_ = 0;
    bool warned_ = false;
};

// The twist of a two-finger step: the signed angle in degrees from `now` to `before` about
// `normal` (positive counter-clockwise seen from the normal's tip, as a cross product along
// the normal), 0 when either vector is nearly zero.
float twistDegrees(glm::vec3 now, glm::vec3 before, glm::vec3 normal);

}  // namespace behaviours
