/*
 * Converts between screen pixels and world space for canvases, with a null camera standing for an
 * overlay whose world units already are pixels.
 */
#include "platform/ui/camera_bridge.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

ScreenRay screenRay(glm::vec2 screen, const render::Camera* camera) {
    // The overlay ray starts at the pixel itself on z = 0 and runs along +z.
    if (!camera) return {{screen.x, screen.y, 0}, {0, 0, 1}};
    render::Ray r = camera->screenPointToRay(screen);
    return {r.origin, r.direction};
}

glm::vec2 worldToScreen(glm::vec3 world, const render::Camera* camera) {
    if (!camera) return {world.x, world.y};
    return glm::vec2(camera->worldToScreenPoint(world));
}

CameraPlane cameraPlane(const render::Camera& camera, float distance, glm::vec2 screen) {
    CameraPlane p;
    p.position = camera.viewportToWorldPoint({0.5f, 0.5f, distance});
    p.rotation = camera.transform().rotation();
    // A camera without a pixel height falls back to the screen's, and then to 1, so the division
    // below never has a zero divisor.
    float pixelHeight = camera.pixelHeight() > 0 ? camera.pixelHeight() : screen.y;
    if (pixelHeight <= 0) pixelHeight = 1;
    // An orthographic view has the same height at every distance: size 5 over 1000 pixels gives
    // 0.01 units per pixel. A perspective view grows with distance: 60 degrees at distance 100 is
    // about 115.5 units high, or 0.16 per pixel over 720 pixels.
    float viewHeight = camera.orthographic
                           ? 2.0f * camera.orthographicSize
                           : 2.0f * distance * std::tan(camera.fieldOfView * 0.5f * math::kDeg2Rad);
    p.unitsPerPixel = viewHeight / pixelHeight;
    return p;
}

const render::Camera* mainCamera() {
    return render::Camera::main();
}

}  // namespace platform::ui
