#include "platform/services/services.h"

#include "platform/services/ad_overlay.h"
#include "platform/services/ads.h"
#include "platform/services/app_services.h"
#include "platform/services/banner_view.h"
#include "platform/services/consent.h"
#include "platform/services/remote_config.h"

namespace platform::services {

namespace {
AppControl* gControl = nullptr;
}

AppControl* appControl() {
    return gControl;
}
void setAppControl(AppControl* control) {
    gControl = control;
}

void installServices(bool headless, AppControl* control) {
    setAppControl(control);
    // Each engine starts from a fresh remote configuration (made on first use).
    RemoteConfig::setDefaultInstance(nullptr);
    if (headless) {
        // Tests and benchmarks: nothing reaches the network or the desktop, and every
        // call is recorded for the test to check.
        AppServices::setBackend(std::make_unique<RecordingAppServices>());
        setDefaultAdsBackend([] { return std::make_unique<ScriptedAdsBackend>(); });
        BannerAds::setBackend(std::make_shared<ScriptedBannerBackend>());
        ConsentSdk::setBackend(std::make_shared<ScriptedConsentBackend>());
        return;
    }
    AppServices::setBackend(std::make_unique<DesktopAppServices>());
    setDefaultAdsBackend([] { return std::make_unique<OverlayAdsBackend>(); });
    BannerAds::setBackend(std::make_shared<DesktopBannerBackend>());
    ConsentSdk::setBackend(std::make_shared<DialogConsentBackend>());
}

}  // namespace platform::services
