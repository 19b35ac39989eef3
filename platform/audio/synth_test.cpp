// The synthesized sound library: every sound builds once, is sane PCM, and the music
// beds loop without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/synth.h"

using namespace platform;
using namespace platform::audio;

namespace {

bool isMusic(std::string_view name) {
    return name.starts_with("music_");
}

}  // namespace

TEST(Synth, EverySoundIsSaneAndBuiltOnce) {
    ASSERT_GE(sounds().names().size(), 20u);
    for (std::string_view name : sounds().names()) {
        AudioClipRef clip = sounds().get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->sampleRate(), 44100) << name;
        EXPECT_GT(clip->frames(), 1000u) << name;
        float peak = 0;
        for (float s : clip->samples()) {
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.3f) << name << " is audible";
        EXPECT_LE(peak, 0.9f) << name << " leaves headroom for mixing";
        if (!isMusic(name)) {
            EXPECT_LT(clip->length(), 2.5) << name;
            EXPECT_LT(std::fabs(clip->sample(0)), 0.05f) << name << " starts without a pop";
            EXPECT_EQ(clip->sample(clip->frames() - 1), 0.f) << name << " ends on silence";
        }
        EXPECT_EQ(sounds().get(name), clip) << name << " is built once and shared";
    }
}

TEST(Synth, MusicBedsLoopWithoutAClick) {
    int beds = 0;
    for (std::string_view name : sounds().names()) {
        if (!isMusic(name)) continue;
        ++beds;
        AudioClipRef clip = sounds().get(name);
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->length(), 4.0) << name;
        EXPECT_LE(clip->length(), 20.0) << name;
        // The jump from the last sample to the first is an ordinary step of the music:
        // no bigger than nine in ten of the steps it takes inside itself.
        const auto s = clip->samples();
        std::vector<float> steps;
        steps.reserve(s.size());
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 9 / 10, steps.end());
        EXPECT_LE(std::fabs(s.front() - s.back()), steps[steps.size() * 9 / 10]) << name;
        // Nor is the level at the seam out of place: the start is not silent while the
        // end is loud (a bed that stops and starts again would be).
        auto rms = [&](std::size_t from, std::size_t n) {
            double sum = 0;
            for (std::size_t i = from; i < from + n; ++i) sum += double(s[i]) * s[i];
            return std::sqrt(sum / n);
        };
        const std::size_t w = 2205;  // 50 ms
        EXPECT_GT(rms(0, w), 0.1 * rms(s.size() / 2, w)) << name;
        EXPECT_GT(rms(s.size() - w, w), 0.1 * rms(s.size() / 2, w)) << name;
    }
    EXPECT_GE(beds, 8) << "menus and each game have a bed";
}

TEST(Synth, UnknownNameIsNullWithALogLine) {
    EXPECT_EQ(sounds().get("no_such_sound"), nullptr);
    EXPECT_FALSE(sounds().has("no_such_sound"));
    EXPECT_TRUE(sounds().has(sound::click));
}
