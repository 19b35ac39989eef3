#pragma once
// The Animator: a state machine over clips, driven by parameters. Controllers are built
// in code by the scene data and shared; each Animator keeps its own parameter values,
// current state and transition.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->addBool("walking").addTrigger("die");
//   c->addState("Idle", idleClip).addState("Walk", walkClip).addState("Death", deathClip);
//   c->addTransition({.from = "Idle", .to = "Walk", .conditions = {{"walking", ConditionMode::If}}});
//   c->addTransition({.to = "Death", .conditions = {{"die", ConditionMode::If}}});  // from any state
//   enemy.add<Animator>().controller = c;

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/playback.h"
#include "platform/core/component.h"

namespace platform {

enum class AnimatorParameterType : std::uint8_t { Bool, Int, Float, Trigger };

// If/IfNot test a bool or trigger; Greater/Less a float or int; Equals/NotEqual an int.
enum class ConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter{};
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from{};  // empty: from any state (checked before the current state's own)
    std::string to{};
    std::vector<AnimatorCondition> conditions{};  // all must hold
    bool hasExitTime = false;
    // Normalized time of `from` from which the transition may be taken; below 1 it
    // applies to every loop of the state.
    float exitTime = 1;
    float duration = 0;  // seconds of cross-fade; 0 switches at once
};

struct AnimatorStateInfo {
    std::string name;
    AnimationClipRef clip;  // may be empty: the state animates nothing
    float speed = 1;
};

class AnimatorController {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float defaultValue = 0;
    };

    AnimatorController& addBool(std::string name, bool value = false);
    AnimatorController& addInt(std::string name, int value = 0);
    AnimatorController& addFloat(std::string name, float value = 0);
    AnimatorController& addTrigger(std::string name);
    // The first state added is the default one.
    AnimatorController& addState(std::string name, AnimationClipRef clip, float speed = 1);
    AnimatorController& setDefaultState(std::string_view name);
    AnimatorController& addTransition(AnimatorTransition transition);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorStateInfo>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    int stateIndex(std::string_view name) const;
    int parameterIndex(std::string_view name) const;

private:
    std::vector<Parameter> parameters_;
    std::vector<AnimatorStateInfo> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

class Animator : public Component, private anim::detail::Ticked {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;  // of the whole machine

    // Unknown names and wrong types are logged (once per name) and ignored.
    void setBool(std::string_view name, bool value);
    void setInteger(std::string_view name, int value);
    void setFloat(std::string_view name, float value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getBool(std::string_view name) const;
    int getInteger(std::string_view name) const;
    float getFloat(std::string_view name) const;

    // Jumps to `state` (no fade). Without `normalizedTime` a state that is already
    // current goes on where it is; with one, it starts from there.
    bool play(std::string_view state);
    bool play(std::string_view state, float normalizedTime);

    // The current state's name; during a cross-fade, the state being left.
    std::string_view currentStateName() const;
    bool isInState(std::string_view name) const { return currentStateName() == name; }
    bool isInTransition() const { return next_ >= 0; }
    std::string_view nextStateName() const;
    // Current state's time / clip length (keeps growing while it loops).
    double normalizedTime() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct Playing {
        int state = -1;
        double time = 0;
        double eventFrom = 0;
        int mapping = -1;
    };

    void tick(double dt) override;
    bool ensureReady();
    int param(std::string_view name, AnimatorParameterType type, bool numeric) const;
    float value(int index) const;
    void warnOnce(std::string_view name, const char* what) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    bool exitTimeReached(const AnimatorTransition& t, int state, double before, double after) const;
    void enter(Playing& p, int state, double normalizedTime);
    void advance(Playing& p, double dt);
    double normalized(const Playing& p) const;
    const AnimationClip* clipOf(int state) const;

    const AnimatorController* bound_ = nullptr;
    std::shared_ptr<const AnimatorController> keep_;  // what bound_ points into
    std::vector<float> values_;
    std::vector<int> mappingOf_;      // per state
    std::vector<int> fromOf_, toOf_;  // per transition: state indices (-1: any / unknown)
    anim::detail::PoseBinder binder_;
    Playing current_;
    Playing nextPlaying_;
    int next_ = -1;
    double fade_ = 0;
    double fadeDuration_ = 0;
    std::vector<const AnimationEvent*> firing_;
    mutable std::vector<std::string> warned_;  // names already logged
    bool registered_ = false;
};

}  // namespace platform
