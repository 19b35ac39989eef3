/*
 * Carries out the gameplay scene's menu buttons and turns a watched video into a saved projectile
 * unlock. A pressed lock first stores its key and overlay here and opens the offer; ShowRewardedAd
 * then asks for the video, and its result closes the panels and writes the key. Scene changes go
 * through the loading screen.
 */
#include "planetsmash/attack_manager.h"

#include "planetsmash/constants.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/singleton.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ads.h"
#include "platform/services/app_services.h"
#include "platform/services/loading_screen.h"

namespace planetsmash {

namespace log = platform::log;
namespace services = platform::services;

namespace {

void hide(const platform::Ref<platform::GameObject>& g) {
    if (g) g->setActive(false);
}

// Saves the projectile unlock; an empty key (no lock was pressed) writes nothing.
void saveUnlock(const std::string& key) {
    if (key.empty()) {
        log::warn("planet smash: a projectile reward with no lock pressed; nothing unlocked");
        return;
    }
    // The lock overlay treats any value other than zero as unlocked, so this constant must not be
    // zero.
    platform::Prefs::setInt(key, kProjectileUnlockedValue);
}

}  // namespace

void PlanetAttackManager::awake() {
    platform::claimSingleton(GAMEMANAGER, *this, {platform::OnDuplicate::Keep, platform::Lifetime::Scene});
}

void PlanetAttackManager::Restart() {
    services::LoadingScreen::loadScene(kGameplayScene);
    services::AppServices::clearDownloadCache();
}

void PlanetAttackManager::ReloadGameplay() {
    Restart();
}

void PlanetAttackManager::Home() {
    services::LoadingScreen::loadScene(kHomeScene);
    services::AppServices::clearDownloadCache();
}

void PlanetAttackManager::ClearDownloadCache() {
    services::AppServices::clearDownloadCache();
}

void PlanetAttackManager::ShowRewardPanel() {
    if (RewardedVideoShowPanel) RewardedVideoShowPanel->setActive(true);
}

void PlanetAttackManager::ShowRewardedAd() {
    // With no video ready the offer panel stays open behind the notice, and no ad is requested.
    if (!services::Ads::isRewardedVideoReady()) {
        if (InternectConnectPanel) InternectConnectPanel->setActive(true);
        return;
    }
    // The unlock is saved even if the scene is gone by the time the reward arrives.
    platform::Ref<PlanetAttackManager> self(this);
    // Copied into the callback because the manager's own string is gone once the manager is
    // destroyed.
    const std::string key = PlayerPrefProjectile;
    services::Ads::showRewardedVideo([self, key](bool rewarded) {
        if (PlanetAttackManager* manager = self.get())
            manager->OnRewardedUnlockResult(rewarded);
        else if (rewarded)
            saveUnlock(key);
        else
            log::info("{}", kNoRewardLog);
    });
}

void PlanetAttackManager::OnRewardedUnlockResult(bool rewarded) {
    // An unfinished video leaves the panels, the overlay and the saved key untouched, so the
    // player can try again.
    if (!rewarded) {
        log::info("{}", kNoRewardLog);
        return;
    }
    hide(InternectConnectPanel);
    hide(RewardedVideoShowPanel);
    // Hides the pressed overlay at once; others with the same key follow when they are next
    // enabled.
    hide(RewardedProjectile);
    saveUnlock(PlayerPrefProjectile);
}

void PlanetAttackManager::PlayClick() {
    if (ButtonSFX) ButtonSFX->play();
}

}  // namespace planetsmash
