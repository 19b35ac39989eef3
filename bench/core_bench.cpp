// Frame cost of the object model, headless (the figures are the main thread's CPU time): per-component update
// dispatch against the plain virtual-call floor, routine resumption, the empty frame, and teardown (unloading
// or destroying N objects, with and without a routine each). Heap allocations per frame
// are counted with the shared operator new.
//
// Layouts: "ordered" objects are allocated back to back in dispatch order (the best case);
// "shuffled" ones come from a heap that was churned first (blocks of the objects' sizes
// allocated and freed in a random order), so neighbours in dispatch order sit far apart
// in memory, as in a scene that has run a while. The floor loops over heap objects of a
// component's size laid out the same way, in the same binary: compare the two as a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/runtime/modules.h"
#include "platform/testing/allocation_counter.h"
#include "platform/testing/harness.h"

namespace {
// Every allocation of the run is counted (the shared counter replaces operator new).
[[maybe_unused]] const bool kCountAll = (platform::testing::allocs::counting = true);
std::atomic<long>& gAllocations = platform::testing::allocs::allocations;
}  // namespace

namespace {

using namespace platform;
// CPU seconds of this thread: on a shared machine, what other processes take does not count.
double cpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
double since(double t0) {
    return cpuNow() - t0;
}

class Spinner : public Component {
public:
    float angle = 0;

protected:
    void update() override { angle += 1.0f; }
};

// A component with no per-frame phase (a marker, a data holder, a UI element).
class Inert : public Component {
public:
    float value = 0;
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

// A routine that waits a long time: the common case of a timer owned by an object.
class Sleeper : public Component {
public:
    Routine nap() { co_await wait(3600); }

protected:
    void start() override { startRoutine(nap()); }
};

enum Layout : int { kOrdered = 0, kShuffled = 1 };

// Scatters the next allocations of the given sizes over the heap: blocks of each size
// are allocated twice over, a random half is kept (so no two holes merge) and the other
// half freed in a random order, which is the order the allocator hands them out again.
// The kept half is freed when this goes.
class HeapChurn {
public:
    HeapChurn(std::size_t count, std::initializer_list<std::size_t> sizes) {
        std::vector<void*> blocks;
        blocks.reserve(2 * count * sizes.size());
        for (std::size_t i = 0; i < 2 * count; ++i)
            for (std::size_t s : sizes) blocks.push_back(::operator new(s));
        std::mt19937 rng(7);
        std::shuffle(blocks.begin(), blocks.end(), rng);
        const std::size_t half = blocks.size() / 2;
        kept_.assign(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(half));
        for (std::size_t i = half; i < blocks.size(); ++i) ::operator delete(blocks[i]);
    }
    ~HeapChurn() {
        for (void* p : kept_) ::operator delete(p);
    }
    HeapChurn(const HeapChurn&) = delete;
    HeapChurn& operator=(const HeapChurn&) = delete;

private:
    std::vector<void*> kept_;
};

// The heap layout of a layout mode for `count` objects (nothing for kOrdered).
std::unique_ptr<HeapChurn> churnFor(Layout layout, std::size_t count) {
    if (layout != kShuffled) return nullptr;
    return std::make_unique<HeapChurn>(
        count, std::initializer_list<std::size_t>{sizeof(GameObject), sizeof(Transform), sizeof(Spinner)});
}

// How far apart neighbours in a list sit: the median distance in bytes between
// consecutive objects (back to back: the object's size).
template <class P>
double medianStride(const std::vector<P>& list) {
    std::vector<double> d;
    for (std::size_t i = 1; i < list.size(); ++i)
        d.push_back(std::abs(static_cast<double>(reinterpret_cast<std::intptr_t>(&*list[i]) -
                                                 reinterpret_cast<std::intptr_t>(&*list[i - 1]))));
    if (d.empty()) return 0;
    std::nth_element(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2), d.end());
    return d[d.size() / 2];
}

// ---- the floor ------------------------------------------------------------------------

struct FloorBase {
    virtual ~FloorBase() = default;
    virtual void update() = 0;
};
// As large as a Spinner component, so the loop touches as many cache lines per object.
struct FloorSpinner final : FloorBase {
    float angle = 0;
    char pad[sizeof(Spinner) > sizeof(FloorBase) + sizeof(float)
                 ? sizeof(Spinner) - sizeof(FloorBase) - sizeof(float)
                 : 1];
    void update() override { angle += 1.0f; }
};

// A plain loop of virtual calls over heap objects: what dispatch costs at the least.
void BM_VirtualCallFloor(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    auto churn = churnFor(static_cast<Layout>(state.range(1)), count);
    std::vector<std::unique_ptr<FloorBase>> owned;
    std::vector<FloorBase*> list;
    owned.reserve(count);
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        owned.push_back(std::make_unique<FloorSpinner>());
        list.push_back(owned.back().get());
    }
    long frames = 0;
    const double t0 = cpuNow();
    for (auto _ : state) {
        for (FloorBase* p : list) p->update();
        benchmark::ClobberMemory();
        ++frames;
    }
    state.counters["ns_per_component"] = since(t0) * 1e9 / (static_cast<double>(frames) * count);
    state.counters["stride_bytes"] = medianStride(list);
}

// ---- dispatch in a bare World ----------------------------------------------------------

// `count` objects of one component T each, woken and started.
template <class T>
void fill(World& world, std::size_t count) {
    world.scenes().setBuildList({{"Bench", [count](SceneBuilder& b) {
                                      for (std::size_t i = 0; i < count; ++i) b.object("O").add<T>();
                                  }}});
    world.scenes().loadNow(0);
    for (int i = 0; i < 5; ++i) world.step(1.0 / 60.0);  // starts and warm-up
}

// Steps frames; reports ns per `perItem` over `count` items, and heap allocations per frame.
template <class StepFn>
void stepFrames(benchmark::State& state, StepFn&& stepOnce, std::size_t count, const char* perItem) {
    const long before = gAllocations.load();
    const double t0 = cpuNow();
    long frames = 0;
    for (auto _ : state) {
        stepOnce();
        ++frames;
    }
    const double seconds = since(t0);
    const long allocations = gAllocations.load() - before;
    state.counters[perItem] = seconds * 1e9 / (static_cast<double>(frames) * static_cast<double>(count));
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

// Where the spinners of a world sit, as medianStride() measures it.
double spinnerStride(World& world) {
    return medianStride(world.findObjectsOfType<Spinner>());
}

// One frame with N updating components (one per object): ns per component.
void BM_UpdateDispatch(benchmark::State& state) {
    log::setMinLevel(log::Level::Warn);
    const auto count = static_cast<std::size_t>(state.range(0));
    auto churn = churnFor(static_cast<Layout>(state.range(1)), count);
    World world;
    fill<Spinner>(world, count);
    stepFrames(
        state, [&] { world.step(1.0 / 60.0); }, count, "ns_per_component");
    state.counters["stride_bytes"] = spinnerStride(world);
}

// 1,000 updating components among N objects whose components have no update: a phase
// should cost what its members cost, so this reads as BM_UpdateDispatch/1000.
void BM_UpdateAmongInert(benchmark::State& state) {
    log::setMinLevel(log::Level::Warn);
    const auto inert = static_cast<std::size_t>(state.range(0));
    World world;
    world.scenes().setBuildList({{"Bench", [inert](SceneBuilder& b) {
                                      for (std::size_t i = 0; i < inert; ++i) {
                                          b.object("Idle").add<Inert>();
                                          if (i % (inert / 1000) == 0) b.object("Busy").add<Spinner>();
                                      }
                                  }}});
    world.scenes().loadNow(0);
    for (int i = 0; i < 5; ++i) world.step(1.0 / 60.0);
    stepFrames(
        state, [&] { world.step(1.0 / 60.0); }, 1000, "ns_per_updating_component");
}

// N routines each waiting one frame: ns per resume.
void BM_RoutineResume(benchmark::State& state) {
    log::setMinLevel(log::Level::Warn);
    const auto count = static_cast<std::size_t>(state.range(0));
    World world;
    fill<Waiter>(world, count);
    stepFrames(
        state, [&] { world.step(1.0 / 60.0); }, count, "ns_per_resume");
}

// The empty frame: what the loop itself costs with a scene of 10,000 inert objects.
void BM_EmptyFrame(benchmark::State& state) {
    log::setMinLevel(log::Level::Warn);
    World world;
    world.scenes().setBuildList({{"Bench", [](SceneBuilder& b) {
                                      for (int i = 0; i < 10000; ++i) b.object("O");
                                  }}});
    world.scenes().loadNow(0);
    stepFrames(
        state, [&] { world.step(1.0 / 60.0); }, 10000, "ns_per_object");
}

// ---- dispatch inside the whole engine --------------------------------------------------

// The same N spinners in a headless engine with every module installed (renderer, audio,
// pointer router, services), as the app runs them. The systems' own frame cost is in
// us_per_frame; BM_EngineDispatch/0 is that cost alone.
void BM_EngineDispatch(benchmark::State& state) {
    log::setMinLevel(log::Level::Warn);
    const auto count = static_cast<std::size_t>(state.range(0));
    auto churn = churnFor(static_cast<Layout>(state.range(1)), count);
    testing::HarnessOptions options;
    options.captureLog = false;
    testing::Harness h(options);
    h.loadBuilt("Bench", [count](SceneBuilder& b) {
        for (std::size_t i = 0; i < count; ++i) b.object("O").add<Spinner>();
    });
    h.step(5);
    stepFrames(
        state, [&] { h.step(); }, std::max<std::size_t>(count, 1), "ns_per_component");
    state.counters["stride_bytes"] = spinnerStride(h.world());
}

// ---- teardown --------------------------------------------------------------------------

// N root objects with a component each (and a waiting routine each when asked), in the
// active scene of `world`, started.
void buildTeardownScene(World& world, std::size_t count, bool routines) {
    world.scenes().setBuildList({{"Full",
                                  [count, routines](SceneBuilder& b) {
                                      for (std::size_t i = 0; i < count; ++i) {
                                          GameObject& g = b.object("O");
                                          if (routines)
                                              g.add<Sleeper>();
                                          else
                                              g.add<Inert>();
                                      }
                                  }},
                                 {"Empty", [](SceneBuilder&) {}}});
    world.scenes().loadNow(0);
    world.step(1.0 / 60.0);
}

// Unloading a scene of N objects (loading an empty one in its place): ms per unload.
void BM_UnloadScene(benchmark::State& state) {
    log::setMinLevel(log::Level::Warn);
    const auto count = static_cast<std::size_t>(state.range(0));
    const bool routines = state.range(1) != 0;
    double total = 0;
    for (auto _ : state) {
        World world;
        buildTeardownScene(world, count, routines);
        const double t0 = cpuNow();
        world.scenes().loadNow(1);
        const double s = since(t0);
        state.SetIterationTime(s);
        total += s;
        benchmark::DoNotOptimize(world.objectCount());
    }
    state.counters["ms"] = total * 1e3 / static_cast<double>(state.iterations());
    state.counters["ns_per_object"] = total * 1e9 / (static_cast<double>(state.iterations()) * count);
}

// Destroying every root of a scene of N objects in one frame: ms for that frame.
void BM_DestroyAll(benchmark::State& state) {
    log::setMinLevel(log::Level::Warn);
    const auto count = static_cast<std::size_t>(state.range(0));
    const bool routines = state.range(1) != 0;
    double total = 0;
    for (auto _ : state) {
        World world;
        buildTeardownScene(world, count, routines);
        std::vector<GameObject*> roots(world.activeScene().rootObjects().begin(),
                                       world.activeScene().rootObjects().end());
        const double t0 = cpuNow();
        for (GameObject* g : roots) world.destroy(*g);
        world.step(1.0 / 60.0);
        const double s = since(t0);
        state.SetIterationTime(s);
        total += s;
        benchmark::DoNotOptimize(world.objectCount());
    }
    state.counters["ms"] = total * 1e3 / static_cast<double>(state.iterations());
    state.counters["ns_per_object"] = total * 1e9 / (static_cast<double>(state.iterations()) * count);
}

void dispatchSizes(benchmark::internal::Benchmark* b) {
    for (int layout : {kOrdered, kShuffled})
        for (int n : {1000, 10000, 100000}) b->Args({n, layout});
    b->ArgNames({"n", "shuffled"});
}

void teardownSizes(benchmark::internal::Benchmark* b) {
    for (int routines : {0, 1})
        for (int n : {10000, 40000, 100000}) b->Args({n, routines});
    b->ArgNames({"n", "routine"});
}

}  // namespace

BENCHMARK(BM_VirtualCallFloor)->Apply(dispatchSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateDispatch)->Apply(dispatchSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineDispatch)->Args({0, kOrdered})->Apply(dispatchSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAmongInert)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnloadScene)
    ->Apply(teardownSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_DestroyAll)->Apply(teardownSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
