/*
 * Moves a camera by comparing where screen points land in the world before and after a pointer or
 * finger moves. The drag camera keeps one world point for the whole drag, while the plane camera
 * compares each touch's current position with the one a delta earlier. The plane camera rebuilds
 * its plane first, then pans, then zooms and last twists; its ray helpers read the plane fields,
 * so they depend on that order.
 */
#include "behaviours/touch_cameras.h"

#include <cmath>

#include "behaviours/warn_once.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/touch/touch_controls.h"

namespace behaviours {

namespace pf = platform;
namespace render = platform::render;
using pf::TouchControls;

// ---- OrthoDragPanCamera ----

void OrthoDragPanCamera::update() {
    render::Camera* camera = render::Camera::main();
    if (!camera) {
        warnOnce(warned_, "OrthoDragPanCamera", *this, "no main camera to pan");
        return;
    }
    const glm::vec3 pointer(TouchControls::pointerPosition(), 0);
    // Stored before the held branch runs, so on the press frame both points are equal and the
    // difference is zero. It is not refreshed during the drag: the camera's own movement is
    // already part of the next conversion.
    if (TouchControls::pointerButtonPressedThisFrame(0)) dragStart_ = camera->screenToWorldPoint(pointer);
    if (TouchControls::pointerButtonHeld(0)) {
        pf::Transform& t = camera->transform();
        t.setPosition(t.position() + dragStart_ - camera->screenToWorldPoint(pointer));
    }
}

// ---- PlaneTouchCamera ----

float twistDegrees(glm::vec3 now, glm::vec3 before, glm::vec3 normal) {
    // Equivalent to a length of 1e-5, below which a direction means nothing.
    constexpr float kNearlyZero = 1e-10f;  // squared length
    if (glm::dot(now, now) < kNearlyZero || glm::dot(before, before) < kNearlyZero) return 0;
    return pf::math::signedAngle(now, before, normal);
}

void PlaneTouchCamera::awake() {
    if (!Camera) Camera = render::Camera::main();
}

bool PlaneTouchCamera::planeHit(const render::Camera& camera, glm::vec2 screen, glm::vec3& point) const {
    const render::Ray ray = camera.screenPointToRay(glm::vec3(screen, 0));
    const float along = glm::dot(ray.direction, normal_);
    if (pf::math::approximately(along, 0)) return false;
    // Solves normal . (origin + t * direction) + distance = 0. With normal (0, 1, 0), distance 0,
    // an origin 10 up and a direction straight down, along is -1 and t is -10 / -1 = 10. A t of
    // zero or less, or NaN, is a miss.
    const float t = (-glm::dot(normal_, ray.origin) - distance_) / along;
    if (!(t > 0)) return false;
    point = ray.getPoint(t);
    return true;
}

glm::vec3 PlaneTouchCamera::planePoint(const render::Camera& camera, glm::vec2 screen) const {
    glm::vec3 p{0};
    return planeHit(camera, screen, p) ? p : glm::vec3(0);
}

glm::vec3 PlaneTouchCamera::planeDelta(const render::Camera& camera, const pf::Touch& touch) const {
    if (touch.phase != pf::TouchPhase::Moved) return glm::vec3(0);
    glm::vec3 before, now;
    if (!planeHit(camera, touch.position - touch.deltaPosition, before) ||
        !planeHit(camera, touch.position, now))
        return glm::vec3(0);
    // Old minus new, because the camera has to move against the finger for the ground to follow
    // it.
    return before - now;
}

void PlaneTouchCamera::update() {
    const int touches = TouchControls::activeTouchCount();
    if (touches < 1) return;
    // A camera that woke after this object is taken the first time it is needed.
    if (!Camera) Camera = render::Camera::main();
    render::Camera* camera = Camera.get();
    if (!camera) {
        warnOnce(warned_, "PlaneTouchCamera", *this, "no camera to move");
        return;
    }
    pf::Transform& cam = camera->transform();

    const glm::vec3 up = transform().up();
    const float length = glm::length(up);
    // A degenerate up axis gives a zero normal; each ray then counts as parallel, so nothing
    // moves.
    normal_ = length > 1e-5f ? up / length : glm::vec3(0);
    distance_ = -glm::dot(normal_, transform().position());

    const pf::Touch first = TouchControls::touchAt(0);
    if (first.phase == pf::TouchPhase::Moved) cam.translate(planeDelta(*camera, first), pf::Space::World);
    if (touches < 2) return;

    const pf::Touch second = TouchControls::touchAt(1);
    // All four points are cast from the camera as it stands after the pan, so the two spreads are
    // comparable.
    const glm::vec3 p1 = planePoint(*camera, first.position);
    const glm::vec3 p2 = planePoint(*camera, second.position);
    const glm::vec3 q1 = planePoint(*camera, first.position - first.deltaPosition);
    const glm::vec3 q2 = planePoint(*camera, second.position - second.deltaPosition);
    // Two previous points in one place (the first frame of a desktop pinch, which begins
    // with both fingers on the press point, or every ray missing) give no ratio.
    const float before = glm::length(q1 - q2);
    if (before <= 1e-6f) return;
    const float zoom = glm::length(p1 - p2) / before;
    if (!std::isfinite(zoom) || zoom == 0 || zoom > kMaxZoomStep) return;
    // Dividing the offset from p1 brings the camera closer as the fingers spread: from 10 above
    // p1, a ratio of 2 leaves it 5 above.
    cam.setPosition(p1 + (cam.position() - p1) / zoom);

    const glm::vec3 moved = q2 - p2;
    // The angle runs from the current finger line back to the previous one, so turning the camera
    // by it cancels the twist on screen. Pivoting on p1 holds the first finger's point.
    if (Rotate && glm::dot(moved, moved) >= 1e-10f)
        cam.rotateAround(p1, normal_, twistDegrees(p2 - p1, q2 - q1, normal_));
}

}  // namespace behaviours
