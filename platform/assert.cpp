/*
 * Holds one process-wide assert hook and runs the failure path: hook, error line, abort. A hook
 * that throws skips the last two.
 */
#include "platform/assert.h"

#include <cstdlib>
#include <mutex>

#include "platform/log.h"

namespace platform {

namespace {
std::mutex gHookMutex;
AssertHook gHook;
}  // namespace

AssertHook setAssertHook(AssertHook hook) {
    std::lock_guard lock(gHookMutex);
    AssertHook old = std::move(gHook);
    gHook = std::move(hook);
    return old;
}

void assertFailed(AssertFailure failure) {
    AssertHook hook;
    {
        std::lock_guard lock(gHookMutex);
        // Copied so the hook runs without the lock and may call setAssertHook() itself without
        // deadlocking.
        hook = gHook;
    }
    if (hook) hook(failure);  // may throw: a test catching the failure
    log::error("assertion failed at {}:{}: {} ({})", failure.file, failure.line, failure.message,
               failure.condition);
    std::abort();
}

}  // namespace platform
