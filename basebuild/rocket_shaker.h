#pragma once
// Holds the chosen rocket on its pad and shakes it when the launch starts.
//
// Before the launch the flagged rocket is put back at the rest position every frame (the
// local position of the fifth rocket when the shaker was enabled; all five rockets share
// it). LaunchAnyWay() starts the shake: for shakeDuration seconds (5, counted down at
// decreaseFactor times the frame time) the rocket sits at a random point within
// shakeAmount of the rest position; then the shaker lets go of it for good, and 12 s after
// the launch the manager's Select_R is shown.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/time/routine.h"

namespace basebuild {

class RocketShaker : public platform::Component {
public:
    // Seconds from LaunchAnyWay() to Select_R (scaled time).
    static constexpr double kChooseAgainDelay = 12;
    // The impulse LaunchImpulse() gives.
    static constexpr float kLaunchImpulse = 100;
    // The shake time the held rocket is given back every frame before the launch.
    static constexpr float kShakeSeconds = 5;

    // The shaker that woke last.
    static inline platform::Ref<RocketShaker> Instance;

    // ---- scene data ----
    std::vector<platform::Ref<platform::Transform>> RocketTransform;  // rocket n at n - 1
    float shakeDuration = kShakeSeconds;                              // remaining shake time, seconds
    float shakeAmount = 0.2f;                                         // shake radius, local units
    float decreaseFactor = 1;                                         // how fast the shake time runs down
    bool updateOn = false;                                            // the launch has started

    // Bound to the launch buttons: starts the shake and the Select_R timer.
    void LaunchAnyWay();
    // Each flagged rocket's body gets kLaunchImpulse: along the world up axis for rockets 1
    // and 5, along this object's up axis for rockets 2 to 4. No code calls it.
    void LaunchImpulse();

    // The rest position read when the shaker was enabled.
    glm::vec3 restPosition() const { return rest_; }

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    platform::Routine chooseAgainLater();
    platform::Transform* rocket(int n) const;

    glm::vec3 rest_{0};
    bool hasRest_ = false;
    bool warnedMissing_ = false;
};

}  // namespace basebuild
