/*
 * Runs the start-up steps of the game: choosing between consent and splash screens, opening the
 * start scene, and starting the menu music. The components do not call each other; each acts from
 * its own engine callbacks, and the stored consent flag carries the gate's decision from one run
 * to the next.
 */
#include "tapsmash/boot.h"

#include "platform/core/singleton.h"
#include "platform/core/lookup.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes/scene_manager.h"
#include "tapsmash/constants.h"
#include "tapsmash/scene_fader.h"
#include "tapsmash/sound_manager.h"

namespace tapsmash {

namespace log = platform::log;
using platform::Prefs;

void ConsentGate::onEnable() {
    // An absent key reads as 0 and counts as the first run. The 2 stored below is nonzero, so the
    // next enable goes straight to `showSplash`.
    if (Prefs::getInt(SmashConstants::kConsentKey, 0) == 0) {
        // Stored before the player answers: a run closed on this screen shows the
        // splash next time.
        Prefs::setInt(SmashConstants::kConsentKey, 2);
        if (consentScreen) consentScreen->setActive(true);
        if (splashScreen) splashScreen->setActive(false);
        return;
    }
    showSplash();
}

void ConsentGate::showSplash() {
    if (splashScreen) splashScreen->setActive(true);
    if (consentScreen) consentScreen->setActive(false);
}

void ConsentGate::ConsentChoiceOne() {
    showSplash();
}
void ConsentGate::ConsentChoiceTwo() {
    showSplash();
}

void BootSceneLoader::start() {
    platform::SceneManager::loadScene(SmashConstants::kStartScene);
}

void SplashSceneController::awake() {
    (void)platform::claimSingleton(Instance, *this,
                                   {platform::OnDuplicate::DestroyObject, platform::Lifetime::Scene},
                                   "tap-smash splash controller");
}

void SplashSceneController::start() {
    startRoutine(sequence());
}

platform::Routine SplashSceneController::sequence() {
    // A missing sound manager costs only the music; the routine still goes on to the fader.
    if (auto* sound = SmashSoundManager::Instance.get())
        sound->PlayMusic(sound->menuBackgroundMusic);
    else
        log::warn("tap-smash splash: no sound manager for the menu music");
    SceneFader* fader = SceneFader::Instance.get();
    // Without a fader there is no duration to wait for, so the routine ends here.
    if (!fader) {
        log::warn("tap-smash splash: no scene fader");
        co_return;
    }
    if (fader->enableFade) co_await platform::wait(fader->fadeDuration);
}

}  // namespace tapsmash
