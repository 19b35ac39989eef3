#pragma once
// Remote configuration, as the vendor SDK offers it: a dependency check, default values,
// a fetch of the remote values, activation, and typed getters.
//
// - checkAndFixDependenciesAsync() ends with whether the SDK can run here.
// - setDefaultsAsync() takes effect at once (the task is already completed); a key
//   without a default reads as the static value: "", 0, 0.0, false.
// - fetchAsync(cacheAge) gets the remote values on a worker thread. Outcomes: completed
//   (values fetched), faulted (fetch failed, or throttled: info() says which and until
//   when), canceled (cancelFetch() or shutdown). Fetched values are only visible after
//   activateAsync().
// - Continuations attached to these tasks run on worker threads.
//
// The app's backend fetches a JSON object with an HTTP GET from the address in the
// SPACEHUB_REMOTE_CONFIG_URL setting (no address: every fetch fails at once); tests use
// ScriptedRemoteConfigBackend. Everything here is thread-safe.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/task.h"

namespace platform::services {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::string_view toString(DependencyStatus status);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled, Invalid };

using SystemTime = std::chrono::system_clock::time_point;

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    SystemTime throttledEndTime{};  // meaningful when the reason is Throttled
    SystemTime fetchTime{};         // the last successful fetch
};

enum class ValueSource { Static, Default, Remote };

// A value as stored: text plus the JSON kind it came as; the getters convert.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(nlohmann::json value, ValueSource source) : value_(std::move(value)), source_(source) {}

    ValueSource source() const { return source_; }
    // Conversions log a warn line (with the key given) when the value does not fit and
    // give the static value then.
    bool boolValue(std::string_view key = {}) const;
    std::int64_t longValue(std::string_view key = {}) const;
    double doubleValue(std::string_view key = {}) const;
    std::string stringValue() const;

private:
    nlohmann::json value_;
    ValueSource source_ = ValueSource::Static;
};

using DefaultValue = std::variant<std::string, std::int64_t, double, bool>;

// What a backend hands back from one fetch.
struct FetchResult {
    enum class Outcome { Completed, Failed, Throttled, Canceled };
    Outcome outcome = Outcome::Failed;
    nlohmann::json values;                // Completed: a JSON object of string, number and bool values
    std::string reason;                   // Failed: for the log
    std::chrono::seconds retryAfter{60};  // Throttled
};

class RemoteConfigBackend {
public:
    virtual ~RemoteConfigBackend() = default;
    virtual DependencyStatus checkDependencies() = 0;
    // Runs on a worker thread; may block (a network round trip). `canceled` turns true
    // when the fetch should give up.
    virtual FetchResult fetch(const std::atomic<bool>& canceled) = 0;
};

class RemoteConfig : public std::enable_shared_from_this<RemoteConfig> {
public:
    static std::shared_ptr<RemoteConfig> create(std::shared_ptr<RemoteConfigBackend> backend);

    // The app's instance (created on first use over HttpRemoteConfigBackend).
    static std::shared_ptr<RemoteConfig> defaultInstance();
    // Tests install a scripted one; nullptr restores the app's on next use.
    static void setDefaultInstance(std::shared_ptr<RemoteConfig> instance);
    // The dependency check of the default instance's backend.
    static Task<DependencyStatus> checkAndFixDependenciesAsync();

    Task<DependencyStatus> checkDependenciesAsync();
    Task<> setDefaultsAsync(const std::map<std::string, DefaultValue>& defaults);
    Task<> fetchAsync(std::chrono::seconds cacheExpiration);
    // Completes with true when fetched values were made active, false when there was
    // nothing new to activate.
    Task<bool> activateAsync();
    // Cancels a fetch in flight (its task ends canceled).
    void cancelFetch();

    FetchInfo info() const;
    ConfigValue getValue(std::string_view key) const;
    bool getBool(std::string_view key) const { return getValue(key).boolValue(key); }
    std::int64_t getLong(std::string_view key) const { return getValue(key).longValue(key); }
    double getDouble(std::string_view key) const { return getValue(key).doubleValue(key); }
    std::string getString(std::string_view key) const { return getValue(key).stringValue(); }
    std::vector<std::string> keys() const;

    ~RemoteConfig();

private:
    explicit RemoteConfig(std::shared_ptr<RemoteConfigBackend> backend);
    void runFetch(Task<> task);
    // Why `values` cannot be taken (a value of a kind no getter reads, or of another
    // kind than the key's default); empty when it is fine.
    std::string checkValues(const nlohmann::json& values) const;

    std::shared_ptr<RemoteConfigBackend> backend_;
    mutable std::mutex mutex_;
    std::map<std::string, nlohmann::json, std::less<>> defaults_;
    std::map<std::string, nlohmann::json, std::less<>> active_;
    std::optional<std::map<std::string, nlohmann::json, std::less<>>> fetched_;
    FetchInfo info_;
    bool fetching_ = false;
    std::vector<Task<>> waiting_;  // fetches asked for while one was in flight
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
};

// The app's fetch: HTTP(S) GET of a JSON object with libcurl, 5 s timeout, TLS peers
// verified, at most 1 MiB. HTTP 429 means throttled (Retry-After seconds, else 60).
class HttpRemoteConfigBackend : public RemoteConfigBackend {
public:
    // `url` empty: read the SPACEHUB_REMOTE_CONFIG_URL setting at each fetch.
    explicit HttpRemoteConfigBackend(std::string url = {},
                                     std::chrono::milliseconds timeout = std::chrono::seconds(5));
    DependencyStatus checkDependencies() override;
    FetchResult fetch(const std::atomic<bool>& canceled) override;

    // Turns a response into a result: an HTTP error, a body that is not a JSON object
    // are failures. Exposed for tests.
    static FetchResult interpret(long httpStatus, std::string_view body, std::optional<long> retryAfter);

private:
    std::string url_;
    std::chrono::milliseconds timeout_;
};

// Tests: every fetch takes the next scripted result (or `fallback` when none is left).
class ScriptedRemoteConfigBackend : public RemoteConfigBackend {
public:
    DependencyStatus dependencies = DependencyStatus::Available;

    DependencyStatus checkDependencies() override;
    FetchResult fetch(const std::atomic<bool>& canceled) override;

    void push(FetchResult result);
    void pushCompleted(nlohmann::json values);
    void pushFailed(std::string reason);
    void pushThrottled(std::chrono::seconds retryAfter);
    void pushCanceled();
    // The next fetch blocks until release() (or a cancel): a fetch still pending.
    void holdNextFetch();
    void release();

    int fetchCount() const;
    FetchResult fallback{FetchResult::Outcome::Failed, {}, "no scripted result", std::chrono::seconds(60)};

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<FetchResult> results_;
    int fetches_ = 0;
    bool hold_ = false;
};

}  // namespace platform::services
