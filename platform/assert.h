#pragma once
// The engine's assert: a broken rule of the engine's API (an empty Ref dereferenced, no
// World to run in) stops the program with a message that says what the caller did wrong,
// in every build type, instead of a null dereference later on.
//
//   PLATFORM_ASSERT(ptr, "Ref<{}>: dereferencing an empty handle; test it first", name);
//
// The failure goes to the assert hook first. The default hook writes the message as an
// error line (file and line included); a test installs its own hook to catch the failure
// (a hook that throws unwinds out of the failed call). When the hook returns, the program
// aborts.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace platform {

struct AssertFailure {
    const char* file = "";
    int line = 0;
    const char* condition = "";  // the source text of the failed condition
    std::string message;         // what the caller did wrong
};

// Replaces the hook; an empty function restores the default. Returns the previous hook.
// Main thread (install it before the code under test runs).
using AssertHook = std::function<void(const AssertFailure&)>;
AssertHook setAssertHook(AssertHook hook);

// Reports the failure to the hook, then aborts (if the hook returned).
[[noreturn]] void assertFailed(AssertFailure failure);

namespace detail {
template <class... A>
[[noreturn]] void assertFailedFormat(const char* file, int line, const char* condition,
                                     fmt::format_string<A...> f, A&&... args) {
    assertFailed({file, line, condition, fmt::format(f, std::forward<A>(args)...)});
}
}  // namespace detail

}  // namespace platform

// Checks `cond` in every build type; the message is a fmt format string with arguments.
#define PLATFORM_ASSERT(cond, ...)                                                          \
    do {                                                                                    \
        if (!(cond)) [[unlikely]]                                                           \
            ::platform::detail::assertFailedFormat(__FILE__, __LINE__, #cond, __VA_ARGS__); \
    } while (false)
