#include "platform/services/services.h"

#include "platform/engine/engine.h"
#include "platform/services/ads.h"
#include "platform/services/app_services.h"

namespace platform::services {

void installServices(Engine& engine) {
    if (engine.headless()) {
        // Tests and benchmarks: nothing reaches the network or the desktop, and every
        // call is recorded for the test to check.
        AppServices::setBackend(std::make_unique<RecordingAppServices>());
        setDefaultAdsBackend([] { return std::make_unique<ScriptedAdsBackend>(); });
        return;
    }
    AppServices::setBackend(std::make_unique<DesktopAppServices>());
    setDefaultAdsBackend([] { return std::make_unique<ScriptedAdsBackend>(); });
}

}  // namespace platform::services
