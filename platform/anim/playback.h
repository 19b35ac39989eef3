#pragma once
// Internals shared by Animation and Animator: wrapping time, picking the events a time
// step passes, and writing blended curve values to the bound objects. Also the System
// that advances every enabled animation once a frame, after routines and before
// lateUpdate, in scaled time.

#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/properties.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace platform::anim::detail {

// Clip-local time for `t` seconds of playing (t >= 0). `finished` is set when a Once
// or ClampForever clip has reached its end.
float localTime(WrapMode mode, double t, float length, bool& finished);

// Appends the events passed while playing from `from` (inclusive) to `to` (exclusive;
// inclusive at the end of a Once/ClampForever clip). Every pass over an event counts,
// however long the step (up to kMaxPassesPerStep passes; older ones are skipped).
inline constexpr int kMaxPassesPerStep = 16;
void collectEvents(const AnimationClip& clip, WrapMode mode, double from, double to,
                   std::vector<const AnimationEvent*>& out);

WrapMode effectiveMode(WrapMode state, const AnimationClip& clip);

// Channels bound to objects under one root; clips are mapped onto them once, then each
// frame the playing clips add their weighted samples and apply() writes the result.
class PoseBinder {
public:
    // Forgets every binding (the root changed).
    void reset();
    // Index of the clip's mapping, made on first use.
    int bind(const AnimationClip& clip);
    void begin();
    void accumulate(int mapping, const AnimationClip& clip, float time, float weight);
    void apply(GameObject& root);

private:
    struct Channel {
        float value = 0;
        float weight = 0;
    };
    struct ColorTarget {
        std::string name;
        const ColorProperty* property = nullptr;
        int channel[4] = {-1, -1, -1, -1};
    };
    struct FloatTarget {
        std::string name;
        const FloatProperty* property = nullptr;
        int channel = -1;
    };
    struct Target {
        std::string path;
        Ref<GameObject> object;
        bool resolved = false;  // looked up (children may be built after the component)
        bool warned = false;
        int position[3] = {-1, -1, -1};
        int rotation[3] = {-1, -1, -1};
        int scale[3] = {-1, -1, -1};
        int active = -1;
        std::vector<ColorTarget> colors;
        std::vector<FloatTarget> floats;
    };
    struct Mapping {
        const AnimationClip* clip;
        std::vector<int> channelOf;  // per binding
    };

    int channelFor(const CurveBinding& b);
    Target& target(const std::string& path);
    void resolve(Target& t, GameObject& root);

    std::vector<Channel> channels_;
    std::vector<Target> targets_;
    std::vector<Mapping> mappings_;
};

// Anything the animation system advances each frame.
class Ticked {
public:
    virtual ~Ticked() = default;
    virtual void tick(double dt) = 0;
};

class AnimationSystem : public System {
public:
    static AnimationSystem& of(World& world);
    void add(Ticked& t);
    void remove(Ticked& t);
    void afterRoutines() override;

private:
    std::vector<Ticked*> list_;
    int iterating_ = 0;
    bool holes_ = false;
};

}  // namespace platform::anim::detail
