#pragma once
// Positional sound: how loud a sound at a point is in each ear of the listener. The mixer
// already plays every voice with a gain per channel, so a 3D voice is a 2D voice whose two
// gains are set here, on the main thread, once per frame; the audio thread does no more.
//
// Roll-off is logarithmic (inverse distance), as the usual engines define it: full volume
// up to `minDistance`, then minDistance / distance, which stops falling at `maxDistance`.
// The pan is a balance between the ears from the listener's right vector: the near ear
// keeps the full gain, the far one loses kPanDepth of it for a sound hard to one side.

#include <glm/vec3.hpp>

namespace platform::audio {

// Share of a sound the far ear loses when the sound is straight to one side (a head
// shadows a sound, it does not block it).
inline constexpr float kPanDepth = 0.7f;

// Where 3D sounds are heard from: the main camera's position and right vector.
struct ListenerPose {
    glm::vec3 position{0};
    glm::vec3 right{1, 0, 0};  // unit length
};

struct StereoGains {
    float left = 1, right = 1;
};

// Gains (0..1) of a sound at `source` for `listener`. A non-finite source position or
// listener pose is silent; minDistance below 1e-3 counts as 1e-3 and maxDistance below
// minDistance as minDistance.
StereoGains spatialGains(glm::vec3 source, const ListenerPose& listener, float minDistance,
                         float maxDistance);

}  // namespace platform::audio
