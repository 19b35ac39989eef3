#pragma once
// Tweens: values that move from where they are to a target value over time.
//
//   tween::scale(transform, glm::vec3(0), 0.5f).setEase(Ease::OutBack).setUnscaled().onComplete([] {...});
//   auto seq = tween::sequence();
//   seq.append(tween::anchorMax(rect, {1, 2}, 1)).join(tween::anchorMin(rect, {0, 1}, 1));
//
// Timing. Tweens advance in frame step 8 (after routines, before lateUpdate), on scaled time
// unless setUnscaled(). A tween made during a frame takes its first step in that frame's tween
// step with no time passed (made between frames or after the tween step, the next step covers
// the time since then): a tween of d seconds made at clock time t0 ends in the first frame whose
// clock reads at least t0 + d, the same rule as routine waits. The delay runs on the tween's own clock. A
// tween reads its start value when it starts (after its delay), not when it is made.
//
// Targets. A tween of an object's property (a transform, a UI graphic...) holds a Ref to it;
// when the target is destroyed the tween stops at its next step without touching it and
// without callbacks. Getter/setter tweens may name a target with setTarget() for the same
// guarantee and for kill-by-target.
//
// Handles. Tween and Sequence are small value handles (generation-checked): once a tween has
// finished or been killed its handle reads inactive and every call on it does nothing, so
// keeping a handle past the tween's end is safe.
//
// Loops. setLoops(n, type): n passes (-1 = forever). Restart jumps back to the start value,
// Yoyo plays every other pass backwards, Incremental continues from where the last pass
// ended. A sequence loops by rewinding its members to their start values and replaying.
//
// Sequences. append() places a tween after everything so far, join() with the member added
// last, insert() at a time; appendInterval() adds a pause; appendCallback()/insertCallback()
// call a function when the sequence reaches that time. A member reads its start value when
// the sequence reaches it, fires its own onComplete when it ends, and the sequence's
// onComplete fires once, at the end of its last loop. The sequence's clock (scaled or not)
// drives its members. A member whose target is destroyed stops; the others go on.
//
// Zero allocation per frame: the running tweens live in reused slots; making a tween may
// allocate (its callbacks), stepping it does not.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"
#include "platform/tween/ease.h"

namespace platform {
class Transform;
class World;
}  // namespace platform

namespace platform::tween {

enum class LoopType { Restart, Yoyo, Incremental };

// How a tween reads and writes one property of its target, without allocation: up to four
// floats packed in a vec4 (colours rgba, vectors xyz, rotations as quaternion xyzw).
struct Accessor {
    int components = 1;
    glm::vec4 (*get)(Object& target) = nullptr;
    void (*set)(Object& target, const glm::vec4& value) = nullptr;
    // Rotations interpolate along the shortest arc (the vec4 holds a quaternion).
    bool rotation = false;
};

class TweenSystem;

class Tween {
public:
    Tween() = default;

    // True while the tween waits out its delay or runs; false once it finished or was killed.
    bool active() const;
    explicit operator bool() const { return active(); }
    bool operator==(const Tween& o) const = default;

    Tween& setEase(Ease ease);
    Tween& setDelay(float seconds);
    // `loops` passes; -1 forever (not inside a sequence). 0 counts as 1.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    Tween& setUnscaled(bool unscaled = true);
    // Ties a getter/setter tween to an object: it stops when the object is destroyed and
    // kill/complete by target reach it.
    Tween& setTarget(Object& target);
    // onStart: when the delay is over and the start value has been read (once).
    Tween& onStart(std::function<void()> fn);
    // onUpdate: after every step that wrote the value.
    Tween& onUpdate(std::function<void()> fn);
    // onComplete: when the last pass ends (or complete() is called); not on kill.
    Tween& onComplete(std::function<void()> fn);

    // Stops the tween where it is (complete = true: jumps to its end value and fires
    // onComplete first).
    void kill(bool complete = false);
    // Jumps to the end value (for a forever-looping tween, the end of the current pass),
    // fires onComplete, and ends.
    void complete();

    float duration() const;  // one pass, without the delay
    float elapsed() const;   // seconds on its clock since it was made, delay included
    int completedLoops() const;

protected:
    friend class TweenSystem;
    Tween(std::uint32_t system, std::uint32_t index, std::uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}
    std::uint32_t system_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    // Each refuses (with a log line) a tween that already started, already belongs to a
    // sequence, loops forever, or is this sequence.
    Sequence& append(Tween member);
    Sequence& join(Tween member);
    Sequence& insert(float atSeconds, Tween member);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& insertCallback(float atSeconds, std::function<void()> fn);
    // The length of one pass: the end of its last member or interval.
    float sequenceDuration() const;

private:
    friend class TweenSystem;
    using Tween::Tween;
};

// ---- making tweens (in the current World; installs the tween system on first use)

// Getter/setter tweens of any value.
Tween to(std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween to(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end, float duration);
Tween to(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end, float duration);
Tween to(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end, float duration);
// A property of an object through an accessor (what the adapters below are made of).
Tween to(Object& target, const Accessor& accessor, glm::vec4 end, float duration);

// Transforms.
Tween move(Transform& t, glm::vec3 worldEnd, float duration);
Tween moveLocal(Transform& t, glm::vec3 localEnd, float duration);
Tween scale(Transform& t, glm::vec3 localEnd, float duration);
Tween scale(Transform& t, float uniformEnd, float duration);
// Rotations take the shortest arc to the end orientation (Euler degrees, Z then X then Y).
Tween rotate(Transform& t, glm::vec3 worldEulerEnd, float duration);
Tween rotate(Transform& t, glm::quat worldEnd, float duration);
Tween rotateLocal(Transform& t, glm::vec3 localEulerEnd, float duration);
Tween rotateLocal(Transform& t, glm::quat localEnd, float duration);

// Shakes of the local position (units) or local rotation (degrees per axis): `vibrato`
// swings per second, each turning away from the last by up to `randomness` degrees
// (0..180), shrinking to nothing over the duration when `fadeOut`. The value returns
// exactly to where the shake started.
Tween shakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween shakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween shakeRotation(Transform& t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween shakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);

// An empty sequence (it ends at once, after its callbacks, if nothing is added this frame).
Sequence sequence();

// ---- control, over the current World's tweens. Each returns how many tweens it reached.

// Tweens whose target is `target` (members of sequences included).
int killTweensOf(const Object& target, bool complete = false);
int completeTweensOf(const Object& target);
int killAll(bool complete = false);
int completeAll();
bool isTweening(const Object& target);
// Running tweens and sequences (members not counted separately).
int activeCount();

// ---- the names the game code uses for the library's everyday calls

inline Tween TweenScale(Transform& t, glm::vec3 end, float duration) {
    return scale(t, end, duration);
}
inline Tween TweenShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                                bool fadeOut = true) {
    return shakeRotation(t, duration, strength, vibrato, randomness, fadeOut);
}
inline Sequence NewTweenSequence() {
    return sequence();
}
template <class T>
T SetTweenEase(T t, Ease ease) {
    t.setEase(ease);
    return t;
}
template <class T>
T SetTweenUnscaled(T t, bool unscaled = true) {
    t.setUnscaled(unscaled);
    return t;
}
template <class T>
T OnTweenComplete(T t, std::function<void()> fn) {
    t.onComplete(std::move(fn));
    return t;
}

// ---- the system

namespace detail {
// Both shakes: a shake of one local channel of the transform (position or rotation).
Tween makeShake(Transform& t, const Accessor& channel, bool rotation, float duration, glm::vec3 strength,
                int vibrato, float randomness, bool fadeOut);
}  // namespace detail

// Steps every tween of one World in frame step 8. Installed by the first tween made
// (World::ensureSystem, systemOrder::kTweens).
class TweenSystem : public System {
public:
    TweenSystem();
    ~TweenSystem() override;

    // The system of `world`, installed on first use.
    static TweenSystem& of(World& world);
    // The system of the current World, or null (with a log line) when there is none.
    static TweenSystem* current();

    void afterRoutines() override;

    // Slots in use (running, waiting, or members of running sequences); for tests and
    // benchmarks.
    std::size_t slotCount() const { return slots_.size(); }

private:
    friend class Tween;
    friend class Sequence;
    friend Tween to(std::function<float()>, std::function<void(float)>, float, float);
    friend Tween to(std::function<glm::vec2()>, std::function<void(glm::vec2)>, glm::vec2, float);
    friend Tween to(std::function<glm::vec3()>, std::function<void(glm::vec3)>, glm::vec3, float);
    friend Tween to(std::function<glm::vec4()>, std::function<void(glm::vec4)>, glm::vec4, float);
    friend Tween to(Object&, const Accessor&, glm::vec4, float);
    friend Tween detail::makeShake(Transform&, const Accessor&, bool, float, glm::vec3, int, float, bool);
    friend Sequence sequence();
    friend int killTweensOf(const Object&, bool);
    friend int completeTweensOf(const Object&);
    friend int killAll(bool);
    friend int completeAll();
    friend bool isTweening(const Object&);
    friend int activeCount();

    enum class Kind : std::uint8_t { Value, Shake, Sequence };
    struct Member {
        double at = 0;
        std::uint32_t slot = 0;  // tween members
        std::function<void()> callback;
        bool isCallback = false;
        bool done = false;
    };
    struct Slot {
        std::uint32_t generation = 1;
        bool used = false;     // holds a tween (running, waiting or a sequence member)
        bool alive = false;    // not killed (and, at top level, not finished)
        bool ended = false;    // reached its end (a sequence member until the sequence rewinds it)
        bool fresh = true;     // made this frame: its first step passes no time
        bool started = false;  // delay over, start value read
        bool onStartFired = false;
        bool inSequence = false;
        bool unscaled = false;
        Kind kind = Kind::Value;
        Ease ease = Ease::Linear;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        int completedLoops = 0;
        float duration = 0;
        float delay = 0;
        double elapsed = 0;
        double bornScaled = 0, bornUnscaled = 0;  // the clocks when it was made
        Ref<Object> target;
        bool hasTarget = false;
        const Accessor* accessor = nullptr;
        std::function<glm::vec4()> getter;
        std::function<void(const glm::vec4&)> setter;
        int components = 4;
        bool rotation = false;
        glm::vec4 start{0}, end{0};
        // Shakes: strength per axis, swings, spread, fade; waypoints made when it starts.
        glm::vec3 shakeStrength{0};
        int vibrato = 10;
        float randomness = 90;
        bool fadeOut = true;
        std::uint64_t seed = 0;
        std::vector<glm::vec3> waypoints;
        // Sequences.
        std::vector<Member> members;
        double sequenceLength = 0;
        double lastInsertAt = 0;
        int sequenceLoop = 0;
        std::uint32_t parent = 0;  // the sequence slot + 1 of a member, 0 at top level
        std::function<void()> onStart, onUpdate, onComplete;
    };

    Slot* slot(const Tween& t);
    Slot& slotAt(const Tween& t) { return slots_[t.index_]; }
    static Sequence asSequence(const Tween& t) { return Sequence(t.system_, t.index_, t.generation_); }
    const Slot* slot(const Tween& t) const;
    Tween make(Kind kind);
    Tween handleOf(std::uint32_t index) const;
    // Moves the tween's clock to `time` and writes its value. True when it has ended
    // (finished, killed or its target gone).
    bool seek(std::uint32_t index, double time, bool forceEnd = false);
    bool seekValue(std::uint32_t index, double time, bool forceEnd);
    bool seekSequence(std::uint32_t index, double time, bool forceEnd);
    bool finishStep(std::uint32_t index, bool done);
    void runMembers(std::uint32_t index, double sequenceTime, bool toEnd);
    void rewindMembers(std::uint32_t index);
    void captureStart(Slot& s);
    glm::vec4 read(Slot& s);
    void write(Slot& s, const glm::vec4& v);
    glm::vec4 valueAt(const Slot& s, double t) const;
    glm::vec4 finalValue(const Slot& s) const;
    glm::vec4 blend(const Slot& s, float progress, int loop) const;
    glm::vec4 shakeAt(const Slot& s, float progress) const;
    void makeWaypoints(Slot& s);
    bool targetGone(const Slot& s) const;
    void fire(std::uint32_t index, std::function<void()> Slot::*which);
    void killSlot(std::uint32_t index, bool complete);
    void release(std::uint32_t index);
    double lengthOf(const Slot& s) const;
    void memberGrew(std::uint32_t index);
    bool addMember(const Sequence& seq, double at, const Tween& member, bool isJoin);
    bool matchesTarget(const Slot& s, const Object& target) const;

    std::uint32_t id_ = 0;
    World* world_ = nullptr;
    std::deque<Slot> slots_;  // stable references while callbacks make new tweens
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // top-level tweens in creation order
    int depth_ = 0;                      // > 0 while stepping or calling back
};

}  // namespace platform::tween
