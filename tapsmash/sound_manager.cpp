/*
 * Derives the volume of two audio sources and the musicState flag from one saved integer, so
 * turning sound off silences playback without stopping it. The shared instance is claimed first,
 * then the saved setting is applied at start, and later changes are written to prefs and read back
 * the same way. Music and effects each replace the clip on their own source, which is why effects
 * are refused when both references name one source.
 */
#include "tapsmash/sound_manager.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/singleton.h"
#include "platform/core/lookup.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"

namespace tapsmash {

namespace log = platform::log;
using platform::Prefs;

void SmashSoundManager::awake() {
    if (!platform::claimSingleton(Instance, *this,
                                  {platform::OnDuplicate::DestroyObject, platform::Lifetime::Scene},
                                  "tap-smash sound manager"))
        return;
    // Worked out once, so a source assigned later is not considered. Two empty references do not
    // count as shared; PlayFx then reports the missing effect source instead.
    sameSource_ = backgroundAudioSource && backgroundAudioSource == fxAudioSource;
}

void SmashSoundManager::start() {
    ApplySoundSetting();
}

void SmashSoundManager::ApplySoundSetting() {
    const int v = Prefs::getInt(SmashConstants::kSoundKey, 0);
    // Stored values beyond the range are clamped: -3 gives 0.0 and 5 gives 1.0.
    const float volume = std::clamp(static_cast<float>(v), 0.0f, 1.0f);
    if (backgroundAudioSource)
        backgroundAudioSource->volume = volume;
    else
        log::warn("tap-smash: no music source to set the volume of");
    if (fxAudioSource)
        fxAudioSource->volume = volume;
    else
        log::warn("tap-smash: no effect source to set the volume of");
    musicState = v == 1;
}

void SmashSoundManager::SetSoundEnabled(bool on) {
    log::info("tap-smash: sound {}", on ? "on" : "off");
    // Saved before ApplySoundSetting runs, because that method takes no argument and reads the
    // value back from prefs.
    Prefs::setInt(SmashConstants::kSoundKey, on ? 1 : 0);
    musicState = on;
    ApplySoundSetting();
}

void SmashSoundManager::PlayMusic(const Clip& clip) {
    if (!clip) {
        log::error("tap-smash: no music clip to play");
        return;
    }
    platform::AudioSource* source = backgroundAudioSource.get();
    if (!source) {
        log::error("tap-smash: no music source");
        return;
    }
    // Compares clip pointers, so a second clip object with the same samples counts as new music.
    if (source->clip == clip) return;  // the same music keeps going (or stays stopped)
    source->loop = true;
    source->clip = clip;
    source->playOnAwake = false;
    source->play();
}

void SmashSoundManager::PlayFx(const Clip& clip) {
    // Tested before the clip, so the message below has to cope with a null one.
    if (sameSource_) {
        log::error("tap-smash: music and effects share one source; effect {} not played",
                   clip ? clip->name() : "");
        return;
    }
    if (!clip) {
        log::error("tap-smash: no effect clip to play");
        return;
    }
    platform::AudioSource* source = fxAudioSource.get();
    if (!source) {
        log::error("tap-smash: no effect source");
        return;
    }
    source->clip = clip;
    source->loop = false;
    // With the option off, the pitch stays as the source has it; it is not reset to 1.
    if (randomizeSoundPitch) source->pitch = platform::Random::range(lowPitchRange, highPitchRange);
    source->play();
}

void SmashGameConfig::awake() {
    (void)platform::claimSingleton(Instance, *this,
                                   {platform::OnDuplicate::DestroyObject, platform::Lifetime::Scene},
                                   "tap-smash game configuration");
}

}  // namespace tapsmash
