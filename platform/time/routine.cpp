// Coroutine plumbing of Routine: sub-routines, the end of a routine, and the awaiters
// recording what a suspended routine waits for.
#include <exception>

#include "platform/log.h"
#include "platform/time/routine_state.h"

namespace platform {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.state) p.state->leaf = p.parent;
        return p.parent;
    }
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Game logic does not throw across the frame loop; if it does, the routine ends.
    try {
        throw;
    } catch (const std::exception& e) {
        log::error("routine ended by an exception: {}", e.what());
    } catch (...) {
        log::error("routine ended by an unknown exception");
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    promise_type& child = h_.promise();
    child.state = awaiting.promise().state;
    child.parent = awaiting;
    if (child.state) child.state->leaf = h_;
    return h_;
}

namespace detail {

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->kind = kind;
    s->suspendFrame = s->clock->frameCount;
    if (kind == WaitKind::Scaled) s->wakeAt = s->clock->time + seconds;
    if (kind == WaitKind::Realtime) s->wakeAt = s->clock->unscaledTime + seconds;
}

void UntilAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->kind = WaitKind::Until;
    s->suspendFrame = s->clock->frameCount;
    s->pred = std::move(pred);
    s->negate = negate;
}

}  // namespace detail
}  // namespace platform
