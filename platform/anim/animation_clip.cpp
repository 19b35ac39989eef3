/*
 * Builds keyframe curves and evaluates them, and gathers them with timed events into a clip. The
 * vector, colour and switch helpers split their keys into one scalar curve per component, and
 * these all end in curve(), which appends a binding of path, property and curve. The curve
 * factories differ only in the tangents they give the keys; evaluate() reads those tangents to
 * interpolate or to hold. Keys and events are kept in time order, which the searches and length()
 * depend on.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// The sort is stable, so two points at the same time keep their given order and can describe a
// sudden jump. Tangents start flat and are filled in by the callers.
std::vector<Keyframe> pointsToKeys(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (auto [t, v] : points) keys.push_back({t, v, 0, 0});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return keys;
}

// Keys at the same time give a slope of 0 instead of a division by zero.
float slope(const Keyframe& a, const Keyframe& b) {
    const float dt = b.time - a.time;
    return dt > 0 ? (b.value - a.value) / dt : 0.f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(std::initializer_list<std::pair<float, float>> points) {
    return linear(std::vector<std::pair<float, float>>(points));
}

AnimationCurve AnimationCurve::linear(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys = pointsToKeys(points);
    // Each segment sets the tangents at its own two ends, so a key may have a different slope on
    // either side. For (0,0), (2,4), (3,4) the middle key gets 2 coming in and 0 going out.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const float s = slope(keys[i], keys[i + 1]);
        keys[i].outTangent = s;
        keys[i + 1].inTangent = s;
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::smooth(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys = pointsToKeys(points);
    // Inner keys take the slope between their two neighbours: for (0,0), (1,4), (2,2) the middle
    // one gets 1. The first and last keys keep flat tangents, so the curve eases in and out.
    for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
        const float s = slope(keys[i - 1], keys[i + 1]);
        keys[i].inTangent = keys[i].outTangent = s;
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::steps(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys = pointsToKeys(points);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent is the mark by which evaluate() recognises a step.
    for (Keyframe& k : keys) k.inTangent = k.outTangent = inf;
    return AnimationCurve(std::move(keys));
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key later than `time`. The two range checks above ensure that it exists and
    // has a key before it. Among keys sharing a time, the last one becomes the start of the
    // segment.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // A step holds the earlier value until the next key's time. It has to return before the
    // polynomial, where an infinite tangent would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite weights. Tangents are slopes per second, so they are scaled by dt to fit s,
    // which runs from 0 to 1. Between (0,0) and (2,4) with both slopes 2, time 1 gives s = 0.5 and
    // 0.5 + 2 - 0.5 = 2, the straight line's value.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * a.outTangent * dt + h01 * b.value + h11 * b.inTangent * dt;
}

AnimationClip::AnimationClip(std::string clipName, WrapMode mode)
    : name(std::move(clipName)), wrapMode(mode) {}

AnimationClip& AnimationClip::curve(std::string path, AnimProperty property, AnimationCurve c,
                                    std::string propertyName) {
    // Bindings are only appended, so a second curve for the same path and property is added beside
    // the first and does not replace it.
    bindings_.push_back({std::move(path), property, std::move(propertyName), std::move(c)});
    return *this;
}

namespace {

template <class Clip>
void vectorCurves(Clip& clip, const std::string& path, AnimProperty first,
                  const std::vector<std::pair<float, glm::vec3>>& keys, bool smooth) {
    for (int c = 0; c < 3; ++c) {
        std::vector<std::pair<float, float>> pts;
        pts.reserve(keys.size());
        for (const auto& [t, v] : keys) pts.emplace_back(t, v[c]);
        // Counts on the X, Y and Z properties being consecutive in AnimProperty, in that order.
        clip.curve(path, static_cast<AnimProperty>(static_cast<int>(first) + c),
                   smooth ? AnimationCurve::smooth(pts) : AnimationCurve::linear(pts));
    }
}

}  // namespace

AnimationClip& AnimationClip::position(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys,
                                       bool smooth) {
    vectorCurves(*this, path, AnimProperty::PositionX, keys, smooth);
    return *this;
}

AnimationClip& AnimationClip::rotation(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys,
                                       bool smooth) {
    vectorCurves(*this, path, AnimProperty::RotationX, keys, smooth);
    return *this;
}

AnimationClip& AnimationClip::scale(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys,
                                    bool smooth) {
    vectorCurves(*this, path, AnimProperty::ScaleX, keys, smooth);
    return *this;
}

AnimationClip& AnimationClip::active(std::string path, const std::vector<std::pair<float, bool>>& keys) {
    std::vector<std::pair<float, float>> pts;
    // Step curves keep the value at exactly 0 or 1, with nothing in between while switching.
    for (auto [t, on] : keys) pts.emplace_back(t, on ? 1.f : 0.f);
    return curve(std::move(path), AnimProperty::Active, AnimationCurve::steps(pts));
}

AnimationClip& AnimationClip::color(std::string path, std::string propertyName,
                                    const std::vector<std::pair<float, glm::vec4>>& keys) {
    for (int c = 0; c < 4; ++c) {
        std::vector<std::pair<float, float>> pts;
        for (const auto& [t, v] : keys) pts.emplace_back(t, v[c]);
        // Relies on the four colour properties following ColorR in the order of the vector's
        // components.
        curve(path, static_cast<AnimProperty>(static_cast<int>(AnimProperty::ColorR) + c),
              AnimationCurve::linear(pts), propertyName);
    }
    return *this;
}

AnimationClip& AnimationClip::alpha(std::string path, std::string propertyName,
                                    const std::vector<std::pair<float, float>>& keys) {
    return curve(std::move(path), AnimProperty::ColorA, AnimationCurve::linear(keys),
                 std::move(propertyName));
}

AnimationClip& AnimationClip::floatProperty(std::string path, std::string propertyName, AnimationCurve c) {
    return curve(std::move(path), AnimProperty::Float, std::move(c), std::move(propertyName));
}

AnimationClip& AnimationClip::event(float time, std::string functionName, std::any parameter) {
    AnimationEvent e{std::max(0.f, time), std::move(functionName), std::move(parameter)};
    // Inserting after events of equal time sends none of them ahead of one added earlier, and
    // keeps the latest event at the back for length().
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
    return *this;
}

AnimationClip& AnimationClip::setLength(float seconds) {
    length_ = std::max(0.f, seconds);
    return *this;
}

float AnimationClip::length() const {
    // A length given through setLength() wins, even 0 or one shorter than the curves. Otherwise
    // the latest end counts: curves lasting 1.5 seconds and an event at 2 give 2.
    if (length_ >= 0) return length_;
    float l = 0;
    for (const CurveBinding& b : bindings_) l = std::max(l, b.curve.duration());
    if (!events_.empty()) l = std::max(l, events_.back().time);
    return l;
}

}  // namespace platform
