// Whole scenes of the app, headless, as the build list makes them:
//   BM_StaticMenuFrame  a steady frame of a menu nobody touches (the hub, the bird-sort
//                       level picker): what the UI costs when nothing on it changes.
//   BM_HubGameHub       a scene load and unload: the hub to the tap-smash game and back,
//                       each load applied at the end of a frame as the app does, plus
//                       the new scene's first frame.
// Heap allocations are counted with the shared operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>

#include "app/build_list.h"
#include "birdsort/constants.h"
#include "platform/log.h"
#include "platform/testing/allocation_counter.h"
#include "platform/testing/harness.h"
#include "shell/shared_constants.h"
#include "tapsmash/constants.h"

namespace {
// Every allocation of the run is counted (the shared counter replaces operator new).
[[maybe_unused]] const bool kCountAll = (platform::testing::allocs::counting = true);
std::atomic<long>& gAllocations = platform::testing::allocs::allocations;
}  // namespace

namespace {

using platform::testing::Harness;
using SteadyClock = std::chrono::steady_clock;

// The app's way in: the boot scene (it keeps the wallet and the sound manager across
// loads), then `scene`, settled for a few seconds.
void openFromBoot(Harness& h, const std::string& scene) {
    h.load(0);
    h.step();
    h.world().scenes().load(scene);
    h.step(2);
    h.stepSeconds(4);
}

void loadAndWait(Harness& h, const std::string& scene) {
    h.world().scenes().load(scene);
    h.step();  // applied at the end of this frame
    h.step();  // its first frame
}

const char* menuScene(int which) {
    return which == 0 ? shell::kHubScene : birdsort::kLevelPickerScene;
}

void BM_StaticMenuFrame(benchmark::State& state) {
    platform::log::setMinLevel(platform::log::Level::Error);
    Harness h({.buildList = app::buildList(), .captureLog = false});
    const std::string scene = menuScene(static_cast<int>(state.range(0)));
    openFromBoot(h, scene);
    state.SetLabel(scene);
    if (h.activeSceneName() != scene) {
        state.SkipWithError(("did not reach " + scene).c_str());
        return;
    }
    const long before = gAllocations.load();
    long frames = 0;
    const auto t0 = SteadyClock::now();
    for (auto _ : state) {
        h.step();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - t0).count();
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_StaticMenuFrame)
    ->ArgName("picker")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

void BM_HubGameHub(benchmark::State& state) {
    platform::log::setMinLevel(platform::log::Level::Error);
    Harness h({.buildList = app::buildList(), .captureLog = false});
    openFromBoot(h, shell::kHubScene);
    const std::string game = tapsmash::SmashConstants::kGameScene;
    double toGame = 0, toHub = 0;
    for (auto _ : state) {
        auto t0 = SteadyClock::now();
        loadAndWait(h, game);
        auto t1 = SteadyClock::now();
        loadAndWait(h, shell::kHubScene);
        auto t2 = SteadyClock::now();
        toGame += std::chrono::duration<double>(t1 - t0).count();
        toHub += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    if (h.activeSceneName() != shell::kHubScene) state.SkipWithError("the round trip did not end in the hub");
    const auto n = static_cast<double>(state.iterations());
    state.counters["ms_hub_to_game"] = toGame * 1e3 / n;
    state.counters["ms_game_to_hub"] = toHub * 1e3 / n;
    state.counters["objects_in_hub"] = static_cast<double>(h.world().objectCount());
}
BENCHMARK(BM_HubGameHub)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
