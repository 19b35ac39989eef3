#pragma once
// Routines: resumable sequences in time, written as C++20 coroutines.
//
//   platform::Routine Splash::sequence() {
//       co_await platform::wait(2.0);          // scaled seconds
//       showBanner();
//       co_await platform::waitRealtime(0.5);  // unscaled seconds
//       co_await platform::nextFrame();
//       co_await platform::waitUntil([this] { return ready_; });
//       co_await fadeOut();                    // another routine, run to its end
//   }
//   startRoutine(sequence());
//
// A Routine does nothing until a component starts it; then its body runs at once up to
// its first co_await. Waits resume in the routine phase of a later frame (see
// the scheduler in platform/core/scheduler.h). Routines take parameters by value and must
// not capture references to locals of the caller.
//
// g++ 12 destroys a lambda (or any temporary object) built inside a co_await expression
// twice when it holds a copy of a local with a destructor (a std::string, a vector):
// name such a lambda first (`auto ready = [name] {...}; co_await waitUntil(ready);`) or
// capture `this`.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

namespace detail {
struct RoutineState;
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineState* state = nullptr;
        Handle parent;  // the routine awaiting this one, if any
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it as a sub-routine: it starts at once and the awaiting
    // routine resumes when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : h_(h) {}
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Identifies a running routine for stopRoutine. Empty when default-constructed, when
// the start was refused, or after the routine has been stopped through it.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

enum class WaitKind : std::uint8_t { None, NextFrame, Scaled, Realtime, Until };

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct UntilAwaiter {
    std::function<bool()> pred;
    bool negate;
    bool await_ready() const { return pred && (pred() != negate); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace detail

// Scaled seconds: stalls while the time scale is 0.
inline detail::WaitAwaiter wait(double seconds) {
    return {detail::WaitKind::Scaled, seconds};
}
// Unscaled seconds: runs on at time scale 0.
inline detail::WaitAwaiter waitRealtime(double seconds) {
    return {detail::WaitKind::Realtime, seconds};
}
inline detail::WaitAwaiter nextFrame() {
    return {detail::WaitKind::NextFrame, 0};
}
// Checked once per frame in the routine phase; no suspension when already true.
inline detail::UntilAwaiter waitUntil(std::function<bool()> pred) {
    return {std::move(pred), false};
}
inline detail::UntilAwaiter waitWhile(std::function<bool()> pred) {
    return {std::move(pred), true};
}

}  // namespace platform
