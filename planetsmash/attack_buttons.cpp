/*
 * Handles presses on the attack bar. A group button switches the visible group in the attack
 * manager's list, then resets the fire controller and the beam as needed. A lock overlay reads its
 * saved unlock when enabled, and on a press hands its key and its own object to the attack
 * manager, which applies the reward later.
 */
#include "planetsmash/attack_buttons.h"

#include <algorithm>

#include "planetsmash/attack_controller.h"
#include "planetsmash/attack_manager.h"
#include "planetsmash/constants.h"
#include "planetsmash/laser_beam.h"
#include "platform/core/game_object.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"

namespace planetsmash {

namespace log = platform::log;

void AttackSelectButton::start() {
    auto* button = getComponent<platform::ui::Button>();
    if (!button) return;
    // The handler checks this Ref on each press, so a press after the component is gone does
    // nothing.
    platform::Ref<AttackSelectButton> self(this);
    button->onClick.add([self] {
        if (self) self->SelectAttack();
    });
}

void AttackSelectButton::SelectAttack() {
    PlanetAttackManager* manager = PlanetAttackManager::GAMEMANAGER.get();
    if (!manager) {
        log::warn("planet smash: an attack button with no attack manager in the scene");
        return;
    }
    manager->PlayClick();
    if (manager->Attacks.size() < kAttackGroupCount)
        log::warn("planet smash: {} attack groups in the scene, {} expected", manager->Attacks.size(),
                  kAttackGroupCount);
    // Limits the hiding loop to the groups that exist: with seven in the scene it hides seven, and
    // entries past the expected count are left alone.
    const std::size_t groups = std::min<std::size_t>(manager->Attacks.size(), kAttackGroupCount);
    for (std::size_t i = 0; i < groups; ++i)
        if (manager->Attacks[i]) manager->Attacks[i]->setActive(false);
    MagicFireProjectile* controller = MagicFireProjectile::FIREPROJECTILE.get();
    if (controller && controller->SelectedImage) controller->SelectedImage->setActive(false);
    const auto index = static_cast<std::size_t>(AttackNumber);
    // The number may lie past the list: Attack9 is index 8, so with seven groups all are hidden
    // and none is shown.
    if (index < manager->Attacks.size() && manager->Attacks[index]) manager->Attacks[index]->setActive(true);
    // Opening the laser's group keeps the selection flags and a burning beam; just the highlight
    // was cleared above.
    if (AttackNumber != AttackId::Attack6) {
        if (controller) {
            controller->IsLaserSelected = false;
            controller->IsProjectileSelected = false;
        }
        if (PlanetLaserBeam* beam = PlanetLaserBeam::BEAM.get()) beam->StopBeam();
    }
}

void ProjectileAdUnlockButton::onEnable() {
    platform::GameObject* parent = gameObject().parentObject();
    auto* parentImage = parent ? parent->getComponent<platform::ui::Image>() : nullptr;
    if (!parentImage || !parentImage->sprite) {
        log::warn(
            "planet smash: lock '{}' sits on no projectile image with a sprite; left as the scene set it",
            name());
        return;
    }
    prefKey = parentImage->sprite->name;
    if (!getComponent<platform::ui::Image>()) return;
    if (platform::Prefs::getInt(prefKey, 0) == 0) {
        gameObject().setActive(true);
        auto* button = getComponent<platform::ui::Button>();
        // onEnable runs each time the overlay shows again, so the flag keeps a second handler from
        // being added.
        if (button && !listening_) {
            listening_ = true;
            platform::Ref<ProjectileAdUnlockButton> self(this);
            button->onClick.add([self] {
                if (self) self->SelectLockedProjectile();
            });
        }
    } else {
        gameObject().setActive(false);
    }
}

void ProjectileAdUnlockButton::SelectLockedProjectile() {
    PlanetAttackManager* manager = PlanetAttackManager::GAMEMANAGER.get();
    if (!manager) {
        log::warn("planet smash: a projectile lock with no attack manager in the scene");
        return;
    }
    manager->PlayerPrefProjectile = prefKey;
    // The reward hides this object directly, because the overlay rereads its key only when
    // enabled.
    manager->RewardedProjectile = &gameObject();
    manager->ShowRewardPanel();
    manager->PlayClick();
}

}  // namespace planetsmash
