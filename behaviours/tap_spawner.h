#pragma once
// Creates a copy of a template where the pointer is pressed.

#include "platform/core/component.h"
#include "platform/core/prefab.h"

namespace behaviours {

// Every frame the pointer goes down: one copy of `Spawner` at the main camera's world point
// under the pointer, with its depth set to 0 whatever the camera's, and no rotation.
class TapSpawner : public platform::Component {
public:
    platform::Prefab Spawner;

protected:
    void update() override;

private:
    bool warned_ = false;
};

}  // namespace behaviours
