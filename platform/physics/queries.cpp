// Scene queries: rays, sphere casts, overlaps and the 2D point tests.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/lookup.h"
#include "platform/log.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/finite.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_scene.h"

namespace platform {

using physics_detail::bt;
using physics_detail::finite;
using physics_detail::gl;

namespace {

// Decides which colliders a query may report. The collectors below use it twice: on whole Bullet
// objects before the narrow test, and again on the single collider that was hit.
struct Filter {
    int layerMask;
    bool triggers;
    bool accepts(const Collider* c) const {
        if (!c || !c->isActiveAndEnabled() || c->destroyPending()) return false;
        if (c->isTrigger() && !triggers) return false;
        // Bit n of the mask stands for layer n: mask 5 (binary 101) accepts layers 0 and 2 and
        // rejects layer 1. The cast to unsigned keeps the shift free of sign extension when bit 31
        // is set.
        return (static_cast<unsigned>(layerMask) >> (c->gameObject().layer() & 31)) & 1u;
    }
    // Broadphase pre-test: a body passes if any of its parts may.
    bool accepts(const btCollisionObject* o) const {
        // The user index tells what the user pointer refers to, so it has to be checked before the
        // cast. An object with neither tag is rejected.
        if (o->getUserIndex() == physics_detail::kColliderObject)
            return accepts(static_cast<const Collider*>(o->getUserPointer()));
        if (o->getUserIndex() == physics_detail::kBodyObject) {
            for (Collider* c : static_cast<const Rigidbody*>(o->getUserPointer())->colliders())
                if (accepts(c)) return true;
        }
        return false;
    }
};

// Needs a non-null collider. The hit's transform is the rigidbody's when there is one, so a hit on
// a child part of a body reports the body's transform, while h.collider still names the part.
RaycastHit makeHit(Collider* c, glm::vec3 point, glm::vec3 normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &c->transform();
    return h;
}

// Far enough to leave every scene's bounds: an "infinite" ray stays precise.
float reach(PhysicsSystem::QueryScenes& scenes, glm::vec3 origin, float maxDistance) {
    float far = 0;
    for (PhysicsScene* s : scenes) {
        btVector3 mn, mx;
        s->bulletWorld().getBroadphase()->getBroadphaseAabb(mn, mx);
        glm::vec3 lo = gl(mn), hi = gl(mx);
        // Takes the farther side of the bounds on each axis, which gives the farthest corner. With
        // bounds of -10 to 10 and the origin at zero, d is (10, 10, 10), its length about 17.3 and
        // the reach about 18.3; a maxDistance of 5 would still cap the result at 5.
        glm::vec3 d = glm::max(glm::abs(lo - origin), glm::abs(hi - origin));
        // Bounds that are not finite would spoil the ray's end point, so a fixed long reach takes
        // their place.
        if (std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z))
            far = std::max(far, glm::length(d) + 1.0f);
        else
            far = std::max(far, 1e5f);
    }
    return std::min(maxDistance, std::max(far, 1.0f));
}

// Gathers the nearest hit on each accepted collider along one ray. One out vector is shared by the
// collectors of all the scenes queried.
struct RayCollector : btCollisionWorld::RayResultCallback {
    Filter filter;
    glm::vec3 origin, direction;
    float length = 0;
    std::vector<RaycastHit>* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the index of the child in m_triangleIndex; -1 means
        // no index was given.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // A body with a single collider has only part 0, so whatever index Bullet reported is
        // overridden.
        if (r.m_collisionObject->getUserIndex() == physics_detail::kBodyObject &&
            static_cast<const Rigidbody*>(r.m_collisionObject->getUserPointer())->colliders().size() == 1)
            child = 0;
        Collider* c = physics_detail::colliderOf(r.m_collisionObject, child);
        // The broadphase test passes a body if one of its parts is accepted, so the part itself is
        // checked here. A collider that contains the ray's origin is not reported.
        if (!filter.accepts(c) || c->containsPoint(origin)) return m_closestHitFraction;
        // Bullet may give the normal in the object's space, in which case the object's rotation
        // turns it into a world normal.
        glm::vec3 n =
            gl(normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        // The fraction runs from 0 to 1 over the ray as cast: 0.25 of a ray 20 long is a distance
        // of 5.
        float distance = static_cast<float>(r.m_hitFraction) * length;
        // Several faces or parts can report the same collider, so a later hit replaces the entry
        // only if it is nearer.
        for (RaycastHit& h : *out)
            if (h.collider == c) {
                if (distance < h.distance)
                    h = makeHit(c, origin + direction * distance, glm::normalize(n), distance);
                return m_closestHitFraction;
            }
        out->push_back(makeHit(c, origin + direction * distance, glm::normalize(n), distance));
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep looking: every hit is wanted
    }
};

// Fills out with at most one hit per collider over all the query scenes, nearest first. Bad input
// or a zero-length direction leaves it empty.
void rayAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask, bool triggers,
            std::vector<RaycastHit>& out) {
    out.clear();
    // Only NaN is refused for maxDistance: infinity is allowed, and reach turns it into a finite
    // length.
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance)) return;
    float len = glm::length(direction);
    // The comparisons are written negated so that NaN fails them as well.
    if (!(len > 1e-8f) || !std::isfinite(len) || !(maxDistance > 0)) return;
    // With a unit direction, distances come out in world units whatever length the caller's vector
    // had.
    direction /= len;
    PhysicsSystem::QueryScenes scenes = physicsSystem().queryScenes();
    if (scenes.empty()) return;
    float length = reach(scenes, origin, maxDistance);
    for (PhysicsScene* s : scenes) {
        RayCollector cb;
        cb.filter = {layerMask, triggers};
        cb.origin = origin;
        cb.direction = direction;
        cb.length = length;
        cb.out = &out;
        // Selects Bullet's GJK ray test for convex shapes in place of the faster, approximate
        // default.
        cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        s->bulletWorld().rayTest(bt(origin), bt(origin + direction * length), cb);
    }
    // The limit is inclusive: a hit at exactly maxDistance is kept.
    std::erase_if(out, [&](const RaycastHit& h) { return h.distance > maxDistance; });
    // Ties (two faces at one distance) go by creation order, the same on every run.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->serial() < b.collider->serial();
    });
}

// Collects each accepted collider that touches the probe, once.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    Filter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports pairs that are near but apart, with a positive distance. Touching or
        // overlapping pairs have a distance of zero or less, and the small tolerance absorbs
        // rounding.
        if (cp.getDistance() > 1e-4f) return 0;
        // The probe can be on either side of the pair, and the child index must be taken from the
        // side that is not the probe.
        bool probeIs0 = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = physics_detail::colliderOf(other, probeIs0 ? index1 : index0);
        if (!filter.accepts(c)) return 0;
        // One collider can yield many contact points.
        if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

// Tests a sphere against every query scene without adding it to a world. Results are grouped by
// scene, and a negative or non-finite radius gives none.
void overlap(glm::vec3 centre, float radius, int layerMask, bool triggers, std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0) || !std::isfinite(radius) || !finite(centre)) return;
    PhysicsSystem::QueryScenes scenes = physicsSystem().queryScenes();
    // A zero radius is valid and tests a tiny sphere, so a point query still has a shape to
    // collide with.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
    for (PhysicsScene* s : scenes) {
        std::size_t first = out.size();
        OverlapCollector cb;
        cb.filter = {layerMask, triggers};
        cb.probe = &probe;
        cb.out = &out;
        s->bulletWorld().contactTest(&probe, cb);
        // Creation order within each scene (the order Bullet finds them in is not ours).
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                  [](Collider* a, Collider* b) { return a->serial() < b->serial(); });
    }
}

// Keeps only the nearest accepted hit of a sphere sweep, leaving out the colliders listed in
// exclude, which must be set before the sweep.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    Filter filter;
    const std::vector<Collider*>* exclude = nullptr;
    float length = 0;
    std::optional<RaycastHit> best;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = physics_detail::colliderOf(r.m_hitCollisionObject, child);
        if (!filter.accepts(c)) return m_closestHitFraction;
        if (std::find(exclude->begin(), exclude->end(), c) != exclude->end()) return m_closestHitFraction;
        float distance = static_cast<float>(r.m_hitFraction) * length;
        // At equal distances the hit found first stays.
        if (best && best->distance <= distance) return m_closestHitFraction;
        glm::vec3 n = gl(normalInWorldSpace
                             ? r.m_hitNormalLocal
                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        float nl = glm::length(n);
        // A zero normal is passed on as it is, since dividing by its length would give NaN.
        best = makeHit(c, gl(r.m_hitPointLocal), nl > 0 ? n / nl : n, distance);
        // Lowering the fraction lets Bullet skip whatever lies farther along the sweep. The ray
        // collector leaves it alone because it wants every hit.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

}  // namespace

namespace Physics {

std::vector<RaycastHit> raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                                   bool hitTriggers) {
    std::vector<RaycastHit> out;
    rayAll(origin, direction, maxDistance, layerMask, hitTriggers, out);
    return out;
}

// Collects every hit and returns the first, so nearest-first order and the tie rule are the same
// as in raycastAll. The thread_local buffer only saves allocations; rayAll clears it at the start
// of each call.
std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                                  bool hitTriggers) {
    thread_local std::vector<RaycastHit> hits;
    rayAll(origin, direction, maxDistance, layerMask, hitTriggers, hits);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

// The reported distance is how far the sphere's centre travels, not how far the touched point is.
// A sphere of radius 0.5 moving towards a wall 5 units away touches it after 4.5.
std::optional<RaycastHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                     int layerMask, bool hitTriggers) {
    float len = glm::length(direction);
    // The direction needs no finite check of its own, because a NaN or infinite component makes
    // len fail these tests.
    if (!finite(origin) || !(len > 1e-8f) || !std::isfinite(len) || !(maxDistance > 0) || !(radius > 0) ||
        !std::isfinite(radius))
        return std::nullopt;
    direction /= len;
    thread_local std::vector<Collider*> inside;
    // Must run before the sweep, since the collectors use this list to leave out colliders that
    // already overlap the sphere at its start.
    overlap(origin, radius, layerMask, hitTriggers, inside);  // never reported
    PhysicsSystem::QueryScenes scenes = physicsSystem().queryScenes();
    if (scenes.empty()) return std::nullopt;
    float length = reach(scenes, origin, maxDistance);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), bt(origin));
    btTransform to(btQuaternion::getIdentity(), bt(origin + direction * length));
    std::optional<RaycastHit> best;
    for (PhysicsScene* s : scenes) {
        SweepCollector cb;
        cb.filter = {layerMask, hitTriggers};
        cb.exclude = &inside;
        cb.length = length;
        s->bulletWorld().convexSweepTest(&sphere, from, to, cb, 0);
        // Each scene gives its own nearest hit. The strict comparison lets the earlier scene win a
        // tie.
        if (cb.best && (!best || cb.best->distance < best->distance)) best = cb.best;
    }
    if (best && best->distance > maxDistance) return std::nullopt;
    return best;
}

std::vector<Collider*> overlapSphere(glm::vec3 centre, float radius, int layerMask, bool hitTriggers) {
    std::vector<Collider*> out;
    overlap(centre, radius, layerMask, hitTriggers, out);
    return out;
}

bool checkSphere(glm::vec3 centre, float radius, int layerMask, bool hitTriggers) {
    thread_local std::vector<Collider*> found;
    overlap(centre, radius, layerMask, hitTriggers, found);
    return !found.empty();
}

namespace {
// Distance in the z = 0 plane from `p` to a 2D collider (0 inside).
float distance2D(Collider& c, glm::vec2 p) {
    const Transform& t = c.transform();
    glm::vec3 scale = glm::abs(t.lossyScale());
    glm::quat r = t.rotation();
    // The point is given the collider's own z before the rotation is undone, so depth does not
    // count for an unrotated collider. Scale is not removed here, which is why offsets and sizes
    // are scaled below.
    glm::vec3 local = glm::inverse(r) * (glm::vec3(p, t.position().z) - t.position());
    if (auto* box = dynamic_cast<BoxCollider2D*>(&c)) {
        glm::vec2 q = glm::vec2(local) - box->offset() * glm::vec2(scale);
        glm::vec2 half = glm::abs(box->size()) * glm::vec2(scale) * 0.5f;
        // Distance beyond the box's edge on each axis, zero within it. A box of size (2, 2) scaled
        // by (2, 1) has half extents (2, 1), so a local point at (3, 0) gives d = (1, 0) and a
        // distance of 1.
        glm::vec2 d = glm::max(glm::abs(q) - half, glm::vec2(0));
        return glm::length(d);
    }
    if (auto* circle = dynamic_cast<CircleCollider2D*>(&c)) {
        glm::vec2 q = glm::vec2(local) - circle->offset() * glm::vec2(scale);
        // A circle stays a circle under uneven scale and takes the larger of the two axes.
        float radius = std::abs(circle->radius()) * std::max(scale.x, scale.y);
        return std::max(0.0f, glm::length(q) - radius);
    }
    // Other collider types get a distance so large that ordinary radii never reach it.
    return 1e30f;
}

// Walks the scenes and their colliders in stored order, so with firstOnly the result is the first
// match and not the nearest. Triggers count as matches.
void points2D(glm::vec2 point, float radius, int layerMask, std::vector<Collider*>& out, bool firstOnly) {
    out.clear();
    PhysicsSystem::QueryScenes scenes = physicsSystem().queryScenes();
    Filter f{layerMask, true};
    for (PhysicsScene* s : scenes)
        for (Collider* c : s->colliders()) {
            if (!c->is2D() || !f.accepts(c)) continue;
            // The small tolerance makes a point on the edge count as inside despite rounding.
            if (distance2D(*c, point) <= radius + 1e-6f) {
                out.push_back(c);
                if (firstOnly) return;
            }
        }
}
}  // namespace

Collider* overlapPoint2D(glm::vec2 point, int layerMask) {
    thread_local std::vector<Collider*> out;
    points2D(point, 0, layerMask, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<Collider*> overlapPointAll2D(glm::vec2 point, int layerMask) {
    std::vector<Collider*> out;
    points2D(point, 0, layerMask, out, false);
    return out;
}

Collider* overlapCircle2D(glm::vec2 centre, float radius, int layerMask) {
    thread_local std::vector<Collider*> out;
    // A negative radius becomes zero, which makes this a point test.
    points2D(centre, std::max(0.0f, radius), layerMask, out, true);
    return out.empty() ? nullptr : out.front();
}

void ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        log::warn("physics: layer pair ({}, {}) out of range 0..31", layerA, layerB);
        return;
    }
    // The system stores which layers collide, the opposite of what this function is given, so the
    // flag is inverted here and again in the getter.
    physicsSystem().setLayersCollide(layerA, layerB, !ignore);
}

bool getIgnoreLayerCollision(int layerA, int layerB) {
    return !physicsSystem().layersCollide(layerA, layerB);
}

glm::vec3 gravity() {
    return physicsSystem().gravity();
}
void setGravity(glm::vec3 g) {
    physicsSystem().setGravity(g);
}

}  // namespace Physics
}  // namespace platform
