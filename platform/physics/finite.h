#pragma once
// Finite-value checks of the physics module: a NaN or an infinity must never reach
// Bullet (one poisons a whole simulation island). Private to the physics module.

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::physics_detail {

inline bool finite(float v) {
    return std::isfinite(v);
}
inline bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool finitePose(glm::vec3 p, glm::quat q) {
    return finite(p) && finite(q);
}

}  // namespace platform::physics_detail
