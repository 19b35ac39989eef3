/*
 * Serves device requests made through the static AppServices functions by handing them to one
 * process-wide backend, created as the desktop one on first use and replaceable with setBackend. A
 * facade call fetches a shared pointer under gBackendMutex and runs the backend method with that
 * lock released; dataFolder bypasses the backend and asks the files module. The desktop backend
 * answers from settings, route tables, SDL and the file system, while the recording one appends to
 * a list under its own mutex. Both judge links with isWebUrl.
 */
#include "platform/services/app_services.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <system_error>

#include "platform/files/files.h"
#include "platform/log.h"
#include "platform/services/app_control.h"
#include "platform/services/settings.h"

namespace platform::services {

namespace {

std::mutex gBackendMutex;
std::shared_ptr<AppServicesBackend> gBackend;

// Returns the shared pointer by value, so a backend replaced while another thread is inside one of
// its methods lives until that call ends. The lock covers just the lookup and lazy creation, which
// keeps slow work such as file reads outside it.
std::shared_ptr<AppServicesBackend> current() {
    std::lock_guard lock(gBackendMutex);
    if (!gBackend) gBackend = std::make_shared<DesktopAppServices>();
    return gBackend;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold for bytes from 0x80 up.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

const char* sleepName(SleepTimeout t) {
    return t == SleepTimeout::NeverSleep ? "never" : "system";
}

}  // namespace

std::string_view toString(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait:
            return "portrait";
        case ScreenOrientation::PortraitUpsideDown:
            return "portrait upside down";
        case ScreenOrientation::LandscapeLeft:
            return "landscape left";
        case ScreenOrientation::LandscapeRight:
            return "landscape right";
        case ScreenOrientation::AutoRotation:
            return "auto rotation";
    }
    // Reached by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

bool isWebUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else
        return false;
    // A host must follow the scheme.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    // Comparing as unsigned lets bytes from 0x80 up, as in UTF-8 text, pass; as signed values they
    // would be negative and fall under the 0x20 limit.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

// ---- facade ----

bool AppServices::internetReachable() {
    return current()->internetReachable();
}
bool AppServices::openUrl(std::string_view url) {
    return current()->openUrl(url);
}
void AppServices::quit() {
    current()->quit();
}
void AppServices::setScreenSleep(SleepTimeout timeout) {
    current()->setScreenSleep(timeout);
}
void AppServices::setOrientation(ScreenOrientation orientation) {
    current()->setOrientation(orientation);
}
ScreenOrientation AppServices::orientation() {
    return current()->orientation();
}
bool AppServices::clearDownloadCache() {
    return current()->clearDownloadCache();
}
std::filesystem::path AppServices::cacheFolder() {
    return current()->cacheFolder();
}
std::filesystem::path AppServices::dataFolder() {
    return files::dataFolder();
}

// The returned reference does not own the backend, so it must not be used after a later setBackend
// replaces it.
AppServicesBackend& AppServices::setBackend(std::unique_ptr<AppServicesBackend> backend) {
    std::lock_guard lock(gBackendMutex);
    gBackend = backend ? std::shared_ptr<AppServicesBackend>(std::move(backend))
                       : std::make_shared<DesktopAppServices>();
    return *gBackend;
}

AppServicesBackend& AppServices::backend() {
    return *current();
}

// The pointer is borrowed: the temporary shared pointer is gone when this returns, so the result
// is good only while that backend stays installed.
RecordingAppServices* AppServices::recording() {
    return dynamic_cast<RecordingAppServices*>(current().get());
}

// ---- desktop ----

bool DesktopAppServices::ipv4TableHasDefaultRoute(std::string_view table) {
    // Iface Destination Gateway Flags ...; hex fields, destination 00000000 = default.
    std::istringstream in{std::string(table)};
    std::string line;
    // The first line is dropped unread, so text passed in must start with the header or its first
    // route is lost.
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        // Blank or short lines have fewer than four fields and are skipped rather than ending the
        // scan.
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        if (iface == "lo" || destination != "00000000") continue;
        // Flags are hex text: "0003" gives 3, whose low bit is set, so the route counts, while
        // "0002" has that bit clear and the scan goes on. Text that is not hex parses as 0 and
        // reads as down.
        const unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        if (f & 0x1UL) return true;  // RTF_UP
    }
    return false;
}

bool DesktopAppServices::ipv6TableHasDefaultRoute(std::string_view table) {
    // dest prefixlen src srcprefixlen nexthop metric refcnt use flags iface
    std::istringstream in{std::string(table)};
    std::string line;
    // This table has no header, so the first line is already a route.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string dest, destLen, src, srcLen, nextHop, metric, refcnt, use, flags, iface;
        if (!(fields >> dest >> destLen >> src >> srcLen >> nextHop >> metric >> refcnt >> use >> flags >>
              iface))
            continue;
        // The prefix length must be zero as well as the address, since a zero address with a
        // longer prefix covers just part of the address space.
        if (iface == "lo" || destLen != "00" || dest != std::string(32, '0')) continue;
        // With flags 00000003 the 0x1 bit is set and 0x200 is clear, so the route counts; 00200200
        // has 0x200 set and 0x1 clear, so it does not.
        const unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        // Up, and not a reject route (the kernel keeps a default "unreachable" entry).
        if ((f & 0x1UL) && !(f & 0x200UL)) return true;
    }
    return false;
}

bool DesktopAppServices::internetReachable() {
    if (auto forced = setting(kInternetSetting)) {
        // The match is exact and case-sensitive: "ON" is neither list's word, so it logs the
        // warning and falls through to the routes.
        if (*forced == "on" || *forced == "1" || *forced == "true") return true;
        if (*forced == "off" || *forced == "0" || *forced == "false") return false;
        log::warn("{}=\"{}\" is neither on nor off; checking the routes", kInternetSetting, *forced);
    }
    // A missing or unreadable table becomes empty text, in which both parsers find no route. On a
    // system without these /proc files the answer is therefore false unless the setting forces it.
    auto read = [](const char* path) -> std::string {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return {};
        return files::readAll(path).value_or(std::string());
    };
    return ipv4TableHasDefaultRoute(read("/proc/net/route")) ||
           ipv6TableHasDefaultRoute(read("/proc/net/ipv6_route"));
}

bool DesktopAppServices::openUrl(std::string_view url) {
    if (!isWebUrl(url)) {
        log::warn("openUrl: refused \"{}\": only http and https links are opened", url);
        return false;
    }
    // SDL_OpenURL takes a null-terminated string, which a string_view does not promise, hence the
    // copy.
    const std::string text(url);
    log::info("openUrl: {}", text);
    if (SDL_OpenURL(text.c_str()) != 0) {
        log::warn("openUrl: the browser could not be started: {}", SDL_GetError());
        return false;
    }
    return true;
}

void DesktopAppServices::quit() {
    if (AppControl* app = appControl()) {
        app->quit();
        return;
    }
    log::warn("quit: no app is running");
}

void DesktopAppServices::setScreenSleep(SleepTimeout timeout) {
    log::info("screen sleep: {}", sleepName(timeout));
    if (timeout == SleepTimeout::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void DesktopAppServices::setOrientation(ScreenOrientation orientation) {
    // A desktop window keeps its size; scenes lay themselves out for the window's aspect.
    if (orientation_.exchange(orientation) != orientation)
        log::info("screen orientation requested: {}", toString(orientation));
}

std::filesystem::path DesktopAppServices::cacheFolder() const {
    return files::dataFolder() / "cache";
}

bool DesktopAppServices::clearDownloadCache() {
    const auto folder = cacheFolder();
    std::error_code ec;
    // A cache folder that was never created counts as already cleared.
    if (!std::filesystem::exists(folder, ec)) return true;
    // Only entries inside the folder go; remove_all never follows a symbolic link out.
    bool ok = true;
    // If the folder cannot be opened, ec is set and the iterator starts at its end, so the loop is
    // skipped and the check after it reports the failure.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // Kept apart from ec, which stands for the listing. One entry that cannot be removed makes
        // the result false, but the remaining entries are still tried.
        std::error_code removeError;
        std::filesystem::remove_all(entry.path(), removeError);
        if (removeError) {
            log::warn("clearDownloadCache: cannot remove {}: {}", entry.path().string(),
                      removeError.message());
            ok = false;
        }
    }
    if (ec) {
        log::warn("clearDownloadCache: cannot list {}: {}", folder.string(), ec.message());
        return false;
    }
    log::info("download cache cleared");
    return ok;
}

// ---- recording ----

void RecordingAppServices::record(std::string name, std::string argument) {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(name), std::move(argument)});
}

bool RecordingAppServices::openUrl(std::string_view url) {
    // Recorded before the check, so refused links appear in calls() too.
    record("openUrl", std::string(url));
    return isWebUrl(url);
}

void RecordingAppServices::quit() {
    record("quit", {});
}

void RecordingAppServices::setScreenSleep(SleepTimeout timeout) {
    // record locks and releases mutex_ itself, so it has to run before the lock below; std::mutex
    // is not recursive, and calling record with it held would deadlock.
    record("setScreenSleep", sleepName(timeout));
    std::lock_guard lock(mutex_);
    sleep_ = timeout;
}

void RecordingAppServices::setOrientation(ScreenOrientation orientation) {
    record("setOrientation", std::string(toString(orientation)));
    std::lock_guard lock(mutex_);
    orientation_ = orientation;
}

ScreenOrientation RecordingAppServices::orientation() const {
    std::lock_guard lock(mutex_);
    return orientation_;
}

bool RecordingAppServices::clearDownloadCache() {
    record("clearDownloadCache", {});
    return true;
}

std::filesystem::path RecordingAppServices::cacheFolder() const {
    return files::dataFolder() / "cache";
}

std::vector<RecordingAppServices::Call> RecordingAppServices::calls() const {
    // The copy is made under the lock, so the caller can walk the result while other threads go on
    // recording.
    std::lock_guard lock(mutex_);
    return calls_;
}

int RecordingAppServices::count(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.name == name; }));
}

std::optional<SleepTimeout> RecordingAppServices::screenSleep() const {
    std::lock_guard lock(mutex_);
    // Stays empty until the first setScreenSleep, which lets a test tell "never asked" from either
    // timeout.
    return sleep_;
}

}  // namespace platform::services
