#pragma once
// Rewarded unlock buttons: a locked build item or rocket wears a lock overlay on its
// button; pressing the button offers a rewarded video, and when the reward is earned the
// unlock is saved and the overlay goes for good.
//
// The overlay is the first child of the button's object, and its object name is the
// preference key of the unlock: 0 (or absent) locked, any other value unlocked, 2 written
// on reward. The level managers treat an item or rocket as locked while its overlay is
// active, so the overlay is the state both sides share. The twins differ only in the
// no-internet panel they show and hide.

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace basebuild {

class AdUnlockButton : public platform::Component {
public:
    // The click handler, added as a listener of the button on this object on the first
    // frame. With the overlay up: offline, shows the no-internet panel; online with a video
    // ready, requests the video and hides the panel. Unlocked, or no video ready: nothing.
    void ShowRewardedVideo();

    // The unlock key read on the first frame (empty before it, or when there is no overlay).
    const std::string& unlockKey() const { return key_; }
    // Whether the stored value under `key` counts as unlocked (any non-zero value).
    static bool isUnlocked(const std::string& key);

protected:
    // Where the twin's no-internet panel is found; called whenever it is needed, so a panel
    // of a reloaded scene is found too. Null when there is none.
    using PanelLookup = platform::GameObject* (*)();
    AdUnlockButton(PanelLookup noInternetPanel, const char* logName)
        : noInternetPanel_(noInternetPanel), logName_(logName) {}

    void start() override;

private:
    // Runs when the video ends; it may arrive after this button is gone, so it holds only
    // what it needs by value: the key, the overlay by Ref and the panel lookup.
    static void onReward(bool rewarded, std::string key, platform::Ref<platform::GameObject> overlay,
                         PanelLookup panel, const char* logName);

    PanelLookup noInternetPanel_;
    const char* logName_;
    std::string key_;
    platform::Ref<platform::GameObject> overlay_;
};

// On a locked build item's button in the base-building scene; its panel is the level
// manager's IntenetPanel.
class BuildItemAdUnlockButton : public AdUnlockButton {
public:
    BuildItemAdUnlockButton();
};

// On a locked rocket's button in the rocket scene; its panel is the rocket manager's
// NoInternet.
class RocketAdUnlockButton : public AdUnlockButton {
public:
    RocketAdUnlockButton();
};

}  // namespace basebuild
