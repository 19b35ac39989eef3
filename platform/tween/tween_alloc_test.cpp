// Stepping running tweens must not touch the heap: games run dozens of them every frame.
// Counts every operator new in this binary while a flag is up.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/testing/allocation_counter.h"
#include "platform/testing/harness.h"
#include "platform/tween/tween.h"

namespace {
using platform::testing::allocs::allocations;
using platform::testing::allocs::counting;
}  // namespace

namespace {

namespace tw = platform::tween;

TEST(TweenAllocation, SteppingTweensShakesAndSequencesAllocatesNothing) {
    platform::testing::Harness h;
    h.loadBuilt("S", [](platform::SceneBuilder& b) {
        for (int i = 0; i < 20; ++i) b.object(fmt::format("O{}", i));
    });
    auto& sys = tw::TweenSystem::of(h.world());
    int updates = 0;
    for (int i = 0; i < 20; ++i) {
        auto& t = h.find(fmt::format("O{}", i))->transform();
        tw::moveLocal(t, {1, 2, 3}, 10).setEase(tw::Ease::OutBounce).onUpdate([&updates] { ++updates; });
        tw::scale(t, 2.0f, 0.5f).setLoops(-1, tw::LoopType::Yoyo);
        tw::rotateLocal(t, glm::vec3(0, 90, 0), 10);
        tw::shakePosition(t, 10, 0.5f, 20);
        auto seq = tw::sequence();
        seq.append(tw::moveLocal(t, {0, 5, 0}, 0.25f))
            .appendCallback([] {})
            .append(tw::scale(t, 1.0f, 0.25f));
        seq.setLoops(-1);
    }
    h.step(3);  // everything has started and made its buffers
    allocations = 0;
    counting = true;
    for (int i = 0; i < 120; ++i) sys.afterRoutines();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(updates, 20 * 120);
}

}  // namespace
