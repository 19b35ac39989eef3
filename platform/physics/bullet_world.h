#pragma once
// Bullet objects of one physics scene (private to the physics module).

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
class PhysicsScene;
class Collider;
class Rigidbody;
}  // namespace platform

namespace platform::physics_detail {

struct PairFilter : btOverlapFilterCallback {
    PhysicsScene* scene = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct BulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
};

inline btVector3 bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion bt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat gl(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform bt(glm::vec3 p, glm::quat q) {
    return btTransform(bt(q), bt(p));
}

// The collider a collision object (and compound child index) stands for.
Collider* colliderOf(const btCollisionObject* o, int childIndex);
// The body a collision object belongs to (its own, or the body of an attached trigger).
Rigidbody* bodyOf(const btCollisionObject* o);

}  // namespace platform::physics_detail
