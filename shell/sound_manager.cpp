/*
 * Keeps one manager of each class alive across scene loads and plays clips on the sources that
 * scene data assigns. Waking goes through claim, which settles which instance stays before a
 * source is touched, and playback goes through playOn. Loudness has two levels: the volume of a
 * single source, and the app-wide listener volume. The toggle, the mute methods and the saved
 * master volume all write the latter, so the last call wins.
 */
#include "shell/sound_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/singleton.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "shell/constants.h"

namespace shell {

namespace {

// A missing source is skipped silently here; playOn reports it when something tries to use it.
void setUp(const platform::Ref<platform::AudioSource>& source, bool loop) {
    if (!source) return;
    source->playOnAwake = false;
    source->loop = loop;
}

// Setting a clip and playing always restarts it from the beginning, even the same clip.
// A missing source is a scene-data error (logged); a missing clip plays nothing.
void playOn(const platform::Ref<platform::AudioSource>& source, const platform::AudioClipRef& clip,
            const char* what) {
    platform::AudioSource* s = source.get();
    if (!s) {
        platform::log::warn("SoundManager: no source for {}", what);
        return;
    }
    // The clip is replaced before it is checked, so a missing clip also cuts off whatever the
    // source was playing.
    s->clip = clip;
    if (!clip) {
        s->stop();
        return;
    }
    s->play();
}

void setVolume(const platform::Ref<platform::AudioSource>& source, float volume) {
    if (platform::AudioSource* s = source.get()) s->volume = volume;
}

// A key that was never saved reads as full volume, 1.
float savedVolume(const char* key) {
    return platform::Prefs::getFloat(key, 1.0f);
}

}  // namespace

// The flag flips first, so icon and volume follow the new state: true becomes false, offIcon shows
// and the listener goes to 0. A null icon skips only the picture.
void toggleSound(bool& isSoundOn, platform::ui::Image* icon,
                 const std::shared_ptr<platform::render::Sprite>& onIcon,
                 const std::shared_ptr<platform::render::Sprite>& offIcon) {
    isSoundOn = !isSoundOn;
    if (icon) icon->sprite = isSoundOn ? onIcon : offIcon;
    platform::AudioListener::setVolume(isSoundOn ? 1.0f : 0.0f);
}

// ---- both ----

template <class Self>
bool MusicManager<Self>::claim() {
    // The cast is valid because each Self derives from MusicManager<Self>. A duplicate returns
    // before setUp, leaving its sources untouched.
    if (!platform::claimSingleton(_SoundManager, static_cast<Self&>(*this),
                                  {platform::OnDuplicate::DestroyObject, platform::Lifetime::Persistent},
                                  Self::kKind))
        return false;
    setUp(musicSource, true);
    return true;
}

template <class Self>
void MusicManager<Self>::PlayMenuMusic(float volume) {
    playOn(musicSource, mainMenuSound, "the menu music");
    setVolume(musicSource, volume);
}

template <class Self>
void MusicManager<Self>::PlayGameplayMusic(float volume) {
    playOn(musicSource, gamePlaySound, "the gameplay music");
    setVolume(musicSource, volume);
}

template <class Self>
void MusicManager<Self>::PlayMenuClip() {
    playOn(musicSource, mainMenuSound, "the menu music");
}

template <class Self>
void MusicManager<Self>::PlayGameplayClip() {
    playOn(musicSource, gamePlaySound, "the gameplay music");
}

template <class Self>
void MusicManager<Self>::ApplySavedMasterVolume() {
    // This scales everything heard, not just the music, and replaces a volume set by the toggle or
    // the mute methods.
    platform::AudioListener::setVolume(savedVolume(kMasterVolumeKey));
}

// The template bodies are in this file, so these lines supply the code that the header's extern
// declarations refer to. A further manager class needs a line in both places.
template class MusicManager<Kessimar::SoundManager>;
template class MusicManager<SoundManager>;

// ---- Kessimar::SoundManager ----

namespace Kessimar {

void SoundManager::awake() {
    if (!claim()) return;
    setUp(sfxSource, false);
    setUp(levelFail_CompleteSource, false);
}

void SoundManager::PlayButtonClick() {
    playOn(sfxSource, buttonClick, "the button click");
}
void SoundManager::PlayLevelFailed() {
    // Both jingles use this source, so starting one replaces the other.
    playOn(levelFail_CompleteSource, levelFailed, "the level-failed jingle");
}
void SoundManager::PlayLevelComplete() {
    playOn(levelFail_CompleteSource, levelComplete, "the level-complete jingle");
}
void SoundManager::ApplySavedEffectsVolume() {
    // Only the click's source changes; the jingles keep their own volume.
    setVolume(sfxSource, savedVolume(kEffectsVolumeKey));
}

}  // namespace Kessimar

// ---- SoundManager ----

void SoundManager::awake() {
    (void)claim();
}

void SoundManager::SoundToggle() {
    // get() yields null once the icon's scene is gone, and toggleSound accepts that.
    toggleSound(isSoundOn, soundButton.get(), soundOn, SoundOff);
}
void SoundManager::MuteListener() {
    // Only the listener changes; isSoundOn and the icon stay as they were, so the next SoundToggle
    // flips from the old flag.
    platform::AudioListener::setVolume(0.0f);
}
void SoundManager::UnmuteListener() {
    platform::AudioListener::setVolume(1.0f);
}

}  // namespace shell
