#include "birdsort/shared_ui_manager.h"

#include <algorithm>

#include "birdsort/constants.h"
#include "platform/core/scene.h"
#include "platform/core/singleton.h"
#include "platform/core/lookup.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/ads.h"
#include "platform/services/app_services.h"

namespace birdsort {

using platform::SceneManager;
namespace log = platform::log;

platform::Ref<SharedUIManager> SharedUIManager::Instance;

void setShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* g = object.get()) g->setActive(shown);
}

void SharedUIManager::awake() {
    // The first is kept across loads; a later one stays in its scene and runs there.
    (void)platform::claimSingleton(Instance, *this,
                                   {platform::OnDuplicate::Keep, platform::Lifetime::Persistent});
    platform::services::AppServices::setOrientation(platform::services::ScreenOrientation::Portrait);
}

void SharedUIManager::home() {
    SceneManager::loadScene(1);
    setShown(levelCompletePanel, false);
    setShown(_GamePausePanel, false);
    // The level button belongs to the levels; the hub must not show it.
    setShown(restartLvlButton, false);
}

void SharedUIManager::RestartLevel() {
    SceneManager::loadScene(SceneManager::activeScene().name());
    setShown(_GamePausePanel, false);
}

void SharedUIManager::ShowPausePanel() {
    setShown(_GamePausePanel, true);
}

void SharedUIManager::next() {
    const int b = SceneManager::activeScene().buildIndex();
    if (b == TotalScenes) {
        SceneManager::loadScene(1);
        setShown(levelCompletePanel, false);
        setShown(restartLvlButton, false);
        return;
    }
    SceneManager::loadScene(b + 1);

    // The slot being opened (level slot k sits at build index k + 11). The key is shared
    // with the other games and only ever raised: replaying an early level keeps progress.
    const int opened = b + 1 - kFirstLevelBuildIndex;
    if (opened >= 0 && opened < kLevelCount) {
        const int stored = platform::Prefs::getInt(shell::kUnlockedLevelKey, 0);
        unlockedLevel = std::max(stored, opened);
        if (unlockedLevel != stored) {
            platform::Prefs::setInt(shell::kUnlockedLevelKey, unlockedLevel);
            log::info("bird sort: level {}{}", unlockedLevel, kUnlockedSuffix);
        }
    } else {
        log::warn("bird sort: next from build index {} opens no level slot; progress unchanged", b);
    }

    setShown(levelCompletePanel, false);
    startRoutine(loadingCover());
}

platform::Routine SharedUIManager::loadingCover() {
    setShown(loadingPanel, true);
    co_await platform::wait(2.0);
    setShown(loadingPanel, false);
}

void SharedUIManager::WatchRewardedVideo() {
    platform::Ref<SharedUIManager> self = this;
    platform::services::Ads::showRewardedVideo([self](bool rewarded) {
        if (self) self->OnRewardedVideoResult(rewarded);
    });
}

void SharedUIManager::OnRewardedVideoResult(bool rewarded) {
    log::info("{}", rewarded ? kRewardedVideoWatched : kRewardedVideoFailed);
}

}  // namespace birdsort
