/*
 * Three independent components driven by lifecycle callbacks alone: a wait begun at each enabling,
 * a per-frame look-at that is skipped while Target is empty, and one ad request at start.
 */
#include "planetsmash/scene_components.h"

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/services/ads.h"

namespace planetsmash {

void TimedDeactivator::onEnable() {
    startRoutine(switchOffLater());
}

platform::Routine TimedDeactivator::switchOffLater() {
    co_await platform::wait(TimetoDisable);
    gameObject().setActive(false);
}

void TargetLooker::update() {
    if (platform::Transform* t = Target.get()) transform().lookAt(t->position(), platform::math::kUp);
}

void PlanetSceneStartAdTrigger::start() {
    platform::services::Ads::showInterstitial();
}

}  // namespace planetsmash
