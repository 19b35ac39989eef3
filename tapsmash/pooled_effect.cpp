#include "tapsmash/pooled_effect.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"

namespace tapsmash {

namespace {
constexpr const char* kReturnCall = "DisableParticle";
}

void PooledParticleEffect::awake() {
    poolable_ = getComponent<PoolableObject>();
    if (customDuration) {
        duration_ = setDuration;
        return;
    }
    duration_ = 0;
    for (auto* ps : gameObject().getComponentsInChildren<platform::render::ParticleSystem>(true))
        duration_ = std::max(duration_, ps->duration);
}

void PooledParticleEffect::Play(glm::vec3 position) {
    transform().setPosition(position);
    // Showing the object starts its particle systems (they play on activation).
    if (poolable_)
        poolable_->Activate();
    else
        gameObject().setActive(true);
    // A copy played again before its last return keeps only the newest schedule.
    cancelInvoke(kReturnCall);
    invoke(kReturnCall, duration_, [this] { DisableParticle(); });
}

void PooledParticleEffect::DisableParticle() {
    if (poolable_)
        poolable_->DisablePoolObject();
    else
        gameObject().setActive(false);
}

}  // namespace tapsmash
