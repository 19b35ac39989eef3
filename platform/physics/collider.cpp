/*
 * Builds the Bullet shapes of the collider types, answers whether a point lies inside them, and
 * keeps each collider registered with the right physics scene. Setters only queue a collider as
 * dirty. The scene's flush, which some queries here force first, brings it up to date. makeShape
 * turns size fields and absolute scale into a shape plus an offset, while containsLocal repeats
 * the same sizing for a point already moved into the shape's frame. The two must change together,
 * or point tests will disagree with the simulation.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "platform/core/lookup.h"
#include "platform/log.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using physics_detail::bt;
using physics_detail::gl;

GameObject& Collision::gameObject() const {
    return collider_->gameObject();
}

Transform& Collision::transform() const {
    return rigidbody_ ? rigidbody_->transform() : collider_->transform();
}

Collider::Collider() = default;

// scene_ is set only while registered, so whichever of onDisable, onDestroy and this destructor
// comes first does the removal and the others skip it.
Collider::~Collider() {
    if (scene_) scene_->removeCollider(*this);
}

void Collider::onEnable() {
    physicsSceneOf(*this).addCollider(*this);
}

void Collider::onDisable() {
    if (scene_) scene_->removeCollider(*this);
}

void Collider::onDestroy() {
    if (scene_) scene_->removeCollider(*this);
}

void Collider::onTransformParentChanged() {
    // A new parent may bring (or take away) a body, or another scene.
    if (!scene_) return;
    if (&gameObject().scene() != &scene_->scene()) {
        // Leave the old scene before joining the new one, as a collider holds one scene_ and one
        // serial at a time. Within the same scene, queueing a re-attach is enough.
        scene_->removeCollider(*this);
        physicsSceneOf(*this).addCollider(*this);
        return;
    }
    scene_->markDirty(*this);
}

void Collider::shapeChanged() {
    if (scene_) scene_->markDirty(*this);
}

// Setting the present value returns early, so it does not restart the collider's contacts. The old
// body is read before the removal and queued at the end, so it is refreshed even if the collider
// is inactive and not added again.
void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (!scene_) return;
    // Its pairs change kind: end them silently, they start again as the new kind.
    Rigidbody* b = body_;
    scene_->removeCollider(*this);
    if (isActiveAndEnabled()) physicsSceneOf(*this).addCollider(*this);
    if (b && b->scene_) b->scene_->markDirty(*b);
}

// Friction has no upper limit, bounciness does: 1.5 and 1.5 are stored as 1.5 and 1. The new
// values take the same dirty path as a geometry change.
void Collider::setMaterial(PhysicsMaterial m) {
    m.friction = std::max(0.0f, m.friction);
    m.bounciness = std::clamp(m.bounciness, 0.0f, 1.0f);
    material_ = m;
    shapeChanged();
}

// Although const, this may flush the scene: after a reparent body_ can still name the former body
// until the queued re-attach has run.
Rigidbody* Collider::attachedRigidbody() const {
    if (scene_ && dirty_) scene_->flush();
    return body_;
}

// Does not flush, so a size set just before is not yet included, though position and rotation are
// read live. Without a shape, both bounds collapse to the object's position.
glm::vec3 Collider::boundsMin() const {
    if (!shape_) return transform().position();
    btTransform t =
        bt(transform().position() + transform().rotation() * shapeOffset_, transform().rotation());
    btVector3 mn, mx;
    shape_->getAabb(t, mn, mx);
    return gl(mn);
}

glm::vec3 Collider::boundsMax() const {
    if (!shape_) return transform().position();
    btTransform t =
        bt(transform().position() + transform().rotation() * shapeOffset_, transform().rotation());
    btVector3 mn, mx;
    shape_->getAabb(t, mn, mx);
    return gl(mx);
}

glm::vec3 Collider::shapeCentre() const {
    const Transform& t = transform();
    return t.position() + t.rotation() * shapeOffset_;
}

// The flush comes before the null check because it may build or replace the shape and its offset.
// Only translation and rotation are undone; scale stays in, since containsLocal works in world
// units.
bool Collider::containsPoint(glm::vec3 worldPoint) const {
    if (scene_ && dirty_) scene_->flush();
    if (!shape_) return false;
    const Transform& t = transform();
    glm::quat r = t.rotation();
    glm::vec3 centre = t.position() + r * shapeOffset_;
    return containsLocal(glm::inverse(r) * (worldPoint - centre));
}

// ---- shapes -----------------------------------------------------------------------------

namespace {
constexpr float kMinSize = 1e-4f;

// Bullet keeps a margin inside boxes; thin boxes need a smaller one.
// Non-finite sizes (bad scene data) become the smallest shape rather than poison Bullet.
float sane(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

std::unique_ptr<btCollisionShape> box(glm::vec3 half) {
    // sane() has to run inside the max: std::max with NaN as its first argument returns NaN, and
    // infinity would pass the lower limit. A NaN extent thus becomes 0, then 1e-4.
    for (int i = 0; i < 3; ++i) half[i] = std::max(sane(half[i]), kMinSize);
    auto s = std::make_unique<btBoxShape>(bt(half));
    float smallest = std::min({half.x, half.y, half.z});
    // With half extents (1, 1, 0.05) the margin is 0.025, so it never takes more than half of the
    // thinnest side.
    s->setMargin(std::min(0.04f, smallest * 0.5f));
    return s;
}

// Clamping the axis coordinate gives the nearest point of the inner segment. With radius 0.5 and
// halfSegment 0.5, a point 0.9 up the axis is 0.4 from the segment end and so inside.
bool insideCapsule(glm::vec3 p, int axis, float radius, float halfSegment) {
    glm::vec3 q = p;
    q[axis] = std::clamp(p[axis], -halfSegment, halfSegment);
    return glm::dot(p - q, p - q) <= radius * radius + 1e-6f;
}

// Both transforms share the hull's own frame, so `p` must already be relative to it. The
// penetration solver supplies a negative distance for points deep inside, where plain GJK gives
// none.
bool gjkInside(const btConvexShape& shape, glm::vec3 p) {
    // Distance from a point (a tiny sphere) to the hull; inside when not positive.
    btSphereShape point(0.0f);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&shape, &point, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA.setIdentity();
    input.m_transformB.setIdentity();
    input.m_transformB.setOrigin(bt(p));
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    return out.m_hasResult && out.m_distance <= 1e-4f;
}
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(glm::vec3 scale, glm::vec3& offset, bool) {
    offset = center_ * scale;
    return box(glm::abs(size_) * scale * 0.5f);
}

bool BoxCollider::containsLocal(glm::vec3 p) const {
    glm::vec3 half = glm::abs(size_) * glm::abs(transform().lossyScale()) * 0.5f + 1e-6f;
    return glm::all(glm::lessThanEqual(glm::abs(p), half));
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(glm::vec3 scale, glm::vec3& offset, bool) {
    offset = center_ * scale;
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
    // containsLocal applies the same choice.
    float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(kMinSize, sane(std::abs(radius_) * s)));
}

bool SphereCollider::containsLocal(glm::vec3 p) const {
    glm::vec3 scale = glm::abs(transform().lossyScale());
    float r = std::abs(radius_) * std::max({scale.x, scale.y, scale.z});
    return glm::dot(p, p) <= r * r + 1e-6f;
}

// Keeps direction_ within 0..2, which capsuleDims and insideCapsule rely on when they index a
// vector with it.
void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        log::warn("physics: capsule direction {} on '{}' is not 0, 1 or 2; using 1 (Y)", axis,
                  gameObject().name());
        axis = 1;
    }
    direction_ = axis;
    shapeChanged();
}

namespace {
// Radius follows the larger scale across the axis, height the scale along it. Radius 0.5, height
// 2, axis Y, scale (2, 3, 1): r = 1, h = 6, halfSegment = 2. A height below the diameter gives
// halfSegment 0, a sphere.
void capsuleDims(glm::vec3 scale, int axis, float radius, float height, float& r, float& halfSegment) {
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, scale[i]);
    r = std::max(kMinSize, sane(std::abs(radius) * across));
    float h = sane(std::abs(height) * scale[axis]);
    halfSegment = std::max(0.0f, h * 0.5f - r);
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(glm::vec3 scale, glm::vec3& offset, bool) {
    offset = center_ * scale;
    float r, hs;
    capsuleDims(scale, direction_, radius_, height_, r, hs);
    // Bullet's capsule height is the distance between the cap centres, without the caps, hence
    // twice the half segment.
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, hs * 2);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, hs * 2);
    return std::make_unique<btCapsuleShape>(r, hs * 2);
}

bool CapsuleCollider::containsLocal(glm::vec3 p) const {
    float r, hs;
    capsuleDims(glm::abs(transform().lossyScale()), direction_, radius_, height_, r, hs);
    return insideCapsule(p, direction_, r, hs);
}

MeshCollider::MeshCollider() = default;

// This class's members are destroyed before ~Collider runs, so leaving the removal to the base
// would keep the shape in the world after its vertex and index arrays are gone.
MeshCollider::~MeshCollider() {
    // The shape references meshInterface_: let the base drop it first.
    if (PhysicsScene* s = physicsScene()) s->removeCollider(*this);
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(glm::vec3 scale, glm::vec3& offset,
                                                          bool movingBody) {
    offset = glm::vec3(0);
    if (!mesh_ || mesh_->vertices.empty()) {
        log::warn("physics: mesh collider on '{}' has no mesh", gameObject().name());
        return nullptr;
    }
    if (convex_ || movingBody) {
        if (!convex_)
            log::warn("physics: triangle mesh collider on moving body '{}' uses its convex hull",
                      gameObject().name());
        auto hull = std::make_unique<btConvexHullShape>();
        // `false` puts off the bounds update for each point; the single recalcLocalAabb after the
        // loop does it once.
        for (glm::vec3 v : mesh_->vertices) hull->addPoint(bt(v * scale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
    }
    // Integer division drops an incomplete last triangle: 7 indices give 2 triangles, and only the
    // first 6 are read.
    const std::size_t triCount = mesh_->indices.size() / 3;
    if (triCount == 0) {
        log::warn("physics: mesh collider on '{}' has no triangles", gameObject().name());
        return nullptr;
    }
    scaledVertices_.clear();
    scaledVertices_.reserve(mesh_->vertices.size() * 3);
    for (glm::vec3 v : mesh_->vertices) {
        glm::vec3 s = v * scale;
        scaledVertices_.insert(scaledVertices_.end(), {s.x, s.y, s.z});
    }
    triangleIndices_.clear();
    triangleIndices_.reserve(triCount * 3);
    for (std::size_t i = 0; i < triCount * 3; ++i) {
        std::uint32_t idx = mesh_->indices[i];
        // Bullet does not check indices, so a bad one would make it read past the vertex array.
        // The whole mesh is refused, not just that triangle.
        if (idx >= mesh_->vertices.size()) {
            log::warn("physics: mesh collider on '{}' has an index out of range ({})", gameObject().name(),
                      idx);
            return nullptr;
        }
        triangleIndices_.push_back(static_cast<int>(idx));
    }
    // Bullet keeps these pointers and copies nothing, so the arrays and the interface are members
    // that outlive the shape. Strides are in bytes: three ints per triangle, three floats per
    // vertex.
    meshInterface_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triCount), triangleIndices_.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh_->vertices.size()), scaledVertices_.data(),
        3 * static_cast<int>(sizeof(float)));
    return std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), true);
}

bool MeshCollider::containsLocal(glm::vec3 p) const {
    if (!shape() || !shape()->isConvex()) return false;  // a triangle mesh is a surface
    // The isConvex check above makes this cast valid.
    return gjkInside(*static_cast<const btConvexShape*>(shape()), p);
}

std::unique_ptr<btCollisionShape> BoxCollider2D::makeShape(glm::vec3 scale, glm::vec3& offset, bool) {
    offset = glm::vec3(offset_, 0) * scale;
    glm::vec2 half = glm::abs(size_) * glm::vec2(scale) * 0.5f;
    // Depth is a fixed world size, untouched by the object's z scale; containsLocal tests z
    // against the same constant.
    return box({half.x, half.y, kCollider2DHalfDepth});
}

bool BoxCollider2D::containsLocal(glm::vec3 p) const {
    glm::vec2 half = glm::abs(size_) * glm::vec2(glm::abs(transform().lossyScale())) * 0.5f + 1e-6f;
    return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y &&
           std::abs(p.z) <= kCollider2DHalfDepth + 1e-6f;
}

std::unique_ptr<btCollisionShape> CircleCollider2D::makeShape(glm::vec3 scale, glm::vec3& offset, bool) {
    offset = glm::vec3(offset_, 0) * scale;
    float r = std::max(kMinSize, sane(std::abs(radius_) * std::max(scale.x, scale.y)));
    // A flat cylinder along Z. Its radius takes the larger of the x and y scales, so a non-uniform
    // scale gives a bigger circle, not an ellipse.
    return std::make_unique<btCylinderShapeZ>(btVector3(r, r, kCollider2DHalfDepth));
}

bool CircleCollider2D::containsLocal(glm::vec3 p) const {
    glm::vec3 scale = glm::abs(transform().lossyScale());
    float r = std::abs(radius_) * std::max(scale.x, scale.y);
    return p.x * p.x + p.y * p.y <= r * r + 1e-6f && std::abs(p.z) <= kCollider2DHalfDepth + 1e-6f;
}

}  // namespace platform
