#pragma once
// The audio module's System (order 80): owns the mixer and the output device, hands
// each frame's voice changes to the mixer in endFrame, and collects what the mixer
// reports back (positions, finished voices). It also holds the listener's global
// volume, which belongs to the world and so survives scene loads.
//
// The app creates it as an engine backend (SDL device, silent fallback); without an
// engine (bare World tests) the first AudioSource installs one with a silent device.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "platform/audio/spatial.h"
#include "platform/core/system.h"

namespace platform {

class World;
class AudioSource;

class AudioSystem : public System {
public:
    AudioSystem();  // silent device, for the world that installs it
    AudioSystem(World& world, bool openDevice);
    ~AudioSystem() override;

    // The world's audio system, installed with a silent device when it has none.
    static AudioSystem& of(World& world);

    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);  // clamped to 0..1
    // Where spatial sources are heard from, asked once per frame: whoever owns cameras
    // sets it (the engine: the main camera). With none, or while it gives nothing (no
    // camera), spatial sources play as 2D ones.
    using ListenerSource = std::function<std::optional<audio::ListenerPose>()>;
    void setListenerSource(ListenerSource source) { listenerSource_ = std::move(source); }
    std::optional<audio::ListenerPose> listener() const;

    // Engine pause (app backgrounded, ad overlay): silence, voices held.
    void setPaused(bool paused);
    bool paused() const { return mixer_.paused(); }

    audio::Mixer& mixer() { return mixer_; }
    audio::AudioDevice& device() { return *device_; }
    int voicesInUse() const;

    // ---- used by AudioSource ----
    // A voice of `source` playing `clip`; -1 (with a log line) when every voice is busy.
    int startVoice(AudioSource& source, AudioClipRef clip, bool oneShot, float volumeScale);
    void stopVoices(const AudioSource& source);
    void stopVoice(int voice);
    void pauseVoices(const AudioSource& source, bool paused);
    bool anyPlaying(const AudioSource& source) const;
    bool voicePlaying(int voice) const;
    double voiceTime(int voice) const;       // seconds into its clip
    void forget(const AudioSource& source);  // the source is going away

    void endFrame() override;
    void pausedFrame(double realDelta) override;

private:
    struct Slot {
        AudioClipRef clip;
        AudioSource* owner = nullptr;
        std::uint32_t serial = 0;
        bool inUse = false;
        bool oneShot = false;
        bool paused = false;
        float volumeScale = 1;
        audio::VoiceParams sent;
        std::uint32_t frame = 0;
    };
    struct Retired {
        std::uint64_t sequence;
        AudioClipRef clip;
    };
    struct Pending {
        enum Kind : std::uint8_t { Start, Update, Stop } kind;
        int voice;
        std::uint32_t serial;
        AudioClipRef clip;  // start: what to play; stop: kept until the mixer lets go
        audio::VoiceParams params;
    };

    audio::VoiceParams paramsFor(const Slot& s, const std::optional<audio::ListenerPose>& listener) const;
    void release(int voice, bool sendStop);
    void flush();
    void collect();

    World* world_ = nullptr;
    audio::Mixer mixer_;
    std::unique_ptr<audio::AudioDevice> device_;
    std::vector<Slot> slots_;
    std::vector<Pending> pending_;
    std::vector<Retired> retired_;
    std::uint32_t nextSerial_ = 1;
    int nextSlot_ = 0;
    float listenerVolume_ = 1;
    ListenerSource listenerSource_;
    double pausedDelta_ = -1;  // >= 0: this frame is a paused one of that length
    bool warnedFull_ = false;
    bool warnedBacklog_ = false;
};

// The global listener volume (the usual engine's AudioListener.volume).
class AudioListener {
public:
    static float volume();
    static void setVolume(float volume);
};

}  // namespace platform
