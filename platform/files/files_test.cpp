/*
 * Runs the data-folder, file and number-text functions against a real file system, process limits
 * and locales. Each file test works in its own TempDir and, where failures matter, records log
 * lines with LogCapture, so it can check the return value, the message and what is left on disk
 * together. Several tests change state the whole process shares: environment variables, the
 * data-folder override, the file-size limit, a signal handler and the global locale. That state is
 * put back, mostly by scope guards, so declaration order inside a test decides the order of
 * undoing. The number tests share expectRoundTrip, which is run both under the default locale and
 * under one with a decimal comma.
 */
#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <locale>
#include <random>
#include <sstream>

#include "platform/files/test_support.h"

// POSIX leaves this declaration to the program; posix_spawnp needs it to hand our environment on
// to localedef.
extern char** environ;

namespace platform::files {
namespace {
using testsupport::LogCapture;
using testsupport::TempDir;
namespace fs = std::filesystem;

// Sets an environment variable for one scope, restoring the old value after.
class ScopedEnv {
public:
    // A null `value` unsets the variable for the scope, which is different from setting it to an
    // empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once the variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, so it is removed again
        // instead of being left behind empty.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Kept as a bare pointer, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Walks the resolution order from the weakest source to the strongest, then removes the override
// to see the environment variable take effect again.
TEST(DataFolder, OverrideBeatsEnvironmentBeatsPerUserFolder) {
    TempDir t;
    // On Linux SDL_GetPrefPath builds its result under XDG_DATA_HOME, so pointing that at the
    // scratch folder keeps the test out of the real user's data.
    ScopedEnv xdg("XDG_DATA_HOME", (t / "xdg").c_str());
    setDataFolder({});
    {
        // Unset explicitly, because a value inherited from the shell would win over the per-user
        // folder and hide it.
        ScopedEnv env("SPACEHUB_DATA_DIR", nullptr);
        const fs::path expected = t / "xdg" / "Spacehub" / "SpaceHub";
        EXPECT_EQ(dataFolder(), expected);
        EXPECT_TRUE(fs::is_directory(expected));
    }
    // Two levels that do not exist yet, so creating just the last folder would not be enough.
    ScopedEnv env("SPACEHUB_DATA_DIR", (t / "env" / "deep").c_str());
    EXPECT_EQ(dataFolder(), t / "env" / "deep");
    EXPECT_TRUE(fs::is_directory(t / "env" / "deep")) << "created if missing";

    setDataFolder(t / "override");
    EXPECT_EQ(dataFolder(), t / "override");
    EXPECT_TRUE(fs::is_directory(t / "override"));

    // Besides checking the fallback, this leaves no override pointing into a folder that is about
    // to be deleted.
    setDataFolder({});
    EXPECT_EQ(dataFolder(), t / "env" / "deep");
}

TEST(ReadAll, MissingFileOrFolderGivesNulloptAndWarns) {
    TempDir t;
    LogCapture log;
    EXPECT_FALSE(readAll(t / "missing.txt").has_value());
    EXPECT_TRUE(log.has(log::Level::Warn, {"missing.txt"}));
    log.clear();
    // A folder exists but has no contents to read as a file, so it must fail too, with a message
    // that says why.
    EXPECT_FALSE(readAll(t.path()).has_value());
    EXPECT_TRUE(log.has(log::Level::Warn, {"folder"}));
    EXPECT_FALSE(files::exists(t / "missing.txt"));
    EXPECT_TRUE(files::exists(t.path()));
}

TEST(AtomicWrite, ReplacesBinaryContentsKeepsModeLeavesNoTemp) {
    TempDir t;
    const fs::path file = t / "save.bin";
    ASSERT_TRUE(atomicWrite(file, "first"));
    EXPECT_EQ(readAll(file), "first");

    // The rename puts a new file in place of the old one, so the mode survives only if it is
    // carried over. 0600 differs from the 0644 a new file gets under the common umask of 022.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    std::string blob;
    // 7 and 256 have no common factor, so each run of 256 bytes holds every byte value once.
    for (int i = 0; i < 100000; ++i) blob.push_back(static_cast<char>(i * 7 % 256));  // NULs included
    ASSERT_TRUE(atomicWrite(file, blob));
    EXPECT_EQ(readAll(file), blob);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file-type bits, leaving the permission bits to compare.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // Empty contents are a valid file: readAll must give an empty string here, not nullopt.
    ASSERT_TRUE(atomicWrite(file, ""));
    EXPECT_EQ(readAll(file), "");
    EXPECT_EQ(t.entries(), std::vector<std::string>{"save.bin"});
}

// Each case makes the write fail a different way; none may touch what was there before.
TEST(AtomicWrite, FailureReportsFalseAndKeepsOldState) {
    // setup prepares the scratch folder for one kind of failure and names the path to write to.
    struct Case {
        const char* name;
        std::function<fs::path(const TempDir&)> setup;  // returns the target
    };
    const Case cases[] = {
        {"folder missing", [](const TempDir& t) { return t / "nope" / "save.bin"; }},
        {"target is a folder",
         [](const TempDir& t) {
             // The folder gets a file inside so the loop below can check that its contents survive
             // as well.
             fs::create_directory(t / "box");
             EXPECT_TRUE(atomicWrite(t / "box" / "inner", "kept"));
             return t / "box";
         }},
        {"not a file name", [](const TempDir& t) { return t.path() / ""; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir t;
        ASSERT_TRUE(atomicWrite(t / "save.bin", "old"));
        const fs::path target = c.setup(t);
        // Taken after setup, since setup may itself add an entry such as "box".
        const auto before = t.entries();
        // Recording starts after setup, so the count of exactly one error covers the failing call
        // alone.
        LogCapture log;
        EXPECT_FALSE(atomicWrite(target, "new contents"));
        EXPECT_EQ(log.count(log::Level::Error), 1);
        EXPECT_EQ(t.entries(), before) << "no temp file left behind";
        EXPECT_EQ(readAll(t / "save.bin"), "old");
        if (fs::is_directory(t / "box")) {
            EXPECT_EQ(readAll(t / "box" / "inner"), "kept");
        }
    }
}

// A file-size limit makes write() fail part way, as a full disk does.
TEST(AtomicWrite, ShortWriteLeavesOldFile) {
    TempDir t;
    const fs::path file = t / "save.bin";
    ASSERT_TRUE(atomicWrite(file, "old"));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit fails with EFBIG instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit stays, so the old value can be restored
    // without privileges.
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok;
    {
        LogCapture log;
        // 65536 bytes against a limit of 4096: the temp file can take the first 4096 and must then
        // fail.
        ok = atomicWrite(file, std::string(65536, 'x'));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The handler goes back after the limit does, and both before the checks, so a test report
        // written to a file is not cut off by the limit.
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_TRUE(log.has(log::Level::Error, {"save.bin", "write"}));
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(readAll(file), "old");
    EXPECT_EQ(t.entries(), std::vector<std::string>{"save.bin"});
}

// Formats, parses with the parser of the same width and compares bit patterns. Plain == would
// accept 0 for -0. ASSERT_TRUE returns from this helper alone, so a caller's loop goes on with its
// next value.
template <class T>
void expectRoundTrip(T value) {
    const std::string text = formatNumber(value);
    std::optional<T> back;
    if constexpr (std::is_same_v<T, float>)
        back = parseFloat(text);
    else
        back = parseDouble(text);
    ASSERT_TRUE(back.has_value()) << text;
    using Bits = std::conditional_t<std::is_same_v<T, float>, uint32_t, uint64_t>;
    EXPECT_EQ(std::bit_cast<Bits>(*back), std::bit_cast<Bits>(value)) << text;
}

TEST(NumberText, ShortestTextRoundTripsBitExactly) {
    // Exact spellings, including the sign of negative zero and the 16 digits that are enough to
    // tell 1/3 from its neighbours.
    const std::pair<double, const char*> known[] = {
        {0.1, "0.1"}, {-2.5, "-2.5"}, {1e-05, "1e-05"}, {0.0, "0"}, {-0.0, "-0"}, {100.0, "100"},
        {1.0 / 3.0, "0.3333333333333333"}, {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (auto [value, text] : known) {
        EXPECT_EQ(formatNumber(value), text);
        expectRoundTrip(value);
    }
    // The float overload must find the shortest text for a float: 0.1f widened to double would
    // come out as 0.10000000149011612.
    EXPECT_EQ(formatNumber(0.1f), "0.1");
    EXPECT_EQ(formatNumber(-2.5f), "-2.5");
    EXPECT_EQ(formatNumber(1e-05f), "1e-05");

    // Extremes and a spread of random bit patterns.
    for (double v : {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                     std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min()})
        expectRoundTrip(v);
    for (float v : {std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()})
        expectRoundTrip(v);
    // A fixed seed gives the same bit patterns on each run, so a failure can be repeated.
    std::mt19937_64 rng(1234);
    for (int i = 0; i < 5000; ++i) {
        double d = std::bit_cast<double>(rng());
        float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        // Random bits can form NaNs, whose many patterns share one text and so cannot come back
        // bit for bit; infinities are skipped here along with them.
        if (std::isfinite(d)) expectRoundTrip(d);
        if (std::isfinite(f)) expectRoundTrip(f);
    }
    // For NaN the check is just that the text parses back to some NaN.
    EXPECT_TRUE(std::isnan(*parseDouble(formatNumber(std::nan("")))));
}

TEST(NumberText, ParseAcceptsOnlyWholeNumbers) {
    // An empty optional marks text that must be refused, such as trailing characters, a second
    // sign, a decimal comma, hexadecimal or a value too large for a double.
    const std::pair<const char*, std::optional<double>> doubles[] = {
        {"1.5", 1.5},      {"  -7 ", -7.0}, {"\t2e3\n", 2000.0}, {"+0.25", 0.25},  {"-inf", -INFINITY},
        {"", {}},          {"   ", {}},     {"1.5x", {}},        {"x1", {}},       {"1 2", {}},
        {"1,5", {}},       {"--1", {}},     {"+-1", {}},         {"++1", {}},      {"+", {}},
        {"1e400", {}},     {".", {}},       {"0x10", {}},
    };
    for (auto [text, expected] : doubles) EXPECT_EQ(parseDouble(text), expected) << '"' << text << '"';

    EXPECT_EQ(parseFloat(" 0.1 "), 0.1f);
    // The largest float is about 3.4e38, so 1e39 fits a double but must fail here instead of
    // turning into infinity.
    EXPECT_EQ(parseFloat("1e39"), std::nullopt) << "out of float range";

    // The limits of a 64-bit integer must parse and one past the maximum must fail. A fraction or
    // exponent is refused even where the value would be whole.
    const std::pair<const char*, std::optional<long long>> ints[] = {
        {"42", 42},
        {" -17 ", -17},
        {"+8", 8},
        {"9223372036854775807", std::numeric_limits<long long>::max()},
        {"-9223372036854775808", std::numeric_limits<long long>::min()},
        {"9223372036854775808", {}},
        {"1.0", {}},
        {"1e3", {}},
        {"12abc", {}},
        {"", {}},
    };
    for (auto [text, expected] : ints) EXPECT_EQ(parseInt(text), expected) << '"' << text << '"';
}

// Switches LC_NUMERIC to `name`, looks at the decimal point and switches back. The current name is
// copied first because a later setlocale call may overwrite the returned buffer.
bool usesCommaDecimal(const char* name) {
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale gives null for a locale that is not installed, and && then stops before localeconv
    // is asked.
    bool comma = std::setlocale(LC_NUMERIC, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    std::setlocale(LC_NUMERIC, saved.c_str());
    return comma;
}

// Finds an installed comma-decimal locale, or compiles one into `scratch` with localedef from the
// system's locale sources (Debian's `locales` package) and points LOCPATH at it.
std::string findOrBuildCommaLocale(const TempDir& scratch, std::optional<ScopedEnv>& locpath) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"})
        if (usesCommaDecimal(name)) return name;

    // The slash in the output path makes localedef write a folder there instead of adding to the
    // system's locale archive; -c has it write output despite warnings.
    const std::string out = (scratch / "de_DE.UTF-8").string();
    const char* argv[] = {"localedef", "-c", "-i", "de_DE", "-f", "UTF-8", out.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 go to /dev/null in the child, keeping localedef's chatter out of the
    // test output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "localedef", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number directly; if localedef cannot be started, the empty
    // name tells the caller to skip.
    if (rc != 0) return {};
    int status = 0;
    ::waitpid(pid, &status, 0);  // exit code 1 only means warnings; the result decides
    // The guard lives in the caller's optional, so LOCPATH stays set after this function returns,
    // while the locale is in use.
    locpath.emplace("LOCPATH", scratch.path().c_str());
    return usesCommaDecimal("de_DE.UTF-8") ? "de_DE.UTF-8" : "";
}

// The global C and C++ locales both set to `name` for one scope.
class ScopedGlobalLocale {
public:
    // Copies the current global locale before replacing it. std::locale throws for an unknown
    // name, so `name` must be one that has already been found to load.
    explicit ScopedGlobalLocale(const std::string& name) : savedCpp_(std::locale()) {
        std::locale::global(std::locale(name));  // also sets the C locale, since it has a name
    }
    ~ScopedGlobalLocale() {
        // A locale without a name leaves the C locale alone when made global, so the next line
        // resets the C side explicitly.
        std::locale::global(savedCpp_);
        std::setlocale(LC_ALL, "C");
    }

private:
    std::locale savedCpp_;
};

TEST(NumberText, IgnoresCommaDecimalLocale) {
    TempDir scratch;
    // Declared before the locale guard and after the folder, so on exit the locale is restored
    // first, then LOCPATH, and the folder is deleted last.
    std::optional<ScopedEnv> locpath;
    const std::string name = findOrBuildCommaLocale(scratch, locpath);
    if (name.empty()) GTEST_SKIP() << "no comma-decimal locale installed and localedef could not build one";

    ScopedGlobalLocale guard(name);
    // Before testing anything, confirm that both printf and streams really write a comma.
    char printed[32];
    std::snprintf(printed, sizeof printed, "%g", 0.5);
    ASSERT_STREQ(printed, "0,5") << "the C locale is not comma-decimal; the test proves nothing";
    std::ostringstream stream;
    stream << 0.5;
    ASSERT_EQ(stream.str(), "0,5") << "the C++ locale is not comma-decimal; the test proves nothing";

    EXPECT_EQ(formatNumber(0.1), "0.1");
    EXPECT_EQ(formatNumber(-2.5), "-2.5");
    EXPECT_EQ(formatNumber(1e-05), "1e-05");
    for (double v : {0.1, -2.5, 1e-05}) {
        expectRoundTrip(v);
        expectRoundTrip(static_cast<float>(v));
    }
    EXPECT_EQ(parseDouble("0,5"), std::nullopt) << "a comma is never a decimal point in saved text";
    EXPECT_EQ(parseInt("1.000"), std::nullopt) << "nor is a dot a thousands separator";
}

}  // namespace
}  // namespace platform::files

// glibc's newlocale keeps its parsed copy of LOCPATH (42 bytes, once) when it loads a locale from
// there; only the comma-locale test sets LOCPATH. Not a fault of ours, so LeakSanitizer skips it.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }
