#pragma once
// The two kinds of button the gameplay scene's attack bar is made of: an attack-group button
// (shows its group of projectile or beam buttons) and the lock overlay on a locked projectile
// button. Both bind their handler to their own button at run time.

#include <string>

#include "platform/core/component.h"

namespace planetsmash {

// The nine attack groups; Attack6 holds the laser's beam buttons.
enum class AttackId { Attack1, Attack2, Attack3, Attack4, Attack5, Attack6, Attack7, Attack8, Attack9 };

class AttackSelectButton : public platform::Component {
public:
    AttackId AttackNumber = AttackId::Attack1;

    // Shows this group alone. Any group but the laser's also clears the selected attack and
    // puts the beam out.
    void SelectAttack();

protected:
    void start() override;
};

// Sits on a projectile button's image: shown (and clickable) while the projectile is locked.
// The unlock key is the name of the sprite its parent image shows, so buttons that show the
// same sprite share one unlock.
class ProjectileAdUnlockButton : public platform::Component {
public:
    std::string prefKey;  // set when enabled

    // Remembers this lock as the one the next reward unlocks and offers the video.
    void SelectLockedProjectile();

protected:
    void onEnable() override;

private:
    bool listening_ = false;
};

}  // namespace planetsmash
