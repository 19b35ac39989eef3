/*
 * Looks up the parent's DissolveEffect once, then polls it every frame and switches its own object
 * off once that is running or its amount is above zero; without one it only warns.
 */
#include "planetsmash/part_cracks.h"

#include "platform/core/game_object.h"
#include "platform/log.h"
#include "platform/render/particle_system.h"

namespace planetsmash {

void PartCracks::start() {
    platform::GameObject* part = gameObject().parentObject();
    part_ = part ? part->getComponent<platform::render::DissolveEffect>() : nullptr;
    if (!part_) platform::log::warn("planet smash: cracks '{}' are not on a part that dissolves", name());
}

void PartCracks::update() {
    const platform::render::DissolveEffect* part = part_.get();
    if (part && (part->isDissolving() || part->amount() > 0)) gameObject().setActive(false);
}

}  // namespace planetsmash
