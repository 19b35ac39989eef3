// Frame cost of the object model, headless: per-component update dispatch and routine
// resumption. Heap allocations per frame are counted with a global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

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

class Spinner : public Component {
public:
    float angle = 0;

protected:
    void update() override { angle += 1.0f; }
};

class Waiter : public Component {
public:
    long resumes = 0;
    Routine loop() {
        for (;;) {
            ++resumes;
            co_await nextFrame();
        }
    }

protected:
    void start() override { startRoutine(loop()); }
};

template <class T>
void fill(World& world, int count) {
    world.scenes().setBuildList({{"Bench", [count](SceneBuilder& b) {
                                      for (int i = 0; i < count; ++i) b.object("O").add<T>();
                                  }}});
    world.scenes().loadNow(0);
    for (int i = 0; i < 5; ++i) world.step(1.0 / 60.0);  // starts and warm-up
}

// Steps frames of `count` components of type T; reports ns per component per frame under
// `perItem` and the heap allocations per frame.
template <class T>
void stepFrames(benchmark::State& state, const char* perItem) {
    log::setMinLevel(log::Level::Warn);
    const int count = static_cast<int>(state.range(0));
    World world;
    fill<T>(world, count);
    const long before = gAllocations.load();
    const auto began = std::chrono::steady_clock::now();
    long frames = 0;
    for (auto _ : state) {
        world.step(1.0 / 60.0);
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    state.counters[perItem] = seconds * 1e9 / (static_cast<double>(frames) * count);
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
}

// One frame with 10,000 updating components: the figure to read is ns per component.
void BM_UpdateDispatch(benchmark::State& state) {
    stepFrames<Spinner>(state, "ns_per_component");
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 routines each waiting one frame: ns per resume.
void BM_RoutineResume(benchmark::State& state) {
    stepFrames<Waiter>(state, "ns_per_resume");
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The empty frame: what the loop itself costs with a scene of inert objects.
void BM_EmptyFrame(benchmark::State& state) {
    log::setMinLevel(log::Level::Warn);
    World world;
    world.scenes().setBuildList({{"Bench", [](SceneBuilder& b) {
                                      for (int i = 0; i < 10000; ++i) b.object("O");
                                  }}});
    world.scenes().loadNow(0);
    for (auto _ : state) world.step(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
