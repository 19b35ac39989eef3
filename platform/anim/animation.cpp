/*
 * Plays named clips by advancing a time and a weight per state and blending the enabled states
 * into one pose. play(), crossFade() and stop() only change state fields; the pose follows in
 * tick(), which the world's AnimationSystem can call while the component is registered, between
 * onEnable() and onDisable(). A tick advances times and fades, gathers the events passed, writes
 * the pose, retires ended states and then sends the events. The binder holds one mapping per
 * state, made from that state's clip, so the two have to be renewed together.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <limits>

#include "platform/core/world.h"
#include "platform/log.h"

namespace platform {

using anim::detail::AnimationSystem;
using anim::detail::collectEvents;
using anim::detail::effectiveMode;
using anim::detail::localTime;

namespace {
// Stored in eventFrom_ once a clip has finished: no later time reaches it, so a state that stays
// enabled at its end does not send its events again.
constexpr double kEventsDone = std::numeric_limits<double>::infinity();
}

// Moves the event mark along with the time, so events that are jumped over are not sent, and those
// after the new time can fire again even if the clip had finished. Negative input becomes 0.
void AnimationState::setTime(double seconds) {
    time_ = std::max(0.0, seconds);
    eventFrom_ = time_;
}

double AnimationState::normalizedTime() const {
    const float l = length();
    return l > 0 ? time_ / l : 0.0;
}

Animation::~Animation() = default;

Animation& Animation::addClip(AnimationClipRef clip, std::string name) {
    if (!clip) {
        log::warn("Animation on \"{}\": addClip without a clip", gameObject().name());
        return *this;
    }
    // The name is taken from the clip here because the pointer is moved away just below.
    if (name.empty()) name = clip->name;
    auto s = std::make_unique<AnimationState>();
    s->name_ = std::move(name);
    s->clip_ = std::move(clip);
    auto it =
        std::find_if(states_.begin(), states_.end(), [&](const auto& p) { return p->name_ == s->name_; });
    if (it == states_.end()) {
        s->mapping_ = binder_.bind(*s->clip_);
        states_.push_back(std::move(s));
        return *this;
    }
    // Replacing a clip: map every state afresh, so no mapping outlives the clip it was made for.
    *it = std::move(s);
    binder_.reset();
    for (auto& st : states_) st->mapping_ = binder_.bind(*st->clip_);
    return *this;
}

AnimationState* Animation::findState(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

AnimationState* Animation::state(std::string_view name) {
    return findState(name);
}

void Animation::startState(AnimationState& s) {
    s.enabled_ = true;
    s.time_ = 0;
    s.eventFrom_ = 0;
}

bool Animation::play(std::string_view name) {
    AnimationState* target = findState(name);
    if (!target) {
        log::warn("Animation on \"{}\": no clip named \"{}\"", gameObject().name(), name);
        return false;
    }
    for (const auto& s : states_) {
        if (s.get() == target) continue;
        s->enabled_ = false;
        s->weight_ = 0;
        s->fadeRate_ = 0;
        s->time_ = 0;
    }
    // A clip already playing keeps its time and event mark; only its weight jumps to full, which
    // also ends a fade in progress.
    if (!target->enabled_) startState(*target);
    target->weight_ = target->fadeTarget_ = 1;
    target->fadeRate_ = 0;
    return true;
}

bool Animation::play() {
    // Without a default clip the first one added is played; start() has no such fallback and then
    // plays nothing.
    if (defaultClip.empty()) {
        if (states_.empty()) return false;
        return play(states_.front()->name_);
    }
    return play(defaultClip);
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
    // A zero or negative length switches at once, which also keeps the division below from
    // dividing by zero.
    if (fadeLength <= 0) return play(name);
    AnimationState* target = findState(name);
    if (!target) {
        log::warn("Animation on \"{}\": no clip named \"{}\" to fade to", gameObject().name(), name);
        return false;
    }
    // The rate assumes a full change of weight from 0 to 1. With a fadeLength of 0.5 it is 2 per
    // second, so a state at weight 0.4 is faded out after 0.2 seconds, not 0.5.
    const float rate = 1.f / fadeLength;
    for (const auto& s : states_) {
        if (s.get() == target || !s->enabled_) continue;
        s->fadeTarget_ = 0;
        s->fadeRate_ = rate;
    }
    // A target that is already playing, perhaps still fading out, rises from its present weight
    // and time, so the pose does not jump.
    if (!target->enabled_) {
        startState(*target);
        target->weight_ = 0;
    }
    target->fadeTarget_ = 1;
    target->fadeRate_ = rate;
    return true;
}

void Animation::stop() {
    for (const auto& s : states_) {
        s->enabled_ = false;
        s->weight_ = 0;
        s->fadeRate_ = 0;
        s->time_ = 0;
    }
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = findState(name)) {
        s->enabled_ = false;
        s->weight_ = 0;
        s->fadeRate_ = 0;
        s->time_ = 0;
    }
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* s = findState(name);
    return s && s->enabled_;
}

float Animation::clipLength(std::string_view name) const {
    const AnimationState* s = findState(name);
    if (!s) {
        log::warn("Animation on \"{}\": no clip named \"{}\"", gameObject().name(), name);
        return 0.f;
    }
    return s->length();
}

void Animation::start() {
    // A clip started from code before this point is left playing.
    if (playAutomatically && !defaultClip.empty() && !isPlaying()) play(defaultClip);
}

void Animation::onEnable() {
    if (registered_) return;
    AnimationSystem::of(gameObject().scene().world()).add(*this);
    registered_ = true;
}

void Animation::onDisable() {
    if (!registered_) return;
    if (auto* sys = gameObject().scene().world().findSystem<AnimationSystem>()) sys->remove(*this);
    registered_ = false;
}

void Animation::writePose() {
    binder_.begin();
    for (const auto& s : states_) {
        if (!s->enabled_ && s->weight_ <= 0) continue;
        bool finished = false;
        const float t = localTime(effectiveMode(s->wrapMode, *s->clip_), s->time_, s->length(), finished);
        binder_.accumulate(s->mapping_, *s->clip_, t, s->weight_);
    }
    binder_.apply(gameObject());
}

void Animation::sample() {
    writePose();
}

void Animation::tick(double dt) {
    if (destroyPending()) return;  // destroyed this frame: no more callbacks
    if (states_.empty() || !isPlaying()) return;
    firing_.clear();
    firingClips_.clear();
    for (const auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled_) continue;
        const WrapMode mode = effectiveMode(s.wrapMode, *s.clip_);
        // Written as a negated comparison so that NaN is caught as well as negative speeds.
        if (!(s.speed >= 0)) s.speed = 0;  // playing backwards is not supported; hold instead
        s.time_ += dt * s.speed;
        const double to = s.time_;
        bool finished = false;
        localTime(mode, to, s.length(), finished);
        const std::size_t before = firing_.size();
        collectEvents(*s.clip_, mode, s.eventFrom_, to, firing_);
        // Adds one reference per event just collected, because firing_ holds bare pointers into
        // the clip and a handler may replace that clip through addClip().
        firingClips_.insert(firingClips_.end(), firing_.size() - before, s.clip_);
        s.eventFrom_ = finished ? kEventsDone : to;
        if (s.fadeRate_ > 0) {
            const float step = static_cast<float>(dt) * s.fadeRate_;
            // Clamping lands the weight exactly on its target, which the equality test below
            // relies on: 0.95 plus a step of 0.1 gives 1, not 1.05.
            s.weight_ = s.weight_ < s.fadeTarget_ ? std::min(s.fadeTarget_, s.weight_ + step)
                                                  : std::max(s.fadeTarget_, s.weight_ - step);
            if (s.weight_ == s.fadeTarget_) s.fadeRate_ = 0;
        }
    }
    // The pose at this frame's time, the last frame of a clip that ends included.
    writePose();
    // Ended states are retired in a second pass because writePose() skips disabled states with no
    // weight, and the last frame would be lost. Only Once stops at its end; a clip finished in
    // another mode stays enabled.
    for (const auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled_) continue;
        bool finished = false;
        localTime(effectiveMode(s.wrapMode, *s.clip_), s.time_, s.length(), finished);
        const bool fadedOut = s.fadeTarget_ == 0 && s.weight_ <= 0;
        if (fadedOut || (finished && effectiveMode(s.wrapMode, *s.clip_) == WrapMode::Once)) {
            s.enabled_ = false;
            s.weight_ = 0;
            s.fadeRate_ = 0;
            s.time_ = 0;
        }
    }
    // Handlers run last: they may play, stop or destroy this very animation.
    const Ref<Component> self(this);
    for (const AnimationEvent* e : firing_) {
        // Tested again before each event, so a handler that deactivates the object also stops the
        // remaining events of this tick.
        if (!self || destroyPending() || !gameObject().activeInHierarchy()) break;
        gameObject().sendMessage(e->functionName, e->parameter);
    }
    firingClips_.clear();
}

}  // namespace platform
