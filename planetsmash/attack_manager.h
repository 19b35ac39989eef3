#pragma once
// The gameplay scene's buttons and the rewarded unlock of projectiles: restart, reload, home,
// clearing the download cache, and the panel that offers a video for a locked projectile.
//
// One per gameplay scene; GAMEMANAGER is the first that woke.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class AudioSource;
}

namespace planetsmash {

class PlanetAttackManager : public platform::Component {
public:
    static inline platform::Ref<PlanetAttackManager> GAMEMANAGER;

    // ---- scene data ----
    std::vector<platform::Ref<platform::GameObject>> Attacks;    // the nine attack groups
    platform::Ref<platform::GameObject> InternectConnectPanel;   // "no video right now"
    platform::Ref<platform::GameObject> RewardedVideoShowPanel;  // offers a video for a locked projectile
    platform::Ref<platform::AudioSource> ButtonSFX;

    // ---- the lock pressed last (the reward unlocks it) ----
    std::string PlayerPrefProjectile;                        // its unlock key
    platform::Ref<platform::GameObject> RewardedProjectile;  // its overlay

    void Restart();         // reloads the gameplay scene, then clears the download cache
    void ReloadGameplay();  // the same as Restart
    void Home();            // loads the home scene, then clears the download cache
    void ClearDownloadCache();
    void ShowRewardPanel();
    // Asks for a rewarded video, or shows the no-internet panel when none is available.
    void ShowRewardedAd();
    void OnRewardedUnlockResult(bool rewarded);

    void PlayClick();

protected:
    void awake() override;
};

}  // namespace planetsmash
