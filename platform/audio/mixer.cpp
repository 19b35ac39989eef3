#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_clip.h"

namespace platform::audio {

namespace {

// Frames over which a gain change is spread, so volume moves do not crackle.
constexpr int kGainRampFrames = 256;
constexpr std::uint32_t kEndedFrame = 0xffffffffu;

std::uint64_t packReport(std::uint32_t serial, std::uint32_t frame) {
    return (static_cast<std::uint64_t>(serial) << 32) | frame;
}

}  // namespace

float softClip(float x) {
    const float a = std::fabs(x);
    if (a <= kSoftClipKnee) return x;
    const float room = 1.f - kSoftClipKnee;
    const float bent = kSoftClipKnee + room * std::tanh((a - kSoftClipKnee) / room);
    return std::copysign(std::min(bent, 1.f), x);
}

Mixer::Mixer() {
    for (auto& r : reports_) r.store(0, std::memory_order_relaxed);
}

std::uint64_t Mixer::push(const Command& c) {
    const std::uint64_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) >= kCommandCapacity) return 0;
    Command& slot = ring_[head & (kCommandCapacity - 1)];
    slot = c;
    slot.sequence = nextSequence_++;
    head_.store(head + 1, std::memory_order_release);
    return slot.sequence;
}

std::uint64_t Mixer::start(int voice, std::uint32_t serial, const AudioClip& clip,
                           const VoiceParams& params) {
    Command c;
    c.op = Op::Start;
    c.voice = static_cast<std::int16_t>(voice);
    c.serial = serial;
    c.data = clip.samples().data();
    c.frames = clip.frames();
    c.channels = static_cast<std::uint8_t>(clip.channels());
    c.params = params;
    return push(c);
}

std::uint64_t Mixer::update(int voice, std::uint32_t serial, const VoiceParams& params) {
    Command c;
    c.op = Op::Update;
    c.voice = static_cast<std::int16_t>(voice);
    c.serial = serial;
    c.params = params;
    return push(c);
}

std::uint64_t Mixer::stop(int voice, std::uint32_t serial) {
    Command c;
    c.op = Op::Stop;
    c.voice = static_cast<std::int16_t>(voice);
    c.serial = serial;
    return push(c);
}

VoiceReport Mixer::report(int voice) const {
    const std::uint64_t r = reports_[voice].load(std::memory_order_acquire);
    VoiceReport out;
    out.serial = static_cast<std::uint32_t>(r >> 32);
    const auto frame = static_cast<std::uint32_t>(r & 0xffffffffu);
    out.ended = frame == kEndedFrame;
    out.frame = out.ended ? 0 : frame;
    return out;
}

void Mixer::publish(int index, const Voice& v) {
    const std::uint32_t frame =
        v.active ? std::min<std::uint32_t>(static_cast<std::uint32_t>(v.position), kEndedFrame - 1)
                 : kEndedFrame;
    reports_[index].store(packReport(v.serial, frame), std::memory_order_release);
}

void Mixer::apply(const Command& c) {
    if (c.voice < 0 || c.voice >= kMaxVoices) return;
    Voice& v = voices_[c.voice];
    switch (c.op) {
        case Op::Start:
            v = Voice{};
            v.data = c.data;
            v.frames = c.frames;
            v.channels = c.channels;
            v.serial = c.serial;
            v.active = c.frames > 0 && c.data;
            v.step = c.params.step;
            v.loop = c.params.loop;
            v.paused = c.params.paused;
            // A new voice starts at its gain at once: ramping in would soften attacks.
            v.gainL = v.targetL = c.params.gainL;
            v.gainR = v.targetR = c.params.gainR;
            publish(c.voice, v);
            break;
        case Op::Update:
            if (!v.active || v.serial != c.serial || v.releasing) break;
            v.step = c.params.step;
            v.loop = c.params.loop;
            v.paused = c.params.paused;
            if (c.params.gainL != v.targetL || c.params.gainR != v.targetR) {
                v.targetL = c.params.gainL;
                v.targetR = c.params.gainR;
                v.rampLeft = kGainRampFrames;
            }
            break;
        case Op::Stop:
            if (v.serial != c.serial || !v.active || v.releasing) break;
            if (v.paused || paused_.load(std::memory_order_relaxed)) {
                // Silent already: nothing to fade.
                v.active = false;
                v.data = nullptr;
            } else {
                v.releasing = true;
                v.stopSequence = c.sequence;
                v.targetL = v.targetR = 0;
                v.rampLeft = kReleaseFrames;
            }
            // Ended as far as the main thread is concerned, fade or not.
            reports_[c.voice].store(packReport(v.serial, kEndedFrame), std::memory_order_release);
            break;
    }
}

void Mixer::mixVoice(Voice& v, float* out, int frames) {
    const float* data = v.data;
    const std::uint32_t n = v.frames;
    const bool stereo = v.channels == 2;
    const double limit = static_cast<double>(n);
    const bool loop = v.loop;
    double pos = v.position;
    // Locals, not the voice's fields: the compiler cannot know `out` does not alias them.
    const double step = v.step;
    float gainL = v.gainL, gainR = v.gainR;
    const float targetL = v.targetL, targetR = v.targetR;
    int ramp = v.rampLeft;
    // A fading voice plays only to the end of its fade.
    if (v.releasing) frames = std::min(frames, v.rampLeft);
    for (int i = 0; i < frames; ++i) {
        if (pos >= limit) {
            if (!loop) {
                v.active = false;
                break;
            }
            pos = std::fmod(pos, limit);
        }
        const auto i0 = static_cast<std::uint32_t>(pos);
        const float f = static_cast<float>(pos - i0);
        // Across the end of a looping clip the next frame is its first, so the seam
        // interpolates like any other pair of frames.
        std::uint32_t i1 = i0 + 1;
        if (i1 >= n) i1 = loop ? 0 : i0;
        float l, r;
        if (stereo) {
            const float l0 = data[2 * i0], r0 = data[2 * i0 + 1];
            l = l0 + (data[2 * i1] - l0) * f;
            r = r0 + (data[2 * i1 + 1] - r0) * f;
        } else {
            const float s0 = data[i0];
            l = r = s0 + (data[i1] - s0) * f;
        }
        if (ramp > 0) {
            gainL += (targetL - gainL) / static_cast<float>(ramp);
            gainR += (targetR - gainR) / static_cast<float>(ramp);
            --ramp;
        }
        out[2 * i] += l * gainL;
        out[2 * i + 1] += r * gainR;
        pos += step;
    }
    v.gainL = gainL;
    v.gainR = gainR;
    v.rampLeft = ramp;
    if (v.releasing && ramp == 0) v.active = false;  // faded out
    // A clip that ran out exactly at the block's end is over now, not one block later.
    if (!v.loop && pos >= limit) v.active = false;
    v.position = pos;
    if (!v.active) v.data = nullptr;
}

void Mixer::render(float* out, int frames) {
    // Commands first: a start sent this frame is heard in this very block.
    std::uint64_t tail = tail_.load(std::memory_order_relaxed);
    const std::uint64_t head = head_.load(std::memory_order_acquire);
    while (tail != head) {
        const Command& c = ring_[tail & (kCommandCapacity - 1)];
        apply(c);
        lastApplied_ = c.sequence;
        ++tail;
    }
    tail_.store(tail, std::memory_order_release);

    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    if (!paused_.load(std::memory_order_relaxed)) {
        int active = 0;
        for (int i = 0; i < kMaxVoices; ++i) {
            Voice& v = voices_[i];
            if (!v.active) continue;
            if (!v.paused) {
                mixVoice(v, out, frames);
                if (!v.releasing) publish(i, v);
            }
            active += v.active;
        }
        active_.store(active, std::memory_order_relaxed);
        // The listener volume glides to a new value over a few milliseconds (a mute
        // toggle must not click).
        const float master = masterGain_.load(std::memory_order_relaxed);
        const int glide = master != appliedMaster_ ? std::min(frames, kGainRampFrames) : 0;
        for (int i = 0; i < glide; ++i) {
            const float g = appliedMaster_ + (master - appliedMaster_) * static_cast<float>(i + 1) / glide;
            out[2 * i] = softClip(out[2 * i] * g);
            out[2 * i + 1] = softClip(out[2 * i + 1] * g);
        }
        if (glide > 0) appliedMaster_ = master;
        for (int i = 2 * glide; i < 2 * frames; ++i) out[i] = softClip(out[i] * master);
    }

    // Done with every command so far, except stops whose voices are still fading.
    std::uint64_t done = lastApplied_;
    for (const Voice& v : voices_)
        if (v.active && v.releasing) done = std::min(done, v.stopSequence - 1);
    applied_.store(done, std::memory_order_release);
}

}  // namespace platform::audio
