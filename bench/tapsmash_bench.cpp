// The tap-smash game scene at the hardest point of its curve, headless: every pooled
// object in flight and smash effects playing. Warmed up until the pools stop growing
// (they level off within two minutes of play at this pace), then measured: CPU per frame,
// heap allocations per frame and how many copies the pools gained while measured (0 in
// steady state). The spawn case counts the allocations of taking a copy from the pool and
// launching it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/log.h"
#include "platform/testing/allocation_counter.h"
#include "platform/testing/harness.h"
#include "platform/time/time.h"
#include "tapsmash/constants.h"
#include "tapsmash/game_manager.h"
#include "tapsmash/scenes/scenes.h"

namespace {
// Every allocation of the run is counted (the shared counter replaces operator new).
[[maybe_unused]] const bool kCountAll = (platform::testing::allocs::counting = true);
std::atomic<long>& gAllocations = platform::testing::allocs::allocations;
}  // namespace

namespace {

using namespace tapsmash;

void BM_TapSmashHardestFrame(benchmark::State& state) {
    platform::log::setMinLevel(platform::log::Level::Error);
    platform::testing::Harness h(
        {.buildList = {{SmashConstants::kGameScene, scenes::buildGameScene}}, .captureLog = false});
    h.load(SmashConstants::kGameScene);
    h.step(2);
    platform::Prefs::setInt(SmashConstants::kGamesPlayedKey, 5);  // no tutorial
    SmashGameManager* gm = SmashGameManager::Instance.get();
    gm->StartGame(true);
    // The end of the curve: a spawn every half second, lives enough to never end.
    gm->numberOfLives = 1 << 30;
    gm->currentTimeBetweenObstacles = gm->minTimeBetweenObstacles;
    gm->progressionDuration = 0.01f;
    // Warm up until the pools have grown to what this pace keeps in flight: at least two
    // minutes of play, then until a further 30 s adds no copy.
    auto copiesNow = [] { return platform::findObjectsOfType<PoolableObject>(true).size(); };
    h.stepSeconds(120);
    for (int round = 0; round < 10; ++round) {
        const std::size_t before = copiesNow();
        h.stepSeconds(30);
        if (copiesNow() == before) break;
    }
    const std::size_t copiesBefore = copiesNow();

    long spawnsBefore = 0, allocsBefore = 0;
    auto inFlight = [] {
        int n = 0;
        for (auto* f : platform::findObjectsOfType<FlyingObject>()) n += f->gameObject().activeSelf();
        return n;
    };
    // Every copy the pools hold by now; a few are smashed as the frames run, so smash
    // effects play beside the station hits.
    const std::vector<DestroyableObject*> copies = platform::findObjectsOfType<DestroyableObject>(true);
    std::size_t next = 0;
    allocsBefore = gAllocations.load();
    const double t0 = platform::Time::unscaledTime();
    long frames = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (frames % 60 == 0 && !copies.empty()) {
            for (std::size_t k = 0; k < copies.size(); ++k) {
                DestroyableObject* d = copies[(next + k) % copies.size()];
                if (d->gameObject().activeSelf() && d->canBeClicked) {
                    gm->HandleTap(d->transform());
                    next = (next + k + 1) % copies.size();
                    break;
                }
            }
        }
        h.step();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const long allocations = gAllocations.load() - allocsBefore;
    const double played = platform::Time::unscaledTime() - t0;
    spawnsBefore = static_cast<long>(played / gm->minTimeBetweenObstacles);
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
    state.counters["in_flight"] = inFlight();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["approx_spawns"] = static_cast<double>(spawnsBefore);
    state.counters["pool_copies"] = static_cast<double>(copiesBefore);
    state.counters["copies_added"] = static_cast<double>(copiesNow()) - static_cast<double>(copiesBefore);
}
BENCHMARK(BM_TapSmashHardestFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Spawning alone: taking a copy from the pool and launching it, the copies returned
// between rounds (no copy is made: three spawns a round fit the warmed pools).
void BM_TapSmashSpawn(benchmark::State& state) {
    platform::log::setMinLevel(platform::log::Level::Error);
    platform::testing::Harness h(
        {.buildList = {{SmashConstants::kGameScene, scenes::buildGameScene}}, .captureLog = false});
    h.load(SmashConstants::kGameScene);
    h.step(2);
    SmashGameManager* gm = SmashGameManager::Instance.get();
    auto* pools = PoolManager::Instance.get();
    for (int i = 0; i < 3; ++i) gm->SpawnObstacle();  // warm: every copy has flown once
    h.step();
    for (const auto& t : gm->destroyableObjects) pools->DisableAllCopies(t);
    h.step();
    long spawns = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        gm->SpawnObstacle();
        ++spawns;
        if (spawns % 3 == 0)
            for (const auto& t : gm->destroyableObjects) pools->DisableAllCopies(t);
    }
    state.counters["allocs_per_spawn"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(spawns);
}
BENCHMARK(BM_TapSmashSpawn)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
