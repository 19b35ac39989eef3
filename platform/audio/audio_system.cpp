/*
 * Keeps the main thread's record of voices and turns changes to it into mixer commands. Starting
 * or stopping a voice only edits a slot and queues a command. endFrame then queues whatever gains,
 * pitches or flags have changed, pushes the queue into the mixer's ring, tells the device about
 * the frame, and reads back positions and endings. A slot and a mixer voice share an index, and a
 * serial tells successive uses of that index apart. A clip stays referenced by a slot, a queued
 * command or the retired list while the mixer may still read its samples.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/system_order.h"
#include "platform/core/world.h"
#include "platform/log.h"

namespace platform {

AudioSystem::AudioSystem() : AudioSystem(World::current(), false) {}

AudioSystem::AudioSystem(World& world, bool openDevice) : world_(&world) {
    slots_.resize(audio::kMaxVoices);
    // Room for a full ring's worth; a backlog can still grow past it and reallocate.
    pending_.reserve(audio::kCommandCapacity);
    retired_.reserve(2 * audio::kMaxVoices);
    if (openDevice) device_ = audio::openSdlAudioDevice(mixer_);
    // Covers both a device that was not asked for and one that did not open, so endFrame can use
    // device_ without a null check.
    if (!device_) device_ = std::make_unique<audio::SilentAudioDevice>(mixer_);
}

AudioSystem::~AudioSystem() {
    // The device (and its thread) goes first; then nothing reads the clips.
    device_.reset();
}

AudioSystem& AudioSystem::of(World& world) {
    if (auto* s = world.findSystem<AudioSystem>()) return *s;
    AudioSystem& made = world.ensureSystem<AudioSystem>(systemOrder::kAudio);
    made.world_ = &world;  // made for this world, whichever is current
    return made;
}

void AudioSystem::setListenerVolume(float volume) {
    // std::clamp would pass NaN through, since every comparison with it is false, so it is turned
    // away first. Infinities are refused too rather than clamped.
    if (!std::isfinite(volume)) {
        log::warn("audio: listener volume {} is not a number; keeping {}", volume, listenerVolume_);
        return;
    }
    listenerVolume_ = std::clamp(volume, 0.f, 1.f);
    mixer_.setMasterGain(listenerVolume_);
}

void AudioSystem::setPaused(bool paused) {
    mixer_.setPaused(paused);
}

int AudioSystem::voicesInUse() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.inUse; }));
}

std::optional<audio::ListenerPose> AudioSystem::listener() const {
    return listenerSource_ ? listenerSource_() : std::nullopt;
}

audio::VoiceParams AudioSystem::paramsFor(const Slot& s,
                                          const std::optional<audio::ListenerPose>& listener) const {
    audio::VoiceParams p;
    const AudioSource* src = s.owner;
    // A NaN here would poison the whole mix, not just this voice: such a voice is silent.
    const float volume = src && std::isfinite(src->volume) ? src->volume : 0.f;
    const float scale = std::isfinite(s.volumeScale) ? s.volumeScale : 0.f;
    // Only the source volume is capped at 1; the scale is merely kept from going negative. Volume
    // 0.5 with scale 3 gives a gain of 1.5, and the mixer's soft clip bends the result back into
    // range.
    const float gain = src && !src->mute ? std::clamp(volume, 0.f, 1.f) * std::max(0.f, scale) : 0.f;
    p.gainL = p.gainR = gain;
    if (src && src->spatial && listener && gain > 0) {
        const audio::StereoGains g =
            audio::spatialGains(src->transform().position(), *listener, src->minDistance, src->maxDistance);
        p.gainL *= g.left;
        p.gainR *= g.right;
    }
    const float rawPitch = src && std::isfinite(src->pitch) ? src->pitch : 1.f;
    const float pitch = std::clamp(rawPitch, AudioSource::kMinPitch, AudioSource::kMaxPitch);
    const double rate = s.clip ? s.clip->sampleRate() : audio::kOutputRate;
    // A 22050 Hz clip at pitch 1 steps 0.5 clip frames per output frame, so it keeps its natural
    // speed at the 44100 Hz output.
    p.step = static_cast<double>(pitch) * rate / audio::kOutputRate;
    p.loop = !s.oneShot && src && src->loop;
    p.paused = s.paused;
    return p;
}

// Claims a free slot and queues its start; the mixer hears of it at the next flush. A null or
// empty clip also gives -1, but without a log line.
int AudioSystem::startVoice(AudioSource& source, AudioClipRef clip, bool oneShot, float volumeScale) {
    if (!clip || clip->frames() == 0) return -1;
    // Round the slots from where the last search stopped: a slot just let go is taken
    // last, so its fade-out is not cut short by a new start.
    auto it = slots_.end();
    for (int k = 0; k < audio::kMaxVoices; ++k) {
        // With nextSlot_ at 127 the search tries 127, then 0, 1 and so on.
        const int i = (nextSlot_ + k) % audio::kMaxVoices;
        if (!slots_[i].inUse) {
            it = slots_.begin() + i;
            nextSlot_ = (i + 1) % audio::kMaxVoices;
            break;
        }
    }
    if (it == slots_.end()) {
        if (!warnedFull_)
            log::warn("audio: all {} voices are busy; \"{}\" is not played", audio::kMaxVoices, clip->name());
        // One warning per shortage: the flag stays up until release frees a slot.
        warnedFull_ = true;
        return -1;
    }
    const int voice = static_cast<int>(it - slots_.begin());
    Slot& s = *it;
    s.inUse = true;
    s.clip = std::move(clip);
    s.owner = &source;
    s.serial = nextSerial_++;
    // Serial 0 is skipped on wrap-around because it is what a mixer report holds before any start.
    if (nextSerial_ == 0) nextSerial_ = 1;
    s.oneShot = oneShot;
    s.paused = false;
    s.volumeScale = volumeScale;
    s.frame = 0;
    // endFrame compares against these values, so they must match what the start command carries.
    s.sent = paramsFor(s, source.spatial ? listener() : std::nullopt);
    pending_.push_back({Pending::Start, voice, s.serial, s.clip, s.sent});
    return voice;
}

// Frees a slot, and does nothing if it is free already. sendStop is false when the mixer has
// reported the end itself and needs no command.
void AudioSystem::release(int voice, bool sendStop) {
    Slot& s = slots_[voice];
    if (!s.inUse) return;
    // The clip travels with the stop, because the mixer reads its raw samples until the fade-out
    // is over.
    if (sendStop) pending_.push_back({Pending::Stop, voice, s.serial, std::move(s.clip), {}});
    s.clip.reset();
    s.inUse = false;
    s.owner = nullptr;
    warnedFull_ = false;
}

void AudioSystem::stopVoice(int voice) {
    if (voice >= 0 && voice < audio::kMaxVoices) release(voice, true);
}

void AudioSystem::stopVoices(const AudioSource& source) {
    for (int i = 0; i < audio::kMaxVoices; ++i)
        if (slots_[i].inUse && slots_[i].owner == &source) release(i, true);
}

void AudioSystem::pauseVoices(const AudioSource& source, bool paused) {
    // Only marks the slots; endFrame sees that the flag differs from what was sent and queues the
    // update.
    for (Slot& s : slots_)
        if (s.inUse && s.owner == &source) s.paused = paused;
}

bool AudioSystem::anyPlaying(const AudioSource& source) const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [&](const Slot& s) { return s.inUse && s.owner == &source && !s.paused; });
}

bool AudioSystem::voicePlaying(int voice) const {
    return voice >= 0 && voice < audio::kMaxVoices && slots_[voice].inUse && !slots_[voice].paused;
}

double AudioSystem::voiceTime(int voice) const {
    if (voice < 0 || voice >= audio::kMaxVoices || !slots_[voice].inUse || !slots_[voice].clip) return 0;
    // The frame is the one collect last read, so this moves once per frame. Frame 11025 of a 22050
    // Hz clip is 0.5 seconds.
    return static_cast<double>(slots_[voice].frame) / slots_[voice].clip->sampleRate();
}

void AudioSystem::forget(const AudioSource& source) {
    // Slots hold plain pointers to their sources. After this none points at this one, so collect
    // cannot call voiceEnded on it.
    stopVoices(source);
}

// Sends commands strictly in queue order and stops at the first refusal. A stop that overtook its
// start would be ignored by the mixer, and the voice would play on. With 1100 queued and an empty,
// undrained ring, 1024 go and 76 wait.
void AudioSystem::flush() {
    std::size_t sent = 0;
    for (; sent < pending_.size(); ++sent) {
        Pending& p = pending_[sent];
        std::uint64_t seq = 0;
        switch (p.kind) {
            case Pending::Start:
                seq = mixer_.start(p.voice, p.serial, *p.clip, p.params);
                break;
            case Pending::Update:
                seq = mixer_.update(p.voice, p.serial, p.params);
                break;
            case Pending::Stop:
                seq = mixer_.stop(p.voice, p.serial);
                if (seq) retired_.push_back({seq, std::move(p.clip)});
                break;
        }
        if (seq == 0) break;  // the ring is full: the rest goes next frame, in order
        // A start can drop its reference here: the slot, or a stop queued behind it, still holds
        // the clip.
        p.clip.reset();
    }
    if (sent < pending_.size() && !warnedBacklog_) {
        log::warn("audio: the device is not taking commands; {} wait for the next frame",
                  pending_.size() - sent);
        warnedBacklog_ = true;
    }
    if (sent == pending_.size()) warnedBacklog_ = false;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent));
}

void AudioSystem::collect() {
    const std::uint64_t applied = mixer_.appliedSequence();
    std::erase_if(retired_, [applied](const Retired& r) { return r.sequence <= applied; });

    for (int i = 0; i < audio::kMaxVoices; ++i) {
        Slot& s = slots_[i];
        if (!s.inUse) continue;
        const audio::VoiceReport r = mixer_.report(i);
        if (r.serial != s.serial) continue;  // the start is still on its way
        if (!r.ended) {
            s.frame = r.frame;
            continue;
        }
        // Read before release clears it. The slot is freed before the callback, so a start made
        // from voiceEnded can find it free.
        AudioSource* owner = s.owner;
        release(i, false);  // the mixer is done with the clip already
        if (owner) owner->voiceEnded(i);
    }
}

void AudioSystem::endFrame() {
    // Settings changed this frame reach the voices now; spatial ones also follow their
    // sources and the listener.
    const std::optional<audio::ListenerPose> heardFrom = listener();
    for (int i = 0; i < audio::kMaxVoices; ++i) {
        Slot& s = slots_[i];
        if (!s.inUse) continue;
        const audio::VoiceParams p = paramsFor(s, heardFrom);
        if (p.gainL != s.sent.gainL || p.gainR != s.sent.gainR || p.step != s.sent.step ||
            p.loop != s.sent.loop || p.paused != s.sent.paused) {
            // Recorded when queued, not when the mixer accepts it; that holds because flush keeps
            // refused commands for later.
            s.sent = p;
            pending_.push_back({Pending::Update, i, s.serial, nullptr, p});
        }
    }
    flush();
    double dt = 0;
    if (pausedDelta_ >= 0)
        dt = pausedDelta_;
    else if (world_)
        dt = world_->clock().unscaledDeltaTime;
    // A paused length counts for one endFrame only; after that the world clock is used again.
    pausedDelta_ = -1;
    // Runs between flush and collect, so whatever the device renders in this call already has the
    // frame's commands, and its reports are read straight after.
    device_->frameEnded(dt);
    collect();
}

void AudioSystem::pausedFrame(double realDelta) {
    // Negative and NaN lengths become 0, which keeps them apart from the -1 that means "not
    // paused".
    pausedDelta_ = realDelta > 0 ? realDelta : 0;
}

float AudioListener::volume() {
    World* w = World::tryCurrent();
    // Without a world this gives 1, the same as a new system's volume. With one, merely asking
    // installs an audio system if there is none.
    return w ? AudioSystem::of(*w).listenerVolume() : 1.f;
}

void AudioListener::setVolume(float volume) {
    World* w = World::tryCurrent();
    if (!w) {
        log::warn("AudioListener::setVolume({}) with no world; ignored", volume);
        return;
    }
    AudioSystem::of(*w).setListenerVolume(volume);
}

}  // namespace platform
