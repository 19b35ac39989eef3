// Cost of stepping running tweens, headless: eased moves, shakes and sequences of many
// objects, per tween and frame. Compare runs as ratios (the three kinds against each other).
#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/tween/tween.h"

namespace {

using namespace platform;
namespace tw = platform::tween;

enum class Kind { Move, Shake, Sequence };

// Gives each of count objects one tween of the chosen kind and times nothing but the tween
// system's own step. The tweens loop without end, so the number running stays the same over all
// iterations.
void stepTweens(benchmark::State& state, Kind kind) {
    World world;
    const int count = static_cast<int>(state.range(0));
    auto& sys = tw::TweenSystem::of(world);
    for (int i = 0; i < count; ++i) {
        Transform& t = world.createObject(world.activeScene(), "Tweened").transform();
        switch (kind) {
            case Kind::Move:
                tw::moveLocal(t, {1, 2, 3}, 1.0f)
                    .setEase(tw::Ease::OutBounce)
                    .setLoops(-1, tw::LoopType::Yoyo);
                break;
            case Kind::Shake:
                // One round lasts 0.5 s, about 30 frames; without the endless loop the rest of the
                // run would time an idle system.
                tw::shakePosition(t, 20.0f, 0.5f, 10).setLoops(-1);
                break;
            case Kind::Sequence: {
                auto seq = tw::sequence();
                // The scale joins the move in the first half second and the turn follows, so a
                // round takes 1 s.
                seq.append(tw::moveLocal(t, {0, 1, 0}, 0.5f))
                    .join(tw::scale(t, 2.0f, 0.5f))
                    .append(tw::rotateLocal(t, glm::vec3(0, 90, 0), 0.5f));
                seq.setLoops(-1);
                break;
            }
        }
    }
    world.step(1.0 / 60);  // everything started
    for (auto _ : state) {
        // Only the clock is moved here, because a full world step would add other work to the
        // timing.
        world.clock().advance(1.0 / 60);
        sys.afterRoutines();
    }
    // A sequence counts as one item although it holds three tweens.
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_TweenMoves(benchmark::State& s) {
    stepTweens(s, Kind::Move);
}
void BM_TweenShakes(benchmark::State& s) {
    stepTweens(s, Kind::Shake);
}
void BM_TweenSequences(benchmark::State& s) {
    stepTweens(s, Kind::Sequence);
}
BENCHMARK(BM_TweenMoves)->Arg(100)->Arg(1000);
BENCHMARK(BM_TweenShakes)->Arg(100)->Arg(1000);
BENCHMARK(BM_TweenSequences)->Arg(100)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    platform::log::setMinLevel(platform::log::Level::Warn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
