/*
 * Keeps defaults, fetched and active values in separate maps; a backend's result is checked and
 * parked as fetched, and activation then moves it to where the getters look first. fetchAsync()
 * decides under mutex_ whether to refuse, answer from the cache age, join the fetch in flight or
 * post runFetch(), which calls the backend without the lock and ends the joined tasks with one
 * outcome. Set defaults before fetching, since fetched kinds are checked against the defaults held
 * at that moment. The scripted backend replays queued results and can hold a fetch open.
 */
#include "platform/services/remote_config.h"

#include <cmath>
#include <limits>

#include "platform/files/files.h"
#include "platform/log.h"

namespace platform::services {

namespace {

std::mutex gDefaultMutex;
std::shared_ptr<RemoteConfig> gDefault;

// An integer default takes only integers, so 1 refuses both 1.5 and 3.0, while a floating default
// takes either: 1.0 accepts 2 as well as 2.5. The integer test has to come before is_number(),
// which is true for integers too.
bool kindFitsDefault(const nlohmann::json& value, const nlohmann::json& def) {
    if (def.is_boolean()) return value.is_boolean();
    if (def.is_number_integer()) return value.is_number_integer();
    if (def.is_number()) return value.is_number();
    if (def.is_string()) return value.is_string();
    return true;
}

const char* kindName(const nlohmann::json& v) {
    return v.type_name();
}

std::string lower(std::string s) {
    // std::tolower is undefined for negative arguments, which a plain char above 0x7f can be,
    // hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string_view toString(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a number outside the enumerators. With no default label, a compiler can warn
    // when a new status is left out of the switch.
    return "?";
}

// ---- values ----

bool ConfigValue::boolValue(std::string_view key) const {
    // Null is what a key with neither a remote nor a default value holds, so it reads as the
    // static value without a warning.
    if (value_.is_null()) return false;
    if (value_.is_boolean()) return value_.get<bool>();
    if (value_.is_number_integer()) {
        const auto n = value_.get<std::int64_t>();
        // Other integers, such as 2, fall through to the warning instead of counting as true.
        // Floating numbers match neither branch, so 1.0 warns and reads false too.
        if (n == 0 || n == 1) return n == 1;
    } else if (value_.is_string()) {
        const std::string s = lower(value_.get<std::string>());
        if (s == "true" || s == "1" || s == "t" || s == "yes" || s == "y" || s == "on") return true;
        if (s == "false" || s == "0" || s == "f" || s == "no" || s == "n" || s == "off" || s.empty())
            return false;
    }
    log::warn("remote config: {} = {} is not a boolean; reading false", key, value_.dump());
    return false;
}

std::int64_t ConfigValue::longValue(std::string_view key) const {
    if (value_.is_null()) return 0;
    // Unsigned goes first because is_number_integer() is also true for unsigned values, and a
    // direct conversion above the signed maximum would come out wrong. 9223372036854775808 is one
    // too many, so it falls through to the warning and reads 0.
    if (value_.is_number_unsigned()) {
        const auto u = value_.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(u);
    } else if (value_.is_number_integer()) {
        return value_.get<std::int64_t>();
    } else if (value_.is_number_float()) {
        const double d = value_.get<double>();
        // Only whole numbers convert: 3.0 gives 3, 2.5 warns and gives 0. The 9.2e18 bound lies
        // just under 2^63 (about 9.223e18), so the cast cannot overflow, which would be undefined.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return static_cast<std::int64_t>(d);
    } else if (value_.is_string()) {
        if (auto n = files::parseInt(value_.get<std::string>())) return *n;
    }
    log::warn("remote config: {} = {} is not a whole number; reading 0", key, value_.dump());
    return 0;
}

double ConfigValue::doubleValue(std::string_view key) const {
    if (value_.is_null()) return 0;
    if (value_.is_number()) return value_.get<double>();
    if (value_.is_string())
        if (auto d = files::parseDouble(value_.get<std::string>())) return *d;
    log::warn("remote config: {} = {} is not a number; reading 0", key, value_.dump());
    return 0;
}

std::string ConfigValue::stringValue() const {
    if (value_.is_null()) return {};
    // Strings are returned as they are, because dump() would put them in quotes and escape
    // characters. Integers and booleans do go through dump(), giving "12" or "true".
    if (value_.is_string()) return value_.get<std::string>();
    if (value_.is_number_float()) return files::formatNumber(value_.get<double>());
    return value_.dump();
}

// ---- the SDK ----

std::shared_ptr<RemoteConfig> RemoteConfig::create(std::shared_ptr<RemoteConfigBackend> backend) {
    // The constructor is private, so std::make_shared cannot reach it. The object must be owned by
    // a shared_ptr, because fetchAsync() calls shared_from_this().
    return std::shared_ptr<RemoteConfig>(new RemoteConfig(std::move(backend)));
}

RemoteConfig::RemoteConfig(std::shared_ptr<RemoteConfigBackend> backend) : backend_(std::move(backend)) {
    // A null backend is replaced here, so the other methods use backend_ without checking it.
    if (!backend_) backend_ = std::make_shared<HttpRemoteConfigBackend>();
}

RemoteConfig::~RemoteConfig() {
    cancel_->store(true);
}

std::shared_ptr<RemoteConfig> RemoteConfig::defaultInstance() {
    // The lock makes two threads' first calls agree on one instance. Callers get their own
    // shared_ptr, so an instance replaced later lives on while they hold it.
    std::lock_guard lock(gDefaultMutex);
    if (!gDefault) gDefault = create(std::make_shared<HttpRemoteConfigBackend>());
    return gDefault;
}

void RemoteConfig::setDefaultInstance(std::shared_ptr<RemoteConfig> instance) {
    std::lock_guard lock(gDefaultMutex);
    gDefault = std::move(instance);
}

Task<DependencyStatus> RemoteConfig::checkAndFixDependenciesAsync() {
    return defaultInstance()->checkDependenciesAsync();
}

Task<DependencyStatus> RemoteConfig::checkDependenciesAsync() {
    Task<DependencyStatus> task;
    // The job captures the backend and not this object, so the check can finish after the
    // RemoteConfig itself is gone. The captured task copy ends the one returned to the caller.
    WorkerPool::post([backend = backend_, task] { task.complete(backend->checkDependencies()); });
    return task;
}

Task<> RemoteConfig::setDefaultsAsync(const std::map<std::string, DefaultValue>& defaults) {
    // Merges into the existing defaults: a key given again is overwritten, the others stay. The
    // variant's type fixes the JSON kind, so std::int64_t{1} is stored as an integer and 1.0 as a
    // floating number, and checkValues() later holds remote values to that kind.
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults)
        defaults_[key] = std::visit([](const auto& v) { return nlohmann::json(v); }, value);
    return Task<>::completed({});
}

Task<> RemoteConfig::fetchAsync(std::chrono::seconds cacheExpiration) {
    Task<> task;
    std::lock_guard lock(mutex_);
    const SystemTime now = std::chrono::system_clock::now();
    // This comes before the cache check, so during a throttle even a request that a recent fetch
    // could serve fails. Once throttledEndTime has passed, the old Throttled status no longer
    // blocks anything.
    if (info_.lastFetchStatus == LastFetchStatus::Failure &&
        info_.lastFetchFailureReason == FetchFailureReason::Throttled && now < info_.throttledEndTime) {
        task.fail("fetch throttled");
        return task;
    }
    // The epoch, the default of fetchTime, stands for no successful fetch yet. Without this test a
    // very long cache age could report success with nothing ever fetched.
    const bool haveFetch = info_.fetchTime != SystemTime{};
    if (cacheExpiration.count() > 0 && haveFetch && now - info_.fetchTime < cacheExpiration) {
        // Still fresh: nothing goes over the network.
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::None;
        task.complete({});
        return task;
    }
    // Joins the running fetch, so at most one is in flight. runFetch() ends this task with the
    // same outcome, and the caller's own cache age plays no further part.
    if (fetching_) {
        waiting_.push_back(task);
        return task;
    }
    fetching_ = true;
    // Each fetch gets a new flag. Reusing the old one would let an earlier cancelFetch() cancel
    // this fetch before it began.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    // Capturing self keeps the object alive until the worker has finished with it.
    WorkerPool::post([self = shared_from_this(), task] { self->runFetch(task); });
    return task;
}

void RemoteConfig::cancelFetch() {
    std::lock_guard lock(mutex_);
    cancel_->store(true);
}

void RemoteConfig::runFetch(Task<> task) {
    std::shared_ptr<std::atomic<bool>> cancel;
    {
        // Holding its own pointer lets the backend read the flag without mutex_. The flag cannot
        // be swapped meanwhile, since fetching_ stays true until the second locked block.
        std::lock_guard lock(mutex_);
        cancel = cancel_;
    }
    FetchResult result = backend_->fetch(*cancel);
    // A cancel wins over whatever the backend returned, so values that arrived after it are
    // discarded.
    if (cancel->load()) result.outcome = FetchResult::Outcome::Canceled;

    std::vector<Task<>> tasks;
    std::string why;
    {
        std::lock_guard lock(mutex_);
        const SystemTime now = std::chrono::system_clock::now();
        switch (result.outcome) {
            case FetchResult::Outcome::Completed:
                if (!result.values.is_object()) {
                    why = "the remote values are not a JSON object";
                } else {
                    why = checkValues(result.values);
                }
                if (!why.empty()) {
                    // One bad value refuses the whole set. The outcome is rewritten so that the
                    // loop at the end fails the tasks with the reason instead of completing them.
                    result.outcome = FetchResult::Outcome::Failed;
                    info_.lastFetchStatus = LastFetchStatus::Failure;
                    info_.lastFetchFailureReason = FetchFailureReason::Error;
                    break;
                }
                // Starts from an empty map, so values from an earlier fetch that was never
                // activated are replaced, not merged.
                fetched_.emplace();
                for (auto it = result.values.begin(); it != result.values.end(); ++it)
                    (*fetched_)[it.key()] = it.value();
                info_.lastFetchStatus = LastFetchStatus::Success;
                info_.lastFetchFailureReason = FetchFailureReason::None;
                info_.fetchTime = now;
                break;
            case FetchResult::Outcome::Failed:
                why = result.reason.empty() ? "fetch failed" : result.reason;
                info_.lastFetchStatus = LastFetchStatus::Failure;
                info_.lastFetchFailureReason = FetchFailureReason::Error;
                break;
            case FetchResult::Outcome::Throttled: {
                // At least one second: a retryAfter of 0 still sets throttledEndTime ahead of now,
                // while 90 gives "fetch throttled for 90 s".
                const auto wait = std::max(result.retryAfter, std::chrono::seconds(1));
                why = fmt::format("fetch throttled for {} s", wait.count());
                info_.lastFetchStatus = LastFetchStatus::Failure;
                info_.lastFetchFailureReason = FetchFailureReason::Throttled;
                info_.throttledEndTime = now + wait;
                break;
            }
            case FetchResult::Outcome::Canceled:
                // Nothing was learnt: the last fetch's information stays as it was.
                break;
        }
        // Cleared in the same locked step that takes the waiting tasks. A later fetchAsync()
        // therefore starts its own fetch and cannot join a list nobody will end.
        fetching_ = false;
        tasks.swap(waiting_);
    }
    tasks.push_back(task);
    if (!why.empty()) log::warn("remote config: {}", why);
    // Runs after mutex_ is released and info_ is updated, so code woken by a task can call back
    // into this object and sees the new state.
    for (auto& t : tasks) {
        switch (result.outcome) {
            case FetchResult::Outcome::Completed:
                t.complete({});
                break;
            case FetchResult::Outcome::Canceled:
                t.cancel();
                break;
            default:
                t.fail(why);
                break;
        }
    }
}

// Takes no lock itself: runFetch() calls it with mutex_ held, and std::mutex is not recursive.
// With default lives = 1, the value "many" gives "remote value lives is a JSON string but its
// default is a number".
std::string RemoteConfig::checkValues(const nlohmann::json& values) const {
    for (auto it = values.begin(); it != values.end(); ++it) {
        const auto& v = it.value();
        if (!(v.is_boolean() || v.is_number() || v.is_string()))
            return fmt::format("remote value {} is a JSON {}; only strings, numbers and booleans are read",
                               it.key(), kindName(v));
        auto def = defaults_.find(it.key());
        if (def != defaults_.end() && !kindFitsDefault(v, def->second))
            return fmt::format("remote value {} is a JSON {} but its default is a {}", it.key(), kindName(v),
                               kindName(def->second));
    }
    return {};
}

Task<bool> RemoteConfig::activateAsync() {
    // Takes effect before the call returns, so a read right after it (not waiting for
    // the task) already sees the fetched values.
    std::lock_guard lock(mutex_);
    if (!fetched_) return Task<bool>::completed(false);
    // Replaces the active set as a whole: a key missing from the new values falls back to its
    // default.
    active_ = std::move(*fetched_);
    fetched_.reset();
    return Task<bool>::completed(true);
}

FetchInfo RemoteConfig::info() const {
    std::lock_guard lock(mutex_);
    FetchInfo i = info_;
    // Pending is laid over the copy only, so a canceled fetch leaves the earlier status in info_
    // intact.
    if (fetching_) i.lastFetchStatus = LastFetchStatus::Pending;
    return i;
}

ConfigValue RemoteConfig::getValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
    return {};
}

std::vector<std::string> RemoteConfig::keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [k, v] : defaults_) out.push_back(k);
    // Defaults come first in key order, then the active keys without a default, so no key appears
    // twice.
    for (const auto& [k, v] : active_)
        if (!defaults_.count(k)) out.push_back(k);
    return out;
}

// ---- scripted backend ----

DependencyStatus ScriptedRemoteConfigBackend::checkDependencies() {
    std::lock_guard lock(mutex_);
    return dependencies;
}

FetchResult ScriptedRemoteConfigBackend::fetch(const std::atomic<bool>& canceled) {
    std::unique_lock lock(mutex_);
    ++fetches_;
    if (hold_) {
        // Neither the cancel flag nor a shutdown notifies released_, so the loop looks again every
        // 5 ms. wait_for() gives up the mutex meanwhile, which lets release() in.
        while (hold_ && !canceled.load() && !WorkerPool::shuttingDown())
            released_.wait_for(lock, std::chrono::milliseconds(5));
        hold_ = false;
    }
    // Returns before taking a scripted result, so a canceled fetch leaves the queue for the next
    // one, though it still counts in fetches_.
    if (canceled.load()) return {FetchResult::Outcome::Canceled, {}, {}, {}};
    if (results_.empty()) return fallback;
    FetchResult r = std::move(results_.front());
    results_.erase(results_.begin());
    return r;
}

void ScriptedRemoteConfigBackend::push(FetchResult result) {
    std::lock_guard lock(mutex_);
    results_.push_back(std::move(result));
}
void ScriptedRemoteConfigBackend::pushCompleted(nlohmann::json values) {
    push({FetchResult::Outcome::Completed, std::move(values), {}, {}});
}
void ScriptedRemoteConfigBackend::pushFailed(std::string reason) {
    push({FetchResult::Outcome::Failed, {}, std::move(reason), {}});
}
void ScriptedRemoteConfigBackend::pushThrottled(std::chrono::seconds retryAfter) {
    push({FetchResult::Outcome::Throttled, {}, {}, retryAfter});
}
void ScriptedRemoteConfigBackend::pushCanceled() {
    push({FetchResult::Outcome::Canceled, {}, {}, {}});
}

void ScriptedRemoteConfigBackend::holdNextFetch() {
    std::lock_guard lock(mutex_);
    hold_ = true;
}

void ScriptedRemoteConfigBackend::release() {
    {
        std::lock_guard lock(mutex_);
        hold_ = false;
    }
    released_.notify_all();
}

int ScriptedRemoteConfigBackend::fetchCount() const {
    std::lock_guard lock(mutex_);
    return fetches_;
}

}  // namespace platform::services
