#pragma once
// Marks an object that a TouchCamera can pick, select and drag. The collider the pick ray
// hits may sit on this object or on any object below it. Destroying the marker (or
// disabling it) makes the object unpickable at once: it leaves the selection and any drag.

#include "platform/core/component.h"

namespace platform::picking {

class Pickable : public Component {};

}  // namespace platform::picking
