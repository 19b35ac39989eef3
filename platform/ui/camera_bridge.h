#pragma once
// The few camera facts the UI needs, in one place: where a screen-space-camera canvas sits,
// and the main camera for world-space canvases without their own.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::render {
class Camera;
}

namespace platform::ui {

struct CameraPlane {
    glm::vec3 position;   // centre of the view at `distance`
    glm::quat rotation;   // the camera's
    float unitsPerPixel;  // world units per screen pixel at that distance
};
CameraPlane cameraPlane(const render::Camera& camera, float distance, glm::vec2 screen);
const render::Camera* mainCamera();

}  // namespace platform::ui
