/*
 * Turns playing time into clip samples and events, and blends the samples onto objects.
 * AnimationSystem calls tick() on its registered animations once a frame; localTime and
 * collectEvents serve them with times that keep growing across loops and are wrapped here.
 * PoseBinder needs a fixed order: bind() gives a clip its mapping index, then in a frame begin()
 * clears the channels, accumulate() adds a playing clip's samples and apply() writes the weighted
 * means. Clips that drive the same property of the same path share a channel, which is how they
 * blend.
 */
#include "platform/anim/playback.h"

#include <algorithm>
#include <cmath>

#include "platform/core/system_order.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/time/time.h"

namespace platform::anim::detail {

// The state's own mode wins, then the clip's, then Once, so the result is never Default.
WrapMode effectiveMode(WrapMode state, const AnimationClip& clip) {
    WrapMode m = state == WrapMode::Default ? clip.wrapMode : state;
    return m == WrapMode::Default ? WrapMode::Once : m;
}

// With length 2, t = 5 gives 1 in Loop (5 mod 2). PingPong repeats after two lengths: t = 3 is on
// the way back and gives 4 - 3 = 1. An empty clip stays at 0 and, unless it repeats, is finished
// at once.
float localTime(WrapMode mode, double t, float length, bool& finished) {
    finished = false;
    const bool ends = mode != WrapMode::Loop && mode != WrapMode::PingPong;
    if (length <= 0) {
        finished = ends;
        return 0.f;
    }
    if (t < 0) t = 0;
    if (ends) {
        // The end itself counts as finished and returns length, so the last key is sampled; a Loop
        // clip at the same t is already back at 0.
        if (t >= length) {
            finished = true;
            return length;
        }
        return static_cast<float>(t);
    }
    if (mode == WrapMode::Loop) return static_cast<float>(std::fmod(t, static_cast<double>(length)));
    const double m = std::fmod(t, 2.0 * length);
    return static_cast<float>(m <= length ? m : 2.0 * length - m);
}

void collectEvents(const AnimationClip& clip, WrapMode mode, double from, double to,
                   std::vector<const AnimationEvent*>& out) {
    const auto& events = clip.events();
    // Written as a negation so that a NaN bound is turned away too, before the floor and integer
    // casts below.
    if (events.empty() || !(to > from) || !std::isfinite(from)) return;
    const double length = clip.length();
    const bool repeats = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0;
    if (!repeats) {
        // One pass; reaching the end closes it, so an event at the very end fires too.
        const bool closed = to >= length;
        for (const AnimationEvent& e : events)
            if (e.time >= from && (e.time < to || (closed && e.time <= length))) out.push_back(&e);
        return;
    }
    // From the pass before: an event at the very end of a pass falls on the next one's start.
    auto p0 = static_cast<long long>(std::floor(from / length)) - 1;
    const auto p1 = static_cast<long long>(std::floor(to / length));
    // Keeps the newest passes: with p0 = 10 and p1 = 40 it moves p0 to 25, and 25 to 40 are 16
    // passes. This bounds the work after a very long step.
    if (p1 - p0 >= kMaxPassesPerStep) p0 = p1 - kMaxPassesPerStep + 1;
    const bool pingPong = mode == WrapMode::PingPong;
    for (long long p = std::max(0LL, p0); p <= p1; ++p) {
        const double base = static_cast<double>(p) * length;
        // Odd passes run from the end to the start, so the events are walked in reverse to come
        // out in the order the playhead meets them.
        const bool backwards = pingPong && (p % 2 != 0);
        const std::size_t n = events.size();
        for (std::size_t k = 0; k < n; ++k) {
            const AnimationEvent& e = backwards ? events[n - 1 - k] : events[k];
            // Ping-pong turns round on an end: the playhead touches it once, and the
            // pass that arrives there has fired it.
            if (pingPong && p > 0 && e.time == (backwards ? static_cast<float>(length) : 0.f)) continue;
            // Event time on the unwrapped axis: with length 1, an event at 0.25 falls at 0.25 in
            // pass 0 and, in ping-pong, at 1 + 0.75 = 1.75 in pass 1.
            const double u = base + (backwards ? length - e.time : e.time);
            if (u >= from && u < to) out.push_back(&e);
        }
    }
}

// ---- PoseBinder ----------------------------------------------------------------

void PoseBinder::reset() {
    // All three go together, because targets and mappings hold indices into channels_. Mapping
    // indices given out by bind() are void afterwards.
    channels_.clear();
    targets_.clear();
    mappings_.clear();
}

// The reference holds only until the next new path, as targets_ may then reallocate.
PoseBinder::Target& PoseBinder::target(const std::string& path) {
    for (Target& t : targets_)
        if (t.path == path) return t;
    targets_.push_back({});
    targets_.back().path = path;
    return targets_.back();
}

int PoseBinder::channelFor(const CurveBinding& b) {
    Target& t = target(b.path);
    // Gives a property its channel on first request and the same one later, so a second clip with
    // that curve adds to it instead of overwriting.
    auto slot = [&](int& index) {
        if (index < 0) {
            index = static_cast<int>(channels_.size());
            channels_.push_back({});
        }
        return index;
    };
    // The subtractions below turn a property into a component index, for example PositionZ into 2,
    // so the X, Y, Z and R, G, B, A enumerators must stay consecutive.
    const int p = static_cast<int>(b.property);
    switch (b.property) {
        case AnimProperty::PositionX:
        case AnimProperty::PositionY:
        case AnimProperty::PositionZ:
            return slot(t.position[p - static_cast<int>(AnimProperty::PositionX)]);
        case AnimProperty::RotationX:
        case AnimProperty::RotationY:
        case AnimProperty::RotationZ:
            return slot(t.rotation[p - static_cast<int>(AnimProperty::RotationX)]);
        case AnimProperty::ScaleX:
        case AnimProperty::ScaleY:
        case AnimProperty::ScaleZ:
            return slot(t.scale[p - static_cast<int>(AnimProperty::ScaleX)]);
        case AnimProperty::Active:
            return slot(t.active);
        case AnimProperty::ColorR:
        case AnimProperty::ColorG:
        case AnimProperty::ColorB:
        case AnimProperty::ColorA: {
            auto it = std::find_if(t.colors.begin(), t.colors.end(),
                                   [&](const ColorTarget& c) { return c.name == b.propertyName; });
            if (it == t.colors.end()) {
                // The property is looked up once, here. If that gives null the channel is still
                // made, so the mapping stays complete, and apply() passes over it.
                t.colors.push_back({b.propertyName, findColorProperty(b.propertyName), {-1, -1, -1, -1}});
                it = t.colors.end() - 1;
            }
            return slot(it->channel[p - static_cast<int>(AnimProperty::ColorR)]);
        }
        case AnimProperty::Float: {
            auto it = std::find_if(t.floats.begin(), t.floats.end(),
                                   [&](const FloatTarget& f) { return f.name == b.propertyName; });
            if (it == t.floats.end()) {
                t.floats.push_back({b.propertyName, findFloatProperty(b.propertyName), -1});
                it = t.floats.end() - 1;
            }
            return slot(it->channel);
        }
    }
    return slot(t.active);
}

// Clips are told apart by address, and channelOf[i] belongs to bindings()[i]. A bound clip must
// therefore stay alive and keep its bindings in the same order until reset().
int PoseBinder::bind(const AnimationClip& clip) {
    for (std::size_t i = 0; i < mappings_.size(); ++i)
        if (mappings_[i].clip == &clip) return static_cast<int>(i);
    Mapping m{&clip, {}};
    m.channelOf.reserve(clip.bindings().size());
    for (const CurveBinding& b : clip.bindings()) m.channelOf.push_back(channelFor(b));
    mappings_.push_back(std::move(m));
    return static_cast<int>(mappings_.size() - 1);
}

void PoseBinder::begin() {
    for (Channel& c : channels_) c = {};
}

void PoseBinder::accumulate(int mapping, const AnimationClip& clip, float time, float weight) {
    if (mapping < 0 || weight <= 0) return;
    const Mapping& m = mappings_[static_cast<std::size_t>(mapping)];
    const auto& bindings = clip.bindings();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        Channel& c = channels_[static_cast<std::size_t>(m.channelOf[i])];
        // Sums value and weight apart: 0 at weight 5/8 and 8 at 3/8 give value 3 and weight 1.
        // apply() divides the two, so weights need not add up to 1.
        c.value += weight * bindings[i].curve.evaluate(time);
        c.weight += weight;
    }
}

void PoseBinder::resolve(Target& t, GameObject& root) {
    if (t.path.empty()) {
        t.object = &root;
    } else if (Transform* found = root.transform().find(t.path)) {
        t.object = &found->gameObject();
    }
    t.resolved = static_cast<bool>(t.object);
    if (t.warned) return;
    if (!t.resolved) {
        log::warn("animation on \"{}\": no child at \"{}\"; its curves do nothing", root.name(), t.path);
        t.warned = true;
    }
    for (const ColorTarget& c : t.colors) {
        if (!c.property) {
            log::warn("animation on \"{}\": no colour property \"{}\" is registered", root.name(), c.name);
            t.warned = true;
        }
    }
    for (const FloatTarget& f : t.floats) {
        if (!f.property) {
            log::warn("animation on \"{}\": no float property \"{}\" is registered", root.name(), f.name);
            t.warned = true;
        }
    }
}

void PoseBinder::apply(GameObject& root) {
    auto animated = [&](const int(&idx)[3]) {
        for (int i : idx)
            if (i >= 0 && channels_[static_cast<std::size_t>(i)].weight > 0) return true;
        return false;
    };
    // Starts from the current vector and replaces only components that got weight, so a clip with
    // just a PositionX curve leaves y and z as they are.
    auto blend = [&](const int(&idx)[3], glm::vec3 v) {
        for (int k = 0; k < 3; ++k) {
            if (idx[k] < 0) continue;
            const Channel& c = channels_[static_cast<std::size_t>(idx[k])];
            if (c.weight > 0) v[k] = c.value / c.weight;
        }
        return v;
    };
    for (Target& t : targets_) {
        // Tried again each frame until the child exists, and once more if the stored object has
        // become empty.
        if (!t.resolved || !t.object) resolve(t, root);
        GameObject* g = t.object.get();
        if (!g || g->destroyPending()) continue;
        Transform& tr = g->transform();
        if (animated(t.position)) tr.setLocalPosition(blend(t.position, tr.localPosition()));
        if (animated(t.rotation)) tr.setLocalEulerAngles(blend(t.rotation, tr.localEulerAngles()));
        if (animated(t.scale)) tr.setLocalScale(blend(t.scale, tr.localScale()));
        for (ColorTarget& c : t.colors) {
            bool any = false;
            for (int i : c.channel) any |= i >= 0 && channels_[static_cast<std::size_t>(i)].weight > 0;
            if (!any || !c.property) continue;
            std::optional<glm::vec4> now = c.property->get(*g);
            if (!now) continue;
            glm::vec4 v = *now;
            for (int k = 0; k < 4; ++k) {
                const int i = c.channel[k];
                if (i >= 0 && channels_[static_cast<std::size_t>(i)].weight > 0)
                    v[k] = channels_[static_cast<std::size_t>(i)].value /
                           channels_[static_cast<std::size_t>(i)].weight;
            }
            c.property->set(*g, v);
        }
        for (FloatTarget& f : t.floats) {
            if (f.channel < 0 || !f.property) continue;
            const Channel& c = channels_[static_cast<std::size_t>(f.channel)];
            if (c.weight > 0) f.property->set(*g, c.value / c.weight);
        }
        // The active flag last: switching an object off must not skip its other curves.
        if (t.active >= 0 && channels_[static_cast<std::size_t>(t.active)].weight > 0) {
            const Channel& c = channels_[static_cast<std::size_t>(t.active)];
            // Flags blend like numbers and are cut at one half: on at weight 0.6 against off at
            // 0.4 gives 0.6 and stays on, while an even mix is off.
            const bool on = c.value / c.weight > 0.5f;
            if (g->activeSelf() != on) g->setActive(on);
        }
    }
}

// ---- AnimationSystem ------------------------------------------------------------

AnimationSystem& AnimationSystem::of(World& world) {
    return world.ensureSystem<AnimationSystem>(systemOrder::kAnimation);
}

// Adding twice has no effect. One added during a pass goes to the end and is still ticked in that
// pass, since the loop reads the size anew.
void AnimationSystem::add(Ticked& t) {
    if (std::find(list_.begin(), list_.end(), &t) == list_.end()) list_.push_back(&t);
}

void AnimationSystem::remove(Ticked& t) {
    auto it = std::find(list_.begin(), list_.end(), &t);
    if (it == list_.end()) return;
    *it = nullptr;
    // During a pass the entry is only set to null; erasing it would shift the later ones and make
    // the index loop skip one.
    holes_ = true;
    if (iterating_ == 0) {
        std::erase(list_, nullptr);
        holes_ = false;
    }
}

void AnimationSystem::afterRoutines() {
    const double dt = Time::deltaTime();
    // A counter and not a flag, so that if passes ever nest, only the outermost one compacts the
    // list.
    ++iterating_;
    // Index loop: an event handler may enable (append) or disable (null) animations.
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (Ticked* t = list_[i]) t->tick(dt);
    --iterating_;
    if (holes_ && iterating_ == 0) {
        std::erase(list_, nullptr);
        holes_ = false;
    }
}

}  // namespace platform::anim::detail
