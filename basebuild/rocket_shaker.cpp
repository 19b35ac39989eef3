/*
 * Pins the flagged rocket to one shared rest position until the launch, then jitters it around
 * that point until the shake time is used up. The choice comes from the launch manager's rocket
 * flags and the transforms from the scene, and update() looks up both again every frame.
 * onEnable() has to find a fifth transform first; without it update() returns at once.
 * LaunchAnyWay() switches update() from holding to shaking, while LaunchImpulse() works on the
 * rigid bodies and leaves that state alone.
 */
#include "basebuild/rocket_shaker.h"

#include "basebuild/constants.h"
#include "basebuild/rocket_launch_manager.h"
#include "basebuild/scene_refs.h"
#include "platform/core/random.h"
#include "platform/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"

namespace basebuild {

namespace {
constexpr const char* kOwner = "rocket shaker";
constexpr int kRockets = RocketLaunchManager::kRockets;
}  // namespace

void RocketShaker::awake() {
    Instance = this;
}

void RocketShaker::onEnable() {
    if (platform::Transform* fifth = rocket(kRockets)) {
        rest_ = fifth->localPosition();
        hasRest_ = true;
    } else {
        hasRest_ = false;
        platform::log::warn("{}: no fifth rocket to read the rest position from; no rocket is held or shaken",
                            kOwner);
    }
}

platform::Transform* RocketShaker::rocket(int n) const {
    // Rockets count from 1: rocket 5 is entry 4, and 0 gives -1, which the range test turns into
    // null.
    const int i = n - 1;
    if (i < 0 || i >= static_cast<int>(RocketTransform.size())) return nullptr;
    return RocketTransform[static_cast<std::size_t>(i)].get();
}

void RocketShaker::update() {
    if (!hasRest_) return;
    for (int n = 1; n <= kRockets; ++n) {
        if (!RocketLaunchManager::rocketFlag(n)) continue;
        platform::Transform* t = rocket(n);
        // One warning serves for all rockets, so a missing transform doesn't log on every frame.
        if (!t && !warnedMissing_) {
            platform::log::warn("{}: rocket {} has no transform in RocketTransform; it is not held", kOwner,
                                n);
            warnedMissing_ = true;
        }
        if (!updateOn) {
            shakeDuration = kShakeSeconds;
            if (t) t->setLocalPosition(rest_);
        } else if (shakeDuration > 0) {
            if (t) t->setLocalPosition(rest_ + platform::Random::insideUnitSphere() * shakeAmount);
            // The last step may end below zero, which stops the shake; the rocket then keeps its
            // last random offset instead of returning to rest_.
            shakeDuration -= static_cast<float>(platform::Time::deltaTime()) * decreaseFactor;
        }
    }
}

void RocketShaker::LaunchAnyWay() {
    updateOn = true;
    startRoutine(chooseAgainLater());
}

platform::Routine RocketShaker::chooseAgainLater() {
    co_await platform::wait(kChooseAgainDelay);
    // Looked up after the wait, because the manager may have changed or gone in those seconds.
    if (RocketLaunchManager* manager = RocketLaunchManager::instance.get())
        setShown(manager->Select_R, true, kOwner, "Select_R");
    else
        platform::log::warn("{}: no rocket manager to show Select_R", kOwner);
}

void RocketShaker::LaunchImpulse() {
    const glm::vec3 worldUp{0, 1, 0};
    for (int n = 1; n <= kRockets; ++n) {
        if (!RocketLaunchManager::rocketFlag(n)) continue;
        platform::Transform* t = rocket(n);
        platform::Rigidbody* body = t ? t->getComponent<platform::Rigidbody>() : nullptr;
        if (!body) {
            platform::log::warn("{}: rocket {} has {}; no impulse", kOwner, n,
                                t ? "no rigid body" : "no transform");
            continue;
        }
        const bool alongWorldUp = n == 1 || n == kRockets;
        body->addForce((alongWorldUp ? worldUp : transform().up()) * kLaunchImpulse,
                       platform::ForceMode::Impulse);
        if (n == 1) platform::log::info("{}", kLaunchLogText);
    }
}

}  // namespace basebuild
