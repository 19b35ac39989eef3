/*
 * Each component looks up its own rigid body in start() and later pushes it upward, after a timed
 * wait or at once; a missing body is logged there and turns later pushes into no-ops.
 */
#include "basebuild/upward_launchers.h"

#include "platform/log.h"

namespace basebuild {

namespace {

constexpr glm::vec3 kWorldUp{0, 1, 0};

platform::Rigidbody* ownBody(platform::Component& c, const char* who) {
    auto* body = c.getComponent<platform::Rigidbody>();
    if (!body)
        platform::log::warn("{} on '{}': no rigid body on the object; it pushes nothing", who, c.name());
    return body;
}

}  // namespace

void DelayedUpwardLaunch::start() {
    body_ = ownBody(*this, "DelayedUpwardLaunch");
}

void DelayedUpwardLaunch::AddUpwardForce() {
    startRoutine(launchLater());
}

platform::Routine DelayedUpwardLaunch::launchLater() {
    co_await platform::wait(kDelay);
    // Fetched and tested only after the wait, so no raw pointer is held across the suspension.
    if (platform::Rigidbody* body = body_.get())
        body->addForce(kWorldUp * forceMagnitude, platform::ForceMode::Impulse);
}

void RigidbodyPusher::start() {
    body_ = ownBody(*this, "RigidbodyPusher");
}

void RigidbodyPusher::PushUp() {
    if (platform::Rigidbody* body = body_.get())
        body->addForce(kWorldUp * forceMagnitude, platform::ForceMode::Force);
}

}  // namespace basebuild
