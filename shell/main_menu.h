#pragma once
// The hub menu (build index 1): resets the clock, starts the menu music, shows the coin
// balance and runs the mode buttons, panels, sound toggle, links, quit and the rewarded
// +200 coins. Also owns the class-level coin grants the mission levels call.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui
namespace platform::render {
struct Sprite;
}

namespace shell::Kessimar {

class MainMenu_ZRV : public platform::Component {
public:
    // The live hub menu (empty while none is loaded).
    static inline platform::Ref<MainMenu_ZRV> mmsh;

    // ---- scene data ----
    bool isLoading = false;  // while true the loading bar creeps forward every frame
    platform::Ref<platform::ui::Image> LoadingBar;
    platform::Ref<platform::ui::Text> loading_Text;
    platform::Ref<platform::GameObject> loadingPanel;
    float loadingDelayTime = 0.5f;  // seconds between showing the panel and starting the load
    platform::Ref<platform::GameObject> settingsDialoug;
    platform::Ref<platform::GameObject> Shop;
    platform::Ref<platform::ui::Image> soundButton;
    std::shared_ptr<platform::render::Sprite> soundOn;
    std::shared_ptr<platform::render::Sprite> SoundOff;
    platform::Ref<platform::ui::Text> UserCoinsText;
    platform::Ref<platform::GameObject> VideoPanel;

    // State of the sound toggle; true at every load of the hub.
    bool isSoundOn = true;

    // How much the loading bar grows per frame while isLoading.
    static constexpr float kLoadingCreep = 0.006f;

    // ---- button handlers ----
    void SurvivalMode();  // mission level picker
    void CityMode();      // base building
    void RocketMode();    // rocket launch
    void SavePlannet();   // tap-smash game
    void OrvaneMode();    // planet selection
    void GotoShop();
    void settingsDialougStatus(bool temp);
    void SoundToggle();
    void AudioOn();
    void AudioOff();
    void WatchVideo();
    void rateUsApp();
    void OpenMoreapps();
    void OpenPrivacyLink();
    void Exitbtn();
    void PlayButtonClickSound();
    void Play() {}
    void UnlockAllMissions();
    void UnlockEverything();
    void RemoveAdsAndBanner();

    // ---- class-level grants (no menu needed) ----
    static void AddCoins200();
    static void AddCoins500();

    void InitMainMenu();
    void ShowCoins();
    void OnMenuVideoRewarded(bool rewarded);

protected:
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    platform::Routine loadSequence(int buildIndex);
    void showProgress(float progress);
    bool warnedNoBar_ = false;
};

}  // namespace shell::Kessimar
