/*
 * Runs two independent start-up chains in which the callback of one asynchronous SDK call launches
 * the next. The remote-config chain consists of static functions that go from dependency check to
 * defaults, fetch and activation, and finally store into the atomic IsAdsEnable; if the
 * dependencies are unavailable or the last fetch is not reported as a success, it stops and the
 * flag keeps its value. The consent chain belongs to its component and loops from a dismissed form
 * back to loading one until consent is no longer required, no form arrives or an error ends it.
 * Neither chain retries a step that failed.
 */
#include "shell/ads/remote_config_loader.h"

#include <chrono>
#include <ctime>

#include "platform/log.h"
#include "shell/ads/ads_constants.h"

namespace shell {

namespace log = platform::log;
namespace services = platform::services;

void RemoteConfigLoader::start() {
    // The lambda captures nothing and calls a static function. Capturing this would tie a
    // worker-thread callback to a component that may already be destroyed.
    services::RemoteConfig::checkAndFixDependenciesAsync().continueWith(
        [](const services::Task<services::DependencyStatus>& task) { OnDependenciesChecked(task.result()); });
}

void RemoteConfigLoader::OnDependenciesChecked(services::DependencyStatus status) {
    // The status lives and dies in this continuation; nothing of the component is read.
    if (status == services::DependencyStatus::Available) {
        InitRemoteConfigDefaults();
        return;
    }
    // The chain ends here, without defaults or a fetch. IsAdsEnable keeps the value it had, which
    // is true from program start.
    log::error("remote config: dependencies unavailable: {}", services::toString(status));
}

void RemoteConfigLoader::InitRemoteConfigDefaults() {
    // Each value is spelled with the type it is meant to be stored as: string, 64-bit integer,
    // double and bool. The ads-enabled key has no entry here; until a fetch succeeds its value is
    // the one held in IsAdsEnable.
    std::map<std::string, services::DefaultValue> defaults{
        {ads::kWelcomeTextKey, std::string(ads::kWelcomeTextDefault)},
        {ads::kConfigVersionKey, std::int64_t{1}},
        {ads::kAdFrequencyKey, 1.0},
        {ads::kShowNewsKey, false},
    };
    services::RemoteConfig::defaultInstance()->setDefaultsAsync(defaults);
    log::info("remote config: defaults set");
    FetchRemoteConfig();
}

void RemoteConfigLoader::FetchRemoteConfig() {
    log::info("remote config: fetching");
    services::RemoteConfig::defaultInstance()
        ->fetchAsync(std::chrono::seconds(0))
        .continueWith([](const services::Task<>& task) { OnFetchCompleted(task); });
}

void RemoteConfigLoader::OnFetchCompleted(const services::Task<>& task) {
    // These branches only log. Cancellation and fault are tested first, so a task that also
    // reports itself completed is still logged by its more specific outcome. What happens next
    // depends on the last-fetch status below.
    if (task.isCanceled())
        log::info("remote config: fetch canceled");
    else if (task.isFaulted())
        log::info("remote config: fetch faulted");
    else if (task.isCompleted())
        log::info("remote config: fetch completed");

    auto config = services::RemoteConfig::defaultInstance();
    // The information is held as one local object, so the status, the failure reason and the times
    // logged below all come from the same reading.
    const services::FetchInfo info = config->info();
    switch (info.lastFetchStatus) {
        // The braces are required: this case initialises a local variable, and C++ does not allow
        // the jump to a later case label to pass over that.
        case services::LastFetchStatus::Success: {
            // The flag is read once the fetched values are active, never before.
            config->activateAsync().continueWith([](const services::Task<bool>&) { ReadAdsEnabledFlag(); });
            const std::time_t t = std::chrono::system_clock::to_time_t(info.fetchTime);
            log::info("remote config: values fetched at {} (unix time)", static_cast<long long>(t));
            break;
        }
        // Both failure reasons are logged and nothing else happens, so a throttled or failed fetch
        // leaves ads as they were. Any other reason ends silently.
        case services::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == services::FetchFailureReason::Throttled) {
                const std::time_t t = std::chrono::system_clock::to_time_t(info.throttledEndTime);
                log::info("remote config: fetch throttled until {} (unix time)", static_cast<long long>(t));
            } else if (info.lastFetchFailureReason == services::FetchFailureReason::Error) {
                log::info("remote config: fetch failed with an error");
            }
            break;
        case services::LastFetchStatus::Pending:
            log::info("remote config: the last fetch is still pending");
            break;
    }
}

// Runs as the continuation of activation. The bool that activation returns is not consulted, so
// the flag is read again whatever it says.
void RemoteConfigLoader::ReadAdsEnabledFlag() {
    const bool enabled = services::RemoteConfig::defaultInstance()->getBool(ads::kAdsEnabledKey);
    IsAdsEnable.store(enabled);
    log::info("remote config: ads {}", enabled ? "enabled" : "disabled");
}

services::ConsentRequestParameters ConsentFormLoader::requestParameters() {
    services::ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = false;
    params.consentDebugSettings.debugGeography = services::DebugGeography::EEA;
    params.consentDebugSettings.testDeviceHashedIds = {ads::kConsentTestDeviceId};
    return params;
}

void ConsentFormLoader::start() {
    // The lambda holds a raw this, which is valid only because this owner reference travels with
    // it and lets the callback be dropped after destruction. The update, load and show calls all
    // follow this pattern, and a new call that captures this needs it too.
    platform::Ref<platform::Object> self(this);
    services::ConsentInformation::update(
        requestParameters(), self,
        [this](std::optional<services::FormError> error) { OnConsentInfoUpdated(std::move(error)); });
}

void ConsentFormLoader::OnConsentInfoUpdated(std::optional<services::FormError> error) {
    if (error) {
        log::error("consent: update failed: {} ({})", error->message, error->code);
        return;
    }
    if (services::ConsentInformation::isConsentFormAvailable()) LoadConsentForm();
}

// Reached from two places: after a successful update when a form is available, and after each
// dismissal that reports no error.
void ConsentFormLoader::LoadConsentForm() {
    platform::Ref<platform::Object> self(this);
    services::ConsentForm::load(self, [this](std::shared_ptr<services::ConsentForm> loaded,
                                             std::optional<services::FormError> error) {
        OnConsentFormLoaded(std::move(loaded), std::move(error));
    });
}

void ConsentFormLoader::OnConsentFormLoaded(std::shared_ptr<services::ConsentForm> loaded,
                                            std::optional<services::FormError> error) {
    if (error) {
        log::error("consent: the form did not load: {} ({})", error->message, error->code);
        return;
    }
    // Stored after the error check, so a failed load leaves the previous form in place. Keeping it
    // in the member also holds the form alive while it is on screen.
    form = std::move(loaded);
    // This test ends the loop. After an accepted form the next load still takes place, but the
    // status is no longer Required, so that form is kept and not shown.
    if (form && services::ConsentInformation::consentStatus() == services::ConsentStatus::Required) {
        platform::Ref<platform::Object> self(this);
        form->show(self,
                   [this](std::optional<services::FormError> e) { OnConsentFormDismissed(std::move(e)); });
    }
}

void ConsentFormLoader::OnConsentFormDismissed(std::optional<services::FormError> error) {
    if (error) {
        log::error("consent: the form failed: {} ({})", error->message, error->code);
        return;
    }
    LoadConsentForm();
}

}  // namespace shell
