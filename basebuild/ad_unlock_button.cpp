/*
 * Shows or hides a lock overlay according to a stored key and lets a rewarded video lift the lock.
 * start takes the key from the overlay, applies the stored state and connects the click.
 * ShowRewardedVideo tests overlay, network and video in that order before it asks for one, and
 * onReward stores the unlock and hides the overlay. The panel comes from a function pointer that
 * reads the scene's manager at each call, so no panel pointer is kept between presses.
 */
#include "basebuild/ad_unlock_button.h"

#include "basebuild/base_build_level_manager.h"
#include "basebuild/constants.h"
#include "basebuild/rocket_launch_manager.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ads.h"
#include "platform/services/app_services.h"
#include "platform/ui/selectable.h"

namespace basebuild {

namespace services = platform::services;
using platform::GameObject;
using platform::Ref;

namespace {

void setShown(GameObject* g, bool shown) {
    if (g) g->setActive(shown);
}

}  // namespace

bool AdUnlockButton::isUnlocked(const std::string& key) {
    return platform::Prefs::getInt(key, 0) != 0;
}

void AdUnlockButton::start() {
    if (gameObject().childCount() == 0) {
        platform::log::error(
            "{} unlock on '{}': the button has no lock overlay (first child); it unlocks nothing", logName_,
            name());
        return;
    }
    // The key is this object's name, so renaming the overlay in the scene loses touch with unlocks
    // stored under the old name.
    GameObject* overlay = gameObject().childAt(0);
    overlay_ = overlay;
    key_ = overlay->name();
    overlay->setActive(!isUnlocked(key_));

    auto* button = getComponent<platform::ui::Button>();
    if (!button) {
        platform::log::error("{} unlock on '{}': no button on the object; the video cannot be asked for",
                             logName_, name());
        return;
    }
    button->onClick.add(*this, &AdUnlockButton::ShowRewardedVideo);
}

void AdUnlockButton::ShowRewardedVideo() {
    // Unlocked already (or nothing to unlock): the press is only the item's own choice, so
    // it asks for nothing and, offline, does not claim a video is missing.
    GameObject* overlay = overlay_.get();
    if (!overlay || !overlay->activeSelf()) return;
    if (!services::AppServices::internetReachable()) {
        setShown(noInternetPanel_(), true);
        return;
    }
    if (!services::Ads::isRewardedVideoReady()) return;

    // Copies are taken so that the callback does not capture this, which may be destroyed while
    // the video plays. If the overlay is gone too, the stored key alone carries the unlock to the
    // next start.
    std::string key = key_;
    Ref<GameObject> overlayRef = overlay_;
    PanelLookup panel = noInternetPanel_;
    const char* logName = logName_;
    services::Ads::showRewardedVideo([key, overlayRef, panel, logName](bool rewarded) {
        onReward(rewarded, key, overlayRef, panel, logName);
    });
    setShown(noInternetPanel_(), false);
}

void AdUnlockButton::onReward(bool rewarded, std::string key, Ref<GameObject> overlay, PanelLookup panel,
                              const char* logName) {
    if (!rewarded) return;
    // The reward is the player's even when the button or its scene is gone by now.
    platform::Prefs::setInt(key, kUnlockedByReward);
    platform::log::info("{}: '{}' unlocked by a rewarded video", logName, key);
    if (GameObject* o = overlay.get()) o->setActive(false);
    setShown(panel(), false);
}

// ---- the twins ----

namespace {

// Null when no manager is registered; setShown then does nothing.
GameObject* buildItemNoInternetPanel() {
    BaseBuildLevelManager* manager = BaseBuildLevelManager::Instance.get();
    return manager ? manager->IntenetPanel.get() : nullptr;
}

GameObject* rocketNoInternetPanel() {
    RocketLaunchManager* manager = RocketLaunchManager::instance.get();
    return manager ? manager->NoInternet.get() : nullptr;
}

}  // namespace

BuildItemAdUnlockButton::BuildItemAdUnlockButton()
    : AdUnlockButton(&buildItemNoInternetPanel, "base building") {}

RocketAdUnlockButton::RocketAdUnlockButton() : AdUnlockButton(&rocketNoInternetPanel, "rocket launch") {}

}  // namespace basebuild
