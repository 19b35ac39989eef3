#pragma once
// The software mixer that runs on the audio device's callback thread.
//
// The main thread sends commands (start, update, stop a voice) through a lock-free
// single-producer/single-consumer ring; the audio thread applies them at the start of
// each render() and publishes, per voice, which start it is playing and how far it
// got. render() never allocates, locks or waits. Output is interleaved stereo float
// at 44.1 kHz; voices are resampled by linear interpolation (pitch), summed, scaled
// by the master gain and soft-clipped into -1..1.

#include <array>
#include <atomic>
#include <cstdint>

namespace platform {
class AudioClip;
}

namespace platform::audio {

inline constexpr int kOutputRate = 44100;
inline constexpr int kMaxVoices = 128;
inline constexpr int kCommandCapacity = 1024;  // a power of two
// A stopped voice fades out over this many frames (about 3 ms) instead of cutting off
// with a click; its clip is read until the fade ends.
inline constexpr int kReleaseFrames = 128;

// Below the knee samples pass unchanged; above it they bend smoothly towards 1.
inline constexpr float kSoftClipKnee = 0.75f;
float softClip(float x);

struct VoiceParams {
    float gainL = 1;
    float gainR = 1;
    double step = 1;  // clip frames per output frame: pitch x clip rate / output rate
    bool loop = false;
    bool paused = false;
};

// What the audio thread last said about a voice slot.
struct VoiceReport {
    std::uint32_t serial = 0;  // the start it describes (0: none yet)
    bool ended = false;        // that start has finished or was stopped
    std::uint32_t frame = 0;   // clip frame reached (while not ended)
};

class Mixer {
public:
    Mixer();

    // ---- main thread (the single producer) ----
    // Each returns the command's sequence number, or 0 when the ring is full (send it
    // again later). `clip` must stay alive until appliedSequence() reaches the number
    // of a later stop of the voice (its fade-out done), or the voice reports ended.
    std::uint64_t start(int voice, std::uint32_t serial, const AudioClip& clip, const VoiceParams& params);
    std::uint64_t update(int voice, std::uint32_t serial, const VoiceParams& params);
    std::uint64_t stop(int voice, std::uint32_t serial);
    // Commands up to this one are applied and done with: voices they stopped have
    // faded out and no longer read their clips.
    std::uint64_t appliedSequence() const { return applied_.load(std::memory_order_acquire); }
    VoiceReport report(int voice) const;

    // Any thread.
    void setMasterGain(float gain) { masterGain_.store(gain, std::memory_order_relaxed); }
    float masterGain() const { return masterGain_.load(std::memory_order_relaxed); }
    // A paused mixer outputs silence and holds every voice where it is.
    void setPaused(bool paused) { paused_.store(paused, std::memory_order_relaxed); }
    bool paused() const { return paused_.load(std::memory_order_relaxed); }

    // ---- audio thread (the single consumer) ----
    // Writes `frames` interleaved stereo frames to `out`.
    void render(float* out, int frames);

    int activeVoices() const { return active_.load(std::memory_order_relaxed); }

private:
    enum class Op : std::uint8_t { Start, Update, Stop };
    struct Command {
        Op op = Op::Stop;
        std::int16_t voice = 0;
        std::uint32_t serial = 0;
        const float* data = nullptr;
        std::uint32_t frames = 0;
        std::uint8_t channels = 1;
        VoiceParams params;
        std::uint64_t sequence = 0;
    };
    struct Voice {
        const float* data = nullptr;
        std::uint32_t frames = 0;
        std::uint8_t channels = 1;
        std::uint32_t serial = 0;
        bool active = false;
        double position = 0;
        double step = 1;
        bool loop = false;
        bool paused = false;
        float gainL = 1, gainR = 1;      // now
        float targetL = 1, targetR = 1;  // after the ramp
        int rampLeft = 0;                // frames of ramp to go
        bool releasing = false;          // stopped: fading out, then done
        std::uint64_t stopSequence = 0;  // the stop that began the fade
    };

    std::uint64_t push(const Command& c);
    void apply(const Command& c);
    void mixVoice(Voice& v, float* out, int frames);
    void publish(int index, const Voice& v);

    std::array<Command, kCommandCapacity> ring_{};
    std::atomic<std::uint64_t> head_{0};  // next slot the producer writes
    std::atomic<std::uint64_t> tail_{0};  // next slot the consumer reads
    std::uint64_t nextSequence_ = 1;      // producer only
    std::atomic<std::uint64_t> applied_{0};
    std::uint64_t lastApplied_ = 0;  // consumer only
    float appliedMaster_ = 1.f;      // consumer only: the master gain now in effect

    std::array<Voice, kMaxVoices> voices_{};  // audio thread only
    std::array<std::atomic<std::uint64_t>, kMaxVoices> reports_{};
    std::atomic<float> masterGain_{1.f};
    std::atomic<bool> paused_{false};
    std::atomic<int> active_{0};
};

}  // namespace platform::audio
