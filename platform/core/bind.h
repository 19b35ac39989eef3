#pragma once
// Binding a callback to the object it acts on, so that it cannot outlive it:
//
//   kit::button(bar, "Play", ..., platform::bind(manager, &MainMenu::StartGame));
//   fadeOut.onComplete(platform::bind(*this, [](Fader& f) { f.hide(); }));
//
// bind(owner, fn) returns a callable holding a Ref to `owner`. Called after the owner has
// been destroyed (or while its destroy is pending) it does nothing; otherwise it calls
// `fn` as the first of these that fits the call's arguments `args...`:
//   fn(owner, args...)    a member function of the owner, or a lambda taking the owner first
//   fn(owner)             the same, ignoring the arguments (a toggle's bool, say)
//   fn(args...), fn()     a plain callable; the owner only gates it
// Events take owners directly: `event.add(owner, fn)` (see event.h) follows the same rules.

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/ref.h"

namespace platform {

namespace detail {

template <class F, class Owner, class... A>
void callBound(F& fn, Owner& owner, A&&... args) {
    if constexpr (std::is_invocable_v<F&, Owner&, A...>) {
        std::invoke(fn, owner, std::forward<A>(args)...);
    } else if constexpr (std::is_invocable_v<F&, Owner&>) {
        std::invoke(fn, owner);
    } else if constexpr (std::is_invocable_v<F&, A...>) {
        std::invoke(fn, std::forward<A>(args)...);
    } else {
        static_assert(
            std::is_invocable_v<F&>,
            "bind/Event::add(owner, fn): fn must take (Owner&, args...), (Owner&), (args...) or ()");
        std::invoke(fn);
    }
}

// The owner still takes callbacks: alive and not waiting for its destroy.
template <class Owner>
bool takesCallbacks(const Owner* owner) {
    return owner && !owner->destroyPending();
}

}  // namespace detail

template <class Owner, class F>
[[nodiscard]] auto bind(Owner& owner, F fn) {
    return [ref = Ref<Owner>(&owner), fn = std::move(fn)](auto&&... args) mutable {
        Owner* o = ref.get();
        if (!detail::takesCallbacks(o)) return;
        detail::callBound(fn, *o, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace platform
