#pragma once
// Scene support of the rocket-launch view: a camera that keeps the launched rocket in
// view, and a sky that darkens from dusk to space as the camera climbs.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace basebuild::scenes {

// On the main camera. It follows the first shown rocket of `rockets`: rising with it
// (eased, `followRate` per second), backing off a little as it climbs, and always looking
// at it. While no rocket is shown it keeps the pose the scene gave it.
class RocketChaseCamera : public platform::Component {
public:
    std::vector<platform::Ref<platform::Transform>> rockets;
    float lookHeight = 5;          // looks at this height above the rocket's base, units
    float pullBackPerUnit = 0.2f;  // backs off this far per unit climbed...
    float maxPullBack = 16;        // ...up to this far, units
    float followRate = 3;          // 1/s: how quickly it closes the gap

    // The rocket it follows now, or null.
    platform::Transform* followed() const;

protected:
    void start() override;
    void lateUpdate() override;

private:
    glm::vec3 restPosition_{0};
    float groundY_ = 0;
    bool hasGround_ = false;
};

// On the camera whose sky it paints: between `duskAltitude` and `spaceAltitude` (camera
// height, units) the sky and the scene's fog go from the dusk colours to black space.
class SkyByAltitude : public platform::Component {
public:
    platform::Ref<platform::render::Camera> camera;  // none: the camera on this object
    glm::vec4 duskTop{0.16f, 0.27f, 0.55f, 1};
    glm::vec4 duskHorizon{0.96f, 0.62f, 0.36f, 1};
    glm::vec4 spaceTop{0.0f, 0.0f, 0.02f, 1};
    glm::vec4 spaceHorizon{0.04f, 0.06f, 0.15f, 1};
    float duskAltitude = 8;
    float spaceAltitude = 150;
    float groundFogDensity = 0.006f;

    // 0 on the ground .. 1 in space, for the camera's current height.
    float spaceFraction() const;

protected:
    void lateUpdate() override;
};

}  // namespace basebuild::scenes
