#pragma once
// Installs the services' backends for an engine: in the app the drawn stand-ins
// (placeholder ad overlay, banner views at their corners, consent dialog) and the
// desktop AppServices; headless the scripted and recording ones tests drive.
// platform/engine/modules.cpp calls it.

#include <functional>
#include <memory>

namespace platform {
class Engine;
}

namespace platform::services {

class AdsBackend;

void installServices(Engine& engine);

// What a new world's ads layer starts with (installServices sets it).
using AdsBackendFactory = std::function<std::unique_ptr<AdsBackend>()>;
void setDefaultAdsBackend(AdsBackendFactory factory);
std::unique_ptr<AdsBackend> makeDefaultAdsBackend();

}  // namespace platform::services
