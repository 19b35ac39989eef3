/*
 * Plays clips by asking the world's AudioSystem for voices. A source remembers just the index of
 * its main voice, -1 for none; one-shots are left to the system, which is asked about them through
 * the source itself. Disabling a source stops its voices, and voiceEnded() clears the index and
 * may destroy a temporary object.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/world.h"
#include "platform/log.h"

namespace platform {

AudioSystem* AudioSource::system() const {
    return &AudioSystem::of(gameObject().scene().world());
}

// Queries and stops never install a system: with none there is nothing playing.
AudioSystem* AudioSource::existingSystem() const {
    return gameObject().scene().world().findSystem<AudioSystem>();
}

void AudioSource::play() {
    if (!isActiveAndEnabled() || destroyPending()) {
        log::warn("AudioSource on \"{}\": cannot play while disabled or inactive", name());
        return;
    }
    AudioSystem* sys = system();
    if (mainVoice_ >= 0) sys->stopVoice(mainVoice_);
    mainVoice_ = -1;
    paused_ = false;
    // Lifts the pause for the whole source, not just its main voice, and does so even when there
    // is no clip to start.
    sys->pauseVoices(*this, false);
    if (!clip) return;
    mainVoice_ = sys->startVoice(*this, clip, false, 1.f);
}

void AudioSource::stop() {
    paused_ = false;
    mainVoice_ = -1;
    if (AudioSystem* sys = existingSystem()) sys->stopVoices(*this);
}

void AudioSource::pause() {
    if (paused_) return;
    paused_ = true;
    if (AudioSystem* sys = existingSystem()) sys->pauseVoices(*this, true);
}

void AudioSource::unpause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioSystem* sys = existingSystem()) sys->pauseVoices(*this, false);
}

void AudioSource::playOneShot(AudioClipRef oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!isActiveAndEnabled() || destroyPending()) {
        log::warn("AudioSource on \"{}\": cannot play a one-shot while disabled or inactive", name());
        return;
    }
    system()->startVoice(*this, std::move(oneShot), true, volumeScale);
}

bool AudioSource::isPlaying() const {
    AudioSystem* sys = existingSystem();
    return !paused_ && sys && sys->anyPlaying(*this);
}

double AudioSource::time() const {
    AudioSystem* sys = existingSystem();
    return mainVoice_ >= 0 && sys ? sys->voiceTime(mainVoice_) : 0.0;
}

void AudioSource::voiceEnded(int voice) {
    if (voice == mainVoice_) mainVoice_ = -1;
    // A paused source is not finished, and a one-shot that still plays keeps the object alive
    // after the main voice has ended.
    if (destroyWhenDone_ && !destroyPending() && !paused_ && !existingSystem()->anyPlaying(*this))
        platform::destroy(gameObject());
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    if (AudioSystem* sys = existingSystem()) sys->forget(*this);
    mainVoice_ = -1;
}

void AudioSource::playClipAtPoint(AudioClipRef clip, glm::vec3 position, float volume) {
    if (!clip) return;
    World* world = World::tryCurrent();
    if (!world) {
        log::warn("playClipAtPoint(\"{}\") with no world; not played", clip->name());
        return;
    }
    GameObject& g = world->createObject(world->activeScene(), "One shot audio");
    g.transform().setPosition(position);
    auto* source = g.addComponent<AudioSource>();
    if (!source) return;
    // Otherwise onEnable() would start the clip from the beginning again if the object were
    // disabled and enabled.
    source->playOnAwake = false;
    source->spatial = true;
    source->volume = volume;
    source->clip = std::move(clip);
    // Set before play(), so the flag is in place whenever the voice ends.
    source->destroyWhenDone_ = true;
    source->play();
    // If no voice was started, no end of a voice will come to destroy the object, so it goes here.
    if (!source->isPlaying()) platform::destroy(g);
}

}  // namespace platform
