#pragma once
// A pooled one-shot effect: shown (which starts its particle systems) at a point, and
// returned to its pool when it has played.

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "tapsmash/pool.h"

namespace tapsmash {

class PooledParticleEffect : public platform::Component {
public:
    bool customDuration = false;
    float setDuration = 5;

    void Play(glm::vec3 position);
    void DisableParticle();
    float duration() const { return duration_; }

protected:
    void awake() override;

private:
    platform::Ref<PoolableObject> poolable_;
    float duration_ = 0;
};

}  // namespace tapsmash
