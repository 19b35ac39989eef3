/*
 * Per-frame camera steps: one turns a camera off while a cover is active, the other poses a lander
 * by elapsed time and aims its own object at it.
 */
#include "basebuild/scenes/intro_view.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/time/time.h"

namespace basebuild::scenes {

void CoveredCamera::lateUpdate() {
    auto* camera = getComponent<platform::render::Camera>();
    if (!camera) return;
    bool covered = false;
    for (const auto& c : covers)
        if (c && c->activeInHierarchy()) covered = true;
    // Only the Camera component is switched, so this object stays active and can switch it back
    // on.
    camera->setEnabled(!covered);
}

void IntroDescent::onEnable() {
    elapsed_ = 0;
    progress_ = 0;
    if (exhaust) exhaust->setActive(true);
    pose();
}

void IntroDescent::update() {
    elapsed_ += static_cast<float>(platform::Time::deltaTime());
    progress_ = std::clamp(elapsed_ / std::max(seconds, 1e-3f), 0.0f, 1.0f);
    pose();
}

void IntroDescent::pose() {
    platform::Transform* t = lander.get();
    if (!t) return;
    // Eased out: fast from the sky, gentle on the last metres.
    const float eased = 1 - (1 - progress_) * (1 - progress_) * (1 - progress_);
    // Halfway in time `eased` is 0.875: going from 40 high to 0, the lander is already at 5.
    t->setPosition(glm::mix(from, to, eased));
    transform().lookAt(t->position() + glm::vec3(0, lookHeight, 0));
}

}  // namespace basebuild::scenes
