#pragma once
// A capsule moved by code, not by forces: move() sweeps it against static and
// kinematic colliders (dynamic bodies do not block it), sliding along walls and
// climbing steps up to stepOffset. Writing the transform teleports it (not swept).
// Triggers it overlaps or passes through raise trigger events, as a kinematic body.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace platform {

enum CollisionFlags : unsigned {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

class CharacterController : public Collider {
public:
    CharacterController() { isController_ = true; }
    // Capsule size in the object's units. Writing the value it already has does nothing
    // (a crouch blend may write them every frame); a change re-makes the capsule before
    // the next step or query.
    float height() const { return height_; }
    void setHeight(float h);
    float radius() const { return radius_; }
    void setRadius(float r);
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c);
    float slopeLimit = 45.0f;  // degrees: steeper ground counts as wall
    float stepOffset = 0.3f;   // highest step climbed without jumping
    float skinWidth = 0.08f;   // gap kept to surfaces
    float minMoveDistance = 0.001f;

    // Moves by `motion` (world units), returns what was touched.
    unsigned move(glm::vec3 motion);
    // Moves at `speed` (units/s, y ignored) over this frame with gravity added; true when grounded.
    bool simpleMove(glm::vec3 speed);

    bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    unsigned collisionFlags() const { return flags_; }
    glm::vec3 velocity() const { return velocity_; }  // of the last move, units/s

    // One controller per object.
    bool conflictsWith(const Component& other) const override {
        return dynamic_cast<const CharacterController*>(&other);
    }

protected:
    std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale, glm::vec3& offset, bool movingBody) override;
    bool containsLocal(glm::vec3 p) const override;

private:
    struct SweepResult {
        float fraction = 1;
        glm::vec3 normal{0};
        glm::vec3 point{0};
        bool hit = false;
    };
    // One sweep-and-slide pass along `motion`; adds the touched sides to flags.
    enum class Pass { Across, Up, Down };
    glm::vec3 slide(glm::vec3 position, glm::vec3 motion, int maxIterations, unsigned& flags, Pass pass);
    SweepResult sweep(glm::vec3 from, glm::vec3 to) const;
    glm::vec3 depenetrate(glm::vec3 position) const;
    void noteTriggers(glm::vec3 from, glm::vec3 to);
    glm::vec3 capsuleCentre(glm::vec3 position) const;
    float scaledRadius() const;
    float scaledHalfHeight() const;

    float height_ = 2.0f;
    float radius_ = 0.5f;
    glm::vec3 center_{0};
    unsigned flags_ = kCollidedNone;
    glm::vec3 velocity_{0};
    float fallSpeed_ = 0;                   // simpleMove's accumulated gravity
    float stepTopY_ = 0;                    // during move(): the highest contact that still counts as ground
    std::vector<Collider*> sweptTriggers_;  // reused by every move
};

}  // namespace platform
