/*
 * Checks link filtering, route table parsing, cache clearing, forced reachability and the
 * recording backend. The filter and the parsers work on plain text, so they run from literal cases
 * without touching the network. The cache and settings tests point the data folder at a temporary
 * directory, and the last test installs its own backend. Both are shared state, so each test puts
 * them back before it ends.
 */
#include "platform/services/app_services.h"

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "platform/files/test_support.h"

namespace platform::services {
namespace {

TEST(AppServices, OnlyWebLinksAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The refused cases cover other schemes, a missing host, embedded white space and a missing
    // scheme; the upper-case one shows that the scheme is matched without regard to case.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"http://example.com/a?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nX", false},
        {"", false},
        {"example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isWebUrl(c.url), c.ok) << c.url;
}

}  // namespace
}  // namespace platform::services

namespace platform::services {
namespace {

TEST(AppServices, ADefaultRouteOffLoopbackMeansReachable) {
    // The IPv4 parser discards its first line, so each real table has to begin with this header.
    const std::string header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char* name;
        std::string table;
        bool reachable;
    };
    // The "down" row differs from the good one only in its flags, 0002 instead of 0003, which
    // isolates the test of the low bit. In the garbage case the first line is taken as the header
    // and the second has too few fields.
    const Case cases[] = {
        {"default via eth0", header + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", true},
        {"only a local subnet", header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         false},
        {"default route down", header + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n",
         false},
        {"default via loopback", header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",
         false},
        {"empty table", header, false},
        {"garbage", "not a route table\n\x01\x02", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopAppServices::ipv4TableHasDefaultRoute(c.table), c.reachable) << c.name;

    const std::string zeros(32, '0');
    const std::string v6Default = zeros + " 00 " + zeros +
                                  " 00 fe800000000000000000000000000001 00000400 00000001 "
                                  "00000000 00000003 wlan0\n";
    // Both the interface name lo and the flags, with 0x200 set and 0x1 clear, rule this row out.
    const std::string v6Reject =
        zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200       lo\n";
    EXPECT_TRUE(DesktopAppServices::ipv6TableHasDefaultRoute(v6Default));
    EXPECT_FALSE(DesktopAppServices::ipv6TableHasDefaultRoute(v6Reject));
}

TEST(AppServices, ClearingTheDownloadCacheTouchesNothingOutsideIt) {
    testsupport::TempDir dir;
    files::setDataFolder(dir.path());
    namespace fs = std::filesystem;
    fs::create_directories(dir / "cache/sub");
    fs::create_directories(dir / "keep");
    ASSERT_TRUE(files::atomicWrite(dir / "cache/a.bin", "a"));
    ASSERT_TRUE(files::atomicWrite(dir / "cache/sub/b.bin", "b"));
    ASSERT_TRUE(files::atomicWrite(dir / "keep/save.xml", "<save/>"));
    ASSERT_TRUE(files::atomicWrite(dir / "prefs.db", "x"));
    // The link sits inside the cache but points to a folder outside it. Clearing must remove the
    // link itself and leave keep/save.xml alone, which the checks below confirm from both sides.
    fs::create_directory_symlink(dir / "keep", dir / "cache/link");

    // Built directly rather than through AppServices, so the installed backend is not disturbed.
    DesktopAppServices services;
    EXPECT_EQ(services.cacheFolder(), dir / "cache");
    EXPECT_TRUE(services.clearDownloadCache());
    EXPECT_TRUE(fs::exists(dir / "cache"));
    EXPECT_TRUE(fs::is_empty(dir / "cache"));
    EXPECT_TRUE(fs::exists(dir / "keep/save.xml")) << "the cache's link led out of it and was followed";
    EXPECT_TRUE(fs::exists(dir / "prefs.db"));
    files::setDataFolder({});
}

TEST(AppServices, TheSettingsFileCanForceReachability) {
    testsupport::TempDir dir;
    files::setDataFolder(dir.path());
    DesktopAppServices services;
    // The same services object is used across the rewrites, so the test also requires a changed
    // file to be seen at the next call.
    ASSERT_TRUE(files::atomicWrite(dir / "settings.json", R"({"SPACEHUB_INTERNET": "off"})"));
    EXPECT_FALSE(services.internetReachable());
    ASSERT_TRUE(files::atomicWrite(dir / "settings.json", R"({"SPACEHUB_INTERNET": "on"})"));
    EXPECT_TRUE(services.internetReachable());
    // A damaged file is ignored (the routes decide) and never fatal.
    ASSERT_TRUE(files::atomicWrite(dir / "settings.json", "{broken"));
    // The result is not checked because it depends on the routes of the machine running the test;
    // the call just has to return.
    services.internetReachable();
    files::setDataFolder({});
}

TEST(AppServices, TheRecordingBackendKeepsEveryCallInOrder) {
    // The downcast is valid because setBackend returns the very object passed in. The reference
    // does not own it, so rec must not be used after the backend is replaced at the end.
    auto& rec =
        static_cast<RecordingAppServices&>(AppServices::setBackend(std::make_unique<RecordingAppServices>()));
    AppServices::setScreenSleep(SleepTimeout::NeverSleep);
    AppServices::setOrientation(ScreenOrientation::Portrait);
    EXPECT_FALSE(AppServices::openUrl("file:///etc/passwd"));
    EXPECT_TRUE(AppServices::openUrl("https://example.com"));
    AppServices::clearDownloadCache();
    AppServices::quit();
    using Call = RecordingAppServices::Call;
    // The refused file link is expected in the list as well. Calls without an argument are stored
    // with an empty one.
    EXPECT_EQ(rec.calls(), (std::vector<Call>{{"setScreenSleep", "never"},
                                              {"setOrientation", "portrait"},
                                              {"openUrl", "file:///etc/passwd"},
                                              {"openUrl", "https://example.com"},
                                              {"clearDownloadCache", ""},
                                              {"quit", ""}}));
    // Reading the orientation or the reachability adds no entry to the list.
    EXPECT_EQ(AppServices::orientation(), ScreenOrientation::Portrait);
    rec.reachable = false;
    EXPECT_FALSE(AppServices::internetReachable());
    AppServices::setBackend(nullptr);
}

}  // namespace
}  // namespace platform::services
