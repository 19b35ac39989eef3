#pragma once
// The legacy Animation component: named clips played by name in scaled time, with
// per-state speed and wrap mode, cross-fades and events. Curves drive the animated
// object and its children (by path); events are sent as messages to the animated
// object (Component::onMessage handlers named like the event).
//
//   auto open = std::make_shared<AnimationClip>("Open");
//   open->rotation("Hinge", {{0, {0, 0, 0}}, {1, {0, 90, 0}}}).event(1, "OnOpened");
//   door.add<Animation>().addClip(open);

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/playback.h"
#include "platform/core/component.h"

namespace platform {

class AnimationState {
public:
    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length(); }

    float speed = 1;                        // >= 0; 2 plays twice as fast
    WrapMode wrapMode = WrapMode::Default;  // Default: the clip's own

    bool enabled() const { return enabled_; }
    // Seconds played since the state started (it keeps growing while a clip loops).
    double time() const { return time_; }
    void setTime(double seconds);
    // time / length
    double normalizedTime() const;
    float weight() const { return weight_; }

private:
    friend class Animation;
    std::string name_;
    AnimationClipRef clip_;
    int mapping_ = -1;
    bool enabled_ = false;
    double time_ = 0;
    double eventFrom_ = 0;  // events before this time have fired
    float weight_ = 0;
    float fadeTarget_ = 0;
    float fadeRate_ = 0;  // weight per second; 0: no fade
};

class Animation : public Component, private anim::detail::Ticked {
public:
    Animation() = default;
    ~Animation() override;

    // Played when the component starts if playAutomatically (and set).
    std::string defaultClip;
    bool playAutomatically = true;

    // Adds a clip under `name` (default: the clip's name). A name already taken is
    // replaced.
    Animation& addClip(AnimationClipRef clip, std::string name = {});
    int clipCount() const { return static_cast<int>(states_.size()); }
    bool hasClip(std::string_view name) const { return findState(name) != nullptr; }

    // Plays `name` from its start, stopping the others. A clip that is already playing
    // goes on from where it is. False (with a log line) for an unknown name.
    bool play(std::string_view name);
    bool play();  // the default clip
    // Fades `name` in and every other playing clip out over `fadeLength` seconds.
    bool crossFade(std::string_view name, float fadeLength = 0.3f);
    // Stops (and rewinds) every clip / one clip; the pose stays as it was.
    void stop();
    void stop(std::string_view name);

    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // Seconds; 0 (with a log line) for an unknown name.
    float clipLength(std::string_view name) const;
    // The state of `name` (speed, wrap mode, time), or null.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const { return findState(name); }

    // Writes the pose of the playing clips now, without advancing time.
    void sample();

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void tick(double dt) override;
    AnimationState* findState(std::string_view name) const;
    void startState(AnimationState& s);
    void writePose();

    std::vector<std::unique_ptr<AnimationState>> states_;
    anim::detail::PoseBinder binder_;
    std::vector<const AnimationEvent*> firing_;
    std::vector<AnimationClipRef> firingClips_;  // keep their clips alive while handlers run
    bool registered_ = false;
};

}  // namespace platform
