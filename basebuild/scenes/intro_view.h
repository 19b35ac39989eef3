#pragma once
// Scene support of the base-building intro: on the intro camera, it brings the supply
// lander down from the sky every time the camera is shown, lights its engine for the
// descent and keeps the camera looking at it.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace platform::render {
class Camera;
}

namespace basebuild::scenes {

// On a camera that other cameras sometimes cover whole (the intro and fireworks views over
// the building view): while one of `covers` is shown, this camera draws nothing, so the
// frame is drawn once instead of twice.
class CoveredCamera : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> covers;

protected:
    void lateUpdate() override;
};

class IntroDescent : public platform::Component {
public:
    platform::Ref<platform::Transform> lander;
    platform::Ref<platform::GameObject> exhaust;  // shown when the descent starts
    glm::vec3 from{0, 40, 0};                     // world, units
    glm::vec3 to{0, 0, 0};
    float seconds = 5;  // scaled time from the sky to the ground
    float lookHeight = 2;

    // 0 when the descent starts .. 1 on the ground.
    float progress() const { return progress_; }

protected:
    void onEnable() override;
    void update() override;

private:
    void pose();
    float progress_ = 0;
    float elapsed_ = 0;
};

}  // namespace basebuild::scenes
