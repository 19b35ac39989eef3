/*
 * Refits the orthographic size at wake and on every update, so a changed aspect ratio is picked
 * up.
 */
#include "birdsort/board_camera.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/render/camera.h"

namespace birdsort {

void BoardCamera::awake() {
    if (!getComponent<platform::render::Camera>())
        platform::log::warn("bird sort: BoardCamera on '{}' has no Camera to fit", name());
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
    // With the default extents, aspect 0.5 gives 3.7 / 0.5 = 7.4, so width decides; at aspect 1
    // height's 6.2 wins.
    camera->orthographicSize = std::max(halfHeight, halfWidth / aspect);
}

}  // namespace birdsort
