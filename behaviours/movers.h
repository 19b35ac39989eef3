#pragma once
// Components that move, turn or re-parent the object that carries them: a wanderer, a
// chaser, a smoothed follower, a straight-line mover, a spinner, a re-parenting handler and
// a component without behaviour. Each works on its own object and its scene-set fields.
// Positions are world positions, speeds are world units (or degrees) per scaled second.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace platform {
class Animator;
}

namespace behaviours {

// Walks forever between random points of a box: each leg draws a target (x, then y, then z,
// uniformly between the corners), mirrors the object on x to face it, walks there in a drawn
// move time with the animator's walking bool on, then stands for a drawn wait time. The
// position is set before the frame time is added, so each leg ends one frame short of its
// target and the next leg starts from there.
class AlienMove : public platform::Component {
public:
    glm::vec3 m_TopLeftBound{0};
    glm::vec3 m_BottomRightBound{0};
    float m_MinMoveTime = 2;  // seconds
    float m_MaxMoveTime = 5;
    float m_MinWaitTime = 0;
    float m_MaxWaitTime = 2;
    platform::Ref<platform::Animator> m_Animator;

protected:
    void awake() override;
    void start() override;

private:
    platform::Routine wander();
    platform::Routine walkLeg(glm::vec3 target, float moveTime, float waitTime);
    void setWalking(bool walking);

    platform::Ref<platform::Transform> self_;
    glm::vec3 previousTarget_{0};
    bool warnedAnimator_ = false;
};

// Runs toward `player` at `speed`, in its own local axes (a turned chaser runs a turned way).
// Standing on the player (closer than 1e-5) it does not move.
class PlayerChaser : public platform::Component {
public:
    platform::Ref<platform::Transform> player;
    float speed = 5;  // units per second

protected:
    void update() override;

private:
    bool warned_ = false;
};

// Keeps the offset to `target` measured on its first frame, closing the gap every physics
// step by `smoothing` x step time (clamped to 0..1) of it.
class SmoothFollow : public platform::Component {
public:
    platform::Ref<platform::Transform> target;
    float smoothing = 5;  // per second

protected:
    void start() override;
    void fixedUpdate() override;

private:
    glm::vec3 offset_{0};
    bool measured_ = false;
    bool warned_ = false;
};

// Moves straight toward `target` by at most `speed` x frame time and lands exactly on it
// (never overshoots). A negative speed moves it away. Without a target it does nothing; code
// may add it at run time and set the target then.
class MoveTowardsTarget : public platform::Component {
public:
    float speed = 1;  // units per second
    platform::Ref<platform::Transform> target;

protected:
    void update() override;
};

// Turns about the world up axis by `speed` degrees per second.
class UpAxisSpinner : public platform::Component {
public:
    float speed = 10;  // degrees per second

protected:
    void update() override;
};

// Reparent() (bound in the scene) puts `objectToMove` under `newParent` (a root when empty),
// keeping its world position, rotation and scale.
class ObjectReparenter : public platform::Component {
public:
    platform::Ref<platform::Transform> objectToMove;
    platform::Ref<platform::Transform> newParent;

    void Reparent();
};

// A component with no behaviour: scenes use it as a marker.
class EmptyBehaviour : public platform::Component {};

}  // namespace behaviours
