/*
 * Locates the data folder, reads whole files, replaces files atomically and converts numbers to
 * and from text. The folder comes from an override, then an environment variable, then SDL's
 * per-user path, looked up under one mutex. A write goes to a temporary file beside the target, is
 * synced and then renamed over it, so a reader finds either the old contents or the new. File
 * failures are logged and returned as an empty optional or false.
 */
#include "platform/files/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "platform/log.h"

namespace platform::files {
namespace fs = std::filesystem;

namespace {

// Local statics are built on first use, so these three accessors also work when called from
// another file's static initialiser.
std::mutex& folderMutex() {
    static std::mutex m;
    return m;
}
fs::path& folderOverride() {
    static fs::path p;
    return p;
}
fs::path& cachedPrefPath() {
    static fs::path p;
    return p;
}

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Called with folderMutex held.
fs::path resolveDataFolder() {
    // The override and the variable are looked at on each call, ahead of the cache, so a later
    // change to either still takes effect. An empty variable counts as unset.
    if (!folderOverride().empty()) return folderOverride();
    if (const char* env = std::getenv("SPACEHUB_DATA_DIR"); env && *env) return fs::path(env);
    // The temporary fallback is cached as well, so its error is logged once rather than on each
    // call.
    if (cachedPrefPath().empty()) {
        if (char* pref = SDL_GetPrefPath("Spacehub", "SpaceHub")) {
            // SDL's path ends in a separator. It is stripped, but a lone "/" is kept.
            std::string text(pref);
            SDL_free(pref);
            while (text.size() > 1 && text.back() == '/') text.pop_back();
            cachedPrefPath() = fs::path(text);
        } else {
            std::error_code ec;
            fs::path tmp = fs::temp_directory_path(ec);
            if (ec) tmp = "/tmp";
            cachedPrefPath() = tmp / "SpaceHub";
            log::error("files: no per-user data folder ({}); using {}, saved data may not last",
                       SDL_GetError(), cachedPrefPath().string());
        }
    }
    return cachedPrefPath();
}

// Retries short writes and EINTR; false with errno set on failure.
bool writeFully(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Returns a view into the caller's text, so it must not outlive it. " +5\n" becomes "5", and text
// of nothing but whitespace becomes empty.
std::string_view trim(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\f\v";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(space);
    text = text.substr(first, last - first + 1);
    // from_chars takes no '+', but hand-edited files have them; "+-1" stays invalid.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

// The number must use up the whole trimmed text: "12px" fails because parsing stops at the "p",
// and "1.5" fails as an integer. Values out of range give an empty result too.
template <class T>
std::optional<T> parseWhole(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Without a precision, to_chars gives the shortest text that parses back to the same value.
// Keeping the type matters: 0.1f gives "0.1", but widened to double it would give a long tail of
// digits.
template <class T>
std::string formatShortest(T value) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{}) return "0";  // cannot happen: 64 bytes hold any double
    // to_chars writes no terminator, so the end pointer sets the length.
    return std::string(buf, ptr);
}

}  // namespace

// The lock covers only the lookup. Creation runs outside it, and create_directories accepts a
// folder another thread has just made. The path is returned even if creation fails, so callers
// meet the error when they open a file.
fs::path dataFolder() {
    fs::path folder;
    {
        std::lock_guard lock(folderMutex());
        folder = resolveDataFolder();
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) log::error("files: cannot create data folder {}: {}", folder.string(), ec.message());
    }
    return folder;
}

// An empty path removes the override.
void setDataFolder(fs::path folder) {
    std::lock_guard lock(folderMutex());
    folderOverride() = std::move(folder);
}

bool exists(const fs::path& path) {
    std::error_code ec;
    // A path that cannot be examined, for lack of permission for instance, counts as absent.
    return fs::exists(path, ec) && !ec;
}

std::optional<std::string> readAll(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log::warn("files: cannot open {}: {}", path.string(), errnoText(errno));
        return std::nullopt;
    }
    struct stat st {};
    // Opening a folder for reading succeeds, so it has to be caught here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        log::warn("files: cannot read {}: it is a folder", path.string());
        return std::nullopt;
    }
    std::string out;
    // The size is just a hint for the reservation. Reading goes on until the end, so a file that
    // grows or reports a size of zero is still read whole.
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close() may overwrite errno.
            int err = errno;
            ::close(fd);
            log::warn("files: cannot read {}: {}", path.string(), errnoText(err));
            return std::nullopt;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool atomicWrite(const fs::path& path, std::string_view contents) {
    // With the process id, the counter gives concurrent writers different temporary names. O_EXCL
    // then refuses a leftover file of the same name.
    static std::atomic<unsigned> serial{0};
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") {
        log::error("files: cannot write {}: not a file name", path.string());
        return false;
    }
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    // Same folder as the target, so the rename never crosses file systems.
    const fs::path temp = folder / fmt::format(".{}.tmp-{}-{}", name, static_cast<long>(::getpid()),
                                               serial.fetch_add(1, std::memory_order_relaxed));

    // Keep the permissions of the file being replaced.
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        log::error("files: cannot write {}: creating {} failed: {}", path.string(), temp.string(),
                   errnoText(errno));
        return false;
    }
    // The error arrives as an argument, so it is captured before close() and unlink() can change
    // errno.
    auto fail = [&](const char* step, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        log::error("files: cannot write {}: {} failed: {}; the old file is unchanged", path.string(), step,
                   errnoText(err));
        return false;
    };
    if (!writeFully(fd, contents)) return fail("write", errno);
    // Under a umask of 022, a kept mode of 0666 would be created as 0644; this restores 0666.
    if (::fchmod(fd, mode) != 0) return fail("chmod", errno);  // undo the umask for a kept mode
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (::fsync(fd) != 0) return fail("fsync", errno);
    int closed = ::close(fd);
    // Cleared before the result is checked, so fail() does not close the same number again;
    // another thread may already have reused it.
    fd = -1;
    if (closed != 0) return fail("close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);

    // Without this the rename itself may not survive a power cut.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on false no longer means the old file is intact: the new contents are in place,
    // but may not survive a power cut.
    if (dirFd < 0) {
        log::error("files: wrote {} but cannot open its folder to sync it: {}", path.string(),
                   errnoText(errno));
        return false;
    }
    int synced = ::fsync(dirFd);
    int err = errno;
    ::close(dirFd);
    // Some file systems cannot sync a folder at all; the data itself is already synced.
    if (synced != 0 && err != EINVAL && err != ENOTSUP) {
        log::error("files: wrote {} but syncing its folder failed: {}", path.string(), errnoText(err));
        return false;
    }
    return true;
}

std::string formatNumber(double value) { return formatShortest(value); }
std::string formatNumber(float value) { return formatShortest(value); }

std::optional<double> parseDouble(std::string_view text) { return parseWhole<double>(text); }
std::optional<float> parseFloat(std::string_view text) { return parseWhole<float>(text); }
std::optional<long long> parseInt(std::string_view text) { return parseWhole<long long>(text); }

}  // namespace platform::files
