#pragma once
// Start-up components that talk to the remote-configuration and consent SDKs.
//
// RemoteConfigLoader checks the SDK's dependencies, registers the defaults, fetches the
// remote values and, once they are activated, reads the ads-enabled flag. Its
// continuations run on the SDK's worker threads and touch only the flag and the log, so
// they stay safe after the loader's scene is gone.
//
// ConsentFormLoader asks for the consent state and shows the consent form for as long as
// consent is required. Its callbacks reach it on the main thread and are dropped once
// it is destroyed.

#include <atomic>
#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/services/consent.h"
#include "platform/services/remote_config.h"

namespace shell {

class RemoteConfigLoader : public platform::Component {
public:
    // True from program start; overwritten once by a successful fetch. Written by a
    // worker thread, read on the main thread.
    static inline std::atomic<bool> IsAdsEnable{true};

    static void OnDependenciesChecked(platform::services::DependencyStatus status);
    static void InitRemoteConfigDefaults();
    static void FetchRemoteConfig();
    static void OnFetchCompleted(const platform::services::Task<>& task);
    static void ReadAdsEnabledFlag();

protected:
    void start() override;
};

class ConsentFormLoader : public platform::Component {
public:
    std::shared_ptr<platform::services::ConsentForm> form;

    void OnConsentInfoUpdated(std::optional<platform::services::FormError> error);
    void LoadConsentForm();
    void OnConsentFormLoaded(std::shared_ptr<platform::services::ConsentForm> loaded,
                             std::optional<platform::services::FormError> error);
    void OnConsentFormDismissed(std::optional<platform::services::FormError> error);

    static platform::services::ConsentRequestParameters requestParameters();

protected:
    void start() override;
};

}  // namespace shell
