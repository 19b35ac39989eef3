/*
 * Builds and reads rotations, eases and wraps scalars and angles, and does small vector jobs for a
 * left-handed world with +Y up. Degrees go in and come out, with radians kept inside. Inputs that
 * would divide by zero, such as a zero axis or coincident points, are caught by small thresholds
 * and get a fixed answer. The angle helpers build on one another: repeat feeds deltaAngle, which
 * feeds lerpAngle and moveTowardsAngle. Nothing is stored here, so smoothDamp keeps its velocity
 * in the caller's variable.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace platform::math {
namespace {

float wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0.f) r += 360.f;
    // fmod of a tiny negative value can round up to exactly 360.
    return r >= 360.f ? 0.f : r;
}

}  // namespace

// The axis may have any length; a near-zero one gives identity.
glm::quat angleAxis(float degrees, glm::vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

// The rightmost factor acts first. eulerAngles takes this same product apart, so the two must
// change together.
glm::quat euler(glm::vec3 d) {
    return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
}

glm::vec3 eulerAngles(const glm::quat& q) {
    // R = Ry * Rx * Rz; R(row, col) = m[col][row] in glm's column-major storage.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // This entry is sin x. Rounding can push it just past 1, where asin would give NaN.
    float sx = std::clamp(-R(1, 2), -1.f, 1.f);
    // asin yields only -90..90, so other pitches return as an equivalent triple: (100, 0, 0) reads
    // back as (80, 180, 180).
    float x = std::asin(sx);
    float y, z;
    // All four entries read below carry a factor cos x, which atan2 cancels; near x = 90 or -90
    // they vanish and hold no angle.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Gimbal lock: put all of the turn about Y.
        y = std::atan2(-R(2, 0), R(0, 0));
        // Only one combined turn is left here: (90, 30, 10) reads back as (90, 20, 0).
        z = 0.f;
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 u = glm::length(up) < 1e-9f ? kUp : glm::normalize(up);
    glm::vec3 r = glm::cross(u, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: any perpendicular up will do; keep it stable.
        u = std::abs(f.y) < 0.99f ? kUp : -kForward * sign(f.y);
        // Up cross forward, in this order, gives +X for +Y and +Z. Swapping them would mirror the
        // basis, and quat_cast needs a pure rotation.
        r = glm::cross(u, f);
    }
    r = glm::normalize(r);
    // The given up need not be perpendicular to forward, so it is rebuilt from the other two axes.
    glm::vec3 u2 = glm::cross(f, r);
    glm::mat3 m(r, u2, f);  // columns: local X, Y, Z in world space
    return glm::normalize(glm::quat_cast(m));
}

glm::quat fromToRotation(glm::vec3 from, glm::vec3 to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return glm::quat(1, 0, 0, 0);
    glm::vec3 a = from / lf, b = to / lt;
    float d = glm::dot(a, b);
    if (d > 0.999999f) return glm::quat(1, 0, 0, 0);
    // For opposite vectors 1 + d and the cross product both approach zero, so a half turn about
    // some perpendicular axis is used. Right fails as a helper when the vector lies along X, hence
    // the second try with up.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(kRight, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    glm::vec3 c = glm::cross(a, b);
    // (1 + cos, sin * axis) points the same way as the half-angle quaternion, so normalizing is
    // enough: at 90 degrees w = 1 / sqrt(2) = cos 45.
    return glm::normalize(glm::quat(1.f + d, c.x, c.y, c.z));
}

float angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the abs; the min keeps acos in its domain.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return d > 0.9999999f ? 0.f : 2.f * std::acos(d) * kRad2Deg;
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, clamp01(t));
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float total = angle(from, to);
    // Also avoids dividing by zero below. With 90 degrees to go and a limit of 30, t is 1/3.
    if (total <= 0.f) return to;
    return glm::slerp(from, to, std::min(1.f, maxDegrees / total));
}

float inverseLerp(float a, float b, float v) {
    // Works for a descending range too: (10, 0, 2.5) gives 0.75.
    return a == b ? 0.f : clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float repeat(float t, float length) {
    if (length <= 0.f) return 0.f;
    // floor, unlike fmod, keeps negative input in range: -30 over 360 gives 330.
    return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}

float pingPong(float t, float length) {
    t = repeat(t, length * 2.f);
    // For length 5, t = 7 folds back to 5 - |7 - 5| = 3.
    return length - std::abs(t - length);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.f);
    // From 10 to 350 the wrapped difference 340 becomes -20; exactly 180 stays positive.
    if (d > 180.f) d -= 360.f;
    return d;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Steps along the short way without wrapping the result: 350 towards 10 by 15 gives 365.
    return moveTowards(current, current + d, maxDelta);
}

bool approximately(float a, float b) {
    // The tolerance grows with the larger magnitude; the tiny floor matters only close to zero.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-37f * 8.f);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Critically damped spring (the usual game-engine formulation).
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x): x = 0.4 gives about 0.670.
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by shortening the gap the spring sees; the target is then moved to match, and
    // the real one stays in original.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True once the result reaches or passes the real target from either side; it then lands there
    // with zero velocity.
    if ((original - current > 0.f) == (out > original)) {
        out = original;
        velocity = deltaTime > 0.f ? (out - original) / deltaTime : 0.f;
    }
    return out;
}

glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
    glm::vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len < 1e-12f) return target;
    return current + d / len * maxDistance;
}

glm::vec2 moveTowards(glm::vec2 current, glm::vec2 target, float maxDistance) {
    glm::vec2 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len < 1e-12f) return target;
    return current + d / len * maxDistance;
}

glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}

glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
    glm::vec3 out;
    // Axes are damped independently, so maxSpeed limits each one and not the length of the
    // combined motion.
    for (int i = 0; i < 3; ++i)
        out[i] = smoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    return out;
}

glm::vec3 normalizedOrZero(glm::vec3 v) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : glm::vec3(0);
}

glm::vec3 projectOnPlane(glm::vec3 v, glm::vec3 normal) {
    float n2 = glm::dot(normal, normal);
    if (n2 < 1e-12f) return v;
    // Dividing by the squared length lets the normal have any length.
    return v - normal * (glm::dot(v, normal) / n2);
}

float signedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
    glm::vec3 a = normalizedOrZero(from), b = normalizedOrZero(to);
    // A zero vector has no direction: no angle to anything (acos(0) would say 90).
    if (a == glm::vec3(0) || b == glm::vec3(0)) return 0.f;
    float unsignedAngle = std::acos(std::clamp(glm::dot(a, b), -1.f, 1.f)) * kRad2Deg;
    // The axis only supplies the sign; the angle is the full one between the vectors, not its
    // projection around the axis.
    float s = glm::dot(axis, glm::cross(a, b));
    return s < 0.f ? -unsignedAngle : unsignedAngle;
}

}  // namespace platform::math
