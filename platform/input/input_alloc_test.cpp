// beginFrame() must not touch the heap once its buffers have grown to the game's usual load.
// Counts every operator new in this binary while a flag is up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/input/input.h"
#include "platform/testing/allocation_counter.h"

namespace {
using platform::testing::allocs::allocations;
using platform::testing::allocs::counting;
}  // namespace

namespace platform {
namespace {

// A busy stretch of play: taps, a double tap, a Ctrl-drag twist, a wheel pinch, several fingers
// and keys. Returns the allocations made inside beginFrame().
long playAndCount(InputState& in) {
    long inFrames = 0;
    auto frame = [&] {
        allocations = 0;
        counting = true;
        in.beginFrame();
        counting = false;
        inFrames += allocations;
    };
    for (int round = 0; round < 3; ++round) {
        in.injectPointerDown({10, 10});
        in.injectPointerUp({10, 10});
        in.injectPointerDown({20, 20});
        in.injectPointerUp({20, 20});
        for (int f = 0; f < 5; ++f) frame();

        in.injectKeyDown(Key::LeftCtrl);
        in.injectPointerDown({100, 100});
        frame();
        for (int f = 0; f < 10; ++f) {
            in.injectPointerMove({100.0f + f, 100.0f - f});
            in.injectKeyDown(Key::A);
            in.injectKeyUp(Key::A);
            frame();
        }
        in.injectPointerUp({90, 90});
        in.injectKeyUp(Key::LeftCtrl);
        frame();
        frame();

        in.injectWheel(2.0f);
        for (int f = 0; f < 8; ++f) frame();

        for (int id = 1; id <= 5; ++id) in.injectPointerDown({float(id * 10), 5}, id);
        frame();
        for (int id = 1; id <= 5; ++id) in.injectPointerMove({float(id * 10), 50}, id);
        frame();
        for (int id = 1; id <= 5; ++id) in.injectPointerUp({float(id * 10), 60}, id);
        frame();
        frame();
    }
    return inFrames;
}

TEST(InputAllocation, BeginFrameAllocatesNothingInSteadyState) {
    InputState in;
    playAndCount(in);  // warm-up: buffers grow to this load
    EXPECT_EQ(playAndCount(in), 0);
    // The counter works at all (so a zero above means something).
    counting = true;
    allocations = 0;
    void* volatile probe = ::operator new(8);  // a direct call, which cannot be elided
    ::operator delete(probe);
    counting = false;
    EXPECT_EQ(allocations, 1);
}

}  // namespace
}  // namespace platform
