/*
 * Multiplies a distance roll-off by a balance per ear to get the two gains, keeping no state
 * between calls.
 */
#include "platform/audio/spatial.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace platform::audio {

namespace {
bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

StereoGains spatialGains(glm::vec3 source, const ListenerPose& listener, float minDistance,
                         float maxDistance) {
    // A NaN would pass through the clamps below and into the gains, so it has to stop here.
    if (!finite(source) || !finite(listener.position) || !finite(listener.right) || std::isnan(minDistance) ||
        std::isnan(maxDistance))
        return {0, 0};
    const float nearest = std::max(minDistance, 1e-3f);
    // std::clamp requires its low bound not to exceed its high one.
    const float farthest = std::max(maxDistance, nearest);
    const glm::vec3 offset = source - listener.position;
    const float distance = glm::length(offset);
    const float rolloff = nearest / std::clamp(distance, nearest, farthest);
    // A sound at the listener's own place is in both ears alike.
    const float side =
        distance > 1e-4f ? std::clamp(glm::dot(offset / distance, listener.right), -1.f, 1.f) : 0.f;
    StereoGains g;
    // With side at 1, left keeps 1 - 0.7 = 0.3 of the roll-off and right keeps it whole.
    g.left = rolloff * (side > 0 ? 1 - kPanDepth * side : 1.f);
    g.right = rolloff * (side < 0 ? 1 + kPanDepth * side : 1.f);
    return g;
}

}  // namespace platform::audio
