/*
 * Computes each clip sample by sample on the first call for it and keeps it in a function-local
 * static, so later calls return the same clip. Both fill a one-channel float buffer at the
 * platform's default rate.
 */
#include "birdsort/sounds.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/random.h"

namespace birdsort::sounds {

namespace {

constexpr int kRate = platform::AudioClip::kDefaultRate;

}  // namespace

platform::AudioClipRef chirp() {
    static platform::AudioClipRef clip = [] {
        // Two quick upward sweeps, as a small songbird calls.
        const int n = kRate * 22 / 100;
        std::vector<float> s(std::size_t(n), 0.f);
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            // Position within the current 0.11 s sweep, from 0 up to 1: at t = 0.165 s it is 0.5,
            // which gives 3500 Hz.
            const double local = std::fmod(t, 0.11) / 0.11;
            const double freq = 2600 + 1800 * local;
            // Adding up the phase keeps the wave unbroken where the frequency drops from about
            // 4400 back to 2600 Hz between sweeps.
            phase += 2 * std::numbers::pi * freq / kRate;
            const double env = std::sin(std::numbers::pi * local);
            s[std::size_t(i)] = float(0.35 * env * env * std::sin(phase));
        }
        return platform::AudioClip::create("birdsort_chirp", 1, std::move(s));
    }();
    return clip;
}

platform::AudioClipRef flutter() {
    static platform::AudioClipRef clip = [] {
        // Soft noise pulsed at a wing-beat rate, fading out over a second.
        const int n = kRate;
        std::vector<float> s(std::size_t(n), 0.f);
        // The fixed seed gives the same noise on each run.
        platform::Rng rng(0xB12D);
        float low = 0;
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            const float noise = rng.range(-1.f, 1.f);
            low += 0.18f * (noise - low);  // a gentle low-pass: air, not hiss
            const double beat = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 14 * t);
            const double env = std::exp(-2.2 * t);
            s[std::size_t(i)] = float(0.5 * low * beat * env);
        }
        return platform::AudioClip::create("birdsort_flutter", 1, std::move(s));
    }();
    return clip;
}

}  // namespace birdsort::sounds
