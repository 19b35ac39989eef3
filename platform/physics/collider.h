#pragma once
// Colliders: the shapes physics sees. A collider on an object (or below it) with a
// Rigidbody moves with that body (children form a compound); a collider with no
// rigidbody above it is static and follows its object's transform when code moves it.
// Geometry setters re-build the shape before the next physics step or query.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleIndexVertexArray;

namespace platform {

class Rigidbody;
class PhysicsScene;

// Surface response. Pairs combine by averaging, as the usual engines do by default.
struct PhysicsMaterial {
    float friction = 0.6f;    // 0 = ice
    float bounciness = 0.0f;  // 0..1, restitution
};

struct ContactPoint {
    glm::vec3 point{0};
    glm::vec3 normal{0};   // points from the other collider toward the receiving one
    float separation = 0;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What onCollisionEnter/Stay/Exit receive; seen from the receiving object's side.
// Only valid during the callback (contacts point into a buffer reused every step).
class Collision {
public:
    Collider* collider() const { return collider_; }     // the other collider
    Rigidbody* rigidbody() const { return rigidbody_; }  // the other body, or null (static)
    GameObject& gameObject() const;                      // the other collider's object
    Transform& transform() const;                        // the other body's, or the collider's
    std::span<const ContactPoint> contacts() const {
        load();
        return contacts_;
    }
    int contactCount() const { return static_cast<int>(contacts().size()); }
    glm::vec3 relativeVelocity() const { return relativeVelocity_; }  // this side's minus the other's
    glm::vec3 impulse() const {  // total impulse of the step (N·s), toward this side
        load();
        return impulse_;
    }

private:
    friend class PhysicsScene;
    void load() const;  // contact points are read from the simulation on first use
    Collider* collider_ = nullptr;
    Rigidbody* rigidbody_ = nullptr;
    glm::vec3 relativeVelocity_{0};
    PhysicsScene* scene_ = nullptr;
    std::uint32_t pair_ = 0;
    bool flip_ = false;
    mutable bool loaded_ = true;
    mutable std::span<const ContactPoint> contacts_;
    mutable glm::vec3 impulse_{0};
};

// A triangle mesh for MeshCollider, in the object's local space.
struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    const PhysicsMaterial& material() const { return material_; }
    void setMaterial(PhysicsMaterial m);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Thin colliders on the z = 0 plane that the 2D point tests see.
    virtual bool is2D() const { return false; }
    // World position of the shape's centre (the object's position plus the scaled centre).
    glm::vec3 shapeCentre() const;
    // Order in which the collider joined its physics scene (0 while not in one).
    std::uint64_t serial() const { return serial_; }

    // World-space bounds of the shape (as last synced).
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
    // True when the world point lies inside the shape (surface included). A static
    // triangle mesh has no inside and returns false.
    bool containsPoint(glm::vec3 worldPoint) const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onTransformParentChanged() override;

    // The shape in the collider's own frame, sized by `scale` (the object's lossy
    // scale, absolute). `offset` receives the shape's centre in the object's rotated
    // frame, scaled. `movingBody`: the shape is part of a dynamic body.
    virtual std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale, glm::vec3& offset,
                                                        bool movingBody) = 0;
    // Inside test for `p` relative to the shape centre, in the object's rotated frame and
    // world units (scale applied, as by makeShape).
    virtual bool containsLocal(glm::vec3 p) const = 0;
    void shapeChanged();  // geometry setters call it
    const btCollisionShape* shape() const { return shape_.get(); }
    PhysicsScene* physicsScene() const { return scene_; }

    bool isTrigger_ = false;
    bool isController_ = false;  // a CharacterController (moves as a kinematic body)
    PhysicsMaterial material_{};

private:
    friend class PhysicsScene;
    friend class Rigidbody;
    friend class CharacterController;

    PhysicsScene* scene_ = nullptr;  // set while registered
    Rigidbody* body_ = nullptr;      // attached body (solid child or attached trigger)
    int childIndex_ = -1;            // index in the body's compound, -1 when not a child
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object: static, trigger or controller
    glm::vec3 shapeOffset_{0};                   // shape centre in the object's frame (scaled)
    glm::vec3 shapeScale_{1};
    std::uint64_t syncedVersion_ = ~0ull;
    std::uint64_t serial_ = 0;  // creation order inside the physics scene
    bool dirty_ = false;        // queued for re-attach
    bool inWorld_ = false;
};

class BoxCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c) { center_ = c, shapeChanged(); }
    glm::vec3 size() const { return size_; }
    void setSize(glm::vec3 s) { size_ = s, shapeChanged(); }

protected:
    std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale, glm::vec3& offset, bool movingBody) override;
    bool containsLocal(glm::vec3 p) const override;
    glm::vec3 center_{0};
    glm::vec3 size_{1};
};

class SphereCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c) { center_ = c, shapeChanged(); }
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r, shapeChanged(); }

protected:
    std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale, glm::vec3& offset, bool movingBody) override;
    bool containsLocal(glm::vec3 p) const override;
    glm::vec3 center_{0};
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c) { center_ = c, shapeChanged(); }
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r, shapeChanged(); }
    float height() const { return height_; }  // end to end, caps included
    void setHeight(float h) { height_ = h, shapeChanged(); }
    int direction() const { return direction_; }  // 0 = X, 1 = Y, 2 = Z
    void setDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale, glm::vec3& offset, bool movingBody) override;
    bool containsLocal(glm::vec3 p) const override;
    glm::vec3 center_{0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A convex hull of the mesh's vertices, or (convex = false) the triangle mesh itself.
// A triangle mesh only suits static and kinematic use; on a moving body it is replaced
// by its hull, with a warning.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<const CollisionMesh> mesh) { mesh_ = std::move(mesh), shapeChanged(); }
    bool convex() const { return convex_; }
    void setConvex(bool c) { convex_ = c, shapeChanged(); }

protected:
    std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale, glm::vec3& offset, bool movingBody) override;
    bool containsLocal(glm::vec3 p) const override;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
    // Triangle-mesh storage that Bullet references (scaled copies).
    std::vector<float> scaledVertices_;
    std::vector<int> triangleIndices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
};

// 2D colliders: thin 3D shapes on the z = 0 plane, as 2D games use them.
class BoxCollider2D : public Collider {
public:
    glm::vec2 offset() const { return offset_; }
    void setOffset(glm::vec2 o) { offset_ = o, shapeChanged(); }
    glm::vec2 size() const { return size_; }
    void setSize(glm::vec2 s) { size_ = s, shapeChanged(); }
    bool is2D() const override { return true; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale, glm::vec3& offset, bool movingBody) override;
    bool containsLocal(glm::vec3 p) const override;
    glm::vec2 offset_{0};
    glm::vec2 size_{1};
};

class CircleCollider2D : public Collider {
public:
    glm::vec2 offset() const { return offset_; }
    void setOffset(glm::vec2 o) { offset_ = o, shapeChanged(); }
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r, shapeChanged(); }
    bool is2D() const override { return true; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale, glm::vec3& offset, bool movingBody) override;
    bool containsLocal(glm::vec3 p) const override;
    glm::vec2 offset_{0};
    float radius_ = 0.5f;
};

// Half thickness (z) of the 2D colliders' thin shapes, in world units.
inline constexpr float kCollider2DHalfDepth = 0.05f;

}  // namespace platform
