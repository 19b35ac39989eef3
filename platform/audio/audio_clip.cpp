/*
 * Turns raw sample data into a clip whose fields agree with each other; the constructor repairs
 * bad input step by step instead of failing, and create() wraps the result in a shared pointer to
 * const. The order matters: the channel count is settled before it divides the sample count, and
 * frames_ is computed last, from the trimmed buffer.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <limits>

#include "platform/log.h"

namespace platform {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
    if (channels_ != 1 && channels_ != 2) {
        log::error("audio clip \"{}\": {} channels (only mono or stereo); the clip is left empty", name_,
                   channels_);
        // A count of 1 keeps the modulo and divisions below valid; 0 channels would divide by
        // zero.
        channels_ = 1;
        samples_.clear();
    }
    if (sampleRate_ <= 0) {
        log::error("audio clip \"{}\": sample rate {}; using {}", name_, sampleRate_, kDefaultRate);
        sampleRate_ = kDefaultRate;
    }
    if (samples_.size() % channels_ != 0) {
        log::warn("audio clip \"{}\": a partial last frame was dropped", name_);
        // Seven stereo samples become six, which is three whole frames.
        samples_.resize(samples_.size() - samples_.size() % channels_);
    }
    std::size_t bad = 0;
    for (float& s : samples_) {
        if (!std::isfinite(s)) {
            s = 0.f;
            ++bad;
        }
    }
    // One NaN would poison every voice mixed with it.
    if (bad) log::warn("audio clip \"{}\": {} non-finite samples replaced by silence", name_, bad);
    const std::size_t frames = samples_.size() / channels_;
    if (frames > std::numeric_limits<std::uint32_t>::max() - 1) {
        log::error("audio clip \"{}\" is too long; cut to {} frames", name_,
                   std::numeric_limits<std::uint32_t>::max() - 1);
        samples_.resize(static_cast<std::size_t>(std::numeric_limits<std::uint32_t>::max() - 1) * channels_);
    }
    frames_ = static_cast<std::uint32_t>(samples_.size() / channels_);
}

AudioClipRef AudioClip::create(std::string name, int channels, std::vector<float> samples, int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(name), channels, std::move(samples), sampleRate);
}

}  // namespace platform
