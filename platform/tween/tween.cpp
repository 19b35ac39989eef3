/*
 * Runs tweens: values, object properties, shakes and sequences that move from a start to an end
 * over time. The free functions fill a slot in the current World's TweenSystem and return a small
 * handle, which finds the slot again on each later call. Once per pass, afterRoutines advances
 * each top-level slot's elapsed time and hands it to seek, which works out the value for that
 * absolute time, writes it and fires the callbacks. Sequences take their members out of that loop
 * and seek them in sequence-local time instead. Killing only marks a slot; the slot is recycled at
 * the end of a pass, so indices stay valid while callbacks run.
 */
#include "platform/tween/tween.h"
#include "platform/core/system_order.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/log.h"

namespace platform::tween {

namespace {

constexpr double kEps = kTimeEpsilon;
// Durations and times come in as floats and the clock sums doubles: 0.1f is a little more
// than six 1/60 s frames. Comparisons allow for the float's rounding.
double tol(double t) {
    // 0.1f is about 1.5e-9 above 0.1, while the relative part alone allows 1e-8 there, so a tween
    // of 0.1f seconds ends on the sixth 1/60 s frame and not on the seventh.
    return kEps + std::abs(t) * 1e-7;
}
// A shake's waypoints are made when it starts; this bounds a runaway vibrato x duration.
constexpr int kMaxShakeSwings = 4096;

// Live systems by id (id - 1 = index); a handle names its system by id, so a handle that
// outlives its World reads inactive instead of touching freed memory.
std::vector<TweenSystem*>& systems() {
    // The list only grows: a destroyed system leaves a null entry, so ids are never reused. Ids
    // start at 1, which leaves 0 to mean no system.
    static std::vector<TweenSystem*> s;
    return s;
}

// The vec4 keeps a quaternion as x, y, z, w, but the glm::quat constructor takes w first. Go
// through this pair of helpers, or the components end up shuffled.
glm::quat toQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 fromQuat(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// The cast is unchecked, so the accessors below may only be paired with a target that really is a
// Transform. The typed functions such as move and rotate ensure this by their parameter.
Transform& asTransform(Object& o) {
    return static_cast<Transform&>(o);
}

const Accessor kPosition{3, [](Object& o) { return glm::vec4(asTransform(o).position(), 0); },
                         [](Object& o, const glm::vec4& v) { asTransform(o).setPosition(glm::vec3(v)); }};
const Accessor kLocalPosition{
    3, [](Object& o) { return glm::vec4(asTransform(o).localPosition(), 0); },
    [](Object& o, const glm::vec4& v) { asTransform(o).setLocalPosition(glm::vec3(v)); }};
const Accessor kLocalScale{3, [](Object& o) { return glm::vec4(asTransform(o).localScale(), 0); },
                           [](Object& o, const glm::vec4& v) { asTransform(o).setLocalScale(glm::vec3(v)); }};
// The trailing true marks the value as a rotation, which makes blend turn about an axis instead of
// mixing the four components.
const Accessor kRotation{4, [](Object& o) { return fromQuat(asTransform(o).rotation()); },
                         [](Object& o, const glm::vec4& v) { asTransform(o).setRotation(toQuat(v)); }, true};
const Accessor kLocalRotation{
    4, [](Object& o) { return fromQuat(asTransform(o).localRotation()); },
    [](Object& o, const glm::vec4& v) { asTransform(o).setLocalRotation(toQuat(v)); }, true};

// Keeps a direction on the axes a shake may move along (a 2D shake has strength 0 on z).
glm::vec3 onAxes(glm::vec3 dir, glm::vec3 mask) {
    // With dir (0, 0, 1) and mask (1, 1, 0) nothing is left after masking and normalizing would
    // divide by zero. The loop then picks the first allowed axis, here (1, 0, 0). A mask of all
    // zeros gives a zero direction, so that shake stays still.
    glm::vec3 d = dir * mask;
    float len = glm::length(d);
    if (len > 1e-4f) return d / len;
    for (int i = 0; i < 3; ++i)
        if (mask[i] != 0) {
            glm::vec3 axis(0);
            axis[i] = dir[i] < 0 ? -1.0f : 1.0f;
            return axis;
        }
    return glm::vec3(0);
}

}  // namespace

// ---------------------------------------------------------------- the system

TweenSystem::TweenSystem() {
    systems().push_back(this);
    id_ = static_cast<std::uint32_t>(systems().size());
}

TweenSystem::~TweenSystem() {
    // The entry is cleared, not erased, because erasing would shift the later systems and make
    // their handles resolve to the wrong one.
    systems()[id_ - 1] = nullptr;
}

// Installs the system on first use. The World pointer is set here because the constructor does not
// receive it, and afterRoutines does nothing until it is set.
TweenSystem& TweenSystem::of(World& world) {
    TweenSystem& s = world.ensureSystem<TweenSystem>(systemOrder::kTweens);
    s.world_ = &world;
    return s;
}

TweenSystem* TweenSystem::current() {
    World* w = World::tryCurrent();
    if (!w) {
        log::error("tween: no World exists; the tween is not made");
        return nullptr;
    }
    return &of(*w);
}

namespace {
// The system of the current World without installing one (control calls on a world that
// never tweened, or one being torn down).
TweenSystem* existingSystem() {
    World* w = World::tryCurrent();
    return w ? w->findSystem<TweenSystem>() : nullptr;
}
}  // namespace

// Resolves a handle, or gives null when it is stale. A slot's generation changes on each release,
// so a handle made with generation 7 no longer matches once the slot has gone to 8, even if a new
// tween lives there.
TweenSystem::Slot* TweenSystem::slot(const Tween& t) {
    if (t.system_ != id_ || t.index_ >= slots_.size()) return nullptr;
    Slot& s = slots_[t.index_];
    return s.used && s.generation == t.generation_ ? &s : nullptr;
}

const TweenSystem::Slot* TweenSystem::slot(const Tween& t) const {
    return const_cast<TweenSystem*>(this)->slot(t);
}

Tween TweenSystem::handleOf(std::uint32_t index) const {
    return Tween(id_, index, slots_[index].generation);
}

// Takes the most recently freed slot, or adds one. The slot comes in its default state, since
// release resets it, so callers set only what differs. Adding a slot can grow slots_, so fetch
// Slot references again after any call that may make a tween.
Tween TweenSystem::make(Kind kind) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.used = true;
    s.alive = true;
    s.kind = kind;
    // Both clocks are recorded because setUnscaled may be called after creation; the first step
    // then measures from whichever clock is chosen.
    if (world_) {
        s.bornScaled = world_->clock().time;
        s.bornUnscaled = world_->clock().unscaledTime;
    }
    active_.push_back(index);
    return handleOf(index);
}

// Frees a slot and, for a sequence, its member tweens with it, since those are no longer in
// active_ and nothing else would free them. The used check makes a second release of the same slot
// harmless.
void TweenSystem::release(std::uint32_t index) {
    Slot& s = slots_[index];
    if (!s.used) return;
    for (Member& m : s.members)
        if (!m.isCallback) release(m.slot);
    std::uint32_t generation = s.generation + 1;
    std::vector<glm::vec3> waypoints = std::move(s.waypoints);
    std::vector<Member> members = std::move(s.members);
    waypoints.clear();
    members.clear();
    s = Slot{};
    // Keep the buffers: a reused slot then allocates nothing for them.
    s.waypoints = std::move(waypoints);
    s.members = std::move(members);
    // Zero is skipped when the counter wraps, so a live slot is never given generation 0 here.
    s.generation = generation == 0 ? 1 : generation;
    free_.push_back(index);
}

void TweenSystem::afterRoutines() {
    if (!world_) return;
    const Clock& clock = world_->clock();
    const double scaled = clock.deltaTime;
    const double unscaled = clock.unscaledDeltaTime;
    ++depth_;
    // Index loop: callbacks may add tweens, which then take their first step in this pass.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        std::uint32_t index = active_[i];
        Slot& s = slots_[index];
        // Members are stepped by their sequence; stepping them here too would advance them twice.
        if (!s.alive || s.inSequence) continue;
        double dt = s.unscaled ? unscaled : scaled;
        // A tween made after this pass at time 2.00 gets 0.02 s at the next pass if that runs at
        // 2.02. One made earlier in the same frame gets 0 and so writes its start value first.
        if (s.fresh) {
            // Made in this frame before now: no time yet; made earlier: the time since.
            dt = std::max(0.0, s.unscaled ? clock.unscaledTime - s.bornUnscaled : clock.time - s.bornScaled);
            s.fresh = false;
        }
        // The slot is indexed anew after seek, because callbacks run inside it and may have added
        // slots. Ending only clears alive; the slot is released in the loop below, once no step is
        // running.
        if (seek(index, s.elapsed + dt)) slots_[index].alive = false;
    }
    --depth_;
    // Drop what ended; members moved into a sequence leave the list but keep their slot.
    std::size_t kept = 0;
    // Compacts active_ in place and keeps the order, so tweens go on stepping in the order they
    // were made. Tweens added by callbacks during the pass are at the end of the list and are kept
    // as well.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        std::uint32_t index = active_[i];
        Slot& s = slots_[index];
        if (s.inSequence) continue;
        if (s.alive) {
            active_[kept++] = index;
        } else {
            release(index);
        }
    }
    active_.resize(kept);
}

// A tween without a target is never gone: a getter/setter tween runs on unless setTarget tied it
// to an object.
bool TweenSystem::targetGone(const Slot& s) const {
    if (!s.hasTarget) return false;
    // Being destroyed counts as gone: the object gets nothing more from the destroy call on.
    const Object* o = s.target.get();
    return !o || o->destroyPending();
}

// An accessor takes precedence over the getter. A missing object or an empty getter reads as zero.
glm::vec4 TweenSystem::read(Slot& s) {
    if (s.accessor) {
        Object* o = s.target.get();
        return o ? s.accessor->get(*o) : glm::vec4(0);
    }
    return s.getter ? s.getter() : glm::vec4(0);
}

void TweenSystem::write(Slot& s, const glm::vec4& v) {
    if (s.accessor) {
        if (Object* o = s.target.get()) s.accessor->set(*o, v);
        return;
    }
    if (s.setter) s.setter(v);
}

// Runs one of the slot's callbacks, chosen by member pointer. Afterwards the callback is put back
// for the next step, but only if the slot still holds the same tween and the callback did not
// install a replacement.
void TweenSystem::fire(std::uint32_t index, std::function<void()> Slot::*which) {
    Slot& s = slots_[index];
    if (!(s.*which)) return;
    // Moved out while it runs, so the callback may replace it or kill its own tween safely.
    std::uint32_t generation = s.generation;
    std::function<void()> fn = std::move(s.*which);
    // A moved-from std::function is in an unspecified state, so it is cleared explicitly; the test
    // below relies on empty meaning not replaced.
    s.*which = nullptr;
    ++depth_;
    fn();
    --depth_;
    Slot& after = slots_[index];
    if (after.used && after.generation == generation && !(after.*which)) after.*which = std::move(fn);
}

// The start is read at the first step after the delay, not at creation. That lets a tween appended
// to a sequence carry on from where the one before it left the property.
void TweenSystem::captureStart(Slot& s) {
    s.start = read(s);
    if (s.kind == Kind::Shake) makeWaypoints(s);
}

// Builds the path of a shake as offsets from rest. With vibrato 10 and duration 0.5 there are 5
// swings and 6 waypoints, of which the inner 4 are displaced. At least 2 swings are made, so even
// a very short shake has one displaced point.
void TweenSystem::makeWaypoints(Slot& s) {
    int swings = static_cast<int>(static_cast<float>(s.vibrato) * s.duration);
    swings = std::clamp(swings, 2, kMaxShakeSwings);
    s.waypoints.assign(static_cast<std::size_t>(swings) + 1, glm::vec3(0));
    glm::vec3 mask(s.shakeStrength.x != 0 ? 1.f : 0.f, s.shakeStrength.y != 0 ? 1.f : 0.f,
                   s.shakeStrength.z != 0 ? 1.f : 0.f);
    // A private generator seeded from the slot makes the path depend on the seed and the shake's
    // settings alone.
    Rng rng(s.seed);
    float spread = std::clamp(s.randomness, 0.0f, 180.0f);
    glm::vec3 dir = onAxes(rng.onUnitSphere(), mask);
    for (int i = 1; i < swings; ++i) {
        // With 5 swings the fading sizes are 0.8, 0.6, 0.4 and 0.2; without fadeOut each stays at
        // 1.
        float size = s.fadeOut ? static_cast<float>(swings - i) / static_cast<float>(swings) : 1.0f;
        s.waypoints[static_cast<std::size_t>(i)] = dir * s.shakeStrength * size;
        // The next swing goes back the other way, turned by up to `spread` degrees.
        glm::vec3 axis = glm::cross(dir, rng.onUnitSphere());
        // The cross product vanishes when the random vector lies along dir. No turning axis exists
        // then, and the swing goes straight back.
        float len = glm::length(axis);
        glm::vec3 back = -dir;
        if (len > 1e-4f) back = math::angleAxis(rng.range(-spread, spread), axis / len) * back;
        dir = onAxes(back, mask);
    }
    // waypoints[0] and waypoints[swings] stay zero: the shake starts and ends at rest.
}

// Finds the offset between two neighbouring waypoints and applies it to the start value. With 6
// waypoints and p = 0.5, pos is 2.5, so the result lies halfway between waypoints 2 and 3.
glm::vec4 TweenSystem::shakeAt(const Slot& s, float progress) const {
    float p = evaluate(s.ease, progress);
    // An ease that overshoots can give p above 1, where there is no next waypoint to mix with; the
    // shake then reads as at rest.
    if (p >= 1.0f || s.waypoints.size() < 2) return s.start;
    float pos = p * static_cast<float>(s.waypoints.size() - 1);
    std::size_t i = static_cast<std::size_t>(pos);
    float f = pos - static_cast<float>(i);
    glm::vec3 offset = glm::mix(s.waypoints[i], s.waypoints[i + 1], f);
    // The offset is taken as Euler angles and multiplied on the right, so the object shakes about
    // its own axes as they were at the start.
    if (s.rotation) return fromQuat(toQuat(s.start) * math::euler(offset));
    return s.start + glm::vec4(offset, 0);
}

// Gives the value at a progress within one pass, where loop counts passes from 0. Yoyo runs the
// odd passes backward, and Incremental adds the full change once for each earlier pass.
glm::vec4 TweenSystem::blend(const Slot& s, float progress, int loop) const {
    if (s.kind == Kind::Shake) return shakeAt(s, progress);
    bool backward = s.loopType == LoopType::Yoyo && (loop % 2) == 1;
    // A backward pass mirrors the curve in time. With InQuad a quarter of the way back, it
    // evaluates 0.75 and gives 0.5625, the same value the forward pass had at that point.
    float e = evaluate(s.ease, backward ? 1.0f - progress : progress);
    int k = s.loopType == LoopType::Incremental ? loop : 0;
    if (k == 0) {
        // Exact at both ends, so a finished tween holds exactly its end (or start) value.
        if (e == 0.0f) return s.start;
        if (e == 1.0f) return s.end;
    }
    if (s.rotation) {
        glm::quat a = toQuat(s.start);
        glm::quat b = toQuat(s.end);
        // b and -b are the same rotation, but a negative dot product would make the change below
        // turn the long way round.
        if (glm::dot(a, b) < 0) b = -b;  // the shortest arc
        glm::quat change = glm::inverse(a) * b;
        float angle = glm::angle(change);
        // A tiny angle has no dependable axis. Writing the test as a negated comparison also
        // catches NaN.
        if (!(angle > 1e-6f)) return s.start;
        glm::vec3 axis = glm::axis(change);
        // Scaling the angle about a fixed axis allows factors outside 0 to 1, which overshooting
        // eases and Incremental loops need. A 90 degree change in pass 2 at e = 0.5 gives 225
        // degrees from the start.
        return fromQuat(glm::normalize(a * glm::angleAxis(angle * (static_cast<float>(k) + e), axis)));
    }
    if (k == 0) return s.start * (1.0f - e) + s.end * e;
    // From 1 to 3, in pass 2 at e = 0.5, this gives 1 + 2 * 2.5 = 6.
    return s.start + (s.end - s.start) * (static_cast<float>(k) + e);
}

// Climbs the parent links, where parent holds the index plus one so that 0 can mean none. The
// length is only ever raised: shortening a member leaves its sequence as long as it was.
void TweenSystem::memberGrew(std::uint32_t index) {
    // A member that got longer (a delay or more loops set after it joined) stretches its
    // sequence, and that sequence's own sequence.
    for (std::uint32_t child = index; slots_[child].parent != 0;) {
        std::uint32_t parent = slots_[child].parent - 1;
        Slot& q = slots_[parent];
        for (const Member& m : q.members)
            if (!m.isCallback && m.slot == child)
                q.sequenceLength = std::max(q.sequenceLength, m.at + lengthOf(slots_[child]));
        child = parent;
    }
}

// The delay counts once, ahead of the passes: delay 0.5, duration 2 and 3 loops give 6.5. An
// endless tween counts as a single pass.
double TweenSystem::lengthOf(const Slot& s) const {
    double pass = s.kind == Kind::Sequence ? s.sequenceLength : s.duration;
    return s.delay + pass * std::max(1, s.loops);
}

// Moves a slot to an absolute time, delay included, and returns true when it has ended. Slots that
// ended or were killed before return true at once, so no callback fires twice. With forceEnd the
// slot jumps to its end whatever the time.
bool TweenSystem::seek(std::uint32_t index, double time, bool forceEnd) {
    Slot& s = slots_[index];
    if (!s.used || !s.alive || s.ended) return true;
    return s.kind == Kind::Sequence ? seekSequence(index, time, forceEnd) : seekValue(index, time, forceEnd);
}

bool TweenSystem::seekValue(std::uint32_t index, double time, bool forceEnd) {
    Slot* s = &slots_[index];
    s->elapsed = time;
    // While the delay runs, nothing is read, written or fired.
    if (!forceEnd && time + tol(s->delay) < s->delay) return false;
    if (targetGone(*s)) {
        s->alive = false;  // its target is gone: stop without touching anything
        return true;
    }
    // Neither flag is reset when a sequence rewinds, so later passes reuse the first start value
    // and do not fire onStart again.
    if (!s->started) {
        s->started = true;
        captureStart(*s);
        if (!s->onStartFired) {
            s->onStartFired = true;
            fire(index, &Slot::onStart);
            // The pointer is fetched again because onStart may have made tweens and grown slots_;
            // it may also have killed or completed this one.
            s = &slots_[index];
            if (!s->alive || s->ended) return true;
        }
    }
    const double t = std::max(0.0, time - s->delay);
    const double d = s->duration;
    const bool forever = s->loops < 0;
    // A duration of 0 ends the tween on its first step after the delay, even if it loops forever,
    // and avoids dividing by zero below.
    bool done = forceEnd || d <= 0 || (!forever && t + tol(d * s->loops) >= d * s->loops);
    glm::vec4 value;
    if (done) {
        // An endless tween gets here when it is completed by force or has no duration. It finishes
        // the pass it is in: at t = 2.3 with d = 1 it takes the end of pass 2 and reports 3
        // completed loops.
        if (forever) {
            int loop = d > 0 ? static_cast<int>(std::floor((t + tol(t)) / d)) : 0;
            value = blend(*s, 1.0f, loop);
            s->completedLoops = loop + 1;
        } else {
            // The last pass decides the final value, so a Yoyo with 2 loops ends back on its
            // start. A shake ends exactly on its start, whatever its ease.
            value = s->kind == Kind::Shake ? s->start : blend(*s, 1.0f, s->loops - 1);
            s->completedLoops = s->loops;
        }
    } else {
        // With t = 1.25 and d = 0.5 this is pass 2, with 0.25 s in it and a progress of 0.5.
        int loop = static_cast<int>(std::floor((t + tol(t)) / d));
        // The tolerance can round up into the next pass slightly early, which would leave a small
        // negative remainder.
        double local = std::max(0.0, t - loop * d);
        s->completedLoops = loop;
        value = blend(*s, static_cast<float>(std::min(1.0, local / d)), loop);
    }
    // The value is written before the callbacks, so onUpdate and onComplete see the property as it
    // is after this step.
    write(*s, value);
    return finishStep(index, done);
}

// After a step wrote its value: onUpdate, then the end of the tween when `done`. True when
// the tween has ended (finished here, or killed by a callback).
bool TweenSystem::finishStep(std::uint32_t index, bool done) {
    fire(index, &Slot::onUpdate);
    Slot* s = &slots_[index];
    if (!s->alive || s->ended) return true;
    if (!done) return false;
    // Set before onComplete runs, so a kill or complete from inside that callback finds the tween
    // already ended and does nothing.
    s->ended = true;
    // A member stays alive after ending, because a looping sequence has to rewind and play it
    // again; rewindMembers drops members that are not alive.
    if (!s->inSequence) s->alive = false;
    fire(index, &Slot::onComplete);
    return true;
}

// Steps a sequence to an absolute time. It brings sequenceLoop up to the pass that holds this
// time, running the passes in between to their ends, then runs the current pass up to its local
// time.
bool TweenSystem::seekSequence(std::uint32_t index, double time, bool forceEnd) {
    Slot* s = &slots_[index];
    s->elapsed = time;
    if (!forceEnd && time + tol(s->delay) < s->delay) return false;
    if (!s->started) {
        s->started = true;
        if (!s->onStartFired) {
            s->onStartFired = true;
            fire(index, &Slot::onStart);
            s = &slots_[index];
            if (!s->alive || s->ended) return true;
        }
    }
    const double t = std::max(0.0, time - s->delay);
    const double length = s->sequenceLength;
    const bool forever = s->loops < 0;
    int targetLoop;
    double local;
    bool done;
    if (forceEnd || length <= 0) {
        // An empty or endless sequence stays in the pass it is in. Otherwise a forced end goes
        // through the remaining passes too.
        targetLoop = forever || length <= 0 ? s->sequenceLoop : s->loops - 1;
        local = length;
        done = true;
    } else {
        // With length 2 and 3 loops, t = 5 gives pass 2 at local time 1. At t = 6 it gives pass 3,
        // which does not exist, so the sequence is done at the end of pass 2.
        targetLoop = static_cast<int>(std::floor((t + tol(t)) / length));
        done = !forever && targetLoop >= s->loops;
        if (done) {
            targetLoop = s->loops - 1;
            local = length;
        } else {
            local = std::max(0.0, t - targetLoop * length);
        }
    }
    // Each pass that one long frame skips over is still played to its end and rewound, so its
    // callbacks fire and no member is left halfway.
    while (s->sequenceLoop < targetLoop) {
        runMembers(index, length, forceEnd);
        s = &slots_[index];
        if (!s->alive || s->ended) return true;
        rewindMembers(index);
        ++s->sequenceLoop;
    }
    runMembers(index, local, forceEnd);
    s = &slots_[index];
    if (!s->alive || s->ended) return true;
    s->completedLoops = done ? std::max(1, s->loops) : s->sequenceLoop;
    return finishStep(index, done);
}

void TweenSystem::runMembers(std::uint32_t index, double sequenceTime, bool force) {
    // Members are kept in start-time order, so a member that follows another on the same
    // property reads the value the earlier one left, even across a long frame.
    for (std::size_t m = 0; m < slots_[index].members.size(); ++m) {
        // Fetched on each turn: a member's callback may have added slots, or killed or completed
        // this sequence, and then the rest of the members must not run.
        Slot& seq = slots_[index];
        if (!seq.alive || seq.ended) return;
        Member& member = seq.members[m];
        if (member.done) continue;
        if (!force && sequenceTime + tol(member.at) < member.at) continue;
        if (member.isCallback) {
            // Marked before the call, so that running this sequence again from inside the callback
            // does not call it a second time in this pass.
            member.done = true;
            std::function<void()> fn = std::move(member.callback);
            ++depth_;
            fn();
            --depth_;
            // The members list may have grown meanwhile; find the entry again.
            Slot& again = slots_[index];
            // The callback is put back because a looping sequence calls it once in each pass.
            if (m < again.members.size() && !again.members[m].callback)
                again.members[m].callback = std::move(fn);
            continue;
        }
        double at = member.at;
        std::uint32_t child = member.slot;
        // Members run in their own time: at sequence time 1.5, a member placed at 1.0 is sought to
        // 0.5. A forced run also starts and finishes members whose time has not come yet.
        bool ended = seek(child, sequenceTime - at, force);
        if (ended) slots_[index].members[m].done = true;
    }
}

void TweenSystem::rewindMembers(std::uint32_t index) {
    // Backwards, so where members share a property the earliest one's start value wins.
    auto& members = slots_[index].members;
    for (std::size_t m = members.size(); m-- > 0;) {
        Member& member = slots_[index].members[m];
        if (member.isCallback) {
            member.done = false;
            continue;
        }
        Slot& child = slots_[member.slot];
        if (!child.alive) {
            member.done = true;  // killed, or its target is gone: stays out
            continue;
        }
        // A nested sequence restores its own members first. Its pass counter goes back to 0 as
        // well, or it would not replay its earlier passes.
        if (child.kind == Kind::Sequence) {
            rewindMembers(member.slot);
            slots_[member.slot].sequenceLoop = 0;
        } else if (child.started) {
            if (targetGone(child)) {
                child.alive = false;
                member.done = true;
                continue;
            }
            // Only a member that has started is restored, since the others have not read a start
            // value yet.
            write(child, child.start);
        }
        Slot& c = slots_[member.slot];
        // Clearing ended lets seek run the member again; otherwise it would return at once and the
        // new pass would stand still.
        c.ended = false;
        c.elapsed = 0;
        c.completedLoops = 0;
        member.done = false;
    }
}

// Ends a tween early. A plain kill leaves the value where it is and fires no callback; a
// completing kill jumps to the final value and fires the same callbacks as a normal finish. The
// slot itself is freed by a later pass.
void TweenSystem::killSlot(std::uint32_t index, bool complete) {
    Slot& s = slots_[index];
    if (!s.used || !s.alive || s.ended) return;
    if (complete) {
        seek(index, s.elapsed, true);
        // A completed member keeps alive set for the same reason as in finishStep: its sequence
        // may still loop.
        if (!slots_[index].inSequence) slots_[index].alive = false;
    } else {
        s.alive = false;
    }
    // A sequence takes its members with it.
    Slot& after = slots_[index];
    // Members that have already ended are skipped by the check at the top, so only those still
    // pending or running are stopped.
    if (after.kind == Kind::Sequence && !after.alive)
        for (Member& m : after.members)
            if (!m.isCallback) killSlot(m.slot, false);
}

// Compares handles and not addresses, and covers sequence members as well as top-level tweens.
bool TweenSystem::matchesTarget(const Slot& s, const Object& target) const {
    return s.used && s.alive && !s.ended && s.hasTarget && s.target.handle() == target.handle();
}

// Places a tween in a sequence and hands its timing over to it. Each refusal leaves both
// unchanged, so a refused tween goes on running by itself.
bool TweenSystem::addMember(const Sequence& seq, double at, const Tween& member, bool isJoin) {
    (void)isJoin;
    Slot* q = slot(seq);
    if (!q || q->kind != Kind::Sequence || !q->alive || q->ended) {
        log::warn("tween: adding to a sequence that has ended or was killed; ignored");
        return false;
    }
    Slot* m = slot(member);
    if (!m || !m->alive || m->ended) {
        log::warn("tween: a finished or killed tween cannot join a sequence; ignored");
        return false;
    }
    if (m->inSequence) {
        log::warn("tween: the tween already belongs to a sequence; ignored");
        return false;
    }
    // A started tween has already read its start value and perhaps moved its target, which would
    // not fit its place in the sequence.
    if (m->started) {
        log::warn("tween: the tween has already started; make it and add it in the same frame");
        return false;
    }
    // Such a member would never end, so the sequence could not have a finite length.
    if (m->loops < 0) {
        log::warn("tween: a tween that loops forever cannot be a sequence member; ignored");
        return false;
    }
    // No cycles: the sequence must not sit inside the member.
    for (std::uint32_t p = seq.index_ + 1; p != 0; p = slots_[p - 1].parent)
        if (p - 1 == member.index_) {
            log::warn("tween: a sequence cannot contain itself; ignored");
            return false;
        }
    // From here on afterRoutines skips the tween and drops it from active_ in its next clean-up;
    // the sequence then frees its slot.
    m->inSequence = true;
    m->parent = seq.index_ + 1;
    m->elapsed = 0;
    Member entry;
    entry.at = std::max(0.0, at);
    entry.slot = member.index_;
    auto& list = q->members;
    // upper_bound places the entry after those with the same start time, so members that start
    // together run in the order they were added.
    auto pos = std::upper_bound(list.begin(), list.end(), entry.at,
                                [](double a, const Member& e) { return a < e.at; });
    list.insert(pos, std::move(entry));
    // Appending 1 s and then 2 s puts them at 0 and 1 and makes the length 3. Joining 4 s after
    // that starts at 1 as well and stretches the length to 5.
    q->sequenceLength = std::max(q->sequenceLength, std::max(0.0, at) + lengthOf(*m));
    q->lastInsertAt = std::max(0.0, at);
    return true;
}

// ---------------------------------------------------------------- handles

namespace {
// Gives null for id 0, an id never issued, or a system that has been destroyed. The handle methods
// rely on this to do nothing once their World is gone.
TweenSystem* systemOf(std::uint32_t id) {
    auto& all = systems();
    return id >= 1 && id <= all.size() ? all[id - 1] : nullptr;
}
}  // namespace

// A member that has ended inside a running sequence reads inactive, although its slot is still
// kept for the next pass.
bool Tween::active() const {
    TweenSystem* sys = systemOf(system_);
    const TweenSystem::Slot* s = sys ? sys->slot(*this) : nullptr;
    return s && s->alive && !s->ended;
}

Tween& Tween::setEase(Ease ease) {
    if (TweenSystem* sys = systemOf(system_))
        if (auto* s = sys->slot(*this)) s->ease = ease;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    if (TweenSystem* sys = systemOf(system_))
        if (auto* s = sys->slot(*this)) {
            // Elapsed time includes the delay, so changing it midway would make the value jump.
            if (s->started) {
                log::warn("tween: setDelay on a tween that has started; ignored");
            } else {
                s->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
                sys->memberGrew(index_);
            }
        }
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    if (TweenSystem* sys = systemOf(system_))
        if (auto* s = sys->slot(*this)) {
            if (loops < 0 && s->inSequence) {
                log::warn("tween: a sequence member cannot loop forever; keeping one pass");
                loops = 1;
            }
            if (s->kind == TweenSystem::Kind::Sequence && type != LoopType::Restart) {
                log::warn("tween: sequences loop by replaying from the start; the loop type is ignored");
                type = LoopType::Restart;
            }
            // Any negative count is stored as -1, meaning forever, and 0 becomes a single pass.
            s->loops = loops < 0 ? -1 : std::max(1, loops);
            s->loopType = type;
            sys->memberGrew(index_);
        }
    return *this;
}

// Only top-level stepping reads this flag. A sequence member follows the clock of its outermost
// sequence, whatever is set on the member itself.
Tween& Tween::setUnscaled(bool unscaled) {
    if (TweenSystem* sys = systemOf(system_))
        if (auto* s = sys->slot(*this)) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::setTarget(Object& target) {
    if (TweenSystem* sys = systemOf(system_))
        if (auto* s = sys->slot(*this)) {
            if (s->accessor) {
                log::warn("tween: this tween already has its target; setTarget ignored");
            } else {
                // Ties a getter/setter tween to an object, so that it stops when the object is
                // destroyed and killTweensOf and isTweening can find it.
                s->target = Ref<Object>(&target);
                s->hasTarget = true;
            }
        }
    return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
    if (TweenSystem* sys = systemOf(system_))
        if (auto* s = sys->slot(*this)) s->onStart = std::move(fn);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
    if (TweenSystem* sys = systemOf(system_))
        if (auto* s = sys->slot(*this)) s->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (TweenSystem* sys = systemOf(system_))
        if (auto* s = sys->slot(*this)) s->onComplete = std::move(fn);
    return *this;
}

void Tween::kill(bool complete) {
    if (TweenSystem* sys = systemOf(system_))
        if (sys->slot(*this)) sys->killSlot(index_, complete);
}

void Tween::complete() {
    kill(true);
}

// The length of one pass, without delay or loops. For a sequence this can still grow as members
// are added.
float Tween::duration() const {
    TweenSystem* sys = systemOf(system_);
    const TweenSystem::Slot* s = sys ? sys->slot(*this) : nullptr;
    if (!s) return 0;
    return s->kind == TweenSystem::Kind::Sequence ? static_cast<float>(s->sequenceLength) : s->duration;
}

// Counts the delay too, and for a sequence member it starts from 0 again in each pass.
float Tween::elapsed() const {
    TweenSystem* sys = systemOf(system_);
    const TweenSystem::Slot* s = sys ? sys->slot(*this) : nullptr;
    return s ? static_cast<float>(s->elapsed) : 0.0f;
}

int Tween::completedLoops() const {
    TweenSystem* sys = systemOf(system_);
    const TweenSystem::Slot* s = sys ? sys->slot(*this) : nullptr;
    return s ? s->completedLoops : 0;
}

Sequence& Sequence::append(Tween member) {
    if (TweenSystem* sys = systemOf(system_))
        if (auto* s = sys->slot(*this)) sys->addMember(*this, s->sequenceLength, member, false);
    return *this;
}

Sequence& Sequence::join(Tween member) {
    if (TweenSystem* sys = systemOf(system_))
        if (auto* s = sys->slot(*this)) sys->addMember(*this, s->lastInsertAt, member, true);
    return *this;
}

Sequence& Sequence::insert(float atSeconds, Tween member) {
    if (TweenSystem* sys = systemOf(system_))
        if (sys->slot(*this))
            sys->addMember(*this, std::isfinite(atSeconds) ? atSeconds : 0.0f, member, false);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (TweenSystem* sys = systemOf(system_))
        if (auto* s = sys->slot(*this)) {
            // Only the length grows; lastInsertAt stays, so a join after an interval still starts
            // together with the member before the gap.
            if (std::isfinite(seconds) && seconds > 0) s->sequenceLength += seconds;
        }
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    if (TweenSystem* sys = systemOf(system_))
        if (auto* s = sys->slot(*this))
            return insertCallback(static_cast<float>(s->sequenceLength), std::move(fn));
    return *this;
}

Sequence& Sequence::insertCallback(float atSeconds, std::function<void()> fn) {
    TweenSystem* sys = systemOf(system_);
    auto* s = sys ? sys->slot(*this) : nullptr;
    // Unlike append, this is ignored without a warning when the sequence has ended or was killed.
    if (!s || !s->alive || s->ended) return *this;
    TweenSystem::Member entry;
    entry.at = std::isfinite(atSeconds) ? std::max(0.0f, atSeconds) : 0.0;
    entry.isCallback = true;
    entry.callback = std::move(fn);
    auto pos = std::upper_bound(s->members.begin(), s->members.end(), entry.at,
                                [](double a, const TweenSystem::Member& e) { return a < e.at; });
    double at = entry.at;
    s->members.insert(pos, std::move(entry));
    s->sequenceLength = std::max(s->sequenceLength, at);
    // A callback counts as the last insertion too, so a join after it starts at the callback's
    // time.
    s->lastInsertAt = at;
    return *this;
}

float Sequence::sequenceDuration() const {
    return duration();
}

// ---------------------------------------------------------------- making tweens

namespace {

// Turns NaN, infinity and negative durations into 0, which finishes the tween on its first step
// after any delay.
float checkedDuration(float duration) {
    if (!std::isfinite(duration) || duration < 0) {
        log::warn("tween: duration {} is not a non-negative number; using 0", duration);
        return 0;
    }
    return duration;
}

}  // namespace

// The base for getter/setter tweens of each width. The getter is not called here but when the
// tween starts, so whatever the two functions capture must stay valid while the tween runs.
Tween to(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end, float duration) {
    TweenSystem* sys = TweenSystem::current();
    if (!sys) return {};
    Tween t = sys->make(TweenSystem::Kind::Value);
    auto& s = sys->slotAt(t);
    s.getter = std::move(get);
    s.setter = [set = std::move(set)](const glm::vec4& v) {
        if (set) set(v);
    };
    s.end = end;
    s.duration = checkedDuration(duration);
    return t;
}

Tween to(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    // Narrower values travel in the leading components of a vec4 with the rest at 0. An empty
    // getter starts from 0, and an empty setter is skipped.
    return to([get = std::move(get)] { return glm::vec4(get ? get() : 0.0f, 0, 0, 0); },
              [set = std::move(set)](glm::vec4 v) {
                  if (set) set(v.x);
              },
              glm::vec4(end, 0, 0, 0), duration);
}

Tween to(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end, float duration) {
    return to([get = std::move(get)] { return glm::vec4(get ? get() : glm::vec2(0), 0, 0); },
              [set = std::move(set)](glm::vec4 v) {
                  if (set) set(glm::vec2(v));
              },
              glm::vec4(end, 0, 0), duration);
}

Tween to(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end, float duration) {
    return to([get = std::move(get)] { return glm::vec4(get ? get() : glm::vec3(0), 0); },
              [set = std::move(set)](glm::vec4 v) {
                  if (set) set(glm::vec3(v));
              },
              glm::vec4(end, 0), duration);
}

Tween to(Object& target, const Accessor& accessor, glm::vec4 end, float duration) {
    TweenSystem* sys = TweenSystem::current();
    if (!sys) return {};
    if (!accessor.get || !accessor.set) {
        log::error("tween: an accessor without get/set; the tween is not made");
        return {};
    }
    Tween t = sys->make(TweenSystem::Kind::Value);
    auto& s = sys->slotAt(t);
    s.target = Ref<Object>(&target);
    s.hasTarget = true;
    // Only the address is kept, so the accessor must outlive the tween; the ones in this file are
    // constants with static lifetime.
    s.accessor = &accessor;
    s.components = accessor.components;
    s.rotation = accessor.rotation;
    s.end = end;
    // The blend takes the rotation between start and end, which needs a unit quaternion.
    if (s.rotation) s.end = fromQuat(glm::normalize(toQuat(end)));
    s.duration = checkedDuration(duration);
    return t;
}

Tween move(Transform& t, glm::vec3 end, float duration) {
    return to(t, kPosition, glm::vec4(end, 0), duration);
}
Tween moveLocal(Transform& t, glm::vec3 end, float duration) {
    return to(t, kLocalPosition, glm::vec4(end, 0), duration);
}
Tween scale(Transform& t, glm::vec3 end, float duration) {
    return to(t, kLocalScale, glm::vec4(end, 0), duration);
}
Tween scale(Transform& t, float end, float duration) {
    return scale(t, glm::vec3(end), duration);
}
Tween rotate(Transform& t, glm::quat end, float duration) {
    return to(t, kRotation, fromQuat(end), duration);
}
Tween rotate(Transform& t, glm::vec3 eulerEnd, float duration) {
    return rotate(t, math::euler(eulerEnd), duration);
}
Tween rotateLocal(Transform& t, glm::quat end, float duration) {
    return to(t, kLocalRotation, fromQuat(end), duration);
}
Tween rotateLocal(Transform& t, glm::vec3 eulerEnd, float duration) {
    return rotateLocal(t, math::euler(eulerEnd), duration);
}

// Both kinds of shake come through here. No end value is set, because a shake returns to its
// start; the waypoints are built later, when the tween starts and that start is read.
Tween detail::makeShake(Transform& t, const Accessor& channel, bool rotation, float duration,
                        glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    TweenSystem* sys = TweenSystem::current();
    if (!sys) return {};
    Tween h = sys->make(TweenSystem::Kind::Shake);
    auto& s = sys->slotAt(h);
    s.target = Ref<Object>(&t);
    s.hasTarget = true;
    s.accessor = &channel;
    s.components = rotation ? 4 : 3;  // a quaternion, or a position
    s.rotation = rotation;
    s.duration = checkedDuration(duration);
    s.shakeStrength = strength;
    s.vibrato = std::max(1, vibrato);
    s.randomness = randomness;
    s.fadeOut = fadeOut;
    // The seed is drawn at creation, so random draws made between creation and the end of a delay
    // do not alter the shake.
    s.seed = (static_cast<std::uint64_t>(Random::rng().next()) << 32) | Random::rng().next();
    return h;
}

Tween shakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return detail::makeShake(t, kLocalPosition, false, duration, strength, vibrato, randomness, fadeOut);
}

Tween shakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return shakePosition(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween shakeRotation(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return detail::makeShake(t, kLocalRotation, true, duration, strength, vibrato, randomness, fadeOut);
}

Tween shakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return shakeRotation(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

// Returns an empty sequence. One that is still empty when it is first stepped has length 0 and
// ends there, so add its members in the frame it is made.
Sequence sequence() {
    TweenSystem* sys = TweenSystem::current();
    if (!sys) return {};
    Tween t = sys->make(TweenSystem::Kind::Sequence);
    return TweenSystem::asSequence(t);
}

// ---------------------------------------------------------------- control

int killTweensOf(const Object& target, bool complete) {
    TweenSystem* sys = existingSystem();
    if (!sys) return 0;
    // The matches first: completion callbacks may make new tweens of the same target, and
    // those are not part of this call.
    std::vector<Tween> matches;
    for (std::uint32_t i = 0; i < sys->slots_.size(); ++i)
        if (sys->matchesTarget(sys->slots_[i], target)) matches.push_back(sys->handleOf(i));
    int n = 0;
    // Checked again for each match, because completing one tween can run a callback that ends
    // another, or a sequence may have taken its members with it. Only tweens ended directly by
    // this loop are counted.
    for (Tween& t : matches)
        if (t.active()) {
            t.kill(complete);
            ++n;
        }
    return n;
}

int completeTweensOf(const Object& target) {
    return killTweensOf(target, true);
}

int killAll(bool complete) {
    TweenSystem* sys = existingSystem();
    if (!sys) return 0;
    int n = 0;
    // Index loop over a list that completion callbacks may grow; new tweens survive.
    const std::size_t count = sys->active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t index = sys->active_[i];
        auto& s = sys->slots_[index];
        // Members are left to their sequence, which ends them and counts as one.
        if (!s.alive || s.ended || s.inSequence) continue;
        sys->killSlot(index, complete);
        ++n;
    }
    return n;
}

int completeAll() {
    return killAll(true);
}

bool isTweening(const Object& target) {
    TweenSystem* sys = existingSystem();
    if (!sys) return false;
    // Scans the slots and not active_, because sequence members leave that list but still count as
    // tweening their target.
    for (auto& s : sys->slots_)
        if (sys->matchesTarget(s, target)) return true;
    return false;
}

int activeCount() {
    TweenSystem* sys = existingSystem();
    if (!sys) return 0;
    int n = 0;
    for (std::uint32_t index : sys->active_) {
        auto& s = sys->slots_[index];
        if (s.alive && !s.ended && !s.inSequence) ++n;
    }
    return n;
}

}  // namespace platform::tween
