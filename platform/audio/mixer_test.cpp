// The mixer on its own: resampling, loops, overlapping voices, soft clipping and the
// command hand-off, rendered into plain buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"

using namespace platform;
using namespace platform::audio;

namespace {

// Interpolating between equal samples gives the same sample, so while the clip lasts each output
// frame is the value times the gain at any pitch.
AudioClipRef constantClip(std::uint32_t frames, float value) {
    return AudioClip::create("const", 1, std::vector<float>(frames, value));
}

// Samples climb from 0 and stay under 0.5, below the soft-clip knee, so output can be compared
// with the clip directly. With 100 frames, frame 50 holds 0.25.
AudioClipRef rampClip(std::uint32_t frames) {
    std::vector<float> s(frames);
    for (std::uint32_t i = 0; i < frames; ++i) s[i] = static_cast<float>(i) / frames * 0.5f;
    return AudioClip::create("ramp", 1, std::move(s));
}

VoiceParams params(double step = 1, float gain = 1, bool loop = false) {
    VoiceParams p;
    p.step = step;
    p.gainL = p.gainR = gain;
    p.loop = loop;
    return p;
}

std::vector<float> render(Mixer& m, int frames) {
    // The -9 filler lies outside the mixer's output range, so a frame that render left unwritten
    // would show.
    std::vector<float> out(2 * static_cast<std::size_t>(frames), -9.f);
    m.render(out.data(), frames);
    return out;
}

// Looks at the left channel only, and a frame whose sample is exactly zero does not count.
int soundingFrames(const std::vector<float>& stereo) {
    int n = 0;
    for (std::size_t i = 0; i < stereo.size(); i += 2) n += stereo[i] != 0.f;
    return n;
}

}  // namespace

TEST(Mixer, PitchResamplesToTheExpectedLength) {
    struct Case {
        double pitch;
        int expectedFrames;
    };
    // 1000 frames at pitch p last ceil(1000 / p) output frames.
    const Case cases[] = {{0.5, 2000}, {1.0, 1000}, {1.5, 667}, {2.0, 500}, {0.75, 1334}};
    auto clip = constantClip(1000, 0.5f);
    for (const Case& c : cases) {
        Mixer m;
        m.start(0, 1, *clip, params(c.pitch));
        // Longer than the slowest case, so each clip runs out within one call. At pitch 1.5,
        // output frame 666 reads position 999 and the next would be at 1000.5, past the end, which
        // makes 667 frames.
        const auto out = render(m, 3000);
        EXPECT_EQ(soundingFrames(out), c.expectedFrames) << "pitch " << c.pitch;
        EXPECT_TRUE(m.report(0).ended) << "pitch " << c.pitch;
    }
}

TEST(Mixer, HalfPitchInterpolatesBetweenFrames) {
    auto clip = rampClip(100);
    Mixer m;
    m.start(0, 1, *clip, params(0.5));
    const auto out = render(m, 8);
    for (int i = 0; i < 8; ++i) {
        // Odd output frames fall halfway between two clip frames: frame 3 reads position 1.5, the
        // mean of 0.005 and 0.01, which is 0.0075.
        const float expected =
            clip->sample(i / 2) + (i % 2 ? 0.5f * (clip->sample(i / 2 + 1) - clip->sample(i / 2)) : 0.f);
        EXPECT_NEAR(out[2 * i], expected, 1e-6) << "frame " << i;
        EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "a mono clip feeds both channels";
    }
}

TEST(Mixer, LoopJoinsEndToStartWithoutAGap) {
    const std::uint32_t n = 64;
    auto clip = rampClip(n);
    {
        Mixer m;
        m.start(0, 1, *clip, params(1, 1, true));
        // 160 frames are two and a half passes over the 64-frame clip.
        const auto out = render(m, static_cast<int>(n * 5 / 2));
        for (std::uint32_t j = 0; j < n * 5 / 2; ++j)
            ASSERT_FLOAT_EQ(out[2 * j], clip->sample(j % n)) << "frame " << j;
        EXPECT_FALSE(m.report(0).ended);
        // The mixer wraps only when it is about to read past the end, so stopping mid-pass gives a
        // plain 32; stopping exactly on a boundary would report 64.
        EXPECT_EQ(m.report(0).frame, n / 2) << "position wraps";
    }
    {
        // Between the last frame and the first, a fractional position blends the two.
        Mixer m;
        m.start(0, 1, *clip, params(0.5, 1, true));
        const auto out = render(m, static_cast<int>(2 * n + 2));
        // Output frame 127 sits at position 63.5, between clip frame 63 and frame 0, so about
        // 0.246 is expected.
        const int seam = static_cast<int>(2 * n - 1);  // position n - 0.5
        EXPECT_NEAR(out[2 * seam], 0.5f * (clip->sample(n - 1) + clip->sample(0)), 1e-6);
        EXPECT_FLOAT_EQ(out[2 * (seam + 1)], clip->sample(0));
    }
}

TEST(Mixer, OneShotsOverlapAndSum) {
    auto a = constantClip(100, 0.25f);
    auto b = constantClip(100, 0.125f);
    Mixer m;
    m.start(0, 1, *a, params());
    render(m, 50);
    m.start(1, 2, *b, params());
    m.start(2, 3, *b, params(1, 0.5f));
    // The first clip has 50 frames left and the other two have 100, so frame 60 lies past the
    // first one's end only. The sums stay below the knee, so they come out unbent.
    const auto out = render(m, 80);
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.125f + 0.0625f) << "three voices at once";
    EXPECT_FLOAT_EQ(out[2 * 60], 0.125f + 0.0625f) << "the first has ended, the others go on";
    EXPECT_TRUE(m.report(0).ended);
    EXPECT_FALSE(m.report(1).ended);
}

TEST(Mixer, StereoClipsKeepTheirChannels) {
    // Four interleaved samples make two stereo frames, so out[4], the left sample of the third, is
    // silence.
    auto clip = AudioClip::create("st", 2, {0.5f, -0.25f, 0.5f, -0.25f});
    Mixer m;
    VoiceParams p = params();
    p.gainR = 0.5f;
    m.start(0, 1, *clip, p);
    const auto out = render(m, 3);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.125f);
    EXPECT_FLOAT_EQ(out[4], 0.f) << "two frames, then silence";
}

TEST(Mixer, SoftClipStaysWithinFullScale) {
    // Linear below the knee, bent (and monotonic) above it, never past 1.
    const float below[] = {0.f, 0.1f, -0.5f, kSoftClipKnee};
    // The knee itself is included: softClip returns its input untouched up to and including it, so
    // exact equality holds.
    for (float x : below) EXPECT_EQ(softClip(x), x);
    float last = kSoftClipKnee;
    for (float x = 0.76f; x < 50.f; x *= 1.1f) {
        const float y = softClip(x);
        EXPECT_GE(y, last) << x;
        EXPECT_LE(y, 1.f) << x;
        EXPECT_EQ(softClip(-x), -y);
        last = y;
    }

    // Twenty loud voices together still come out inside -1..1.
    auto loud = constantClip(256, 1.f);
    auto low = constantClip(256, -1.f);
    Mixer m;
    for (int v = 0; v < 20; ++v)
        m.start(v, static_cast<std::uint32_t>(v + 1), v % 2 ? *loud : *low, params(1 + v * 0.05));
    m.start(20, 99, *loud, params());
    const auto out = render(m, 256);
    for (float s : out) {
        EXPECT_LE(std::fabs(s), 1.f);
        EXPECT_TRUE(std::isfinite(s));
    }
}

TEST(Mixer, CommandsApplyOnlyToTheStartTheyName) {
    auto clip = constantClip(1000, 0.5f);
    Mixer m;
    m.start(3, 7, *clip, params());
    m.stop(3, 6);                  // a stale stop of an earlier start
    m.update(3, 6, params(1, 0));  // and a stale update
    // All three commands are applied at the start of this one render; the two naming serial 6 do
    // not match the voice's 7 and are dropped.
    auto out = render(m, 10);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_EQ(m.report(3).serial, 7u);
    EXPECT_EQ(m.report(3).frame, 10u);

    // A gain change ramps to its target rather than jumping.
    m.update(3, 7, params(1, 0.f));
    // The ramp takes 256 frames, so 300 see it through. The first frame is already slightly below
    // 0.5, and the last ramp step divides by 1, landing on exactly 0.
    out = render(m, 300);
    EXPECT_GT(out[0], 0.f);
    EXPECT_LT(out[0], 0.5f);
    EXPECT_EQ(out[2 * 299], 0.f);

    m.update(3, 7, params(1, 0.5f));
    // Brings the gain back up and lets that ramp finish, so the stop below fades from a steady
    // level.
    render(m, 300);
    const std::uint64_t seq = m.stop(3, 7);
    EXPECT_LT(m.appliedSequence(), seq);
    // One frame into the 128-frame fade, the applied sequence is held just short of the stop.
    render(m, 1);
    EXPECT_TRUE(m.report(3).ended) << "ended for the main thread at once";
    EXPECT_LT(m.appliedSequence(), seq) << "but its clip is read until the fade-out ends";
    render(m, kReleaseFrames);
    EXPECT_GE(m.appliedSequence(), seq) << "the clip may be let go from here on";
}

TEST(Mixer, StopFadesOutInsteadOfCutting) {
    auto clip = constantClip(10000, 0.5f);
    Mixer m;
    m.start(0, 1, *clip, params());
    render(m, 10);
    m.stop(0, 1);
    // Twice the fade length, so the second half must be silent.
    const auto out = render(m, 2 * kReleaseFrames);
    float last = 0.5f;
    for (int i = 0; i < kReleaseFrames; ++i) {
        EXPECT_LT(out[2 * i], last) << "frame " << i;
        // The fade is linear: from 0.5 over 128 frames, each step is about 0.0039.
        EXPECT_LT(last - out[2 * i], 0.5f / kReleaseFrames + 1e-6f) << "no jump at frame " << i;
        last = out[2 * i];
    }
    EXPECT_EQ(out[2 * (kReleaseFrames - 1)], 0.f);
    // The last fade frame is already at gain 0, so 127 frames sound, not 128.
    EXPECT_EQ(soundingFrames(out), kReleaseFrames - 1);

    // Stopping a paused voice (or anything while the mixer is paused) is immediate.
    m.start(1, 2, *clip, params());
    VoiceParams held = params();
    held.paused = true;
    m.update(1, 2, held);
    const std::uint64_t seq = m.stop(1, 2);
    // Start, pause and stop all apply in this one render. The voice is paused when the stop
    // arrives, so there is no fade to wait for and the sequence is reached at once.
    render(m, 1);
    EXPECT_GE(m.appliedSequence(), seq);
}

TEST(Mixer, PauseHoldsVoicesAndMasterGainScales) {
    auto clip = constantClip(1000, 0.5f);
    Mixer m;
    m.start(0, 1, *clip, params());
    render(m, 100);
    m.setPaused(true);
    auto out = render(m, 100);
    EXPECT_EQ(soundingFrames(out), 0);
    EXPECT_EQ(m.report(0).frame, 100u) << "held while paused";
    m.setPaused(false);
    m.setMasterGain(0.5f);
    // The master gain glides over at most the block's length, so a one-frame block reaches the new
    // gain in its only frame: 0.5 times 0.5.
    out = render(m, 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_EQ(m.report(0).frame, 101u);
}

TEST(Mixer, AFullRingRefusesCommandsUntilDrained) {
    auto clip = constantClip(10, 0.5f);
    Mixer m;
    int accepted = 0;
    while (m.update(0, 1, params()) != 0) ++accepted;
    // Nothing renders during the loop, so the ring only fills. The updates name a start that never
    // happened, which does not matter: they take up room all the same.
    EXPECT_EQ(accepted, kCommandCapacity);
    EXPECT_EQ(m.start(0, 1, *clip, params()), 0u);
    // Even a one-frame render drains the whole ring.
    render(m, 1);
    EXPECT_NE(m.start(0, 1, *clip, params()), 0u);
}

TEST(AudioClip, RepairsBadSampleData) {
    const float nan = std::nanf("");
    // Three samples over two channels make one whole frame and a leftover 0.2; the NaN is that
    // frame's right sample.
    auto c = AudioClip::create("bad", 2, {0.1f, nan, 0.2f});
    EXPECT_EQ(c->frames(), 1u) << "the partial frame is dropped";
    EXPECT_EQ(c->sample(0, 1), 0.f) << "NaN becomes silence";
    auto wrong = AudioClip::create("five", 5, {0.f, 0.f, 0.f, 0.f, 0.f});
    // An unsupported channel count still gives a clip object, just an empty one.
    EXPECT_EQ(wrong->frames(), 0u);
    // 22050 frames lasting half a second means 44100 Hz when no rate is given.
    EXPECT_DOUBLE_EQ(AudioClip::create("s", 1, std::vector<float>(22050))->length(), 0.5);
}

TEST(Mixer, MasterGainGlidesRatherThanJumps) {
    auto clip = constantClip(10000, 0.5f);
    Mixer m;
    m.start(0, 1, *clip, params());
    render(m, 10);
    m.setMasterGain(0.f);  // a mute toggle
    // The glide takes 256 frames, so the second half of the block is fully muted. The first frame
    // is only 1/256 down, about 0.498.
    const auto out = render(m, 512);
    EXPECT_GT(out[0], 0.45f);
    // Equal neighbours are allowed because the output stays at 0 once the glide is over.
    for (int i = 1; i < 512; ++i) ASSERT_LE(out[2 * i], out[2 * (i - 1)]) << "frame " << i;
    EXPECT_EQ(out[2 * 511], 0.f);
    EXPECT_GT(soundingFrames(out), 100) << "spread over a few milliseconds";
}
