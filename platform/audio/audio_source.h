#pragma once
// A component that plays clips: one main voice (play/stop/pause, optionally looping)
// plus any number of overlapping one-shots. Volume, pitch, mute, loop and (for a spatial
// source) its position are read at the end of every frame while something plays, so
// changing them takes effect at once.
//
// A source plays in 2D (the same in both ears, wherever it is) unless `spatial` is set:
// then it fades with its distance from the listener (the main camera) and pans to the
// side it is on (see spatial.h). playClipAtPoint's sources are spatial.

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
    bool spatial = false;     // heard from where it is (below), not in 2D
    float minDistance = 1;    // world units: full volume up to here
    float maxDistance = 500;  // the fade stops here (at minDistance / maxDistance)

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

    // Plays `clip` at `position` as a spatial sound, at `volume` times the roll-off, on a
    // temporary object that destroys itself when the clip has finished.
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
