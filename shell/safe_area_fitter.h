#pragma once
// Keeps a UI panel inside the screen's safe area (clear of notches, rounded corners and
// system bars): every frame its anchors are set to the safe rectangle as fractions of
// the screen; the offsets stay as the scene set them.

#include "platform/core/component.h"

namespace shell {

class SafeAreaFitter : public platform::Component {
protected:
    void update() override;

private:
    bool warned_ = false;
};

}  // namespace shell
