#pragma once
// Where the mixer's output goes. The app opens an SDL audio device whose callback
// thread runs the mixer; tests and headless runs use the silent device, which runs the
// mixer on the main thread for exactly the frame's real time at the end of each frame,
// so playback positions and clip ends are deterministic.

#include <memory>
#include <vector>

#include "platform/audio/mixer.h"

namespace platform::audio {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Called at the end of every frame, after the frame's commands were sent, with the
    // frame's real (unscaled) duration.
    virtual void frameEnded(double realSeconds) = 0;
    virtual const char* name() const = 0;
};

class SilentAudioDevice : public AudioDevice {
public:
    explicit SilentAudioDevice(Mixer& mixer);
    void frameEnded(double realSeconds) override;
    const char* name() const override { return "silent"; }
    // The block mixed in the last frame (interleaved stereo), for tests.
    const std::vector<float>& lastBlock() const { return block_; }

private:
    Mixer& mixer_;
    double owed_ = 0;  // fractional frames carried to the next frame
    std::vector<float> scratch_;
    std::vector<float> block_;
};

// Opens the default SDL output (44.1 kHz stereo float). Null, with a log line, when no
// device can be opened.
std::unique_ptr<AudioDevice> openSdlAudioDevice(Mixer& mixer);

}  // namespace platform::audio
