// Backends that need the window (or, headless, their stand-ins) are created here, in
// the order they must come up. Each module adds its own lines.
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace platform {

void installModules(Engine& engine) {
    // Services: the drawn ad, banner and consent stand-ins in the app, scripted ones headless.
    services::installServices(engine);
}

}  // namespace platform
