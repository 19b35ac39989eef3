/*
 * Runs the attack on the planet from selection to final explosion. The projectile buttons set the
 * selection flags, FireAtAim checks them, casts a ray from the camera and wakes the selected
 * projectile object, and IsProjectileExist then blocks further launches. ReportPartHit takes a
 * destroyed part off the standing list, which drives both the label and the decision to blow up
 * the rest.
 */
#include "planetsmash/attack_controller.h"

#include <algorithm>
#include <string>

#include "planetsmash/constants.h"
#include "planetsmash/ui_queries.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/singleton.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/services/loading_screen.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace planetsmash {

namespace log = platform::log;
namespace render = platform::render;
using platform::GameObject;

void MagicFireProjectile::awake() {
    // The first controller that wakes is the scene's; a later one stays as it is.
    platform::claimSingleton(FIREPROJECTILE, *this, {platform::OnDuplicate::Keep, platform::Lifetime::Scene});
    if (SelectedImage) SelectedImage->setActive(false);
}

void MagicFireProjectile::start() {
    IsProjectileExist = false;
    IsLaserSelected = false;
    IsProjectileSelected = false;
    currentProjectile = 0;

    int planet = platform::Prefs::getInt(kSelectedPlanetKey, 0);
    if (PlannetMat.empty()) {
        log::warn("planet smash: no planet materials; the parts keep their own");
    } else {
        // A saved index outside the material list falls back to planet 0 for this scene; the saved
        // value itself is not rewritten.
        if (planet < 0 || planet >= static_cast<int>(PlannetMat.size())) {
            log::warn("planet smash: saved planet {} is not one of the {} planets; showing planet 0", planet,
                      PlannetMat.size());
            planet = 0;
        }
        for (const auto& part : Parts) {
            auto* renderer = part ? part->getComponent<render::MeshRenderer>() : nullptr;
            if (!renderer) {
                log::warn("planet smash: a planet part without a mesh renderer keeps its look");
                continue;
            }
            renderer->setMaterial(PlannetMat[static_cast<std::size_t>(planet)]);
        }
    }
    if (Plannet) Plannet->setActive(true);
    // The label counts PlannetParts, the standing list, and not Parts, which serves the material
    // loop.
    writeLabel();
}

void MagicFireProjectile::ShootProjectile(int number) {
    // Checked before anything is written, so a bad number leaves the flags, the current projectile
    // and the highlight as they were.
    if (number < 0 || number >= static_cast<int>(projectiles.size())) {
        log::warn("planet smash: projectile {} does not exist ({} in the scene); selection unchanged", number,
                  projectiles.size());
        return;
    }
    IsLaserSelected = false;
    IsProjectileSelected = true;
    currentProjectile = number;
    highlightSelected(SelectedImage.get(), "planet smash: projectile button");
}

void MagicFireProjectile::OnSliderChange() {
    if (!val) {
        log::warn("planet smash: the speed slider is not set");
        return;
    }
    _Speed = val->value();
}

void MagicFireProjectile::GoToCharSelection() {
    platform::services::LoadingScreen::loadScene(kSelectionScene);
}

void MagicFireProjectile::FireAtAim() {
    if (IsProjectileExist || !IsProjectileSelected || IsLaserSelected) return;
    render::Camera* camera = render::Camera::main();
    if (!camera) {
        log::warn("planet smash: no main camera to aim from");
        return;
    }
    const platform::Transform& eye = camera->transform();
    const auto ahead = platform::Physics::raycast(eye.position(), eye.forward(), 1000.0f);
    // The ray decides whether there is a launch at all: with nothing within 1000 units ahead, the
    // state stays unchanged.
    if (!ahead) return;

    if (currentProjectile < 0 || currentProjectile >= static_cast<int>(projectiles.size()) ||
        !projectiles[static_cast<std::size_t>(currentProjectile)]) {
        log::warn("planet smash: projectile {} is not in the scene; nothing launched", currentProjectile);
        return;
    }
    std::vector<platform::Transform*> points;
    // Unset launch points are dropped first, so the random indices below can pick only usable
    // ones.
    for (const auto& p : spawnPosition)
        if (p) points.push_back(p.get());
    if (points.empty()) {
        log::warn("planet smash: no launch points; nothing launched");
        return;
    }
    GameObject& projectile = *projectiles[static_cast<std::size_t>(currentProjectile)];
    // Two independent draws: the position of one launch point, the rotation of another.
    platform::Transform* from =
        points[static_cast<std::size_t>(platform::Random::range(0, static_cast<int>(points.size())))];
    // This draw may pick the same point as the first, and with a single launch point it must.
    platform::Transform* facing =
        points[static_cast<std::size_t>(platform::Random::range(0, static_cast<int>(points.size())))];
    projectile.transform().setPosition(from->position());
    projectile.transform().setRotation(facing->rotation());
    // The normal is set before the projectile wakes, which copies it for its impact effect.
    impactNormal = ahead->normal;
    // The flight number and the flag change before activation, so code that runs as the projectile
    // wakes already sees the new flight.
    ++flight_;
    IsProjectileExist = true;
    projectile.setActive(true);
}

void MagicFireProjectile::ReportPartHit(GameObject& part) {
    // Hides just the part's first child; the part object itself stays active here.
    if (part.childCount() > 0) part.childAt(0)->setActive(false);
    auto it = std::find_if(PlannetParts.begin(), PlannetParts.end(),
                           [&part](const platform::Ref<GameObject>& p) { return p.get() == &part; });
    // A part that is not listed changes no count, so reporting the same part twice removes it
    // once.
    if (it != PlannetParts.end()) PlannetParts.erase(it);
    writeLabel();
    // Tested after the removal and in whole halves: 11 and 10 standing parts both give 5, so the
    // result can change only when the count drops from even to odd.
    if (static_cast<int>(PlannetParts.size()) / 2 < kExplosionHalfThreshold) explode();
}

void MagicFireProjectile::explode() {
    if (BigExplosion) BigExplosion->setActive(true);
    for (const auto& p : PlannetParts) {
        if (!p) continue;
        // With its collider off, a dissolving part is no longer found by rays or touched by
        // projectiles.
        if (auto* collider = p->getComponent<platform::MeshCollider>()) collider->setEnabled(false);
        if (auto* dissolve = p->getComponent<render::DissolveEffect>())
            dissolve->StartDissolve();
        else
            log::warn("planet smash: part '{}' has no dissolve effect", p->name());
    }
    // Replaces the number that ReportPartHit wrote just before, so the label has to be written
    // ahead of the explosion.
    if (ShowPercentage) ShowPercentage->setText(kFinalLabel);
    exploded_ = true;
}

std::string MagicFireProjectile::labelFor(int standing) {
    // Integer division: 7 standing parts give 3 + 1 = 4, as do 6, and an empty list still gives 1.
    return std::to_string(standing / 2 + 1) + kLabelSuffix;
}

void MagicFireProjectile::writeLabel() {
    if (ShowPercentage) ShowPercentage->setText(labelFor(static_cast<int>(PlannetParts.size())));
}

void MagicFireProjectile::ShowHitFlash() {
    if (!HitFlash) return;
    HitFlash->setActive(true);
    // Without this stop the older wait would hide the flash too early: with hits at 0 s and 0.6 s
    // it would vanish at 1 s instead of 1.6 s.
    stopRoutine(flashHide_);
    flashHide_ = startRoutine(hideFlashLater());
}

platform::Routine MagicFireProjectile::hideFlashLater() {
    co_await platform::wait(1.0);
    // Checked again because the flash object may have been destroyed during the wait.
    if (HitFlash) HitFlash->setActive(false);
}

}  // namespace planetsmash
