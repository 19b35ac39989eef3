/*
 * Drives RemoteConfig through both backends: the scripted one for exact outcomes and pending
 * fetches, and the HTTP one against a server on the local machine. The tests share a pattern: set
 * defaults, fetch, wait for the task with a time limit, then compare status, info() and the values
 * read before or after activation. Scripted results must be queued before the fetch that is to
 * take them. Continuations run on workers and write to locals by reference, so the helpers wait
 * for them before those locals go away.
 */
#include "platform/services/remote_config.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

namespace platform::services {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;

// An upper limit for tasks expected to end, so a stuck one fails the test instead of hanging it.
constexpr auto kWait = 10s;

// Waits for the task, then for its continuations, and reports where one ran.
template <class T>
bool continuationRanOnWorker(const Task<T>& task) {
    // Stays 0 when the continuation never ran, which the final comparison also reports as false.
    std::atomic<int> where{0};  // 1 worker, 2 the caller's thread
    task.continueWith([&](const Task<T>&) { where = WorkerPool::onWorker() ? 1 : 2; });
    EXPECT_TRUE(task.wait(kWait));
    // The task being done does not mean its continuation is. Waiting for idle workers makes sure
    // that the lambda has written to where before this function returns and the variable is gone.
    EXPECT_TRUE(WorkerPool::waitIdle());
    return where.load() == 1;
}

TEST(RemoteConfig, DefaultsAreReadAtOnceAndFetchedValuesOnlyAfterActivation) {
    auto backend = std::make_shared<ScriptedRemoteConfigBackend>();
    auto config = RemoteConfig::create(backend);
    // The explicit std::string and std::int64_t choose the variant alternative, and with it the
    // JSON kind that fetched values must match. The double 1.0 would accept a fetched integer as
    // well.
    config->setDefaultsAsync(
        {{"title", std::string("Space")}, {"lives", std::int64_t{1}}, {"speed", 1.0}, {"night", false}});
    EXPECT_EQ(config->getString("title"), "Space");
    EXPECT_EQ(config->getLong("lives"), 1);
    EXPECT_DOUBLE_EQ(config->getDouble("speed"), 1.0);
    EXPECT_FALSE(config->getBool("night"));
    EXPECT_EQ(config->getValue("title").source(), ValueSource::Default);
    // A key nobody registered reads as the static value.
    EXPECT_EQ(config->getValue("unknown").source(), ValueSource::Static);
    EXPECT_TRUE(config->getBool("unknown") == false && config->getLong("unknown") == 0 &&
                config->getString("unknown").empty());

    // lives and night match the kinds of their defaults. ads_enabled has no default, so any
    // string, number or boolean would pass for it.
    backend->pushCompleted({{"lives", 3}, {"ads_enabled", false}, {"night", true}});
    // A cache age of zero skips the freshness check, so the fetch reaches the backend.
    auto fetch = config->fetchAsync(0s);
    EXPECT_TRUE(continuationRanOnWorker(fetch));
    EXPECT_TRUE(fetch.isCompletedSuccessfully());
    EXPECT_EQ(config->info().lastFetchStatus, LastFetchStatus::Success);
    // The fetch has succeeded, but its values wait in the fetched set while getValue() still finds
    // the default 1.
    EXPECT_EQ(config->getLong("lives"), 1) << "fetched values showed before activation";

    auto activated = config->activateAsync();
    // The values are active before the task is even looked at.
    EXPECT_EQ(config->getLong("lives"), 3);
    EXPECT_TRUE(activated.wait(kWait));
    EXPECT_TRUE(activated.result());
    EXPECT_TRUE(config->getBool("night"));
    // An unknown key would read false too, so the source check on the next line is what shows that
    // this false came from the remote set.
    EXPECT_FALSE(config->getBool("ads_enabled"));
    EXPECT_EQ(config->getValue("ads_enabled").source(), ValueSource::Remote);
    // The first activation emptied the fetched set, so the second has nothing to move and
    // completes with false.
    EXPECT_FALSE(config->activateAsync().result()) << "nothing new to activate";
}

// Runs each backend outcome against a new RemoteConfig and checks the task's end and the recorded
// info separately, since the two can differ from what the backend itself returned.
TEST(RemoteConfig, FetchOutcomes) {
    struct Case {
        const char* name;
        FetchResult result;
        TaskStatus task;
        LastFetchStatus status;
        FetchFailureReason reason;
    };
    // The last three rows leave the backend as Completed and become failures only in
    // checkValues(): an array and a null are kinds no getter reads, and "many" is a string where
    // the default of lives is an integer. The canceled row expects Pending because a cancel leaves
    // info untouched, and Pending is its initial value.
    const Case cases[] = {
        {"completed",
         {FetchResult::Outcome::Completed, json{{"k", 1}}, {}, {}},
         TaskStatus::Completed,
         LastFetchStatus::Success,
         FetchFailureReason::None},
        {"failed",
         {FetchResult::Outcome::Failed, {}, "server down", {}},
         TaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Error},
        {"throttled",
         {FetchResult::Outcome::Throttled, {}, {}, 90s},
         TaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Throttled},
        {"canceled",
         {FetchResult::Outcome::Canceled, {}, {}, {}},
         TaskStatus::Canceled,
         LastFetchStatus::Pending,
         FetchFailureReason::None},
        {"an array value",
         {FetchResult::Outcome::Completed, json{{"k", json::array({1})}}, {}, {}},
         TaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Error},
        {"a null value",
         {FetchResult::Outcome::Completed, json{{"k", nullptr}}, {}, {}},
         TaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Error},
        {"a value of another kind than its default",
         {FetchResult::Outcome::Completed, json{{"lives", "many"}}, {}, {}},
         TaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto backend = std::make_shared<ScriptedRemoteConfigBackend>();
        auto config = RemoteConfig::create(backend);
        config->setDefaultsAsync({{"lives", std::int64_t{1}}});
        backend->push(c.result);
        // Taken before the fetch starts, so it gives a lower bound: the throttle end is the
        // worker's later clock reading plus 90 s, hence at least before + 90s.
        const auto before = std::chrono::system_clock::now();
        auto task = config->fetchAsync(0s);
        ASSERT_TRUE(task.wait(kWait));
        EXPECT_EQ(task.status(), c.task);
        const FetchInfo info = config->info();
        EXPECT_EQ(info.lastFetchStatus, c.status);
        EXPECT_EQ(info.lastFetchFailureReason, c.reason);
        if (c.reason == FetchFailureReason::Throttled) {
            EXPECT_GE(info.throttledEndTime, before + 90s);
            // While throttled, a fetch fails at once without asking the backend.
            auto again = config->fetchAsync(0s);
            EXPECT_TRUE(again.isFaulted());
            // Still 1: the second call was refused inside fetchAsync(), before any worker job was
            // posted.
            EXPECT_EQ(backend->fetchCount(), 1);
        }
        if (c.status == LastFetchStatus::Success) {
            EXPECT_GE(info.fetchTime, before);
        }
        // Called after every outcome on purpose. Failed rows have nothing to activate, and the
        // completed row only brings k, so lives reads its default 1 in all cases.
        config->activateAsync();
        EXPECT_EQ(config->getLong("lives"), 1) << "a failed fetch must leave the values alone";
    }
}

TEST(RemoteConfig, AFetchInFlightReadsPendingAndCanBeCanceled) {
    auto backend = std::make_shared<ScriptedRemoteConfigBackend>();
    auto config = RemoteConfig::create(backend);
    // The hold must be set before the fetch is posted, otherwise the worker could finish before
    // the test looks at the pending state.
    backend->holdNextFetch();
    backend->pushCompleted({{"k", 1}});
    auto task = config->fetchAsync(0s);
    // The 50 ms wait is meant to run out, showing that the task stays open while the backend holds
    // the fetch.
    EXPECT_FALSE(task.wait(50ms));
    EXPECT_EQ(config->info().lastFetchStatus, LastFetchStatus::Pending);
    // The held fetch polls the flag every 5 ms, so it wakes without a release(). It returns before
    // taking the scripted result, which leaves k = 1 in the queue for the fetch below.
    config->cancelFetch();
    ASSERT_TRUE(task.wait(kWait));
    EXPECT_TRUE(task.isCanceled());
    // A fresh fetch afterwards works.
    auto next = config->fetchAsync(0s);
    ASSERT_TRUE(next.wait(kWait));
    EXPECT_TRUE(next.isCompletedSuccessfully());
}

TEST(RemoteConfig, CacheAgeServesARecentFetchWithoutAskingAgain) {
    auto backend = std::make_shared<ScriptedRemoteConfigBackend>();
    auto config = RemoteConfig::create(backend);
    backend->pushCompleted({{"k", 1}});
    // A second result is queued so that a needless fetch would also succeed. Only the fetch count
    // can then tell a cached answer from a real one.
    backend->pushCompleted({{"k", 2}});
    ASSERT_TRUE(config->fetchAsync(0s).wait(kWait));
    // The first fetch is far younger than 3600 s, so the task is completed inside fetchAsync() and
    // the backend is not called again.
    auto cached = config->fetchAsync(3600s);
    ASSERT_TRUE(cached.wait(kWait));
    EXPECT_TRUE(cached.isCompletedSuccessfully());
    EXPECT_EQ(backend->fetchCount(), 1);
    ASSERT_TRUE(config->fetchAsync(0s).wait(kWait));  // a cache age of zero always fetches
    EXPECT_EQ(backend->fetchCount(), 2);
}

TEST(RemoteConfig, DependencyCheckEndsOnAWorkerWithTheBackendsStatus) {
    auto backend = std::make_shared<ScriptedRemoteConfigBackend>();
    backend->dependencies = DependencyStatus::UnavailableUpdateRequired;
    // The RemoteConfig is a temporary that goes away at the end of this statement. The check still
    // completes because its job holds the backend and the task, not the RemoteConfig.
    auto task = RemoteConfig::create(backend)->checkDependenciesAsync();
    EXPECT_TRUE(continuationRanOnWorker(task));
    EXPECT_EQ(task.result(), DependencyStatus::UnavailableUpdateRequired);
    EXPECT_EQ(HttpRemoteConfigBackend().checkDependencies(), DependencyStatus::Available);
}

TEST(ConfigValue, Conversions) {
    struct Case {
        json value;
        bool b;
        std::int64_t l;
        double d;
        std::string s;
    };
    // A value that does not fit reads as the static value: true has no numeric reading and gives
    // 0, while "12" is a number in text but not a boolean word. 2.5 is not whole, so the integer
    // is 0. 3.0 converts to 3 and prints as "3", yet is not read as a boolean.
    const Case cases[] = {
        {true, true, 0, 0, "true"},  {"yes", true, 0, 0, "yes"},  {"off", false, 0, 0, "off"},
        {"12", false, 12, 12, "12"}, {1, true, 1, 1, "1"},        {2.5, false, 0, 2.5, "2.5"},
        {3.0, false, 3, 3, "3"},     {"abc", false, 0, 0, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        ConfigValue v(c.value, ValueSource::Remote);
        EXPECT_EQ(v.boolValue(), c.b);
        EXPECT_EQ(v.longValue(), c.l);
        EXPECT_DOUBLE_EQ(v.doubleValue(), c.d);
        EXPECT_EQ(v.stringValue(), c.s);
    }
}

// A local server on 127.0.0.1 standing in for the remote-configuration endpoint.
class ConfigServer {
public:
    ConfigServer() {
        server_.Get("/good", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"ads_enabled": false, "lives": 3, "title": "Orbit"})", "application/json");
        });
        server_.Get("/malformed", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"ads_enabled": fal)", "application/json");
        });
        // Valid JSON, but not an object, so it tests a different refusal than the cut-off body
        // above.
        server_.Get("/array", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[1, 2, 3]", "application/json");
        });
        // Up to 150 steps of 10 ms make 1.5 s, well past the 400 ms timeout that ServerAnswers
        // gives its client.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Longer than the client waits; ends early when the test is over.
            for (int i = 0; i < 150 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("{}", "application/json");
        });
        server_.Get("/error", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("internal error", "text/plain");
        });
        // Counts its calls so the test can tell one request from a repeated one.
        server_.Get("/busy", [this](const httplib::Request&, httplib::Response& res) {
            ++busyHits;
            res.status = 429;
            res.set_header("Retry-After", "120");
        });
        // Binding to a free port first makes the number known before the thread starts, and avoids
        // clashes with other programs on a fixed port.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind() blocks, so it needs its own thread. The loop below keeps the
        // constructor from returning until the server is running.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~ConfigServer() {
        // Set first so that a /slow handler still sleeping ends early. stop() then makes the
        // listening call return, and only after that can join() finish; destroying a thread that
        // was not joined would end the program.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Atomic because handlers run on the server's threads while the test reads it from its own.
    std::atomic<int> busyHits{0};

private:
    httplib::Server server_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

TEST(HttpRemoteConfig, ServerAnswers) {
    ConfigServer server;
    struct Case {
        const char* path;
        TaskStatus task;
        FetchFailureReason reason;
    };
    const Case cases[] = {
        {"/good", TaskStatus::Completed, FetchFailureReason::None},
        {"/malformed", TaskStatus::Faulted, FetchFailureReason::Error},
        {"/array", TaskStatus::Faulted, FetchFailureReason::Error},
        {"/slow", TaskStatus::Faulted, FetchFailureReason::Error},
        {"/error", TaskStatus::Faulted, FetchFailureReason::Error},
        {"/busy", TaskStatus::Faulted, FetchFailureReason::Throttled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A short timeout keeps the slow case quick; the app's is 5 s.
        auto config =
            RemoteConfig::create(std::make_shared<HttpRemoteConfigBackend>(server.url(c.path), 400ms));
        // The default is the opposite of what /good sends, so reading false proves that the remote
        // value was used and true that the default survived.
        config->setDefaultsAsync({{"ads_enabled", true}});
        auto task = config->fetchAsync(0s);
        ASSERT_TRUE(task.wait(kWait));
        EXPECT_EQ(task.status(), c.task);
        EXPECT_EQ(config->info().lastFetchFailureReason, c.reason);
        config->activateAsync();
        const bool expectRemote = c.task == TaskStatus::Completed;
        EXPECT_EQ(config->getBool("ads_enabled"), !expectRemote);
        if (expectRemote) {
            EXPECT_EQ(config->getLong("lives"), 3);
            EXPECT_EQ(config->getString("title"), "Orbit");
        }
    }
    // One request in total: a 429 answer is reported as throttled and not tried again.
    EXPECT_EQ(server.busyHits.load(), 1);
}

// The start-up chain a loader component runs, entirely in continuations on workers:
// dependency check, defaults, fetch, then activation and one read into an atomic flag.
bool runLoaderChain(const std::shared_ptr<RemoteConfig>& config, std::atomic<bool>& adsEnabled) {
    // Both lambdas capture this by reference and set it as their last step. adsEnabled is
    // therefore final by the time the polling loop sees true.
    std::atomic<bool> finished{false};
    config->checkDependenciesAsync().continueWith([&](const Task<DependencyStatus>& check) {
        if (check.result() != DependencyStatus::Available) {
            finished = true;
            return;
        }
        // Comes before the fetch so the fetched kinds are checked against these defaults.
        // ads_enabled is left out, so reading it without remote values would give the static
        // false; that is why the flag is only written after a successful fetch.
        config->setDefaultsAsync(
            {{"title", std::string("Space")}, {"lives", std::int64_t{1}}, {"speed", 1.0}, {"night", false}});
        config->fetchAsync(0s).continueWith([&](const Task<>& fetch) {
            if (fetch.isCompletedSuccessfully() &&
                config->info().lastFetchStatus == LastFetchStatus::Success) {
                // Activation takes effect before the call returns, so the read on the next line
                // already sees the fetched value.
                config->activateAsync();  // not waited for
                adsEnabled = config->getBool("ads_enabled");
            }
            finished = true;
        });
    });
    // Polls for up to 1000 x 5 ms = 5 s. The client timeout used with this helper, 2 s, has to
    // stay below that.
    for (int i = 0; i < 1000 && !finished; ++i) std::this_thread::sleep_for(5ms);
    return finished.load();
}

TEST(HttpRemoteConfig, TheStartUpChainTurnsTheFlagOffOnlyAfterASuccessfulFetch) {
    ConfigServer server;
    struct Case {
        std::string url;
        bool flag;
    };
    // Only /good delivers ads_enabled = false. The other cases fail to fetch, so the flag keeps
    // its starting value of true.
    const Case cases[] = {{server.url("/good"), false}, {server.url("/error"), true}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::atomic<bool> adsEnabled{true};
        auto config = RemoteConfig::create(std::make_shared<HttpRemoteConfigBackend>(c.url, 2s));
        ASSERT_TRUE(runLoaderChain(config, adsEnabled));
        EXPECT_EQ(adsEnabled.load(), c.flag);
    }
}

TEST(HttpRemoteConfig, NoAddressOrANonWebAddressFailsAtOnce) {
    for (const char* url : {"", "file:///etc/passwd", "ftp://127.0.0.1/config.json"}) {
        SCOPED_TRACE(url);
        HttpRemoteConfigBackend backend(url);
        std::atomic<bool> canceled{false};
        const auto before = std::chrono::steady_clock::now();
        const FetchResult r = backend.fetch(canceled);
        EXPECT_EQ(r.outcome, FetchResult::Outcome::Failed);
        EXPECT_FALSE(r.reason.empty());
        // The limit is below the backend's default timeout of 5 s, so a call that ran into that
        // timeout would be noticed.
        EXPECT_LT(std::chrono::steady_clock::now() - before, 2s) << "an offline-safe failure must not wait";
    }
}

TEST(HttpRemoteConfig, ResponsesAreInterpretedSafely) {
    EXPECT_EQ(HttpRemoteConfigBackend::interpret(200, R"({"a": 1})", {}).outcome,
              FetchResult::Outcome::Completed);
    EXPECT_EQ(HttpRemoteConfigBackend::interpret(200, "", {}).outcome, FetchResult::Outcome::Failed);
    EXPECT_EQ(HttpRemoteConfigBackend::interpret(200, "\"text\"", {}).outcome, FetchResult::Outcome::Failed);
    // The body would be accepted with status 200, so this shows that an HTTP error fails whatever
    // the body holds.
    EXPECT_EQ(HttpRemoteConfigBackend::interpret(404, R"({"a": 1})", {}).outcome,
              FetchResult::Outcome::Failed);
    // 999999999 s is over 31 years; the result is capped at 24 x 3600 = 86400 s, one day. The
    // empty body does not matter, since 429 alone means throttled.
    const FetchResult throttled = HttpRemoteConfigBackend::interpret(429, "", 999999999L);
    EXPECT_EQ(throttled.outcome, FetchResult::Outcome::Throttled);
    EXPECT_EQ(throttled.retryAfter, std::chrono::seconds(24 * 3600)) << "a silly Retry-After is bounded";
}

}  // namespace
}  // namespace platform::services
