#pragma once
// Physics-side components: WaveBobbing pushes its body with a sine-wave impulse every
// physics step, TaggedTriggerEvents turns trigger contacts of tagged objects into scene
// events, FallRespawnWatcher shows a message when a watched object falls off and puts it
// back at its start once it has fallen much further.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform

namespace behaviours {

// Every physics step, with t the game time: impulse = waveHeight x (sin(t + x), 0,
// sin(t + z)) for the object's world x and z, applied at the object's own position, so
// bodies at different places bob out of step.
class WaveBobbing : public platform::Component {
public:
    static constexpr float kWaveFrequency = 1;  // radians per second of game time

    float waveHeight = 0.2f;

    // The last impulse applied (its y is always 0).
    glm::vec3 waveImpulse() const { return waveImpulse_; }

protected:
    void start() override;
    void fixedUpdate() override;

private:
    platform::Ref<platform::Rigidbody> body_;
    glm::vec3 waveImpulse_{0};
    bool warned_ = false;
};

// On its object's trigger: a collider whose object carries the shared trigger tag raises
// OnEnter when it enters, OnStay every physics step it stays inside and OnExit when it
// leaves. Other colliders are ignored.
class TaggedTriggerEvents : public platform::Component {
public:
    platform::Event<> OnEnter;
    platform::Event<> OnStay;
    platform::Event<> OnExit;

    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
};

// Watches `customer`: below y -3 the UI text on the watcher's object shows the fall
// message (every frame); below y -30 the text is cleared and `customer` goes back to where
// it was when the watcher started (a velocity it has is left alone).
class FallRespawnWatcher : public platform::Component {
public:
    static constexpr float kMessageHeight = -3;
    static constexpr float kRespawnHeight = -30;

    platform::Ref<platform::Transform> customer;

protected:
    void start() override;
    void update() override;

private:
    void setText(const char* text);

    glm::vec3 startPosition_{0};
    bool hasStart_ = false;
    bool warnedText_ = false;
};

}  // namespace behaviours
