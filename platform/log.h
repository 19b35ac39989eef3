#pragma once
// The engine's log console: one plain text line per call, on stderr.
// Safe to call from any thread.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace platform::log {

enum class Level { Info, Warn, Error };

// Writes one line. Lines from several threads never interleave.
void write(Level level, std::string_view message);

// Replaces where lines go (tests capture them); an empty function restores stderr.
// Returns the previous sink.
using Sink = std::function<void(Level, std::string_view)>;
Sink setSink(Sink sink);

// Lines below this level are dropped (the benchmarks mute Info).
void setMinLevel(Level level);

template <class... A>
void info(fmt::format_string<A...> f, A&&... args) {
    write(Level::Info, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void warn(fmt::format_string<A...> f, A&&... args) {
    write(Level::Warn, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void error(fmt::format_string<A...> f, A&&... args) {
    write(Level::Error, fmt::format(f, std::forward<A>(args)...));
}

}  // namespace platform::log
