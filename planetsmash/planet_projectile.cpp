/*
 * Runs one reusable projectile from activation to put-away. Activation takes the flight number,
 * speed, aim marker and normal from the controller, which must have them ready by then, and
 * schedules the 5 s end. A contact dissolves the part, reports it and schedules a put-away 3 s
 * later; whichever end comes first clears IsProjectileExist and deactivates the object, and
 * deactivation moves it back to a launch point. Delayed steps can outlive what started them, so
 * they carry a number and do nothing once it is stale.
 */
#include "planetsmash/planet_projectile.h"

#include "behaviours/movers.h"
#include "planetsmash/attack_controller.h"
#include "planetsmash/constants.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"

namespace planetsmash {

namespace log = platform::log;
using platform::GameObject;

namespace {

GameObject* visualOf(GameObject& projectile) {
    return projectile.childCount() > 0 ? projectile.childAt(0) : nullptr;
}

}  // namespace

void PlanetProjectile::onEnable() {
    MagicFireProjectile* controller = MagicFireProjectile::FIREPROJECTILE.get();
    if (!controller) {
        log::warn("planet smash: projectile '{}' woke without an attack controller", name());
        return;
    }
    flight_ = controller->currentFlight();
    auto* mover = getComponent<behaviours::MoveTowardsTarget>();
    if (!mover) mover = gameObject().addComponent<behaviours::MoveTowardsTarget>();
    if (mover) {
        mover->speed = controller->_Speed;
        mover->target = controller->Plannets ? &controller->Plannets->transform() : nullptr;
        if (!controller->Plannets)
            log::warn("planet smash: no aim marker; projectile '{}' stays put", name());
    }
    if (GameObject* visual = visualOf(gameObject()))
        visual->setActive(true);
    else
        log::warn("planet smash: projectile '{}' has no visual child", name());
    impactNormal = controller->impactNormal;
    switchGravityOff();
    // Copied because flight_ changes when this object is launched again. If flight 1 hits at once
    // and flight 2 starts at 3.2 s, the step due at 5 s compares 1 with 2 and leaves the new
    // flight alone.
    const int flight = flight_;
    invoke(kEndFlightStep, 5.0, [this, flight] { EndFlight(flight); });
}

void PlanetProjectile::onDisable() {
    // Back to a launch point: the position of one draw, the rotation of another.
    MagicFireProjectile* controller = MagicFireProjectile::FIREPROJECTILE.get();
    if (!controller) return;
    std::vector<platform::Transform*> points;
    for (const auto& p : controller->spawnPosition)
        if (p) points.push_back(p.get());
    if (points.empty()) return;
    const int n = static_cast<int>(points.size());
    platform::Transform* from = points[static_cast<std::size_t>(platform::Random::range(0, n))];
    platform::Transform* facing = points[static_cast<std::size_t>(platform::Random::range(0, n))];
    transform().setPosition(from->position());
    transform().setRotation(facing->rotation());
}

void PlanetProjectile::update() {
    switchGravityOff();
}

void PlanetProjectile::switchGravityOff() {
    if (auto* body = getComponent<platform::Rigidbody>()) body->setUseGravity(false);
}

void PlanetProjectile::onTriggerEnter(platform::Collider& other) {
    if (!gameObject().activeInHierarchy()) return;
    MagicFireProjectile* controller = MagicFireProjectile::FIREPROJECTILE.get();
    GameObject& part = other.gameObject();
    auto* dissolve = part.getComponent<platform::render::DissolveEffect>();
    auto* collider = part.getComponent<platform::MeshCollider>();
    // Checked before anything is changed, so touching another object costs no part, shows no
    // effect and lets the flight go on.
    if (!controller || !dissolve || !collider) {
        log::warn("planet smash: projectile touched '{}', which is not a planet part; ignored", part.name());
        return;
    }
    if (impactParticle) {
        impactParticle->transform().setPosition(transform().position());
        impactParticle->transform().setRotation(
            platform::math::fromToRotation(platform::math::kUp, impactNormal));
        impactParticle->setActive(true);
    }
    dissolve->StartDissolve();
    // With its collider off the part cannot be touched, and so reported, a second time.
    collider->setEnabled(false);
    controller->ReportPartHit(part);
    controller->ShowHitFlash();
    if (controller->HitScatterParticle) controller->HitScatterParticle->setActive(true);
    // The object stays active for up to 3 s after a hit and may touch another part. With contacts
    // at 0 s and 1.5 s, the step at 2 s finds 1 != 2 and keeps the effect; the one at 3.5 s hides
    // it.
    const int contact = ++contact_;
    invoke(kHideImpactStep, 2.0, [this, contact] { _DestroyObject(contact); });
    startRoutine(putAwayLater());
}

platform::Routine PlanetProjectile::putAwayLater() {
    // Only the child is hidden; switching off the object itself would cancel the wait below.
    if (GameObject* visual = visualOf(gameObject())) visual->setActive(false);
    co_await platform::wait(3.0);
    if (MagicFireProjectile* controller = MagicFireProjectile::FIREPROJECTILE.get())
        controller->IsProjectileExist = false;
    gameObject().setActive(false);
}

void PlanetProjectile::EndFlight(int flight) {
    MagicFireProjectile* controller = MagicFireProjectile::FIREPROJECTILE.get();
    // A hit does not renumber the flight, so after a contact at 4.5 s this still puts the
    // projectile away at 5 s, not 7.5 s.
    if (!controller || flight != controller->currentFlight()) return;
    controller->IsProjectileExist = false;
    gameObject().setActive(false);
}

void PlanetProjectile::_DestroyObject(int contact) {
    if (contact != contact_) return;
    if (impactParticle) impactParticle->setActive(false);
}

}  // namespace planetsmash
