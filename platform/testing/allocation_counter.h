#pragma once
// Heap-allocation counting for tests that check a steady frame allocates nothing. Link
// `platform_allocation_counter` into the test binary: it replaces the global operator
// new/delete for that binary, counting every new while `counting` is up.
//
//   allocations = 0;
//   counting = true;
//   world.step(dt);
//   counting = false;
//   EXPECT_EQ(allocations, 0);

#include <atomic>

namespace platform::testing::allocs {

extern std::atomic<bool> counting;
extern std::atomic<long> allocations;

}  // namespace platform::testing::allocs
