// The planet gameplay scene headless: CPU per frame while the whole planet (199 parts and
// their cracks) is dragged round, and while the laser fires and parts dissolve as it turns.
// Run beside core_bench and compare the figures as ratios.
#include <benchmark/benchmark.h>

#include <chrono>

#include "planetsmash/attack_controller.h"
#include "planetsmash/constants.h"
#include "planetsmash/laser_beam.h"
#include "planetsmash/scenes/scenes.h"
#include "platform/log.h"
#include "platform/services/ads.h"
#include "platform/testing/harness.h"

namespace {

using namespace planetsmash;

struct Scene {
    platform::testing::Harness h{
        {.buildList = {{kGameplayScene, scenes::buildGameplayScene}}, .captureLog = false}};
    Scene() {
        platform::services::Ads::initializeAds();
        load();
    }
    void load() {
        h.load(kGameplayScene);
        h.step(5);
    }
    MagicFireProjectile& fire() { return *MagicFireProjectile::FIREPROJECTILE; }
};

constexpr glm::vec2 kCentre{640, 360};

// A finger down on the planet, sweeping left and right: the planet and all its parts turn
// every frame.
void BM_PlanetOrbitFrame(benchmark::State& state) {
    platform::log::setMinLevel(platform::log::Level::Error);
    Scene s;
    s.h.press(kCentre);
    s.h.step();
    long frame = 0;
    double seconds = 0;
    for (auto _ : state) {
        const float x = 120.0f * static_cast<float>((frame / 30) % 2 == 0 ? frame % 30 : 30 - frame % 30);
        s.h.move(kCentre + glm::vec2(x / 6.0f, 0));
        const auto began = std::chrono::steady_clock::now();
        s.h.step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        ++frame;
    }
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frame);
    state.counters["parts"] = static_cast<double>(s.fire().PlannetParts.size());
}
BENCHMARK(BM_PlanetOrbitFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The laser selected; every 12 frames a finger comes down (the beam lights and cuts a part),
// drags the planet round for 10 frames and lifts. Dissolving parts, the beam's effects and
// the scatter effect run throughout. A fresh planet is loaded (outside the timing) before
// this one would explode.
void BM_PlanetLaserFrame(benchmark::State& state) {
    platform::log::setMinLevel(platform::log::Level::Error);
    Scene s;
    PlanetLaserBeam::BEAM->OnButtonDown(0);
    long frame = 0, cuts = 0, reloads = 0, cut = 0;
    double seconds = 0;
    glm::vec2 at = kCentre;
    for (auto _ : state) {
        const long phase = frame % 12;
        if (phase == 0) {
            if (s.fire().PlannetParts.size() < 64) {
                cut += static_cast<long>(scenes::kPlanetParts - s.fire().PlannetParts.size());
                s.load();
                PlanetLaserBeam::BEAM->OnButtonDown(0);
                ++reloads;
            }
            at = kCentre;
            s.h.press(at);
            ++cuts;
        } else if (phase < 11) {
            at += glm::vec2(9, 0);
            s.h.move(at);
        } else {
            s.h.release(at);
        }
        const auto began = std::chrono::steady_clock::now();
        s.h.step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        ++frame;
    }
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frame);
    state.counters["touches"] = static_cast<double>(cuts);
    state.counters["reloads"] = static_cast<double>(reloads);
    state.counters["parts_cut"] =
        static_cast<double>(cut + static_cast<long>(scenes::kPlanetParts - s.fire().PlannetParts.size()));
}
BENCHMARK(BM_PlanetLaserFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
