#pragma once
// What a running routine's coroutine frames share with whoever resumes them: the wait
// it is suspended on and the innermost sub-routine to resume. The scheduler in
// platform/core owns one per started routine (and adds its owner); the awaiters in
// routine.h write it when a routine suspends.

#include <cstdint>
#include <functional>

#include "platform/time/routine.h"
#include "platform/time/time.h"

namespace platform::detail {

struct RoutineState {
    std::uint64_t id = 0;
    Routine::Handle top;   // owned
    Routine::Handle leaf;  // the innermost running sub-routine
    WaitKind kind = WaitKind::None;
    double wakeAt = 0;
    std::int64_t suspendFrame = 0;
    std::function<bool()> pred;
    bool negate = false;
    bool running = false;
    bool finished = false;
    bool stopped = false;
    const Clock* clock = nullptr;
};

}  // namespace platform::detail
