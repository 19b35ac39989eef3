#pragma once
// A missing scene reference in a per-frame behaviour is a fault in the scene data: it gets
// one log line per component (not one a frame), and the behaviour skips that step.

#include <string_view>

#include "platform/core/component.h"
#include "platform/log.h"

namespace behaviours {

// Logs "<who> on '<object>': <what>" the first time `warned` is false, then sets it.
inline void warnOnce(bool& warned, std::string_view who, const platform::Component& on,
                     std::string_view what) {
    if (warned) return;
    warned = true;
    platform::log::warn("{} on '{}': {}", who, on.name(), what);
}

}  // namespace behaviours
