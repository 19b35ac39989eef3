#include "birdsort/board_camera.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/physics/physics_scene.h"
#include "platform/render/camera.h"

namespace birdsort {

void BoardCamera::awake() {
    auto* camera = getComponent<platform::render::Camera>();
    if (!camera) {
        platform::log::warn("bird sort: BoardCamera on '{}' has no Camera; branches will not take presses",
                            name());
        return;
    }
    // Rays through the main camera (this one while it is the main one). Nothing else in the
    // engine feeds press rays to colliders yet; reading the main camera per press keeps the
    // source valid after this scene is gone, for whichever scene comes next.
    platform::physicsSystem().setPointerRaySource(
        [](glm::vec2 screen) -> std::optional<platform::PointerRay> {
            const platform::render::Camera* c = platform::render::Camera::main();
            if (!c) return std::nullopt;
            const platform::render::Ray ray = c->screenPointToRay(screen);
            return platform::PointerRay{ray.origin, ray.direction};
        });
    fit();
}

void BoardCamera::update() {
    fit();
}

void BoardCamera::fit() {
    auto* camera = getComponent<platform::render::Camera>();
    if (!camera) return;
    const float aspect = camera->aspect();
    if (aspect <= 0) return;
    camera->orthographicSize = std::max(halfHeight, halfWidth / aspect);
}

}  // namespace birdsort
