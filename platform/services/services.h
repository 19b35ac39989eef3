#pragma once
// Installs the services' backends for an app: in the desktop app the drawn stand-ins
// (placeholder ad overlay, banner views at their corners, consent dialog) and the desktop
// AppServices; headless the scripted and recording ones tests drive. The composition root
// (platform/runtime/modules.cpp) calls it once per engine, with the app control the
// services pause, resume and quit through.

#include <functional>
#include <memory>

#include "platform/services/app_control.h"

namespace platform::services {

class AdsBackend;

void installServices(bool headless, AppControl* control);

// What a new world's ads layer starts with (installServices sets it).
using AdsBackendFactory = std::function<std::unique_ptr<AdsBackend>()>;
void setDefaultAdsBackend(AdsBackendFactory factory);
std::unique_ptr<AdsBackend> makeDefaultAdsBackend();

}  // namespace platform::services
