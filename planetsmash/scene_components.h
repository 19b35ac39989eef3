#pragma once
// Small components of the planet scenes: a timed switch-off, a look-at, and the interstitial
// asked for when the gameplay scene starts.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace planetsmash {

// Switches its object off `TimetoDisable` seconds (scaled) after each activation. Activating
// it while it is already active changes nothing; switching it off earlier cancels the wait.
class TimedDeactivator : public platform::Component {
public:
    float TimetoDisable = 4;  // seconds

protected:
    void onEnable() override;

private:
    platform::Routine switchOffLater();
};

// Keeps its object's forward axis on `Target` (world up as the up hint), every frame.
class TargetLooker : public platform::Component {
public:
    platform::Ref<platform::Transform> Target;

protected:
    void update() override;
};

// On its first frame asks the ads layer for an interstitial (the ads-enabled flag is not
// consulted).
class PlanetSceneStartAdTrigger : public platform::Component {
protected:
    void start() override;
};

}  // namespace planetsmash
