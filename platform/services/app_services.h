#pragma once
// What the app asks of the device: internet reachability, opening a link in the browser,
// quitting, screen sleep, screen orientation, the download cache and the data folder.
//
// Two backends: the desktop one (DesktopAppServices, the default) and a recording one
// for tests (RecordingAppServices) that does nothing but remember every call.
// Main thread, except internetReachable() which is thread-safe.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::services {

enum class SleepTimeout { NeverSleep, SystemSetting };

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

std::string_view toString(ScreenOrientation orientation);

// True for an absolute http:// or https:// address without white space or control
// characters: the only links the app hands to the browser.
bool isWebUrl(std::string_view url);

class RecordingAppServices;

class AppServicesBackend {
public:
    virtual ~AppServicesBackend() = default;
    virtual bool internetReachable() = 0;
    // False when the link was refused or the browser could not be started.
    virtual bool openUrl(std::string_view url) = 0;
    virtual void quit() = 0;
    virtual void setScreenSleep(SleepTimeout timeout) = 0;
    virtual void setOrientation(ScreenOrientation orientation) = 0;
    virtual ScreenOrientation orientation() const = 0;
    // Removes what the download cache folder holds (the folder itself stays). False on
    // a failure (logged).
    virtual bool clearDownloadCache() = 0;
    virtual std::filesystem::path cacheFolder() const = 0;
};

// The static face game code calls.
class AppServices {
public:
    static bool internetReachable();
    static bool openUrl(std::string_view url);
    static void quit();
    static void setScreenSleep(SleepTimeout timeout);
    static void setOrientation(ScreenOrientation orientation);
    static ScreenOrientation orientation();
    static bool clearDownloadCache();
    static std::filesystem::path cacheFolder();
    static std::filesystem::path dataFolder();

    // Replaces the backend (nullptr restores the desktop one). Returns the installed one.
    static AppServicesBackend& setBackend(std::unique_ptr<AppServicesBackend> backend);
    static AppServicesBackend& backend();
    // The backend when it is the recording one (headless runs), else null.
    static RecordingAppServices* recording();
};

// Reachability as the desktop sees it: a default route on an interface other than
// loopback (IPv4 /proc/net/route or IPv6 /proc/net/ipv6_route), unless the
// SPACEHUB_INTERNET setting forces it ("on" / "off").
class DesktopAppServices : public AppServicesBackend {
public:
    bool internetReachable() override;
    bool openUrl(std::string_view url) override;
    void quit() override;
    void setScreenSleep(SleepTimeout timeout) override;
    void setOrientation(ScreenOrientation orientation) override;
    ScreenOrientation orientation() const override { return orientation_; }
    bool clearDownloadCache() override;
    std::filesystem::path cacheFolder() const override;

    // Parsers of the kernel's route tables (text as read from /proc), exposed for tests.
    static bool ipv4TableHasDefaultRoute(std::string_view table);
    static bool ipv6TableHasDefaultRoute(std::string_view table);

private:
    std::atomic<ScreenOrientation> orientation_{ScreenOrientation::LandscapeLeft};
};

// Remembers every call in order; reachability is whatever the test sets.
class RecordingAppServices : public AppServicesBackend {
public:
    struct Call {
        std::string name;  // "openUrl", "quit", "setScreenSleep", "setOrientation", "clearDownloadCache"
        std::string argument;
        bool operator==(const Call&) const = default;
    };

    std::atomic<bool> reachable{true};

    bool internetReachable() override { return reachable.load(); }
    bool openUrl(std::string_view url) override;
    void quit() override;
    void setScreenSleep(SleepTimeout timeout) override;
    void setOrientation(ScreenOrientation orientation) override;
    ScreenOrientation orientation() const override;
    bool clearDownloadCache() override;
    std::filesystem::path cacheFolder() const override;

    std::vector<Call> calls() const;
    int count(std::string_view name) const;
    std::optional<SleepTimeout> screenSleep() const;

private:
    void record(std::string name, std::string argument);
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    std::optional<SleepTimeout> sleep_;
};

}  // namespace platform::services
