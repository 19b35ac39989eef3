/*
 * Runs the hub screen: start() registers the instance in mmsh, resets per-visit state and paints
 * the balance, after which the button handlers take over. Mode buttons request an interstitial,
 * then leave either through loadSequence, which loads a build index behind the hub's own panel, or
 * through the LoadingScreen service with a scene key. Coin grants write to the stored balance
 * first and redraw a hub second, so they work with no hub loaded. Missing scene references are
 * checked before use and skipped.
 */
#include "shell/main_menu.h"

#include <fmt/format.h>

#include "platform/audio/audio_system.h"
#include "platform/core/singleton.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/ads.h"
#include "platform/services/app_services.h"
#include "platform/services/loading_screen.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/constants.h"
#include "shell/sound_manager.h"
#include "shell/wallet.h"

namespace shell::Kessimar {

namespace services = platform::services;

namespace {

// Shared by both unlock methods, so the value stored under kUnlockedLevelKey cannot differ between
// them.
constexpr int kAllMissionsUnlocked = 9;

void setListenerVolume(float volume) {
    platform::AudioListener::setVolume(volume);
}

// The grants also keep a live hub's balance text in step with the stored balance.
void refreshLiveMenu() {
    // The static grants have no instance of their own, hence the lookup through mmsh. With no hub
    // registered the redraw is skipped and nothing is lost, because the next hub calls ShowCoins
    // from InitMainMenu.
    if (MainMenu_ZRV* menu = MainMenu_ZRV::mmsh.get()) menu->ShowCoins();
}

}  // namespace

// ---- lifecycle ----

void MainMenu_ZRV::start() {
    (void)platform::claimSingleton(mmsh, *this, {platform::OnDuplicate::Keep, platform::Lifetime::Scene});
    InitMainMenu();
    services::AppServices::setOrientation(services::ScreenOrientation::LandscapeLeft);
}

void MainMenu_ZRV::onDestroy() {
    // Only the registered instance clears the reference. A duplicate being destroyed must not
    // unregister the hub that is still live.
    if (mmsh.get() == this) mmsh.reset();
}

void MainMenu_ZRV::InitMainMenu() {
    platform::Time::setTimeScale(1);
    if (SoundManager* sound = SoundManager::_SoundManager.get()) {
        sound->PlayMenuMusic(1);
    } else {
        platform::log::warn("MainMenu_ZRV: no hub sound manager; the menu plays no music");
    }
    // Writes only when the flag is exactly 1; a missing key reads as 0 and is not created.
    if (platform::Prefs::getInt(kInMissionKey, 0) == 1) platform::Prefs::setInt(kInMissionKey, 0);
    if (StoreScriptHandler_ZRV* wallet = StoreScriptHandler_ZRV::storeScript.get()) {
        wallet->GrantStartingCoinsOnce(0);
    } else {
        platform::log::warn("MainMenu_ZRV: no wallet; the starting grant waits for a hub with one");
    }
    // Has to follow the grant above, so that coins added there are already in the balance it
    // reads.
    ShowCoins();
}

void MainMenu_ZRV::ShowCoins() {
    int balance = 0;
    if (StoreScriptHandler_ZRV* wallet = StoreScriptHandler_ZRV::storeScript.get()) {
        balance = wallet->GetTotalCoins();
    } else {
        // The stored key is the truth; show it even without a wallet.
        platform::log::warn("MainMenu_ZRV: no wallet; showing the stored balance");
        balance = platform::Prefs::getInt(kCoinsKey, 0);
    }
    if (UserCoinsText) {
        UserCoinsText->setText(fmt::format("{}", balance));
    } else {
        platform::log::warn("MainMenu_ZRV: no UserCoinsText; the balance is not shown");
    }
}

void MainMenu_ZRV::lateUpdate() {
    if (!isLoading) return;
    if (!LoadingBar) {
        // Logged once per instance: isLoading stays true without a bar, so this branch is reached
        // again every frame and would flood the log.
        if (!warnedNoBar_) platform::log::warn("MainMenu_ZRV: isLoading is set but there is no LoadingBar");
        warnedNoBar_ = true;
        return;
    }
    // Growth is per frame, not per second: 100 calls add 0.6, so the bar moves faster at a higher
    // frame rate. loadSequence does not set isLoading; it writes real progress through
    // showProgress instead.
    LoadingBar->setFillAmount(LoadingBar->fillAmount() + kLoadingCreep);
    if (LoadingBar->fillAmount() == 1.0f) isLoading = false;
}

// ---- modes ----

platform::Routine MainMenu_ZRV::loadSequence(int buildIndex) {
    if (loadingPanel) {
        loadingPanel->setActive(true);
    } else {
        platform::log::warn("MainMenu_ZRV: no loadingPanel; loading without it");
    }
    // Comes after the panel is activated, giving it loadingDelayTime (0.5 s by default) on screen
    // before the load begins.
    co_await platform::wait(loadingDelayTime);
    std::shared_ptr<platform::AsyncOperation> op = platform::SceneManager::loadSceneAsync(buildIndex);
    if (!op) co_return;  // unknown index: the loader logged it
    // The hub is replaced in the frame the load finishes, which ends this routine with it.
    while (!op->isDone() && !op->cancelled()) {
        showProgress(op->progress());
        // Hands control back each frame; without the suspension the loop would spin inside a
        // single frame.
        co_await platform::nextFrame();
    }
}

// Takes a fraction from 0 to 1. The text is truncated, not rounded: 0.456 shows 45, and 100
// appears only once progress reaches 1. The bar receives the untruncated value.
void MainMenu_ZRV::showProgress(float progress) {
    if (loading_Text)
        loading_Text->setText(fmt::format("{}{}", static_cast<int>(progress * 100.0f), kPercentSuffix));
    if (LoadingBar) LoadingBar->setFillAmount(progress);
}

void MainMenu_ZRV::SurvivalMode() {
    services::Ads::showInterstitial({});
    // Nothing here waits for the interstitial: the routine starts as soon as the request returns.
    // The argument is a build index, so it must follow any reordering of the scene list.
    startRoutine(loadSequence(2));
}

void MainMenu_ZRV::CityMode() {
    services::Ads::showInterstitial({});
    startRoutine(loadSequence(4));
}

void MainMenu_ZRV::RocketMode() {
    services::Ads::showInterstitial({});
    startRoutine(loadSequence(5));
}

void MainMenu_ZRV::SavePlannet() {
    services::Ads::showInterstitial({});
    // Goes by scene key through the shared loading screen, so loadingPanel, LoadingBar and
    // loadingDelayTime play no part.
    services::LoadingScreen::loadScene(kTapSmashGameScene);
}

void MainMenu_ZRV::OrvaneMode() {
    services::Ads::showInterstitial({});
    services::LoadingScreen::loadScene(kPlanetSelectionScene);
}

// ---- panels and sound ----

void MainMenu_ZRV::GotoShop() {
    if (Shop) Shop->setActive(true);
}

void MainMenu_ZRV::settingsDialougStatus(bool temp) {
    if (settingsDialoug) settingsDialoug->setActive(temp);
}

void MainMenu_ZRV::SoundToggle() {
    toggleSound(isSoundOn, soundButton.get(), soundOn, SoundOff);
}

void MainMenu_ZRV::AudioOn() {
    // Sets the listener directly and leaves isSoundOn and the button sprite as they are.
    setListenerVolume(1.0f);
}
void MainMenu_ZRV::AudioOff() {
    setListenerVolume(0.0f);
}

void MainMenu_ZRV::PlayButtonClickSound() {
    if (SoundManager* sound = SoundManager::_SoundManager.get()) {
        sound->PlayButtonClick();
    } else {
        platform::log::warn("MainMenu_ZRV: no hub sound manager for the click");
    }
}

// ---- rewards ----

void MainMenu_ZRV::WatchVideo() {
    // The ad reports back later, when the hub may already be destroyed. Capturing a Ref instead of
    // this lets the callback detect that, and exactly one branch pays the 200 coins.
    platform::Ref<MainMenu_ZRV> self = this;
    services::Ads::showRewardedVideo([self](bool rewarded) {
        if (MainMenu_ZRV* menu = self.get()) {
            menu->OnMenuVideoRewarded(rewarded);
        } else if (rewarded) {
            // The player watched it to the end: the coins are theirs even if the hub is gone.
            addStoredCoins(200);
        }
    });
}

// An unrewarded ad leaves balance and panel untouched. Otherwise the coins are stored before
// ShowCoins reads them.
void MainMenu_ZRV::OnMenuVideoRewarded(bool rewarded) {
    if (!rewarded) return;
    addStoredCoins(200);
    if (VideoPanel) VideoPanel->setActive(false);
    ShowCoins();
}

void MainMenu_ZRV::AddCoins200() {
    addStoredCoins(200);
    refreshLiveMenu();
}

void MainMenu_ZRV::AddCoins500() {
    addStoredCoins(500);
    refreshLiveMenu();
}

void MainMenu_ZRV::UnlockAllMissions() {
    platform::Prefs::setInt(kUnlockedLevelKey, kAllMissionsUnlocked);
}

// Combines the mission unlock, the ad removal and a 500 coin grant. AddCoins500 redraws the hub
// held in mmsh, while the closing ShowCoins redraws this instance.
void MainMenu_ZRV::UnlockEverything() {
    platform::Prefs::setInt(kUnlockedLevelKey, kAllMissionsUnlocked);
    services::Ads::removeAds(true);
    services::Ads::hideAdBanner();
    AddCoins500();
    ShowCoins();
}

void MainMenu_ZRV::RemoveAdsAndBanner() {
    services::Ads::removeAds(true);
    // The splash requests a banner before opening the hub, so one may already be on screen; the
    // explicit hide accompanies the removal for that reason.
    services::Ads::hideAdBanner();
}

// ---- links and quit ----

void MainMenu_ZRV::rateUsApp() {
    services::AppServices::openUrl(kRateAppLink);
}
void MainMenu_ZRV::OpenMoreapps() {
    services::AppServices::openUrl(kMoreAppsLink);
}
void MainMenu_ZRV::OpenPrivacyLink() {
    services::AppServices::openUrl(kPrivacyPolicyLink);
}
void MainMenu_ZRV::Exitbtn() {
    services::AppServices::quit();
}

}  // namespace shell::Kessimar
