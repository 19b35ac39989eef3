#pragma once
// One projectile object of the planet gameplay scene (pre-placed, inactive, reused): when the
// controller activates it, it flies straight to the aim marker; the first planet part it
// touches dissolves, the impact effect shows turned to the surface normal, and 3 s later the
// projectile is back at a launch point, inactive. A flight that touches nothing ends 5 s
// after it began.
//
// The object's first child is its flying visual; the object carries a rigid body and a
// trigger collider. Every object the trigger can touch is a planet part (mesh collider and
// dissolve effect); anything else is skipped with a log line.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace planetsmash {

class PlanetProjectile : public platform::Component {
public:
    // Scene data: the impact effect (shown at the hit, hidden 2 s later).
    platform::Ref<platform::GameObject> impactParticle;
    // Copied from the controller when the flight begins.
    glm::vec3 impactNormal{0};

    // The delayed step that ends the flight numbered `flight` (5 s after it began): clears
    // the controller's in-flight flag and puts the projectile away, unless a newer flight
    // has begun since.
    void EndFlight(int flight);
    // The delayed step 2 s after a contact: hides the impact effect, unless a later contact
    // showed it again.
    void _DestroyObject(int contact);

    int flight() const { return flight_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    platform::Routine putAwayLater();
    void switchGravityOff();
    int flight_ = 0;
    int contact_ = 0;
};

}  // namespace planetsmash
