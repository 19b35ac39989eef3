#pragma once
// Keyframed animation data: curves of floats over time, bound by path and property
// to objects below the animated one, plus named events at times. Clips are built in
// code (the scene builders) and shared read-only by Animation and Animator.

#include <any>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

// What happens at the end of a clip. Default means "the clip's own mode" on a state
// and Once on a clip.
enum class WrapMode : std::uint8_t { Default, Once, Loop, PingPong, ClampForever };

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per second) on each side of the key; an infinite one holds the
    // key's value until the next key (a step).
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time here

    // Straight lines between points.
    static AnimationCurve linear(std::initializer_list<std::pair<float, float>> points);
    static AnimationCurve linear(const std::vector<std::pair<float, float>>& points);
    // A smooth curve through the points (flat at the ends).
    static AnimationCurve smooth(const std::vector<std::pair<float, float>>& points);
    // Each value held until the next point.
    static AnimationCurve steps(const std::vector<std::pair<float, float>>& points);

    // Hermite interpolation; before the first key and after the last the end values hold.
    float evaluate(float time) const;
    float duration() const { return keys_.empty() ? 0.f : keys_.back().time; }
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

// The property a curve drives. Position, rotation (Euler degrees) and scale are the
// target's local values; Active is its active flag (on above 0.5); Color channels and
// Float go through a named property of the animation property registry (properties.h).
enum class AnimProperty : std::uint8_t {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Active,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Float,
};

struct CurveBinding {
    std::string path;  // "" for the animated object, else "Child/Grandchild"
    AnimProperty property;
    std::string propertyName;  // Color and Float: the registry name, e.g. "Image.color"
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;  // sent as a message to the animated object
    std::any parameter;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Once);

    std::string name;
    WrapMode wrapMode;

    // Builders (chainable).
    AnimationClip& curve(std::string path, AnimProperty property, AnimationCurve curve,
                         std::string propertyName = {});
    // Three linear curves each (smooth ones with `smooth`).
    AnimationClip& position(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys,
                            bool smooth = false);
    AnimationClip& rotation(std::string path, const std::vector<std::pair<float, glm::vec3>>& eulerKeys,
                            bool smooth = false);
    AnimationClip& scale(std::string path, const std::vector<std::pair<float, glm::vec3>>& keys,
                         bool smooth = false);
    AnimationClip& active(std::string path, const std::vector<std::pair<float, bool>>& keys);
    AnimationClip& color(std::string path, std::string propertyName,
                         const std::vector<std::pair<float, glm::vec4>>& keys);
    AnimationClip& alpha(std::string path, std::string propertyName,
                         const std::vector<std::pair<float, float>>& keys);
    AnimationClip& floatProperty(std::string path, std::string propertyName, AnimationCurve curve);
    AnimationClip& event(float time, std::string functionName, std::any parameter = {});
    // Overrides the length taken from the curves and events.
    AnimationClip& setLength(float seconds);

    // Seconds: the explicit length, else the last key or event time.
    float length() const;
    const std::vector<CurveBinding>& bindings() const { return bindings_; }
    const std::vector<AnimationEvent>& events() const { return events_; }  // by time

private:
    std::vector<CurveBinding> bindings_;
    std::vector<AnimationEvent> events_;
    float length_ = -1;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace platform
