// The remote-configuration start-up chain and the consent flow, over the scripted SDK
// backends and (for malformed documents) a real local HTTP server.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/services/consent.h"
#include "platform/services/remote_config.h"
#include "platform/testing/harness.h"
#include "shell/ads/ads_constants.h"
#include "shell/ads/remote_config_loader.h"

using namespace shell;
namespace services = platform::services;
using platform::testing::Harness;

namespace {

// Steps frames (with a little real time for the workers) until `pred` holds.
bool waitFor(Harness& h, const std::function<bool()>& pred, double seconds = 5) {
    // The deadline is in real time, because the awaited work runs on threads that do not follow
    // the harness's game clock. A steady clock keeps it unaffected by changes to the system time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        // Tested before stepping, so a condition that already holds costs no frame.
        if (pred()) return true;
        h.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look covers a condition that became true during the final frame or sleep. With a
    // predicate that is constantly false, the function serves as a plain wait.
    return pred();
}

// One scripted outcome of the start-up chain. The script prepares the backend before the loader
// exists, and expectedLine is a fragment to be found in the log.
struct FlagCase {
    const char* name;
    std::function<void(services::ScriptedRemoteConfigBackend&)> script;
    bool expectedFlag;
    const char* expectedLine;
};

}  // namespace

TEST(RemoteConfigLoader, TheFlagFollowsOnlyAnActivatedSuccessfulFetch) {
    // Only the two completed fetches may write the flag. The other four expect true, the value set
    // before the run, which means it was left alone.
    const std::vector<FlagCase> cases = {
        {"fetched true",
         [](auto& b) {
             b.pushCompleted({{ads::kAdsEnabledKey, true}});
         },
         true, "ads enabled"},
        {"fetched false",
         [](auto& b) {
             b.pushCompleted({{ads::kAdsEnabledKey, false}});
         },
         false, "ads disabled"},
        {"throttled", [](auto& b) { b.pushThrottled(std::chrono::seconds(30)); }, true, "throttled until"},
        {"error", [](auto& b) { b.pushFailed("offline"); }, true, "failed with an error"},
        {"canceled", [](auto& b) { b.pushCanceled(); }, true, "fetch canceled"},
        {"no dependencies", [](auto& b) { b.dependencies = services::DependencyStatus::UnavailableMissing; },
         true, "dependencies unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from true means the flag alone cannot tell "fetched true" from "not written".
        // The expected log line, written by the function that stores the flag, tells them apart.
        RemoteConfigLoader::IsAdsEnable = true;
        auto backend = std::make_shared<services::ScriptedRemoteConfigBackend>();
        c.script(*backend);
        {
            Harness h;  // a new engine starts from a fresh configuration: install ours after it
            services::RemoteConfig::setDefaultInstance(services::RemoteConfig::create(backend));
            h.loadBuilt("Boot", [](platform::SceneBuilder& b) {
                b.object("Remote Config").add<RemoteConfigLoader>();
            });
            EXPECT_TRUE(waitFor(h, [&] { return h.logged(c.expectedLine); }))
                << "no line: " << c.expectedLine;
            // Give a wrong late write the chance to show.
            waitFor(
                h, [] { return false; }, 0.05);
            EXPECT_EQ(RemoteConfigLoader::IsAdsEnable.load(), c.expectedFlag);
            // Without dependencies the chain stops before the defaults and the fetch, so these
            // checks would not hold. The name is wrapped in std::string so that the text is
            // compared and not two pointers.
            if (std::string(c.name) != "no dependencies") {
                EXPECT_EQ(backend->fetchCount(), 1);
                auto config = services::RemoteConfig::defaultInstance();
                EXPECT_EQ(config->getLong(ads::kConfigVersionKey), 1) << "defaults registered";
                EXPECT_EQ(config->getString(ads::kWelcomeTextKey), ads::kWelcomeTextDefault);
            }
        }
        // The default instance is global, so it is cleared once the harness is gone and before the
        // next case installs its own backend.
        services::RemoteConfig::setDefaultInstance(nullptr);
    }
    RemoteConfigLoader::IsAdsEnable = true;
}

TEST(RemoteConfigLoader, AMalformedDocumentFromTheServerLeavesAdsOn) {
    httplib::Server server;
    server.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
        // The JSON is cut off in the middle of the word false. The request itself succeeds, so the
        // failure has to come from reading the document, and half a "false" must not switch ads
        // off.
        res.set_content("{ \"ads_enabled\": fal", "application/json");
    });
    // Binding happens before the serving thread starts, so the port the system picked is known
    // when the address is put together. A free port also keeps parallel test runs from colliding.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    RemoteConfigLoader::IsAdsEnable = true;
    auto backend = std::make_shared<services::HttpRemoteConfigBackend>(
        fmt::format("http://127.0.0.1:{}/config.json", port));
    {
        Harness h;
        services::RemoteConfig::setDefaultInstance(services::RemoteConfig::create(backend));
        h.loadBuilt("Boot",
                    [](platform::SceneBuilder& b) { b.object("Remote Config").add<RemoteConfigLoader>(); });
        // EXPECT is used here and not ASSERT, because a fatal failure would leave the function
        // before the server is stopped. Destroying a thread that is still joinable ends the whole
        // program.
        EXPECT_TRUE(waitFor(h, [&] { return h.logged("failed with an error"); }));
        EXPECT_TRUE(RemoteConfigLoader::IsAdsEnable.load());
    }
    services::RemoteConfig::setDefaultInstance(nullptr);
    // stop makes the listening call return. Joining first would wait for a thread that has no
    // reason to finish.
    server.stop();
    serving.join();
}

TEST(RemoteConfigLoader, AFetchThatEndsAfterTheSceneIsGoneTouchesOnlyTheFlag) {
    RemoteConfigLoader::IsAdsEnable = true;
    auto backend = std::make_shared<services::ScriptedRemoteConfigBackend>();
    // The fetch is held before the loader starts, so it cannot finish while the first scene is
    // still there. It completes after release, by which time the scene has been replaced.
    backend->holdNextFetch();
    backend->pushCompleted({{ads::kAdsEnabledKey, false}});
    {
        Harness h;
        services::RemoteConfig::setDefaultInstance(services::RemoteConfig::create(backend));
        h.loadBuilt("Boot",
                    [](platform::SceneBuilder& b) { b.object("Remote Config").add<RemoteConfigLoader>(); });
        // Waiting for this line makes sure the chain has got as far as the fetch before its scene
        // is taken away.
        EXPECT_TRUE(waitFor(h, [&] { return h.logged("fetching"); }));
        // The boot scene is replaced while the fetch is still out.
        h.loadBuilt("Hub", [](platform::SceneBuilder&) {});
        backend->release();
        EXPECT_TRUE(waitFor(h, [&] { return h.logged("ads disabled"); }));
        EXPECT_FALSE(RemoteConfigLoader::IsAdsEnable.load());
    }
    services::RemoteConfig::setDefaultInstance(nullptr);
    RemoteConfigLoader::IsAdsEnable = true;
}

// ---- consent ----------------------------------------------------------------------

namespace {

// loads and shows are exact call counts, so one showing too many fails a case just as one too few
// does.
struct ConsentCase {
    const char* name;
    std::function<void(services::ScriptedConsentBackend&)> script;
    int loads, shows;
    const char* line;  // expected in the log, or empty
};

}  // namespace

TEST(ConsentFormLoader, ShowsTheFormAgainAfterEachDismissalUntilConsentIsObtained) {
    const std::vector<ConsentCase> cases = {
        {"update error",
         [](auto& b) {
             // The chain ends before it asks whether a form is available, which is why both counts
             // are zero.
             b.updateError = services::FormError{2, "offline"};
         },
         0, 0, "update failed"},
        {"no form", [](auto& b) { b.formAvailable = false; }, 0, 0, ""},
        {"not required", [](auto& b) { b.status = services::ConsentStatus::NotRequired; }, 1, 0, ""},
        {"three dismissals then accept",
         [](auto& b) {
             // Each dismissal leads to a new load. Loads 1 to 3 are shown and dismissed, load 4 is
             // shown and accepted, and load 5 finds that consent is no longer required, which
             // gives five loads and four shows.
             for (int i = 0; i < 3; ++i) b.pushChoice(services::ConsentChoice::Dismiss);
             b.pushChoice(services::ConsentChoice::Accept);
         },
         5, 4, ""},
        {"load error",
         [](auto& b) {
             // A failed load is logged and not tried again, so the count stays at one.
             b.loadError = services::FormError{1, "broken"};
         },
         1, 0, "did not load"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        auto backend = std::make_shared<services::ScriptedConsentBackend>();
        c.script(*backend);
        // The consent SDK is reached through static calls, so each case installs its own backend
        // and resets the SDK before the scene starts asking.
        services::ConsentSdk::setBackend(backend);
        services::ConsentSdk::reset();
        h.loadBuilt("Boot", [](platform::SceneBuilder& b) { b.object("Consent").add<ConsentFormLoader>(); });
        // A plain wait of 0.3 s of real time. Waiting for the expected count would stop too early
        // to notice an extra load or show.
        waitFor(
            h, [] { return false; }, 0.3);
        EXPECT_EQ(backend->count("loadForm"), c.loads);
        EXPECT_EQ(backend->count("show"), c.shows);
        // Tests the first character, which is the terminating zero for an empty string, so cases
        // without an expected line skip the log check.
        if (*c.line) {
            EXPECT_TRUE(h.logged(c.line));
        }
    }
}

TEST(ConsentFormLoader, ParametersAskForTheEeaDebugGeographyAndOneTestDevice) {
    const auto p = ConsentFormLoader::requestParameters();
    EXPECT_FALSE(p.tagForUnderAgeOfConsent);
    EXPECT_EQ(p.consentDebugSettings.debugGeography, services::DebugGeography::EEA);
    // ASSERT stops the test when the list has another size, so the index below cannot go out of
    // range.
    ASSERT_EQ(p.consentDebugSettings.testDeviceHashedIds.size(), 1u);
    EXPECT_EQ(p.consentDebugSettings.testDeviceHashedIds[0], ads::kConsentTestDeviceId);
}
