/*
 * Moves objects by writing their transforms, from per-frame updates, physics steps, a routine or a
 * direct call. The wanderer's start() launches an endless routine that draws a target and awaits
 * one leg at a time. The chaser, the follower and the straight-line mover fetch their reference
 * anew on each call, do nothing while it is empty, and otherwise compute a step from the current
 * positions and the frame time.
 */
#include "behaviours/movers.h"

#include <algorithm>

#include "behaviours/constants.h"
#include "behaviours/warn_once.h"
#include "platform/anim/animator.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/log.h"
#include "platform/time/time.h"

namespace behaviours {

namespace pf = platform;

// ---- AlienMove ----

void AlienMove::awake() {
    self_ = &transform();
}

void AlienMove::start() {
    // Sets up the first facing comparison: from x = 0, a first target at x = -3 mirrors the
    // object.
    previousTarget_ = transform().position();
    startRoutine(wander());
}

void AlienMove::setWalking(bool walking) {
    if (pf::Animator* a = m_Animator.get()) {
        a->setBool(kWalkingParameter, walking);
        return;
    }
    warnOnce(warnedAnimator_, "AlienMove", *this, "no animator; walking without it");
}

pf::Routine AlienMove::wander() {
    for (;;) {
        glm::vec3 target;
        // Draw order matters with a seeded generator: x, y, z, move time, wait time. The seeded
        // test replays it, so reordering these calls shifts the values that follow.
        target.x = pf::Random::range(m_TopLeftBound.x, m_BottomRightBound.x);
        target.y = pf::Random::range(m_TopLeftBound.y, m_BottomRightBound.y);
        target.z = pf::Random::range(m_TopLeftBound.z, m_BottomRightBound.z);
        // Facing compares with the previous target, not with where the last leg stopped.
        transform().setLocalScale(target.x >= previousTarget_.x ? glm::vec3(1, 1, 1) : glm::vec3(-1, 1, 1));
        previousTarget_ = target;
        const float moveTime = pf::Random::range(m_MinMoveTime, m_MaxMoveTime);
        const float waitTime = pf::Random::range(m_MinWaitTime, m_MaxWaitTime);
        co_await walkLeg(target, moveTime, waitTime);
    }
}

pf::Routine AlienMove::walkLeg(glm::vec3 target, float moveTime, float waitTime) {
    pf::Transform* self = self_.get();
    if (!self) co_return;
    const glm::vec3 from = self->position();
    setWalking(true);
    double elapsed = 0;
    // With a move time of zero or less the loop is skipped, so the division below never sees zero
    // and the object stays where it is for the wait.
    while (elapsed < moveTime) {
        const float t = pf::math::clamp01(static_cast<float>(elapsed / moveTime));
        self->setPosition(from + (target - from) * t);
        elapsed += pf::Time::deltaTime();
        co_await pf::nextFrame();
    }
    setWalking(false);
    co_await pf::wait(waitTime);
}

// ---- PlayerChaser ----

void PlayerChaser::update() {
    pf::Transform* p = player.get();
    if (!p) {
        warnOnce(warned_, "PlayerChaser", *this, "no player to chase");
        return;
    }
    glm::vec3 d = p->position() - transform().position();
    const float length = glm::length(d);
    // Below the threshold the direction becomes zero, which avoids dividing by a length of zero.
    d = length > 1e-5f ? d / length : glm::vec3(0);
    transform().translate(d * speed * static_cast<float>(pf::Time::deltaTime()), pf::Space::Self);
}

// ---- SmoothFollow ----

void SmoothFollow::start() {
    if (pf::Transform* t = target.get()) {
        offset_ = transform().position() - t->position();
        measured_ = true;
    }
}

void SmoothFollow::fixedUpdate() {
    pf::Transform* t = target.get();
    if (!t) {
        warnOnce(warned_, "SmoothFollow", *this, "no target to follow");
        return;
    }
    // The offset is taken once; a different target assigned later is followed with the same
    // offset.
    if (!measured_) {
        // The target was set after the first frame: the offset is measured when it arrives.
        offset_ = transform().position() - t->position();
        measured_ = true;
    }
    // With smoothing 5 and a 0.02 s step, k is 0.1: a gap of 12 units shrinks to 10.8. Without the
    // clamp, a k above 1 would overshoot and a negative k would move away.
    const float k = pf::math::clamp01(smoothing * static_cast<float>(pf::Time::deltaTime()));
    const glm::vec3 position = transform().position();
    transform().setPosition(position + (t->position() + offset_ - position) * k);
}

// ---- MoveTowardsTarget ----

void MoveTowardsTarget::update() {
    pf::Transform* t = target.get();
    if (!t) return;
    const float step = speed * static_cast<float>(pf::Time::deltaTime());
    transform().setPosition(pf::math::moveTowards(transform().position(), t->position(), step));
}

// ---- UpAxisSpinner ----

void UpAxisSpinner::update() {
    transform().rotate(pf::math::kUp, speed * static_cast<float>(pf::Time::deltaTime()), pf::Space::World);
}

// ---- ObjectReparenter ----

void ObjectReparenter::Reparent() {
    pf::Transform* moved = objectToMove.get();
    if (!moved) {
        pf::log::warn("ObjectReparenter on '{}': nothing to move", name());
        return;
    }
    moved->setParent(newParent.get(), true);
}

}  // namespace behaviours
