/*
 * Moves a capsule through the Bullet world by sweeping it and sliding along what it meets, without
 * forces. A move first pushes the capsule out of overlaps, then sweeps up by the step height,
 * across and down again, and repeats without the step if it lands badly. The sweeps share
 * callbacks that decide which colliders count as obstacles or as triggers. Collision flags and
 * velocity are stored at the end, and the gravity-driven simpleMove() builds on the grounded state
 * they leave.
 */
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/finite.h"
#include "platform/physics/physics_scene.h"

namespace platform {

using physics_detail::bt;
using physics_detail::gl;

namespace {

// What blocks the capsule: solid static and kinematic colliders outside its own
// hierarchy, on layers that collide with its own.
bool blocks(const CharacterController& self, const Collider* c, bool wantTriggers) {
    if (!c || c == &self || !c->isActiveAndEnabled()) return false;
    if (c->isTrigger() != wantTriggers) return false;
    if (c->transform().isChildOf(self.transform())) return false;
    if (!wantTriggers) {
        // Dynamic bodies do not stop the character. The test is skipped for triggers, so one
        // attached to a dynamic body still counts.
        if (Rigidbody* b = c->attachedRigidbody(); b && !b->isKinematic()) return false;
    }
    return physicsSystem().layersCollide(self.gameObject().layer(), c->gameObject().layer());
}

// The user index tells what the user pointer refers to, so it must be checked before the cast. A
// body stands for several colliders, and one that blocks is enough to make the whole body block.
// Bodies are not considered when looking for triggers.
bool blocksObject(const CharacterController& self, const btCollisionObject* o, bool wantTriggers) {
    if (o->getUserIndex() == physics_detail::kColliderObject)
        return blocks(self, static_cast<const Collider*>(o->getUserPointer()), wantTriggers);
    if (o->getUserIndex() == physics_detail::kBodyObject) {
        auto* b = static_cast<const Rigidbody*>(o->getUserPointer());
        if (wantTriggers || !b->isKinematic()) return false;
        for (Collider* c : b->colliders())
            if (blocks(self, c, false)) return true;
    }
    return false;
}

// Keeps the nearest hit that opposes the motion. self and dir must be set before the sweep, as the
// callbacks read both.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    const CharacterController* self = nullptr;
    glm::vec3 dir{0};
    glm::vec3 normal{0};
    glm::vec3 point{0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocksObject(*self, static_cast<const btCollisionObject*>(proxy->m_clientObject), false);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        glm::vec3 n = gl(normalInWorldSpace
                             ? r.m_hitNormalLocal
                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        float nl = glm::length(n);
        if (nl < 1e-6f) return m_closestHitFraction;
        n /= nl;
        // Lets a resting capsule move: sweeping along +x on a floor with normal (0, 1, 0) gives a
        // dot product of 0, so the floor is ignored. Counted as a hit, it would stop the capsule
        // at once.
        if (glm::dot(n, dir) > -1e-4f) return m_closestHitFraction;  // moving away from it
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        point = gl(r.m_hitPointLocal);
        return r.m_hitFraction;
    }
};

// Collects into the caller's buffer, which is emptied first. A collider reported more than once is
// kept once.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    const CharacterController* self = nullptr;
    std::vector<Collider*>& hits;
    explicit TriggerSweep(std::vector<Collider*>& buffer) : hits(buffer) { hits.clear(); }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocksObject(*self, static_cast<const btCollisionObject*>(proxy->m_clientObject), true);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        auto* c = physics_detail::colliderOf(r.m_hitCollisionObject, -1);
        if (c && std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
        return m_closestHitFraction;  // all of them
    }
};

// Remembers the deepest overlap only. push is as long as that overlap and leads the probe out of
// it: sunk 0.02 into a floor, it is (0, 0.02, 0).
struct Penetrations : btCollisionWorld::ContactResultCallback {
    const CharacterController* self = nullptr;
    const btCollisionObject* probe = nullptr;
    glm::vec3 push{0};
    float deepest = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocksObject(*self, static_cast<const btCollisionObject*>(proxy->m_clientObject), false);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        if (d >= 0) return 0;
        // The normal points from body 1 toward body 0.
        glm::vec3 n = gl(cp.m_normalWorldOnB);
        // Bullet may put the probe on either side of the pair, so the normal is turned to point
        // toward the probe.
        if (w0->getCollisionObject() != probe) n = -n;
        if (-d > deepest) {
            deepest = -d;
            push = n * -d;
        }
        return 0;
    }
};

// Upper limit for the distance slide() keeps from a surface: a skinWidth of 0.08 is cut to 0.005.
constexpr float kContactGap = 0.005f;

}  // namespace

void CharacterController::setHeight(float h) {
    // An unchanged value returns early, so the shape is not invalidated for nothing.
    if (h == height_) return;
    height_ = h;
    shapeChanged();
}

void CharacterController::setRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    shapeChanged();
}

void CharacterController::setCenter(glm::vec3 c) {
    if (c == center_) return;
    center_ = c;
    shapeChanged();
}

// Bullet wants the distance between the centres of the two round ends, not the full height. Height
// 2 and radius 0.5 at scale 1 give a segment of 1. A height below the diameter gives 0, which is a
// sphere.
std::unique_ptr<btCollisionShape> CharacterController::makeShape(glm::vec3 scale, glm::vec3& offset, bool) {
    offset = center_ * scale;
    float r = std::max(1e-3f, std::abs(radius_) * std::max(scale.x, scale.z));
    float halfSegment = std::max(0.0f, std::abs(height_) * scale.y * 0.5f - r);
    return std::make_unique<btCapsuleShape>(r, halfSegment * 2);
}

// p is relative to the capsule's centre, with scale applied. It is compared with the nearest point
// of the middle segment: with radius 0.5 and half segment 0.5, p = (0, 0.9, 0) is measured from y
// = 0.5, is 0.4 away and lies inside.
bool CharacterController::containsLocal(glm::vec3 p) const {
    float r = scaledRadius(), hs = scaledHalfHeight() - r;
    glm::vec3 q = p;
    q.y = std::clamp(p.y, -std::max(0.0f, hs), std::max(0.0f, hs));
    return glm::dot(p - q, p - q) <= r * r + 1e-6f;
}

float CharacterController::scaledRadius() const {
    glm::vec3 s = glm::abs(transform().lossyScale());
    return std::max(1e-3f, std::abs(radius_) * std::max(s.x, s.z));
}

// At least the radius, so that subtracting the radius to get the half segment does not go
// negative.
float CharacterController::scaledHalfHeight() const {
    glm::vec3 s = glm::abs(transform().lossyScale());
    return std::max(scaledRadius(), std::abs(height_) * s.y * 0.5f);
}

glm::vec3 CharacterController::capsuleCentre(glm::vec3 position) const {
    glm::vec3 s = glm::abs(transform().lossyScale());
    return position + transform().rotation() * (center_ * s);
}

// Reports the first obstacle between two object positions, with fraction as the share of the way
// covered. Without a scene, or for a move too short to have a direction, it reports no hit. The
// capsule is swept upright; the object's rotation affects just the offset of its centre.
CharacterController::SweepResult CharacterController::sweep(glm::vec3 from, glm::vec3 to) const {
    SweepResult out;
    if (!scene_) return out;
    float r = scaledRadius();
    btCapsuleShape capsule(r, std::max(0.0f, scaledHalfHeight() - r) * 2);
    ClosestSweep cb;
    cb.self = this;
    glm::vec3 d = to - from;
    float len = glm::length(d);
    if (len < 1e-7f) return out;
    cb.dir = d / len;
    btTransform a(btQuaternion::getIdentity(), bt(capsuleCentre(from)));
    btTransform b(btQuaternion::getIdentity(), bt(capsuleCentre(to)));
    scene_->bulletWorld().convexSweepTest(&capsule, a, b, cb, 0);
    if (cb.hasHit()) {
        out.hit = true;
        out.fraction = cb.m_closestHitFraction;
        out.normal = cb.normal;
        out.point = cb.point;
    }
    return out;
}

// Resolves the deepest overlap, then tests again from the new place, for up to four rounds. In a
// corner one round may clear the first wall and the next the second. The extra 1% helps the
// capsule end up clear of the surface instead of exactly on it.
glm::vec3 CharacterController::depenetrate(glm::vec3 position) const {
    if (!scene_) return position;
    float r = scaledRadius();
    btCapsuleShape capsule(r, std::max(0.0f, scaledHalfHeight() - r) * 2);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    for (int i = 0; i < 4; ++i) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(capsuleCentre(position))));
        Penetrations cb;
        cb.self = this;
        cb.probe = &probe;
        scene_->bulletWorld().contactTest(&probe, cb);
        if (cb.deepest <= 1e-4f) break;
        position += cb.push * 1.01f;
    }
    return position;
}

// Tests the straight line from start to end, not the route slid along, so a thin trigger crossed
// within a single move is still noted.
void CharacterController::noteTriggers(glm::vec3 from, glm::vec3 to) {
    if (!scene_ || glm::length(to - from) < 1e-6f) return;
    float r = scaledRadius();
    btCapsuleShape capsule(r, std::max(0.0f, scaledHalfHeight() - r) * 2);
    TriggerSweep cb(sweptTriggers_);
    cb.self = this;
    btTransform a(btQuaternion::getIdentity(), bt(capsuleCentre(from)));
    btTransform b(btQuaternion::getIdentity(), bt(capsuleCentre(to)));
    scene_->bulletWorld().convexSweepTest(&capsule, a, b, cb, 0);
    for (Collider* t : cb.hits) scene_->noteSweptTrigger(*this, *t);
}

// Advances to each hit and carries on with the rest of the motion along the surface, up to
// maxIterations times. Flags are added to those passed in, so several passes can share one set.
glm::vec3 CharacterController::slide(glm::vec3 position, glm::vec3 motion, int maxIterations, unsigned& flags,
                                     Pass pass) {
    const float cosSlope = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * math::kDeg2Rad);
    const float gap = std::clamp(skinWidth, 1e-4f, kContactGap);
    glm::vec3 remaining = motion;
    for (int it = 0; it < maxIterations; ++it) {
        float len = glm::length(remaining);
        if (len < 1e-6f) break;
        glm::vec3 dir = remaining / len;
        SweepResult hit = sweep(position, position + remaining);
        if (!hit.hit) {
            position += remaining;
            break;
        }
        // Stops short of the surface by the gap. A move of 0.1 that hits at fraction 0.4 travels
        // 0.035 with a gap of 0.005; one that starts within the gap stays put instead of backing
        // off.
        float travel = std::max(0.0f, hit.fraction * len - gap);
        position += dir * travel;
        glm::vec3 n = hit.normal;
        // Ground: a walkable slope, or an edge no higher than a step (the capsule's
        // round bottom meets edges at steep angles).
        bool ground = n.y >= cosSlope || (pass == Pass::Down && n.y > 0 && hit.point.y <= stepTopY_);
        // With a slope limit of 45 degrees, a normal with y = 0.8 is ground, 0.3 is a side and
        // -0.6 is a ceiling. Overhangs down to just above -0.5 count as sides.
        if (ground)
            flags |= kCollidedBelow;
        else if (n.y <= -0.5f)
            flags |= kCollidedAbove;
        else
            flags |= kCollidedSides;
        // An upward pass does not slide along a ceiling, and a downward one ends on ground, so the
        // character does not creep down a slope it can stand on.
        if (pass == Pass::Up || (pass == Pass::Down && ground)) break;
        remaining = dir * (len - travel);
        // A slope too steep to walk is a wall: slide round it, not up it.
        if (pass == Pass::Across && n.y > 0 && n.y < cosSlope) {
            // With a level normal the slide stays level. Left tilted, it would turn part of the
            // horizontal motion into a climb. A normal too close to vertical to flatten is used
            // unchanged.
            n.y = 0;
            float nl = glm::length(n);
            n = nl > 1e-6f ? n / nl : hit.normal;
        }
        remaining -= glm::dot(remaining, n) * n;
    }
    return position;
}

// Returns the sides touched. The flags from the last completed move stay in force when the motion
// is non-finite or too short, so a grounded character remains grounded.
unsigned CharacterController::move(glm::vec3 motion) {
    if (!isActiveAndEnabled() || !scene_) {
        log::warn("physics: move() on an inactive character controller '{}'", gameObject().name());
        return kCollidedNone;
    }
    if (!physics_detail::finite(motion)) {
        log::warn("physics: non-finite motion for '{}' ignored", gameObject().name());
        return flags_;
    }
    // The sweeps see what the Bullet world holds, so this has to come before the first of them.
    scene_->flush();
    scene_->syncFromTransforms();
    Transform& t = transform();
    const glm::vec3 start = t.position();
    if (glm::length(motion) < minMoveDistance) {
        velocity_ = glm::vec3(0);
        return flags_;
    }
    glm::vec3 pos = depenetrate(start);
    unsigned flags = kCollidedNone;

    glm::vec3 horizontal(motion.x, 0, motion.z);
    // The step is added for horizontal motion alone; a straight jump rises by motion.y and no
    // more.
    float climb = glm::length(horizontal) > 1e-6f ? std::max(0.0f, stepOffset) : 0.0f;
    // Up by the step height (and any upward motion), across, then down again: what
    // the capsule climbed onto stays under it.
    float up = climb + std::max(0.0f, motion.y);
    glm::vec3 before = pos;
    // Highest contact the downward pass accepts as a step edge, so it must be set before that
    // pass. From y = 0 with a step of 0.3 it is 0.301.
    stepTopY_ = before.y + std::max(0.0f, stepOffset) + 1e-3f;
    if (up > 0) pos = slide(pos, glm::vec3(0, up, 0), 1, flags, Pass::Up);
    // The part of the rise that belongs to the step and is taken back below. With a step of 0.3
    // and motion.y = 0.2 the capsule rises 0.5, climbed is 0.3, and going down 0.3 keeps the 0.2
    // of the jump. Under a low ceiling it is what was really gained.
    float climbed = std::min(climb, pos.y - before.y);
    pos = slide(pos, horizontal, 4, flags, Pass::Across);
    float down = std::max(0.0f, climbed) + std::max(0.0f, -motion.y);
    unsigned downFlags = kCollidedNone;
    // Down again; off an edge too high to stand on it slides back down.
    if (down > 0) pos = slide(pos, glm::vec3(0, -down, 0), 3, downFlags, Pass::Down);
    // The attempt is discarded together with its flags, since its contacts belong to a route not
    // taken.
    if (climbed > 0 && (downFlags & kCollidedSides) && !(downFlags & kCollidedBelow)) {
        // Came down on an edge too high to stand on: no step here, move without one.
        flags = kCollidedNone;
        downFlags = kCollidedNone;
        pos = before;
        if (motion.y > 0) pos = slide(pos, glm::vec3(0, motion.y, 0), 1, flags, Pass::Up);
        pos = slide(pos, horizontal, 4, flags, Pass::Across);
        if (motion.y < 0) pos = slide(pos, glm::vec3(0, motion.y, 0), 3, downFlags, Pass::Down);
    }
    flags |= downFlags;

    noteTriggers(start, pos);
    t.setPosition(pos);
    // Moves the collision object at once, so queries later in the frame find the character in its
    // new place. The stored version marks the transform as already carried over.
    if (object_ && inWorld_) {
        object_->setWorldTransform(bt(capsuleCentre(pos), t.rotation()));
        scene_->bulletWorld().updateSingleAabb(object_.get());
        syncedVersion_ = t.version();
    }
    double dt = Time::deltaTime();
    // Measured from the real displacement, so walking into a wall gives about zero however large
    // the motion was. A zero time step would divide by zero and gives zero velocity.
    velocity_ = dt > 0 ? (pos - start) / static_cast<float>(dt) : glm::vec3(0);
    flags_ = flags;
    return flags;
}

// speed is in units per second and its y is ignored, as the fall speed is kept here between calls.
// Gravity is added even on the ground, after the reset: at -9.81 and 60 frames per second the
// motion is about -0.0027 downward, which presses the capsule to the floor.
bool CharacterController::simpleMove(glm::vec3 speed) {
    float dt = static_cast<float>(Time::deltaTime());
    if (isGrounded()) fallSpeed_ = 0;
    fallSpeed_ += Physics::gravity().y * dt;
    move(glm::vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (isGrounded()) fallSpeed_ = 0;
    return isGrounded();
}

}  // namespace platform
