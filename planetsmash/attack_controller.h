#pragma once
// The planet gameplay scene's attack controller: dresses every planet part in the chosen
// planet's material, holds the selected attack (a projectile or the laser), launches the
// selected projectile at the aim marker, books every destroyed part, keeps the
// remaining-parts label, and blows the rest of the planet apart when too few parts remain.
//
// One per gameplay scene; FIREPROJECTILE is the first that woke (the other planet
// components reach the controller through it).

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace platform::render {
class Material;
}
namespace platform::ui {
class Slider;
class Text;
}  // namespace platform::ui

namespace planetsmash {

class MagicFireProjectile : public platform::Component {
public:
    static inline platform::Ref<MagicFireProjectile> FIREPROJECTILE;

    // ---- scene data ----
    // One projectile object per selectable projectile (inactive, reused); each carries a
    // PlanetProjectile, a rigid body, a trigger collider and its visual as first child.
    std::vector<platform::Ref<platform::GameObject>> projectiles;
    std::vector<platform::Ref<platform::Transform>> spawnPosition;  // launch points
    platform::Ref<platform::GameObject> Plannets;                   // the aim marker projectiles fly to
    platform::Ref<platform::GameObject> LaserBeamEnd;               // far end of the laser's line
    platform::Ref<platform::GameObject> BeamEndPosition;            // hidden when the laser stops
    platform::Ref<platform::GameObject> HitFlash;                   // shown for 1 s on each projectile hit
    platform::Ref<platform::GameObject> HitScatterParticle;         // shown on hits; never hidden here
    platform::Ref<platform::GameObject> SelectedImage;       // highlight over the pressed attack button
    float _Speed = 1;                                        // projectile speed, units per second
    platform::Ref<platform::ui::Slider> val;                 // the speed slider
    platform::Ref<platform::GameObject> Plannet;             // the planet root, activated on start
    std::vector<platform::Ref<platform::GameObject>> Parts;  // every part the planet material dresses
    std::vector<std::shared_ptr<platform::render::Material>> PlannetMat;  // by saved planet index
    std::vector<platform::Ref<platform::GameObject>> PlannetParts;        // the parts still standing
    platform::Ref<platform::ui::Text> ShowPercentage;                     // the remaining-parts label
    platform::Ref<platform::GameObject> BigExplosion;

    // ---- run-time state (the laser and the attack picker write the flags) ----
    int currentProjectile = 0;
    glm::vec3 impactNormal{0};  // surface normal the last launch found
    bool IsProjectileExist = false;
    bool IsLaserSelected = false;
    bool IsProjectileSelected = false;

    // Projectile buttons: selects projectile `number` and puts the highlight on the pressed
    // button. A number outside `projectiles` changes nothing (logged).
    void ShootProjectile(int number);
    void OnSliderChange();  // _Speed := the slider's value
    void GoToCharSelection();
    // After a tap: launches the selected projectile from a random launch point, unless one is
    // in flight, the laser is selected, none is selected or nothing lies ahead of the camera.
    void FireAtAim();
    // Books one destroyed part: its first child hidden, out of the standing list, label
    // rewritten; below the threshold every part left dissolves at once.
    void ReportPartHit(platform::GameObject& part);

    // Flights: every launch gets a new number; a delayed step that belongs to an older
    // flight must not end the newer one.
    int currentFlight() const { return flight_; }
    // A projectile hit: shows HitFlash and hides it 1 s later (a later hit restarts the
    // second). The controller owns the wait, so the flash never outlives its projectile on.
    void ShowHitFlash();
    bool exploded() const { return exploded_; }
    // The label text for `standing` parts: ⌊standing / 2⌋ + 1 and the suffix.
    static std::string labelFor(int standing);

protected:
    void awake() override;
    void start() override;

private:
    void writeLabel();
    void explode();
    platform::Routine hideFlashLater();
    platform::RoutineHandle flashHide_;
    int flight_ = 0;
    bool exploded_ = false;
};

}  // namespace planetsmash
