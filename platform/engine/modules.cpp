// Backends that need the window (or, headless, their stand-ins) are created here, in
// the order they must come up. Each module adds its own lines.
#include "platform/engine/engine.h"

namespace platform {

void installModules(Engine& engine) {
    (void)engine;
}

}  // namespace platform
