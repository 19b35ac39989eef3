/*
 * Carries a flying copy from launch back to its pool. `Launch` resets the copy and draws its
 * scale, tumble and speed, and `update` moves it each frame. A tap or the target's trigger then
 * leads to `Disappear`, which ends in `DisablePoolObject` at once, after a delay or after a
 * shrink. `canBeClicked` and `disappearing_` describe the current flight, so `Launch` resets both.
 * The target marker supplies the tag and trigger that the flight's end depends on; the spinner is
 * independent.
 */
#include "tapsmash/flying_object.h"

#include "platform/core/random.h"
#include "platform/core/lookup.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "tapsmash/constants.h"
#include "tapsmash/game_manager.h"
#include "tapsmash/pooled_effect.h"
#include "tapsmash/sound_manager.h"

namespace tapsmash {

namespace log = platform::log;
using platform::Random;

namespace {

// `invoke` and `cancelInvoke` find the pending return by this name, so both must use the same one.
constexpr const char* kReturnCall = "DisablePoolObject";

}  // namespace

void FlyingObject::awake() {
    body_ = getComponent<platform::Rigidbody>();
    collider_ = getComponent<platform::Collider>();
    poolable_ = getComponent<PoolableObject>();
    // Flight is plain transform motion; the kinematic body only carries the collider
    // into the target's trigger.
    if (body_) {
        body_->setIsKinematic(true);
        body_->setUseGravity(true);
    }
    if (collider_) collider_->setIsTrigger(false);
    // Kept because random scaling and the shrink overwrite the transform's scale; `Launch`
    // restores it when random scaling is off.
    wakeScale_ = transform().localScale();
    canBeClicked = true;

    PoolManager* pools = PoolManager::Instance.get();
    // A missing template switches the effect off for good, while a missing pool manager is only
    // logged: the flag stays on and `playEffect` looks for the manager again at each use.
    if (enableParticleSystem) {
        if (!particleSystemToSpawn) {
            enableParticleSystem = false;
            log::warn("{}: smash effect switched off: no effect template", name());
        } else if (pools) {
            pools->CreatePool(particleSystemToSpawn, 1);
        } else {
            log::warn("{}: no pool manager for the smash effect", name());
        }
    }
    if (enableOnHitTargetParticleSystem) {
        if (!onHitTargetParticleSystem) {
            enableOnHitTargetParticleSystem = false;
            log::warn("{}: target effect switched off: no effect template", name());
        } else if (pools) {
            pools->CreatePool(onHitTargetParticleSystem, 1);
        } else {
            log::warn("{}: no pool manager for the target effect", name());
        }
    }
}

void FlyingObject::Launch(glm::vec3 position, glm::quat rotation, glm::vec3 direction) {
    // A copy can come back out of the pool while its last flight's return is still
    // pending (a continue empties the pool at once): that return must not hide the new flight.
    cancelInvoke(kReturnCall);
    // The shrink also ends by returning the copy to its pool, so a leftover one would hide the new
    // flight just as a pending call would.
    shrinkTween_.kill();
    disappearing_ = false;

    canBeClicked = true;
    if (poolable_)
        poolable_->Activate();
    else
        gameObject().setActive(true);
    transform().setPositionAndRotation(position, rotation);
    // The direction is not normalised, so its length scales both the flight speed and the offset
    // of the target effect.
    direction_ = direction;

    // The random factor replaces the original scale rather than multiplying it: a factor of 1.2
    // gives (1.2, 1.2, 1.2) whatever the scale was at wake.
    transform().setLocalScale(enableRandomScale ? glm::vec3(1) * Random::range(minScale, maxScale)
                                                : wakeScale_);
    if (enableTumble) {
        // A point inside the sphere can be shorter than 1, and that shortens the turn: length 0.5
        // at speed 100 tumbles at a rate of 50.
        tumbleAxis_ = Random::insideUnitSphere();
        tumbleSpeed_ = Random::range(minRotationSpeed, maxRotationSpeed);
    }
    speed_ = Random::range(minMovementSpeed, maxMovementSpeed);
}

void FlyingObject::update() {
    const float dt = static_cast<float>(platform::Time::deltaTime());
    // World space keeps the path straight although the object itself is turning. With a unit
    // direction, speed 2 and a frame of 0.02 seconds, it moves 0.04 units.
    transform().translate(direction_ * speed_ * dt, platform::Space::World);
    if (enableTumble) transform().rotate(tumbleAxis_ * tumbleSpeed_ * dt, platform::Space::Self);
}

void FlyingObject::OnTapped() {
    if (!canBeClicked) return;
    // This blocks a second tap and also records that the object was smashed:
    // `DestroyableObject::OnReachedTarget` takes no life once it is false.
    canBeClicked = false;
    if (enableParticleSystem && particleSystemToSpawn)
        playEffect(particleSystemToSpawn, transform().position());
    if (enableForceAppliedOnClick) {
        SmashGameManager* gm = SmashGameManager::Instance.get();
        if (!body_)
            log::warn("{}: no rigid body to push", name());
        else if (!gm || !gm->mainCamera)
            log::warn("{}: no game camera to push along", name());
        else
            body_->addForce(gm->mainCamera->transform().forward() * forceAppliedOnClick);
    }
    Disappear();
}

void FlyingObject::playEffect(const Template& effect, glm::vec3 position) {
    PoolManager* pools = PoolManager::Instance.get();
    if (!pools) {
        log::warn("{}: no pool manager for effect {}", name(), effect->name);
        return;
    }
    PoolableObject* copy = pools->GetPooledObject(effect);
    if (!copy) return;
    if (auto* fx = copy->getComponent<PooledParticleEffect>())
        fx->Play(position);
    else
        log::warn("{}: effect copy {} has no PooledParticleEffect", name(), copy->gameObject().name());
}

void FlyingObject::Disappear() {
    if (disappearing_) return;  // a tapped copy that then reaches the target leaves once
    disappearing_ = true;
    // The shrink has priority over the delay, so `delayToDestroyIt` is ignored while shrinking is
    // enabled. The shrink runs on unscaled time and still finishes when the time scale is 0, and
    // the `Ref` guards against the object being destroyed before it completes.
    if (enableDisparitionScaleEffect) {
        shrinkTween_ = platform::tween::scale(transform(), glm::vec3(0), disparitionScaleDuration)
                           .setEase(disparitionScaleEase)
                           .setUnscaled(true)
                           .onComplete([self = platform::Ref<FlyingObject>(this)] {
                               if (self) self->DisablePoolObject();
                           });
    } else if (!enableDelayBeforeDestroying) {
        DisablePoolObject();
    } else {
        invoke(kReturnCall, delayToDestroyIt, [this] { DisablePoolObject(); });
    }
}

void FlyingObject::DisablePoolObject() {
    shrinkTween_ = {};
    if (poolable_)
        poolable_->DisablePoolObject();
    else
        gameObject().setActive(false);
}

void FlyingObject::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag(SmashConstants::kTargetTag)) return;
    SmashGameManager* gm = SmashGameManager::Instance.get();
    // Copies still in flight after a game over pass through without costing a life or playing an
    // effect.
    if (gm && gm->gameOver) return;
    OnReachedTarget();
}

void FlyingObject::OnReachedTarget() {
    // A copy tapped shortly before arriving is already disappearing, so this call does nothing,
    // but the target effect still plays. With direction (0, 0, 1) and offset 3 it appears 3 units
    // further along the flight.
    Disappear();
    if (enableOnHitTargetParticleSystem && onHitTargetParticleSystem)
        playEffect(onHitTargetParticleSystem,
                   transform().position() + direction_ * onHitTargetParticleOffset);
}

void DestroyableObject::OnReachedTarget() {
    FlyingObject::OnReachedTarget();
    SmashGameManager* gm = SmashGameManager::Instance.get();
    // The base call leaves `canBeClicked` alone, so true here means the object arrived untapped.
    if (gm && canBeClicked) gm->LoseLives(1);
    // The effect source plays one sound at a time: when this hit took the last life, the
    // game-over sound has just started and the explosion must not cut it off.
    const bool endedTheGame = gm && gm->gameOver;
    if (auto* sound = SmashSoundManager::Instance.get(); sound && !endedTheGame)
        sound->PlayFx(sound->explosionSound);
}

void Target::awake() {
    // The tag is set before the collider check, so the object is tagged even when the check fails.
    gameObject().setTag(SmashConstants::kTargetTag);
    collider_ = getComponent<platform::Collider>();
    if (!collider_) {
        log::error("target {} has no collider; nothing can reach it", name());
        return;
    }
    collider_->setIsTrigger(true);
}

void AxisRotator::start() {
    // Speed and axis are settled once here, so changing the public fields later has no effect.
    // Without random speed, `minRotationSpeed` is the fixed speed.
    speed_ = randomSpeed ? Random::range(minRotationSpeed, maxRotationSpeed) : minRotationSpeed;
    switch (rotationAxis) {
        case RotationAxis::X:
            axis_ = {1, 0, 0};
            break;
        case RotationAxis::MINUS_X:
            axis_ = {-1, 0, 0};
            break;
        case RotationAxis::Y:
            axis_ = {0, 1, 0};
            break;
        case RotationAxis::MINUS_Y:
            axis_ = {0, -1, 0};
            break;
        case RotationAxis::Z:
            axis_ = {0, 0, 1};
            break;
        case RotationAxis::MINUS_Z:
            axis_ = {0, 0, -1};
            break;
        case RotationAxis::RANDOM: {
            // The components are drawn separately and not normalised, so the axis length also
            // changes the speed: (1, 1, 1) is about 1.73 long and spins that much faster than a
            // unit axis.
            const float x = Random::range(-1.0f, 1.0f);
            const float y = Random::range(-1.0f, 1.0f);
            const float z = Random::range(-1.0f, 1.0f);
            axis_ = {x, y, z};
            break;
        }
        // Catches a value outside the enumerators, such as a bad number in scene data, and spins
        // around Y.
        default:
            axis_ = {0, 1, 0};
            break;
    }
}

void AxisRotator::update() {
    transform().rotate(axis_ * speed_ * static_cast<float>(platform::Time::deltaTime()),
                       platform::Space::Self);
}

}  // namespace tapsmash
