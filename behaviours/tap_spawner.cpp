/*
 * Turns each new press of pointer button 0 into one spawned copy, giving up with a logged warning
 * when the template or the main camera is absent.
 */
#include "behaviours/tap_spawner.h"

#include "behaviours/warn_once.h"
#include "platform/render/camera.h"
#include "platform/touch/touch_controls.h"

namespace behaviours {

namespace pf = platform;

void TapSpawner::update() {
    if (!pf::TouchControls::pointerButtonPressedThisFrame(0)) return;
    if (!Spawner) {
        warnOnce(warned_, "TapSpawner", *this, "no template to spawn");
        return;
    }
    pf::render::Camera* camera = pf::render::Camera::main();
    if (!camera) {
        warnOnce(warned_, "TapSpawner", *this, "no main camera");
        return;
    }
    const glm::vec3 w = camera->screenToWorldPoint(glm::vec3(pf::TouchControls::pointerPosition(), 0));
    // Only x and y come from the camera; glm's quat takes w first, so this is the identity
    // rotation.
    pf::instantiate(Spawner, glm::vec3(w.x, w.y, 0), glm::quat(1, 0, 0, 0));
}

}  // namespace behaviours
