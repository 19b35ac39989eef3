#pragma once
// The app's files: where they live, reading them whole, replacing them atomically,
// and number text that does not depend on the process locale.
// Every function logs its own failures (platform/log.h) and returns a safe value.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

// The folder the app keeps its saved data in; created if missing. Resolution order:
// setDataFolder's path, else $SPACEHUB_DATA_DIR, else SDL_GetPrefPath("Spacehub", "SpaceHub").
// Thread-safe.
std::filesystem::path dataFolder();

// Overrides dataFolder() (tests, headless runs). An empty path restores the default resolution.
void setDataFolder(std::filesystem::path folder);

// True when something exists at `path`; false on any error.
[[nodiscard]] bool exists(const std::filesystem::path& path);

// The whole file, byte for byte; nullopt (with a log line) if it cannot be opened or read.
[[nodiscard]] std::optional<std::string> readAll(const std::filesystem::path& path);

// Replaces `path` with `contents` so that a reader or a crash sees either the old file or the
// new one, never a mix: a temp file in the same folder is written, flushed, fsynced and renamed
// over the target, then the folder is fsynced. The folder must exist. Returns false (with a log
// line) on any failure. A failure before the rename leaves the old file as it was and no temp
// file behind; if only the final folder sync fails, the new contents are in place but may not
// survive a power cut, and false still says so.
bool atomicWrite(const std::filesystem::path& path, std::string_view contents);

// Shortest text that parses back to exactly the same value, always with '.' as the decimal
// point whatever the locale ("0.1", "-2.5", "1e-05", "inf", "nan").
std::string formatNumber(double value);
std::string formatNumber(float value);

// Parse C-locale number text. The whole string must be the number, apart from surrounding
// white space and one optional leading '+'; out-of-range values fail. No log line: callers know
// what the text was for and say so themselves.
[[nodiscard]] std::optional<double> parseDouble(std::string_view text);
[[nodiscard]] std::optional<float> parseFloat(std::string_view text);
[[nodiscard]] std::optional<long long> parseInt(std::string_view text);

}  // namespace platform::files
