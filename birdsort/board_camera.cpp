#include "birdsort/board_camera.h"

#include <algorithm>

#include "platform/core/ref.h"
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
    platform::Ref<platform::render::Camera> ref = camera;
    platform::physicsSystem().setPointerRaySource(
        [ref](glm::vec2 screen) -> std::optional<platform::PointerRay> {
            const platform::render::Camera* c = ref.get();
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
