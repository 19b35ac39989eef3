// Rendering cost: 2,000 lit objects and 5,000 particles, in two scenes:
//   shared   2 primitive meshes and 4 materials: the best case for batching;
//   varied   250 meshes and 400 materials (every object's pair differs from its
//            neighbours'), as levels built of many pieces and tints are.
//   BM_WindowFrame   one whole app frame in a real window (GL renderer; Mesa's llvmpipe
//                    under Xvfb): update, particle simulation, draw submission, swap.
//                    The "CPU" column is the main thread's time; llvmpipe's own raster
//                    threads are not counted (that is GPU work on a real device).
//   BM_HeadlessFrame the same scene with the recording null renderer: the engine side
//                    of a frame (culling, sorting, batching decisions, particles).
// The argument picks the scene (0 shared, 1 varied). Run under xvfb-run for the window
// case; without a display it is skipped.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/null_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"
#include "platform/runtime/modules.h"
#include "platform/time/time.h"

namespace {

using namespace platform;
using namespace platform::render;

enum SceneKind : int { kShared = 0, kVaried = 1 };

// A copy of a primitive with its own vertex colours and a slight squash: a mesh of its own.
std::shared_ptr<Mesh> variant(int k) {
    auto m = Mesh::create(k % 2 ? PrimitiveType::Sphere : PrimitiveType::Cube);
    const float squash = 0.7f + 0.3f * static_cast<float>(k % 7) / 6.0f;
    m->colors.assign(m->vertices.size(), glm::vec4(1, 0.9f + 0.1f * static_cast<float>(k % 3) / 2.0f, 1, 1));
    for (auto& v : m->vertices) v.y *= squash;
    m->markDirty();
    return m;
}

void buildScene(SceneBuilder& s, SceneKind kind) {
    auto& cam = s.object("Main Camera").at({0, 18, -42}).rotated({24, 0, 0});
    cam.setTag(kMainCameraTag);
    cam.add<Camera>().clearFlags = ClearFlags::Skybox;
    s.object("Sun").rotated({50, -30, 0}).add<Light>();
    const glm::vec4 colours[] = {
        {0.25f, 0.65f, 1, 1}, {1, 0.69f, 0.13f, 1}, {0.22f, 0.85f, 0.54f, 1}, {1, 0.3f, 0.37f, 1}};
    std::vector<std::shared_ptr<Material>> mats;
    std::vector<std::shared_ptr<Mesh>> meshes;
    if (kind == kShared) {
        for (int i = 0; i < 4; ++i) mats.push_back(Material::create("Standard", colours[i]));
        meshes = {Mesh::primitive(PrimitiveType::Sphere), Mesh::primitive(PrimitiveType::Cube)};
    } else {
        for (int i = 0; i < 400; ++i)
            mats.push_back(Material::create(
                "Standard", colours[i % 4] * (0.6f + 0.4f * static_cast<float>(i % 10) / 9.0f)));
        for (int k = 0; k < 250; ++k) meshes.push_back(variant(k));
    }
    for (int i = 0; i < 2000; ++i) {
        int x = i % 50, z = i / 50;
        auto& r = s.object("P")
                      .at({(x - 25) * 1.2f, 0, z * 1.2f})
                      .scaled(0.8f)
                      .rotated({0, float(i * 7 % 90), 0})
                      .add<MeshRenderer>();
        if (kind == kShared) {
            r.mesh = meshes[i % 3 == 0 ? 0 : 1];
            r.sharedMaterial = mats[static_cast<std::size_t>(i % 4)];
        } else {
            // Neighbours never share a pair: (i * 7) and (i * 13) walk both lists out of step.
            r.mesh = meshes[static_cast<std::size_t>(i * 7 % 250)];
            r.sharedMaterial = mats[static_cast<std::size_t>(i * 13 % 400)];
        }
    }
    for (int k = 0; k < 5; ++k) {
        auto& ps = s.object("Fx").at({(k - 2) * 10.0f, 2, 20}).rotated({-90, 0, 0}).add<ParticleSystem>();
        ps.maxParticles = 1000;
        ps.startLifetime = 2;
        ps.rateOverTime = 500;  // 1,000 alive per system
        ps.startSpeed = MinMax(2, 4);
        ps.startSize = MinMax(0.2f, 0.4f);
        ps.gravityModifier = 0.2f;
    }
}

EngineConfig config(bool headless, SceneKind kind) {
    EngineConfig cfg;
    cfg.headless = headless;
    cfg.vsync = false;
    cfg.windowSize = {1280, 720};
    cfg.buildList = {{"Bench", [kind](SceneBuilder& s) { buildScene(s, kind); }}};
    return cfg;
}

void run(benchmark::State& state, bool headless) {
    const auto kind = static_cast<SceneKind>(state.range(0));
    log::setMinLevel(log::Level::Warn);
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    QualitySettings::setQualityLevel(QualitySettings::kDefaultLevel);
    Engine engine(config(headless, kind));
    if (!engine.ok()) {
        state.SkipWithError(engine.error().c_str());
        return;
    }
    installModules(engine);
    engine.start("Bench");
    // Two seconds of game time (the app clock is real time): particles reach their steady count.
    while (Time::time() < 2.2) engine.step();
    for (auto _ : state) engine.step();
    RenderBackend* b = current();
    if (b) {
        state.counters["drawItems"] = b->lastFrame().drawItems;
        state.counters["drawCalls"] = b->lastFrame().drawCalls;
        state.counters["particles"] = b->lastFrame().particles;
    }
}

void BM_WindowFrame(benchmark::State& state) {
    run(state, false);
}
void BM_HeadlessFrame(benchmark::State& state) {
    run(state, true);
}

// Fixed iteration counts: each run builds the scene and warms it up once.
BENCHMARK(BM_WindowFrame)
    ->ArgName("varied")
    ->Arg(kShared)
    ->Arg(kVaried)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);
BENCHMARK(BM_HeadlessFrame)
    ->ArgName("varied")
    ->Arg(kShared)
    ->Arg(kVaried)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
