#pragma once
// Layout components that run every frame: CanvasPositionFollower keeps its object on the
// position of a UI element (or any transform), SafeAreaAnchorUpdater fits a UI rectangle to
// the screen's safe area.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace behaviours {

// Every frame, its own world position := the world position of `canvasTransform` (rotation
// and scale are left alone).
class CanvasPositionFollower : public platform::Component {
public:
    platform::Ref<platform::Transform> canvasTransform;

protected:
    void update() override;

private:
    bool warned_ = false;
};

// Every frame, sets the anchors of its object's RectTransform to the safe area as fractions
// of the screen; the offsets are kept, so a rectangle with zero offsets covers exactly the
// safe area. A 0-sized screen (a minimised window) keeps the last anchors.
class SafeAreaAnchorUpdater : public platform::Component {
protected:
    void update() override;

private:
    bool warned_ = false;
};

}  // namespace behaviours
