#pragma once
// The things that fly at the target: objects to smash and power-ups. A copy is taken
// from its pool and launched by the game manager, flies straight while tumbling, can
// be tapped once, and goes back to its pool.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"
#include "tapsmash/pool.h"

namespace platform {
class Rigidbody;
class Collider;
}  // namespace platform

namespace tapsmash {

using Ease = platform::tween::Ease;

enum class PowerUpKind { SLOW_DOWN_TIME = 0, DOUBLE_SCORE = 1 };

class FlyingObject : public platform::Component {
public:
    bool canBeClicked = true;
    float minMovementSpeed = 1, maxMovementSpeed = 3;
    bool enableTumble = true;
    float minRotationSpeed = 50, maxRotationSpeed = 120;
    bool enableRandomScale = true;
    float minScale = 0.8f, maxScale = 1.5f;
    bool enableParticleSystem = false;
    Template particleSystemToSpawn;
    bool enableForceAppliedOnClick = true;
    float forceAppliedOnClick = 50;
    bool enableDisparitionScaleEffect = false;
    float disparitionScaleDuration = 0.5f;
    Ease disparitionScaleEase = Ease::Linear;
    bool enableDelayBeforeDestroying = true;
    float delayToDestroyIt = 0.5f;
    bool enableOnHitTargetParticleSystem = false;
    Template onHitTargetParticleSystem;
    float onHitTargetParticleOffset = 3;

    void Launch(glm::vec3 position, glm::quat rotation, glm::vec3 direction);
    void OnTapped();
    virtual void OnReachedTarget();
    void DisablePoolObject();

    glm::vec3 direction() const { return direction_; }
    float speed() const { return speed_; }
    glm::vec3 tumbleAxis() const { return tumbleAxis_; }
    float tumbleSpeed() const { return tumbleSpeed_; }

protected:
    void awake() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;
    void Disappear();
    void playEffect(const Template& effect, glm::vec3 position);

private:
    platform::Ref<platform::Rigidbody> body_;
    platform::Ref<platform::Collider> collider_;
    platform::Ref<PoolableObject> poolable_;
    glm::vec3 wakeScale_{1};
    glm::vec3 direction_{0};
    float speed_ = 1;
    glm::vec3 tumbleAxis_{1};
    float tumbleSpeed_ = 0;
    bool disappearing_ = false;  // once per launch
    platform::tween::Tween shrinkTween_;
};

class DestroyableObject : public FlyingObject {
public:
    void OnReachedTarget() override;
};

class PowerUp : public FlyingObject {
public:
    PowerUpKind powerUpType = PowerUpKind::SLOW_DOWN_TIME;
    float powerUpDuration = 4;
};

// Marks what everything flies at: tags its object and makes its collider a trigger.
class Target : public platform::Component {
protected:
    void awake() override;

private:
    platform::Ref<platform::Collider> collider_;
};

enum class RotationAxis { X = 0, MINUS_X = 1, Y = 2, MINUS_Y = 3, Z = 4, MINUS_Z = 5, RANDOM = 6 };

// A decorative spinner.
class AxisRotator : public platform::Component {
public:
    RotationAxis rotationAxis = RotationAxis::X;
    bool randomSpeed = false;
    float minRotationSpeed = 30, maxRotationSpeed = 60;

protected:
    void start() override;
    void update() override;

private:
    float speed_ = 60;
    glm::vec3 axis_{0, 1, 0};
};

}  // namespace tapsmash
