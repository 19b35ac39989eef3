/*
 * Sorts the first touch into a drag that turns the object or a tap that fires. Each frame update()
 * acts on the touch's phase and keeps touchStart and isDragging between frames. A tap goes through
 * ScreenToAimPoint() to FireAt(), which passes the launch to the controller held in the static
 * FIREPROJECTILE.
 */
#include "planetsmash/touch_orbit_aim.h"

#include "planetsmash/attack_controller.h"
#include "planetsmash/ui_queries.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace planetsmash {

using platform::Input;
using platform::TouchPhase;

void TouchOrbitAim::update() {
    if (Input::touchCount() == 0 || pointerOverUi()) return;
    const platform::Touch touch = Input::getTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            touchStart = touch.position;
            isDragging = false;
            break;
        case TouchPhase::Moved:
            // Distance counts from where the touch began, so slow movement adds up. With a
            // threshold of 10, a finger 6 pixels across and 8 down is at exactly 10 and still a
            // tap. Once set, isDragging survives a return towards the start, so that lift does not
            // fire.
            if (glm::length(touch.position - touchStart) > dragThreshold) {
                isDragging = true;
                transform().rotate(glm::vec3(0, touch.deltaPosition.x * speed, 0), platform::Space::Self);
            }
            break;
        case TouchPhase::Ended:
            if (!isDragging) FireAt(ScreenToAimPoint(touch.position));
            break;
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            break;
    }
}

glm::vec3 TouchOrbitAim::ScreenToAimPoint(glm::vec2 screen) const {
    platform::render::Camera* camera = platform::render::Camera::main();
    if (!camera) {
        platform::log::warn("planet smash: no main camera to aim with");
        return transform().position();
    }
    const platform::render::Ray ray = camera->screenPointToRay(screen);
    if (const auto hit = platform::Physics::raycast(ray.origin, ray.direction)) return hit->point;
    return ray.getPoint(20.0f);
}

void TouchOrbitAim::FireAt(glm::vec3 point) {
    MagicFireProjectile* controller = MagicFireProjectile::FIREPROJECTILE.get();
    if (!controller) {
        platform::log::warn("planet smash: a tap with no attack controller in the scene");
        return;
    }
    if (controller->IsLaserSelected) return;
    if (controller->Plannets) {
        // The marker has to move before FireAtAim() is called, so the launch request finds it
        // already on the new point.
        controller->Plannets->transform().setPositionAndRotation(point, transform().rotation());
    }
    controller->FireAtAim();
}

}  // namespace planetsmash
