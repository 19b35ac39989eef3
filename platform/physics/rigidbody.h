#pragma once
// A simulated body. Colliders on its object and on children (without a body of their
// own) form its shape. Writing the object's transform teleports the body; a dynamic
// body writes its pose back to the transform after every physics step.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace platform {

class Collider;
class PhysicsScene;

enum class ForceMode {
    Force,           // mass·distance/time², applied over the next physics step
    Acceleration,    // distance/time², over the next step, mass ignored
    Impulse,         // mass·distance/time, at once
    VelocityChange,  // distance/time, at once, mass ignored
};

// Freeze flags (combine with |).
enum RigidbodyConstraints : unsigned {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

enum class RigidbodyInterpolation { None };

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float kg);  // clamped to at least 1e-7
    float drag() const { return drag_; }
    void setDrag(float d);  // 1/s, linear damping
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool k);
    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned flags);
    RigidbodyInterpolation interpolation() const { return RigidbodyInterpolation::None; }

    glm::vec3 velocity() const;  // units/s
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;  // radians/s
    void setAngularVelocity(glm::vec3 w);

    // World pose of the body (as of the last step or teleport).
    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(glm::vec3 p);  // teleports body and transform
    void setRotation(glm::quat q);
    // Kinematic bodies: move to the pose over the next step, pushing what they meet.
    // A dynamic body is teleported instead.
    void movePosition(glm::vec3 p);
    void moveRotation(glm::quat q);

    // Forces on a kinematic body do nothing.
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // Force `power` pointing from `centre` (lowered by `upwardsModifier`, world units) to
    // the body's position, falling off linearly with the distance from `centre` to zero at
    // `radius` (0 = no falloff). A body at `centre` with a lift goes straight up at full
    // power; one at the lowered centre itself gets nothing.
    void addExplosionForce(float power, glm::vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    // The colliders that make up the body (after the next rebuild).
    const std::vector<Collider*>& colliders() const { return colliders_; }

    // One body per object.
    bool conflictsWith(const Component& other) const override {
        return dynamic_cast<const Rigidbody*>(&other);
    }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onTransformParentChanged() override;

private:
    friend class PhysicsScene;
    friend class Collider;

    bool ensureBody() const;  // rebuilds pending changes; false when not in a world
    void applyDamping();
    void applyFactors();
    void applyMassProps();
    void applyGravity();
    void markDirty();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    unsigned constraints_ = kConstraintsNone;
    glm::vec3 pendingVelocity_{0};
    glm::vec3 pendingAngularVelocity_{0};
    glm::vec3 preStepVelocity_{0};  // before the last step's contacts changed it

    PhysicsScene* scene_ = nullptr;
    Transform* transform_ = nullptr;  // set while in a scene
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> placeholder_;  // shape of a body with no solid collider
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> colliders_;  // solid colliders; index = compound child
    std::vector<Collider*> triggers_;   // attached trigger colliders (own objects)
    std::uint64_t syncedVersion_ = ~0ull;
    bool dirty_ = false;
    bool inWorld_ = false;
    bool hasSolid_ = false;
    bool kinematicTargetSet_ = false;
    glm::vec3 kinematicTargetPos_{0};
    glm::quat kinematicTargetRot_{1, 0, 0, 0};
};

}  // namespace platform
