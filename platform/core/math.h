#pragma once
// Maths conventions of the engine: +X right, +Y up, +Z forward (left-handed).
// Euler angles are degrees applied Z, then X, then Y, and read back in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

inline constexpr glm::vec3 kRight{1, 0, 0};
inline constexpr glm::vec3 kUp{0, 1, 0};
inline constexpr glm::vec3 kForward{0, 0, 1};

// Quaternions
glm::quat euler(glm::vec3 degrees);
inline glm::quat euler(float x, float y, float z) {
    return euler({x, y, z});
}
glm::vec3 eulerAngles(const glm::quat& q);  // each component in [0, 360)
glm::quat angleAxis(float degrees, glm::vec3 axis);
// Rotation whose +Z looks along `forward` with +Y as close to `up` as possible.
// A zero forward gives identity; a forward parallel to up picks another up.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = kUp);
glm::quat fromToRotation(glm::vec3 from, glm::vec3 to);
float angle(const glm::quat& a, const glm::quat& b);  // degrees, 0..180
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);  // t clamped to 0..1

// Scalars
inline float clamp01(float v) {
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float inverseLerp(float a, float b, float v);  // 0 when a == b
float moveTowards(float current, float target, float maxDelta);
float repeat(float t, float length);
float pingPong(float t, float length);
float deltaAngle(float current, float target);  // shortest signed difference in degrees, -180..180
float lerpAngle(float a, float b, float t);
float moveTowardsAngle(float current, float target, float maxDelta);
bool approximately(float a, float b);
inline float sign(float v) {
    return v >= 0.f ? 1.f : -1.f;
}
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);

// Vectors
glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDistance);
glm::vec2 moveTowards(glm::vec2 current, glm::vec2 target, float maxDistance);
glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t);
glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed = 1e30f);
glm::vec3 normalizedOrZero(glm::vec3 v);
glm::vec3 projectOnPlane(glm::vec3 v, glm::vec3 normal);
// Degrees from `from` to `to`, -180..180: positive when the turn is clockwise seen from the
// tip of `axis` (forward to right about up is +90); 0 when either vector is zero.
float signedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);

}  // namespace platform::math
