#pragma once
// A component that plays clips: one main voice (play/stop/pause, optionally looping)
// plus any number of overlapping one-shots. Volume, pitch, mute and loop are read at
// the end of every frame while something plays, so changing them takes effect at once.
// Sources play in 2D: position only matters for where playClipAtPoint's object sits.

#include <glm/vec3.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace platform {

class AudioSystem;

class AudioSource : public Component {
public:
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.f;

    // Set by the scene builder (or code).
    AudioClipRef clip;        // what play() plays; none plays nothing, silently
    float volume = 1;         // 0..1
    float pitch = 1;          // playback rate (resampled), clamped to kMinPitch..kMaxPitch
    bool loop = false;        // the main voice starts over at its end
    bool mute = false;        // silent, but keeps playing
    bool playOnAwake = true;  // play() each time the source is enabled

    // Plays `clip` from its beginning (also when it is already playing or paused).
    void play();
    // Stops the main voice and every one-shot.
    void stop();
    void pause();
    void unpause();
    // Plays `clip` once on a voice of its own, over whatever is playing; follows the
    // source's volume (times `volumeScale`), pitch and mute, never loops.
    void playOneShot(AudioClipRef oneShot, float volumeScale = 1);

    // True while the main voice or a one-shot plays (not while paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main voice's clip; 0 when it is not playing.
    double time() const;

    // Plays `clip` at `position` on a temporary object that destroys itself when the
    // clip has finished.
    static void playClipAtPoint(AudioClipRef clip, glm::vec3 position, float volume = 1);

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    AudioSystem* system() const;
    AudioSystem* existingSystem() const;
    void voiceEnded(int voice);

    int mainVoice_ = -1;
    bool paused_ = false;
    bool destroyWhenDone_ = false;
};

}  // namespace platform
