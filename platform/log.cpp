/*
 * Drops lines below the minimum level, then passes the rest under one mutex to the installed sink,
 * or to stderr when there is none.
 */
#include "platform/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform::log {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
Sink& sink() {
    static Sink s;
    return s;
}
std::atomic<int> minLevel{0};

const char* prefix(Level level) {
    switch (level) {
        case Level::Info: return "info";
        case Level::Warn: return "warn";
        case Level::Error: return "error";
    }
    return "?";
}

}  // namespace

void write(Level level, std::string_view message) {
    if (static_cast<int>(level) < minLevel.load(std::memory_order_relaxed)) return;
    // Held while the sink runs, so a sink must not call setSink or log a line that passes the
    // level check.
    std::lock_guard lock(sinkMutex());
    if (sink()) {
        sink()(level, message);
        return;
    }
    // The view need not end in a null character, so its length bounds the print.
    std::fprintf(stderr, "[%s] %.*s\n", prefix(level), static_cast<int>(message.size()), message.data());
}

Sink setSink(Sink s) {
    std::lock_guard lock(sinkMutex());
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void setMinLevel(Level level) { minLevel.store(static_cast<int>(level), std::memory_order_relaxed); }

}  // namespace platform::log
