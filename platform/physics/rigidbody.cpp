/*
 * Keeps a component's physics settings and passes them on to a Bullet rigid body while one exists.
 * Setters store the value first and then push it to the body, so values set earlier are still held
 * when there is none. Calls that act on the body directly go through ensureBody, which has the
 * scene carry out pending changes first. Position and rotation are written through the transform,
 * and the body follows at the next sync. Kinematic bodies ignore forces and velocities and take
 * move targets instead.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/finite.h"
#include "platform/physics/physics_scene.h"

namespace platform {

using physics_detail::bt;
using physics_detail::finite;
using physics_detail::gl;

namespace {

// Linear damping as the usual engines define drag (v *= 1 - drag·dt per step), in
// Bullet's form (v *= (1 - d)^dt).
float bulletDamping(float drag) {
    double dt = Time::fixedDeltaTime();
    if (drag <= 0 || dt <= 0) return 0;
    // With drag 1 and a step of 0.02, keep is 0.98 and the result is 1 - 0.98^50, about 0.64;
    // Bullet's (1 - 0.64)^0.02 then gives 0.98 per step again. Once drag times dt reaches 1, keep
    // is 0 and the damping is full.
    double keep = std::max(0.0, 1.0 - drag * dt);
    return static_cast<float>(std::clamp(1.0 - std::pow(keep, 1.0 / dt), 0.0, 1.0));
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (scene_) scene_->removeBody(*this);
}

void Rigidbody::onEnable() {
    physicsSceneOf(*this).addBody(*this);
}

void Rigidbody::onDisable() {
    if (scene_) scene_->removeBody(*this);
}

void Rigidbody::onDestroy() {
    if (scene_) scene_->removeBody(*this);
}

void Rigidbody::onTransformParentChanged() {
    if (!scene_) return;
    if (&gameObject().scene() != &scene_->scene()) {
        // Both velocities are read before the removal, while they can still come from the old
        // body. With body_ reset, the pending values are what velocity() and angularVelocity()
        // return until there is a new body.
        glm::vec3 v = velocity(), w = angularVelocity();
        scene_->removeBody(*this);
        pendingVelocity_ = v, pendingAngularVelocity_ = w;
        body_.reset();
        physicsSceneOf(*this).addBody(*this);
        return;
    }
    markDirty();
}

void Rigidbody::markDirty() {
    if (scene_) scene_->markDirty(*this);
}

// Makes the body current before it is used: pending changes are flushed, and the result is false
// if there is still no body in the world. Callers must not touch body_ after a false.
bool Rigidbody::ensureBody() const {
    if (!scene_) return false;
    if (dirty_) scene_->flush();
    return body_ && inWorld_;
}

void Rigidbody::applyDamping() {
    if (body_) body_->setDamping(bulletDamping(drag_), bulletDamping(angularDrag_));
}

void Rigidbody::applyFactors() {
    if (!body_) return;
    // A factor of 0 stops Bullet from changing the velocity on a frozen axis, and 1 leaves it
    // free.
    auto f = [&](unsigned flag) { return (constraints_ & flag) ? 0.f : 1.f; };
    body_->setLinearFactor({f(kFreezePositionX), f(kFreezePositionY), f(kFreezePositionZ)});
    body_->setAngularFactor(btVector3(f(kFreezeRotationX), f(kFreezeRotationY), f(kFreezeRotationZ)));
}

void Rigidbody::applyMassProps() {
    if (!body_) return;
    if (isKinematic_) {
        // Bullet treats a mass of zero as immovable, so forces and contacts cannot push a
        // kinematic body.
        body_->setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        btCollisionShape* shape = body_->getCollisionShape();
        if (shape && !colliders_.empty())
            shape->calculateLocalInertia(mass_, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass_);  // no solid shape: a small ball's
        body_->setMassProps(mass_, inertia);
    }
    // The world-space inertia is derived from the values just set and has to be refreshed after
    // them.
    body_->updateInertiaTensor();
}

void Rigidbody::applyGravity() {
    if (!body_) return;
    if (useGravity_ && !isKinematic_ && scene_)
        body_->setGravity(scene_->bulletWorld().getGravity());
    else
        body_->setGravity(btVector3(0, 0, 0));
}

void Rigidbody::setMass(float kg) {
    if (!std::isfinite(kg)) {
        log::warn("physics: non-finite mass on '{}' ignored", gameObject().name());
        return;
    }
    // Zero or negative mass is raised to a tiny positive one, because Bullet would take zero to
    // mean a static body.
    mass_ = std::max(kg, 1e-7f);
    applyMassProps();
}

void Rigidbody::setDrag(float d) {
    drag_ = std::max(0.0f, d);
    applyDamping();
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    applyDamping();
}

void Rigidbody::setUseGravity(bool g) {
    useGravity_ = g;
    if (!body_) return;
    // The flag keeps Bullet from giving the body the world's gravity when it is added or when that
    // gravity changes.
    if (g)
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    applyGravity();
    // A sleeping body would otherwise hang in place after gravity is turned on.
    if (g) body_->activate(true);
}

void Rigidbody::setIsKinematic(bool k) {
    if (k == isKinematic_) return;
    isKinematic_ = k;
    // A target set for the old kind must not be applied if the body becomes kinematic again later.
    kinematicTargetSet_ = false;
    if (!scene_) return;
    // A rebuild re-adds the body, so its pairs are filtered again for the new kind;
    // mesh parts are re-made (a moving body needs hulls).
    for (Collider* c : colliders_) scene_->markDirty(*c);
    markDirty();
}

void Rigidbody::setConstraints(unsigned flags) {
    constraints_ = flags;
    applyFactors();
}

glm::vec3 Rigidbody::velocity() const {
    if (body_) return gl(body_->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::setVelocity(glm::vec3 v) {
    if (!finite(v)) {
        log::warn("physics: non-finite velocity on '{}' ignored", gameObject().name());
        return;
    }
    if (isKinematic_) return;
    pendingVelocity_ = v;
    if (!body_) return;
    body_->setLinearVelocity(bt(v));
    // Only a non-zero velocity wakes the body, so setting zero on a sleeping one leaves it asleep.
    if (glm::dot(v, v) > 0) body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (body_) return gl(body_->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(glm::vec3 w) {
    if (!finite(w)) {
        log::warn("physics: non-finite angular velocity on '{}' ignored", gameObject().name());
        return;
    }
    if (isKinematic_) return;
    pendingAngularVelocity_ = w;
    if (!body_) return;
    body_->setAngularVelocity(bt(w));
    if (glm::dot(w, w) > 0) body_->activate(true);
}

glm::vec3 Rigidbody::position() const {
    // A transform written since the last sync is where the body is about to be.
    if (ensureBody() && transform().version() == syncedVersion_)
        return gl(body_->getWorldTransform().getOrigin());
    return transform().position();
}

glm::quat Rigidbody::rotation() const {
    if (ensureBody() && transform().version() == syncedVersion_)
        return gl(body_->getWorldTransform().getRotation());
    return transform().rotation();
}

void Rigidbody::setPosition(glm::vec3 p) {
    if (!finite(p)) return;
    transform().setPosition(p);  // the next sync teleports the body
}

void Rigidbody::setRotation(glm::quat q) {
    if (!finite(q)) return;
    transform().setRotation(q);
}

void Rigidbody::movePosition(glm::vec3 p) {
    if (!finite(p)) {
        log::warn("physics: non-finite target position on '{}' ignored", gameObject().name());
        return;
    }
    if (!isKinematic_) {
        setPosition(p);
        return;
    }
    // The half of the pose not being moved is filled from the current one, so movePosition alone
    // keeps the rotation. If moveRotation was called first, its target is kept and the two
    // combine.
    if (!kinematicTargetSet_) kinematicTargetRot_ = rotation();
    kinematicTargetPos_ = p;
    kinematicTargetSet_ = true;
}

void Rigidbody::moveRotation(glm::quat q) {
    if (!finite(q)) {
        log::warn("physics: non-finite target rotation on '{}' ignored", gameObject().name());
        return;
    }
    q = glm::normalize(q);
    if (!isKinematic_) {
        setRotation(q);
        return;
    }
    if (!kinematicTargetSet_) kinematicTargetPos_ = position();
    kinematicTargetRot_ = q;
    kinematicTargetSet_ = true;
}

void Rigidbody::addForce(glm::vec3 f, ForceMode mode) {
    if (isKinematic_ || !finite(f) || !ensureBody()) return;
    btRigidBody& b = *body_;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(bt(f));
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(bt(f * mass_));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(bt(f));
            break;
        case ForceMode::VelocityChange:
            // Setting the velocity directly bypasses the linear factor, so it is multiplied in
            // here to keep frozen axes still.
            b.setLinearVelocity(b.getLinearVelocity() + bt(f) * b.getLinearFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::addRelativeForce(glm::vec3 f, ForceMode mode) {
    addForce(rotation() * f, mode);
}

void Rigidbody::addForceAtPosition(glm::vec3 f, glm::vec3 worldPoint, ForceMode mode) {
    if (isKinematic_ || !finite(f) || !finite(worldPoint) || !ensureBody()) return;
    btRigidBody& b = *body_;
    // Bullet expects the point as an offset from the centre of mass, in world axes.
    btVector3 rel = bt(worldPoint) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(bt(f), rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(bt(f * mass_), rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(bt(f), rel);
            break;
        case ForceMode::VelocityChange:
            // Multiplying by the mass cancels Bullet's division by it, so the linear change does
            // not depend on mass.
            b.applyImpulse(bt(f * mass_), rel);
            break;
    }
    b.activate(true);
}

void Rigidbody::addTorque(glm::vec3 t, ForceMode mode) {
    if (isKinematic_ || !finite(t) || !ensureBody()) return;
    btRigidBody& b = *body_;
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(bt(t));
            break;
        case ForceMode::Acceleration:
            // Adds one fixed step's worth of spin at once, so the result does not depend on the
            // body's inertia, as it does with Force.
            b.setAngularVelocity(b.getAngularVelocity() + bt(t) * b.getAngularFactor() *
                                                              static_cast<btScalar>(Time::fixedDeltaTime()));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(bt(t));
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + bt(t) * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::addExplosionForce(float power, glm::vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(power) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || !finite(centre))
        return;
    if (isKinematic_ || !ensureBody()) return;
    glm::vec3 pos = position();
    float distance = glm::length(pos - centre);
    // A radius of zero or less means no limit and no falloff.
    if (radius > 0 && distance >= radius) return;
    // The push points away from a centre lowered by upwardsModifier (lifting bodies), so a
    // body at the centre itself goes straight up at full power. Only a body exactly at the
    // lowered centre has no direction to be pushed in.
    glm::vec3 dir = pos - (centre - glm::vec3(0, upwardsModifier, 0));
    float len = glm::length(dir);
    if (len < 1e-6f) return;
    // Falloff uses the distance to the real centre, not the lowered one. A body 4 to the right of
    // the centre, with radius 10, upwardsModifier 3 and power 100, is pushed along (0.8, 0.6, 0)
    // at 60, which is (48, 36, 0).
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    addForce(dir / len * (power * falloff), mode);
}

bool Rigidbody::isSleeping() const {
    if (!ensureBody()) return false;
    return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    if (isKinematic_ || !ensureBody()) return;
    // The velocities are cleared so that the body does not resume its old motion when it wakes.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (!isKinematic_ && ensureBody()) body_->activate(true);
}

}  // namespace platform
