#pragma once
// A sound: float PCM samples (interleaved when stereo) with a name. Clips are made in
// code (see synth.h) and shared read-only by sources and the mixer.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class AudioClip;
// How sources and the sound library hold clips. The mixer keeps a clip alive until
// the audio thread is done with it, so dropping the last reference is always safe.
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int kDefaultRate = 44100;

    // `samples` are interleaved frames of `channels` (1 or 2) values in -1..1.
    // Bad data is repaired with a log line: another channel count gives an empty
    // clip, a partial last frame is dropped, non-finite samples become 0.
    AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate = kDefaultRate);
    static AudioClipRef create(std::string name, int channels, std::vector<float> samples,
                               int sampleRate = kDefaultRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::uint32_t frames() const { return frames_; }
    double length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }
    std::span<const float> samples() const { return samples_; }
    // Sample of channel `ch` in frame `frame` (a mono clip answers every channel).
    float sample(std::uint32_t frame, int ch = 0) const {
        return samples_[static_cast<std::size_t>(frame) * channels_ + (channels_ == 2 ? ch : 0)];
    }

private:
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = kDefaultRate;
    std::uint32_t frames_ = 0;
    std::vector<float> samples_;
};

}  // namespace platform
