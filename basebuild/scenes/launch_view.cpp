/*
 * Two late-update steps: one raises a camera with the first shown rocket and draws it back as the
 * climb grows, the other turns sky and fog from dusk to space by height.
 */
#include "basebuild/scenes/launch_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/time/time.h"

namespace basebuild::scenes {

platform::Transform* RocketChaseCamera::followed() const {
    for (const auto& r : rockets)
        if (platform::Transform* t = r.get(); t && t->gameObject().activeInHierarchy()) return t;
    return nullptr;
}

void RocketChaseCamera::start() {
    restPosition_ = transform().position();
}

void RocketChaseCamera::lateUpdate() {
    platform::Transform* rocket = followed();
    if (!rocket) return;
    const glm::vec3 at = rocket->position();
    // Taken once; a later switch to another rocket keeps this height.
    if (!hasGround_) {
        // The shown rocket stands on its pad: that height is the ground of the climb.
        groundY_ = at.y;
        hasGround_ = true;
    }
    const float climb = std::max(0.0f, at.y - groundY_);
    // Height cancels out, so the pull-back is horizontal. Right above the rocket it is near zero
    // and is left unnormalized, avoiding a division by zero.
    glm::vec3 back = restPosition_ - glm::vec3(at.x, restPosition_.y, at.z);
    if (glm::dot(back, back) > 1e-6f) back = glm::normalize(back);
    const glm::vec3 wanted =
        restPosition_ + glm::vec3(0, climb, 0) + back * std::min(climb * pullBackPerUnit, maxPullBack);
    // Against a still target, two half-length frames close the same share of the gap as one full
    // frame.
    const float ease = 1.0f - std::exp(-followRate * static_cast<float>(platform::Time::deltaTime()));
    transform().setPosition(glm::mix(transform().position(), wanted, ease));
    transform().lookAt(at + glm::vec3(0, lookHeight, 0));
}

float SkyByAltitude::spaceFraction() const {
    const float y = transform().position().y;
    const float t =
        std::clamp((y - duskAltitude) / std::max(spaceAltitude - duskAltitude, 1e-3f), 0.0f, 1.0f);
    // Smoothstep, level at both ends: t = 0.25 gives 0.0625 * 2.5, about 0.156.
    return t * t * (3 - 2 * t);
}

void SkyByAltitude::lateUpdate() {
    platform::render::Camera* cam = camera ? camera.get() : getComponent<platform::render::Camera>();
    if (!cam) return;
    const float t = spaceFraction();
    cam->backgroundColor = glm::mix(duskTop, spaceTop, t);
    cam->skyHorizonColor = glm::mix(duskHorizon, spaceHorizon, t);
    auto& settings = platform::render::RenderSettings::of(gameObject().scene());
    // Fog shares the horizon colour so that distant ground blends into the sky.
    settings.fogColor = cam->skyHorizonColor;
    settings.fogDensity = groundFogDensity * (1 - t);
}

}  // namespace basebuild::scenes
