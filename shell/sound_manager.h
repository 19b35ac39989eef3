#pragma once
// The persistent audio singletons. Kessimar::SoundManager serves the hub and the mission
// levels (music, the button click, the fail and complete jingles); SoundManager is the
// smaller sibling with one music source and a sound toggle, for scenes that attach it.
// Neither saves anything; a few operations read the saved volume keys.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include "platform/audio/audio_clip.h"

namespace platform {
class AudioSource;
}
namespace platform::ui {
class Image;
}
namespace platform::render {
struct Sprite;
}

namespace shell {

// What both sound managers share: a persistent singleton (the first that wakes is kept
// across loads; later ones remove their objects) with one looping music source and the
// menu and gameplay clips. One template, a class for each, each with its own field.
template <class Self>
class MusicManager : public platform::Component {
public:
    // The kept instance: the first one that woke.
    static inline platform::Ref<Self> _SoundManager;

    // Scene data.
    platform::AudioClipRef mainMenuSound;
    platform::AudioClipRef gamePlaySound;
    platform::Ref<platform::AudioSource> musicSource;  // loops

    // Sets the clip, plays it from the start, then sets the volume.
    void PlayMenuMusic(float volume);
    void PlayGameplayMusic(float volume);
    // Clip set and played; volume unchanged.
    void PlayMenuClip();
    void PlayGameplayClip();
    void ApplySavedMasterVolume();

protected:
    // False for a duplicate (on its way out). Sets the music source up to loop.
    bool claim();
};

namespace Kessimar {

class SoundManager : public MusicManager<SoundManager> {
public:
    static constexpr const char* kKind = "Kessimar::SoundManager";

    // Scene data.
    platform::AudioClipRef buttonClick;
    platform::AudioClipRef levelFailed;
    platform::AudioClipRef levelComplete;
    platform::Ref<platform::AudioSource> sfxSource;                 // the click
    platform::Ref<platform::AudioSource> levelFail_CompleteSource;  // the jingles

    void PlayButtonClick();
    void PlayLevelFailed();
    void PlayLevelComplete();
    void ApplySavedEffectsVolume();

protected:
    void awake() override;
};

}  // namespace Kessimar

class SoundManager : public MusicManager<SoundManager> {
public:
    static constexpr const char* kKind = "SoundManager";

    // Scene data.
    platform::Ref<platform::ui::Image> soundButton;
    std::shared_ptr<platform::render::Sprite> soundOn;
    std::shared_ptr<platform::render::Sprite> SoundOff;

    // State of the toggle; true whenever the component is created.
    bool isSoundOn = true;

    void SoundToggle();
    void MuteListener();
    void UnmuteListener();

protected:
    void awake() override;
};

extern template class MusicManager<Kessimar::SoundManager>;
extern template class MusicManager<SoundManager>;

// Flips a sound toggle: the flag, the icon and the app-wide listener volume (0 or 1).
// Nothing is saved. Shared by the hub menu and SoundManager.
void toggleSound(bool& isSoundOn, platform::ui::Image* icon,
                 const std::shared_ptr<platform::render::Sprite>& onIcon,
                 const std::shared_ptr<platform::render::Sprite>& offIcon);

}  // namespace shell
