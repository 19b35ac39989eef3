#include "platform/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace platform::audio {

namespace {

constexpr int kChunkFrames = 2048;
// The clock caps a frame at 0.1 s; keep one frame's block without reallocating.
constexpr int kMaxBlockFrames = kOutputRate / 5;

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice(Mixer& mixer, SDL_AudioDeviceID id) : mixer_(mixer), id_(id) {}
    ~SdlAudioDevice() override {
        // Waits for a running callback, so the mixer outlives every render call.
        SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void frameEnded(double) override {}
    const char* name() const override { return "sdl"; }

    static void callback(void* user, Uint8* stream, int len) {
        auto* mixer = static_cast<Mixer*>(user);
        mixer->render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
    }

private:
    Mixer& mixer_;
    SDL_AudioDeviceID id_;
};

}  // namespace

SilentAudioDevice::SilentAudioDevice(Mixer& mixer) : mixer_(mixer) {
    scratch_.resize(2 * kChunkFrames);
    block_.reserve(2 * kMaxBlockFrames);
}

void SilentAudioDevice::frameEnded(double realSeconds) {
    if (!(realSeconds > 0)) realSeconds = 0;
    const double exact = owed_ + realSeconds * kOutputRate;
    // The tolerance keeps 1/60 s frames at exactly 735 output frames each.
    auto frames = static_cast<long>(std::floor(exact + 1e-6));
    owed_ = std::max(0.0, exact - static_cast<double>(frames));
    block_.clear();
    if (frames == 0) {
        mixer_.render(scratch_.data(), 0);  // still applies this frame's commands
        return;
    }
    while (frames > 0) {
        const int n = static_cast<int>(std::min<long>(frames, kChunkFrames));
        mixer_.render(scratch_.data(), n);
        if (block_.size() + 2 * static_cast<std::size_t>(n) <= block_.capacity())
            block_.insert(block_.end(), scratch_.begin(), scratch_.begin() + 2 * n);
        frames -= n;
    }
}

std::unique_ptr<AudioDevice> openSdlAudioDevice(Mixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn("audio: cannot start SDL audio ({}); sound is off", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        log::warn("audio: cannot open an output device ({}); sound is off", SDL_GetError());
        // Quitting the subsystem now would wait for its device-watching thread (about
        // 0.1 s with ALSA and no sound card) at every start without sound. It stays up,
        // idle, and goes with SDL_Quit at exit.
        return nullptr;
    }
    log::info("audio: {} Hz stereo, {} frames a block, driver {}", have.freq, have.samples,
              SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    SDL_PauseAudioDevice(id, 0);
    return std::make_unique<SdlAudioDevice>(mixer, id);
}

}  // namespace platform::audio
