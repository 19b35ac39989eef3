/*
 * Reacts to physics callbacks and to an object's height. One component pushes its rigidbody with a
 * sine-shaped impulse each physics step, one turns tagged trigger contacts into scene events, and
 * one watches another object's height, writes a message to its own text and puts the watched
 * object back at its start.
 */
#include "behaviours/physics_watchers.h"

#include <cmath>

#include "behaviours/constants.h"
#include "behaviours/warn_once.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"
#include "platform/ui/text.h"

namespace behaviours {

namespace pf = platform;

// ---- WaveBobbing ----

void WaveBobbing::start() {
    body_ = getComponent<pf::Rigidbody>();
    waveImpulse_ = glm::vec3(0);
}

void WaveBobbing::fixedUpdate() {
    pf::Rigidbody* body = body_.get();
    if (!body) {
        warnOnce(warned_, "WaveBobbing", *this, "no rigidbody on the object");
        return;
    }
    const float t = static_cast<float>(pf::Time::time());
    const glm::vec3 p = transform().position();
    // The object's own x and z shift the phase, so bodies at different places sway out of step. At
    // time 0 a body at x = 0 gets no x impulse and one at x = 1.57 gets about waveHeight.
    waveImpulse_ = {waveHeight * std::sin(t * kWaveFrequency + p.x), 0,
                    waveHeight * std::sin(t * kWaveFrequency + p.z)};
    body->addForceAtPosition(waveImpulse_, p, pf::ForceMode::Impulse);
}

// ---- TaggedTriggerEvents ----

void TaggedTriggerEvents::onTriggerEnter(pf::Collider& other) {
    if (other.gameObject().compareTag(kTriggerTag)) OnEnter.invoke();
}

void TaggedTriggerEvents::onTriggerStay(pf::Collider& other) {
    if (other.gameObject().compareTag(kTriggerTag)) OnStay.invoke();
}

void TaggedTriggerEvents::onTriggerExit(pf::Collider& other) {
    if (other.gameObject().compareTag(kTriggerTag)) OnExit.invoke();
}

// ---- FallRespawnWatcher ----

void FallRespawnWatcher::start() {
    if (pf::Transform* c = customer.get()) {
        startPosition_ = c->position();
        hasStart_ = true;
    }
}

void FallRespawnWatcher::update() {
    pf::Transform* c = customer.get();
    if (!c) return;
    if (!hasStart_) {
        // Set after the first frame: where it is when first watched is its start.
        startPosition_ = c->position();
        hasStart_ = true;
    }
    // The height is read once, before the respawn, so both checks judge the same position.
    const float y = c->position().y;
    if (y < kMessageHeight) setText(kFallMessage);
    if (y < kRespawnHeight) {
        setText("");
        c->setPosition(startPosition_);
    }
}

void FallRespawnWatcher::setText(const char* text) {
    // Reached on each frame spent below the message height, so the warning for a missing label is
    // limited to one.
    if (auto* label = getComponent<pf::ui::Text>()) {
        label->setText(text);
        return;
    }
    warnOnce(warnedText_, "FallRespawnWatcher", *this, "no text on the object for the fall message");
}

}  // namespace behaviours
