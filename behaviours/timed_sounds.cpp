/*
 * Runs three independent components from engine callbacks: a routine that waits and then destroys,
 * a per-frame countdown that replays a clip, and a collision handler that fires one-shots. The
 * looping sound looks up its source once in start(), and update() relies on that result and on the
 * countdown start() leaves behind.
 */
#include "behaviours/timed_sounds.h"

#include <glm/glm.hpp>

#include "behaviours/warn_once.h"
#include "platform/audio/audio_source.h"
#include "platform/core/lookup.h"
#include "platform/physics/collider.h"
#include "platform/time/time.h"

namespace behaviours {

namespace pf = platform;

// ---- DestroyAfterDelay ----

void DestroyAfterDelay::start() {
    startRoutine(destroyLater());
}

pf::Routine DestroyAfterDelay::destroyLater() {
    co_await pf::wait(destroyDelay);
    pf::destroy(gameObject());
}

// ---- DelayedLoopSound ----

void DelayedLoopSound::start() {
    loopCountdown_ = loopWaitTime;
    source_ = getComponent<pf::AudioSource>();
    if (!source_) {
        warnOnce(warned_, "DelayedLoopSound", *this, "no audio source on the object; nothing will play");
        return;
    }
    source_->playOnAwake = playOnAwake;
    if (playOnAwake) {
        play();
        if (!loopCheck) pf::destroy(*this);
    } else {
        // With no play at the start there is no interval to sit out, so waitTime alone decides the
        // first play. After an immediate play the countdown keeps loopWaitTime, and the later of
        // the two times wins.
        loopCountdown_ = 0;
    }
}

void DelayedLoopSound::update() {
    const double dt = pf::Time::deltaTime();
    loopCountdown_ -= dt;
    elapsed_ += dt;
    // The engine's time rule: sums of frame deltas are compared within kTimeEpsilon, so a
    // 1 s wait is due on the 60th frame of 1/60 s whatever the rounding.
    if (elapsed_ + pf::kTimeEpsilon < waitTime || loopCountdown_ > pf::kTimeEpsilon) return;
    if (!source_) {
        warnOnce(warned_, "DelayedLoopSound", *this, "no audio source on the object; nothing will play");
        return;
    }
    play();
    loopCountdown_ = loopWaitTime;
    if (!loopCheck) pf::destroy(*this);
}

void DelayedLoopSound::play() {
    source_->clip = sound01;
    source_->play();
}

// ---- ImpactSound ----

void ImpactSound::onCollisionEnter(const pf::Collision& collision) {
    // Negating the comparison also keeps a NaN speed silent.
    if (!(glm::length(collision.relativeVelocity()) > kMinImpactSpeed)) return;
    if (!collideSound) {
        warnOnce(warned_, "ImpactSound", *this, "no impact clip");
        return;
    }
    pf::AudioSource::playClipAtPoint(collideSound, transform().position(), 1.0f);
}

}  // namespace behaviours
