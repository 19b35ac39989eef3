// Mixer cost: 64 voices playing at once with pitch, as a share of one core (the time to
// mix a block over the block's own duration), and the per-frame hand-off of 64 sources,
// 2D and spatial, in a world with heap allocations counted. Also the frame cost of the
// animation module (clips, cross-fades, animators, events) with its allocations.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/testing/allocation_counter.h"

namespace {
// Every allocation of the run is counted (the shared counter replaces operator new).
[[maybe_unused]] const bool kCountAll = (platform::testing::allocs::counting = true);
std::atomic<long>& gAllocations = platform::testing::allocs::allocations;
}  // namespace

namespace {

using namespace platform;

constexpr int kVoices = 64;
constexpr int kBlock = 1024;  // the SDL device's block

float pitchOf(int voice) {
    return 0.5f + 1.5f * static_cast<float>(voice) / (kVoices - 1);
}  // 0.5 .. 2

void BM_Mix64PitchedVoices(benchmark::State& state) {
    log::setMinLevel(log::Level::Warn);
    // Real material: music beds and effects, mono and stereo, looping so all 64 last.
    std::vector<AudioClipRef> clips;
    for (auto name : audio::sounds().names()) clips.push_back(audio::sounds().get(name));
    std::vector<float> stereo(2 * 44100);
    for (std::size_t i = 0; i < stereo.size(); ++i)
        stereo[i] = clips[0]->samples()[i / 2 % clips[0]->frames()];
    clips.push_back(AudioClip::create("stereo", 2, std::move(stereo)));

    audio::Mixer mixer;
    for (int v = 0; v < kVoices; ++v) {
        audio::VoiceParams p;
        p.step = pitchOf(v);
        p.gainL = p.gainR = 0.1f;
        p.loop = true;
        mixer.start(v, static_cast<std::uint32_t>(v + 1), *clips[static_cast<std::size_t>(v) % clips.size()],
                    p);
    }
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        mixer.render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = mixer.activeVoices();
    // Seconds of CPU per second of audio, in percent: the share of one core the mixer takes.
    state.counters["core_pct"] =
        benchmark::Counter(kBlock / 44100.0 / 100.0,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix64PitchedVoices);

// One headless frame with 64 playing sources whose volume changes every frame: the
// main-thread hand-off plus the silent device's mix of 1/60 s.
void BM_SourcesFrame(benchmark::State& state) {
    log::setMinLevel(log::Level::Warn);
    World world;
    std::vector<AudioSource*> sources;
    auto clip = audio::sounds().get(audio::sound::menuMusic);
    for (int i = 0; i < kVoices; ++i) {
        GameObject& g = world.createObject(world.activeScene(), "Speaker");
        auto* s = g.addComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->pitch = pitchOf(i);
        s->play();
        sources.push_back(s);
    }
    for (int i = 0; i < 10; ++i) world.step(1.0 / 60.0);
    long frames = 0;
    const long before = gAllocations.load();
    float vol = 0.5f;
    for (auto _ : state) {
        vol = vol > 0.9f ? 0.5f : vol + 0.01f;
        for (AudioSource* s : sources) s->volume = vol;
        world.step(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
    state.counters["voices"] = AudioSystem::of(world).voicesInUse();
}
BENCHMARK(BM_SourcesFrame);

// The same 64 sources made spatial, spread round a listener that turns every frame: each
// voice's two gains are worked out again and handed to the mixer every frame.
void BM_SpatialSourcesFrame(benchmark::State& state) {
    log::setMinLevel(log::Level::Warn);
    World world;
    auto clip = audio::sounds().get(audio::sound::menuMusic);
    for (int i = 0; i < kVoices; ++i) {
        GameObject& g = world.createObject(world.activeScene(), "Speaker");
        const float a = 6.2831853f * static_cast<float>(i) / kVoices;
        g.transform().setPosition({std::cos(a) * (2.0f + static_cast<float>(i)), 0, std::sin(a) * 10.0f});
        auto* s = g.addComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->spatial = true;
        s->pitch = pitchOf(i);
        s->play();
    }
    float yaw = 0;
    AudioSystem& audio = AudioSystem::of(world);
    audio.setListenerSource([&yaw] {
        return audio::ListenerPose{{0, 1.7f, 0}, {std::cos(yaw), 0, -std::sin(yaw)}};
    });
    for (int i = 0; i < 10; ++i) world.step(1.0 / 60.0);
    long frames = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        yaw += 0.01f;
        world.step(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
    state.counters["voices"] = audio.voicesInUse();
}
BENCHMARK(BM_SpatialSourcesFrame);

// 100 objects with a looping clip (position, rotation, an event each pass), 100 with an
// animator that flips between two states on a bool, cross-fading.
void BM_AnimationFrame(benchmark::State& state) {
    log::setMinLevel(log::Level::Warn);
    World world;
    auto bob = std::make_shared<AnimationClip>("Bob", WrapMode::Loop);
    bob->position("", {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1, {0, 0, 0}}}, true)
        .rotation("", {{0, {0, 0, 0}}, {1, {0, 360, 0}}})
        .event(0.5f, "OnBob");
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->addBool("walking").addState("Idle", bob).addState("Walk", bob, 2);
    ctrl->addTransition({.from = "Idle", .to = "Walk", .conditions = {{"walking"}}, .duration = 0.2f});
    ctrl->addTransition(
        {.from = "Walk", .to = "Idle", .conditions = {{"walking", ConditionMode::IfNot}}, .duration = 0.2f});
    std::vector<Animator*> animators;
    long bobs = 0;
    for (int i = 0; i < 100; ++i) {
        GameObject& g = world.createObject(world.activeScene(), "Bobber");
        auto* a = g.addComponent<Animation>();
        a->addClip(bob);
        a->play("Bob");
        a->state("Bob")->setTime(i * 0.01);
        g.addComponent<AudioSource>()->onMessage("OnBob", [&bobs](const std::any&) { ++bobs; });
        GameObject& w = world.createObject(world.activeScene(), "Walker");
        auto* an = w.addComponent<Animator>();
        an->controller = ctrl;
        animators.push_back(an);
    }
    // Warm-up: two full loops and a transition each way, so every buffer has its size.
    for (int i = 0; i < 120; ++i) {
        if (i % 30 == 0)
            for (Animator* a : animators) a->setBool("walking", (i / 30) % 2 == 0);
        world.step(1.0 / 60.0);
    }
    long frames = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        if (frames % 30 == 0)
            for (Animator* a : animators) a->setBool("walking", (frames / 30) % 2 == 0);
        world.step(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
    state.counters["events"] = static_cast<double>(bobs);
}
BENCHMARK(BM_AnimationFrame);

}  // namespace

BENCHMARK_MAIN();
