/*
 * Declares two components that callers reach through a static Instance reference, which each one
 * claims in awake. Callers usually pass one of the sound manager's own clips back to PlayMusic or
 * PlayFx, so the choice of clip stays with the caller and the checks stay in the manager.
 */
#pragma once
// The tap-smash game's music and effects, with the saved sound on/off setting; and
// the settings component whose more-games link the menu opens.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "tapsmash/constants.h"

namespace platform {
// Forward declarations are enough for the references and shared pointers below; code that touches
// a member of a clip or source needs the full header.
class AudioClip;
class AudioSource;
}  // namespace platform

namespace tapsmash {

using Clip = std::shared_ptr<const platform::AudioClip>;

class SmashSoundManager : public platform::Component {
public:
    // May be empty, for instance before awake has run, so callers fetch the pointer and test it.
    static inline platform::Ref<SmashSoundManager> Instance;

    platform::Ref<platform::AudioSource> backgroundAudioSource;
    platform::Ref<platform::AudioSource> fxAudioSource;
    Clip menuBackgroundMusic, gameBackgroundMusic;
    Clip buttonClickSound, gameOverSound, clickOnDestroyObjectSound, clickOnPowerUp, explosionSound;
    bool randomizeSoundPitch = true;
    // PlayFx draws a new pitch between these for each effect, up to a tenth below or above normal
    // speed by default.
    float lowPitchRange = 0.9f, highPitchRange = 1.1f;

    // The initial true lasts until start, when the saved setting overwrites it.
    bool musicState = true;

    void PlayMusic(const Clip& clip);
    void PlayFx(const Clip& clip);
    void SetSoundEnabled(bool on);
    void ApplySoundSetting();

protected:
    void awake() override;
    void start() override;

private:
    // While true, PlayFx plays nothing, since an effect would replace the music's clip.
    bool sameSource_ = false;
};

// OpenMoreGames falls back to the constant link when no instance of this exists, so a scene can do
// without it.
class SmashGameConfig : public platform::Component {
public:
    static inline platform::Ref<SmashGameConfig> Instance;

    std::string URL_ANDROID_MORE_GAMES = SmashConstants::kMoreGamesUrl;
    // Carried for the scene data; nothing in the game reads them.
    int SHOW_ADS_AFTER_NUMBER_OF_GAMES = 3;
    bool ENABLE_CONTINUE_GAME_REWARDED_AD = true, ENABLE_RATE_BUTTON = true, ENABLE_MORE_GAMES_BUTTON = true,
         ENABLE_SETTINGS_CONTACT_SECTION = true, ENABLE_GAMES_PLAYED_SECTION = true,
         ENABLE_END_GAME_ADS = true;
    std::string URL_ANDROID_GAME = SmashConstants::kMoreGamesUrl,
                URL_IOS_GAME = SmashConstants::kMoreGamesUrl, URL_WP_GAME = SmashConstants::kMoreGamesUrl,
                URL_WEBGL_GAME = SmashConstants::kMoreGamesUrl, URL_MAC_GAME = SmashConstants::kMoreGamesUrl,
                URL_WINDOWS_GAME = SmashConstants::kMoreGamesUrl;
    std::string URL_IOS_MORE_GAMES = SmashConstants::kMoreGamesUrl,
                URL_WP_MORE_GAMES = SmashConstants::kMoreGamesUrl,
                URL_WEBGL_MORE_GAMES = SmashConstants::kMoreGamesUrl,
                URL_MAC_MORE_GAMES = SmashConstants::kMoreGamesUrl,
                URL_WINDOWS_MORE_GAMES = SmashConstants::kMoreGamesUrl;
    std::string SETTINGS_CONTACT_EMAIL = "support@example.com";

protected:
    void awake() override;
};

}  // namespace tapsmash
