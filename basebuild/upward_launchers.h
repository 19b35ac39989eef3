#pragma once
// Two small pushes on the rigid body of their own object, fetched on the first frame.
// DelayedUpwardLaunch gives an impulse of forceMagnitude along the world up axis 4.5 s
// after each AddUpwardForce() call (every call runs its own timer); RigidbodyPusher's
// PushUp() applies forceMagnitude as a force along the world up axis over one physics step.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/routine.h"

namespace basebuild {

class DelayedUpwardLaunch : public platform::Component {
public:
    // Seconds from AddUpwardForce() to the impulse (scaled time).
    static constexpr double kDelay = 4.5;

    float forceMagnitude = 10;  // impulse, mass x units / s

    // Bound to the launch buttons.
    void AddUpwardForce();

protected:
    void start() override;

private:
    platform::Routine launchLater();
    platform::Ref<platform::Rigidbody> body_;
};

class RigidbodyPusher : public platform::Component {
public:
    float forceMagnitude = 10;  // force, mass x units / s^2

    // No code calls it; the scene may bind it.
    void PushUp();

protected:
    void start() override;

private:
    platform::Ref<platform::Rigidbody> body_;
};

}  // namespace basebuild
