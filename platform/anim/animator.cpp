/*
 * Runs a state machine of clips on an object and poses it from the result. A controller holds the
 * parameters, states and transitions, while each Animator keeps its own parameter values and
 * playheads. ensureReady binds the controller and turns names into indices; setters, play and tick
 * go through it first, and getters answer from the controller's defaults until it has run. A tick
 * moves the playheads, finishes a fade or takes at most one transition, blends the poses through
 * binder_ and only then sends the collected events. One fade runs at a time, and no transition is
 * looked for while it does.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/world.h"
#include "platform/log.h"

namespace platform {

using anim::detail::AnimationSystem;
using anim::detail::collectEvents;
using anim::detail::localTime;

namespace {

// Used as eventFrom once a clip has finished: no playhead time lies beyond it, so later ticks find
// no span in which to fire the events again.
constexpr double kEventsDone = std::numeric_limits<double>::infinity();

bool loops(const AnimationClip& clip) {
    return clip.wrapMode == WrapMode::Loop || clip.wrapMode == WrapMode::PingPong;
}

// Animator states never stop on their own: a clip that does not loop holds its last frame.
WrapMode stateMode(const AnimationClip& clip) {
    // Once, Default and ClampForever all end up as ClampForever here; Loop and PingPong pass
    // through.
    return loops(clip) ? clip.wrapMode : WrapMode::ClampForever;
}

const char* typeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enum; every named type returns above.
    return "?";
}

}  // namespace

// ---- AnimatorController ------------------------------------------------------------

AnimatorController& AnimatorController::addBool(std::string name, bool value) {
    // Values of every parameter type are kept as floats so that one array can hold them; a bool is
    // 1 or 0.
    parameters_.push_back({std::move(name), AnimatorParameterType::Bool, value ? 1.f : 0.f});
    return *this;
}
AnimatorController& AnimatorController::addInt(std::string name, int value) {
    // A float holds whole numbers exactly up to 16777216 either side of zero, which is the usable
    // range of an integer parameter.
    parameters_.push_back({std::move(name), AnimatorParameterType::Int, static_cast<float>(value)});
    return *this;
}
AnimatorController& AnimatorController::addFloat(std::string name, float value) {
    parameters_.push_back({std::move(name), AnimatorParameterType::Float, value});
    return *this;
}
AnimatorController& AnimatorController::addTrigger(std::string name) {
    parameters_.push_back({std::move(name), AnimatorParameterType::Trigger, 0.f});
    return *this;
}
AnimatorController& AnimatorController::addState(std::string name, AnimationClipRef clip, float speed) {
    // A negative speed becomes 0, so a state can stand still but not run backwards.
    states_.push_back({std::move(name), std::move(clip), std::max(0.f, speed)});
    return *this;
}
// The name is looked up at once, so the state must have been added before. An unknown name leaves
// the previous default in place.
AnimatorController& AnimatorController::setDefaultState(std::string_view name) {
    const int i = stateIndex(name);
    if (i < 0)
        log::warn("animator controller: no state \"{}\" to make the default", name);
    else
        defaultState_ = i;
    return *this;
}
AnimatorController& AnimatorController::addTransition(AnimatorTransition transition) {
    // State names are not checked here but when an Animator binds, so transitions may be added
    // before the states they name.
    transitions_.push_back(std::move(transition));
    return *this;
}
// The first match wins, which makes a later state of the same name unreachable by name.
int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}
int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---- Animator -----------------------------------------------------------------------

bool Animator::ensureReady() {
    // Compares the pointer only: states, parameters or transitions added to the same controller
    // after binding are not picked up. Build a controller fully before an Animator uses it. A
    // different controller resets playheads, fade and values.
    if (controller.get() != bound_) {
        // keep_ owns what bound_ points to, so bound_ stays valid between a swap of controller and
        // the next call here.
        keep_ = controller;
        bound_ = controller.get();
        values_.clear();
        mappingOf_.clear();
        fromOf_.clear();
        toOf_.clear();
        binder_.reset();
        next_ = -1;
        current_ = {};
        if (bound_) {
            for (const auto& p : bound_->parameters()) values_.push_back(p.defaultValue);
            // One entry per state, -1 for a state without a clip, so that state indices can be
            // used directly on this list.
            for (const auto& s : bound_->states()) mappingOf_.push_back(s.clip ? binder_.bind(*s.clip) : -1);
            for (const auto& t : bound_->transitions()) {
                // -1 stands for both "any state" and an unknown name; tick tells them apart by
                // whether from is empty. An unknown one cannot match, as the current state is
                // never negative there.
                fromOf_.push_back(t.from.empty() ? -1 : bound_->stateIndex(t.from));
                toOf_.push_back(bound_->stateIndex(t.to));
                if ((!t.from.empty() && fromOf_.back() < 0) || toOf_.back() < 0)
                    log::warn(
                        "Animator on \"{}\": transition \"{}\" -> \"{}\" names an unknown state; it never "
                        "runs",
                        gameObject().name(), t.from, t.to);
            }
            // Comes last because enter reads mappingOf_.
            if (!bound_->states().empty())
                enter(
                    current_,
                    std::clamp<int>(bound_->defaultState(), 0, static_cast<int>(bound_->states().size()) - 1),
                    0);
        }
    }
    // False also for a controller without states. bound_ is set in that case, which the setters
    // rely on to accept parameter values anyway.
    return bound_ && current_.state >= 0;
}

void Animator::warnOnce(std::string_view name, const char* what) const {
    // The name alone is the key: once reported for one reason, it stays quiet for another, and
    // across a change of controller.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    log::warn("Animator on \"{}\": {} \"{}\"", gameObject().name(), what, name);
}

// Resolves a name to an index after checking its type, or warns and returns -1. With numeric set,
// Int and Float pass for each other; otherwise the type must match exactly. It reads controller
// rather than bound_ so that getters work before binding.
int Animator::param(std::string_view name, AnimatorParameterType type, bool numeric) const {
    const AnimatorController* c = controller.get();
    const int i = c ? c->parameterIndex(name) : -1;
    if (i < 0) {
        warnOnce(name, "no parameter named");
        return -1;
    }
    const AnimatorParameterType actual = c->parameters()[static_cast<std::size_t>(i)].type;
    const bool ok =
        actual == type ||
        (numeric && (actual == AnimatorParameterType::Int || actual == AnimatorParameterType::Float) &&
         (type == AnimatorParameterType::Int || type == AnimatorParameterType::Float));
    if (!ok) {
        warnOnce(name, actual == AnimatorParameterType::Trigger ? "use setTrigger for"
                                                                : "wrong parameter type for");
        log::warn("  (\"{}\" is a {} parameter, used as a {})", name, typeName(actual), typeName(type));
        return -1;
    }
    return i;
}

// Getters are const and cannot bind, so before the first binding, or after a swap, they see the
// new controller's defaults instead of values that belong to the old one.
float Animator::value(int index) const {
    if (bound_ == controller.get() && index < static_cast<int>(values_.size()))
        return values_[static_cast<std::size_t>(index)];
    return controller->parameters()[static_cast<std::size_t>(index)].defaultValue;
}

void Animator::setBool(std::string_view name, bool v) {
    // ensureReady must run first: it sizes values_ to the controller in which param looks up the
    // index.
    if (!ensureReady() && !bound_) return;
    const int i = param(name, AnimatorParameterType::Bool, false);
    if (i >= 0) values_[static_cast<std::size_t>(i)] = v ? 1.f : 0.f;
}
void Animator::setInteger(std::string_view name, int v) {
    if (!ensureReady() && !bound_) return;
    const int i = param(name, AnimatorParameterType::Int, false);
    if (i >= 0) values_[static_cast<std::size_t>(i)] = static_cast<float>(v);
}
void Animator::setFloat(std::string_view name, float v) {
    if (!ensureReady() && !bound_) return;
    const int i = param(name, AnimatorParameterType::Float, false);
    if (i >= 0) values_[static_cast<std::size_t>(i)] = v;
}
void Animator::setTrigger(std::string_view name) {
    if (!ensureReady() && !bound_) return;
    const int i = param(name, AnimatorParameterType::Trigger, false);
    // Stays set until a transition that tests it is taken or resetTrigger clears it; setting it
    // twice is the same as once.
    if (i >= 0) values_[static_cast<std::size_t>(i)] = 1.f;
}
void Animator::resetTrigger(std::string_view name) {
    if (!ensureReady() && !bound_) return;
    const int i = param(name, AnimatorParameterType::Trigger, false);
    if (i >= 0) values_[static_cast<std::size_t>(i)] = 0.f;
}
bool Animator::getBool(std::string_view name) const {
    // Without a controller the answer is a quiet default, not the warning that param would log.
    if (!controller) return false;
    const int i = param(name, AnimatorParameterType::Bool, false);
    return i >= 0 && value(i) != 0.f;
}
int Animator::getInteger(std::string_view name) const {
    if (!controller) return 0;
    const int i = param(name, AnimatorParameterType::Int, false);
    return i >= 0 ? static_cast<int>(value(i)) : 0;
}
float Animator::getFloat(std::string_view name) const {
    if (!controller) return 0.f;
    const int i = param(name, AnimatorParameterType::Float, false);
    return i >= 0 ? value(i) : 0.f;
}

const AnimationClip* Animator::clipOf(int state) const {
    if (!bound_ || state < 0) return nullptr;
    return bound_->states()[static_cast<std::size_t>(state)].clip.get();
}

// Not wrapped: 2.25 means a quarter into the third loop. A state with no clip or no length jumps
// from 0 to 1 as soon as its time moves, so exit times up to 1 are reached at once.
double Animator::normalized(const Playing& p) const {
    const AnimationClip* clip = clipOf(p.state);
    const float len = clip ? clip->length() : 0.f;
    if (len <= 0) return p.time > 0 ? 1.0 : 0.0;
    return p.time / len;
}

void Animator::enter(Playing& p, int state, double normalizedTime) {
    p.state = state;
    p.mapping = state >= 0 ? mappingOf_[static_cast<std::size_t>(state)] : -1;
    const AnimationClip* clip = clipOf(state);
    // A fraction of the clip: 0.5 on a 2 s clip starts at 1 s. Negative values start at 0.
    p.time = clip ? std::max(0.0, normalizedTime) * clip->length() : 0.0;
    // Events before the entry point are skipped, since collecting begins here.
    p.eventFrom = p.time;
}

void Animator::advance(Playing& p, double dt) {
    const float stateSpeed = bound_->states()[static_cast<std::size_t>(p.state)].speed;
    // Time also runs for a state without a clip, because normalized depends on it for exit times.
    p.time += dt * stateSpeed;
    const AnimationClip* clip = clipOf(p.state);
    if (!clip) return;
    const WrapMode mode = stateMode(*clip);
    bool finished = false;
    // Called only for the finished flag; the pose time is worked out again when sampling.
    localTime(mode, p.time, clip->length(), finished);
    collectEvents(*clip, mode, p.eventFrom, p.time, firing_);
    p.eventFrom = finished ? kEventsDone : p.time;
}

// Every condition must hold, so a transition without conditions passes. An unknown parameter
// blocks it, which also means that the parameters of a passing transition can be looked up without
// a check.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const int i = bound_->parameterIndex(c.parameter);
        if (i < 0) {
            warnOnce(c.parameter, "a transition tests an unknown parameter");
            return false;
        }
        const float v = values_[static_cast<std::size_t>(i)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0.f;
                break;
            case ConditionMode::IfNot:
                ok = v == 0.f;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::exitTimeReached(const AnimatorTransition& t, int state, double before, double after) const {
    if (!t.hasExitTime) return true;
    const double e = t.exitTime;
    const AnimationClip* clip = clipOf(state);
    // Without looping, or from 1 upwards, the exit time is a plain threshold on the total: 2.5
    // waits for two and a half loops.
    if (e >= 1 || !clip || !loops(*clip)) return after >= e;
    // A looping state offers the exit point once a loop: from exitTime to the loop's end,
    // or passed over inside this step.
    if (after - std::floor(after) >= e) return true;
    // With exitTime 0.9, a step from 0.8 to 1.1 lands at 0.1 of the next loop, yet floor(0.2) = 0
    // is above floor(-0.1) = -1, so the point was passed.
    return std::floor(after - e) > std::floor(before - e);
}

bool Animator::play(std::string_view state) {
    if (!ensureReady()) return false;
    const int i = bound_->stateIndex(state);
    if (i < 0) {
        warnOnce(state, "no state named");
        return false;
    }
    // Asking for the state already playing does not rewind it. During a fade it does restart, as
    // the fade is dropped.
    if (i == current_.state && next_ < 0) return true;
    next_ = -1;
    enter(current_, i, 0);
    return true;
}

// Unlike the overload without a time, this one re-enters the state even if it is already playing.
bool Animator::play(std::string_view state, float normalizedTime) {
    if (!ensureReady()) return false;
    const int i = bound_->stateIndex(state);
    if (i < 0) {
        warnOnce(state, "no state named");
        return false;
    }
    next_ = -1;
    enter(current_, i, normalizedTime);
    return true;
}

std::string_view Animator::currentStateName() const {
    // Before binding, or after a swap, names the state that ensureReady would enter.
    if (bound_ != controller.get() || !bound_ || current_.state < 0) {
        if (!controller || controller->states().empty()) return {};
        return controller
            ->states()[static_cast<std::size_t>(std::clamp<int>(
                controller->defaultState(), 0, static_cast<int>(controller->states().size()) - 1))]
            .name;
    }
    return bound_->states()[static_cast<std::size_t>(current_.state)].name;
}

std::string_view Animator::nextStateName() const {
    if (next_ < 0 || !bound_) return {};
    return bound_->states()[static_cast<std::size_t>(next_)].name;
}

double Animator::normalizedTime() const {
    return bound_ && current_.state >= 0 ? normalized(current_) : 0.0;
}

void Animator::onEnable() {
    if (registered_) return;
    // registered_ keeps add and remove paired, so enabling twice does not add the Animator twice.
    AnimationSystem::of(gameObject().scene().world()).add(*this);
    registered_ = true;
}

void Animator::onDisable() {
    if (!registered_) return;
    if (auto* sys = gameObject().scene().world().findSystem<AnimationSystem>()) sys->remove(*this);
    registered_ = false;
}

void Animator::tick(double dt) {
    if (destroyPending()) return;  // destroyed this frame: no more callbacks
    if (!ensureReady()) return;
    dt *= std::max(0.f, speed);
    firing_.clear();

    // Taken before advancing, because exitTimeReached needs both ends of this step.
    const double before = normalized(current_);
    advance(current_, dt);
    if (next_ >= 0) {
        advance(nextPlaying_, dt);
        // Fade time follows the Animator's speed but not the speed of either state.
        fade_ += dt;
        if (fade_ >= fadeDuration_) {
            // The target keeps the time it gained while fading in, so it carries on without a
            // jump.
            current_ = nextPlaying_;
            next_ = -1;
        }
    } else {
        const double after = normalized(current_);
        const auto& transitions = bound_->transitions();
        // Transitions from any state first, then the current state's, each in the order added.
        for (int pass = 0; pass < 2 && next_ < 0; ++pass) {
            bool taken = false;
            for (std::size_t k = 0; k < transitions.size(); ++k) {
                const bool any = transitions[k].from.empty();
                if (any != (pass == 0)) continue;
                if (!any && fromOf_[k] != current_.state) continue;
                const int to = toOf_[k];
                // A transition from any state does not lead into the current one; otherwise it
                // would restart that state for as long as its conditions held.
                if (to < 0 || (any && to == current_.state)) continue;
                const AnimatorTransition& t = transitions[k];
                if (!exitTimeReached(t, current_.state, before, after) || !conditionsHold(t)) continue;
                // A transition uses up the triggers it tested.
                for (const AnimatorCondition& c : t.conditions) {
                    const int i = bound_->parameterIndex(c.parameter);
                    if (bound_->parameters()[static_cast<std::size_t>(i)].type ==
                        AnimatorParameterType::Trigger)
                        values_[static_cast<std::size_t>(i)] = 0.f;
                }
                // An instant change is posed in this same tick, at the new state's start. A fade
                // begins at weight 0, so its target first shows in the next tick.
                if (t.duration <= 0) {
                    enter(current_, to, 0);
                } else {
                    next_ = to;
                    enter(nextPlaying_, to, 0);
                    fade_ = 0;
                    fadeDuration_ = t.duration;
                }
                taken = true;
                break;
            }
            // Needed for instant changes: they leave next_ at -1, so the loop condition alone
            // would let the second pass take another transition.
            if (taken) break;
        }
    }

    binder_.begin();
    // next_ is set only with a duration above 0, so the division is sound. 0.25 s into a 1 s fade
    // gives the target 0.25 and the outgoing state 0.75.
    const float w = next_ >= 0 ? static_cast<float>(std::clamp(fade_ / fadeDuration_, 0.0, 1.0)) : 0.f;
    auto sampleInto = [&](const Playing& p, float weight) {
        const AnimationClip* clip = clipOf(p.state);
        // A state without a clip adds nothing to the pose.
        if (!clip || p.mapping < 0) return;
        bool finished = false;
        binder_.accumulate(p.mapping, *clip, localTime(stateMode(*clip), p.time, clip->length(), finished),
                           weight);
    };
    sampleInto(current_, 1.f - w);
    if (next_ >= 0) sampleInto(nextPlaying_, w);
    binder_.apply(gameObject());

    // Handlers run last and may destroy this component or deactivate its object. The reference is
    // tested first on each round, before any member is touched.
    const Ref<Component> self(this);
    // firing_ points at events inside the controller's clips; if a handler's call rebinds, keep_
    // is replaced, and this copy keeps the old controller alive until the loop ends.
    const std::shared_ptr<const AnimatorController> hold = keep_;  // handlers may swap the controller
    for (const AnimationEvent* e : firing_) {
        if (!self || destroyPending() || !gameObject().activeInHierarchy()) break;
        gameObject().sendMessage(e->functionName, e->parameter);
    }
}

}  // namespace platform
