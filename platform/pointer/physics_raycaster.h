#pragma once
// Lets the UI event system's pointer events reach 3D objects: put a PhysicsRaycaster on a
// camera's object. Where no canvas raycast target is under a pointer, the pointer router
// casts that camera's ray into the colliders, and the UI events (enter/exit, down, up,
// click, begin-drag, drag, end-drag) go to the hit collider's object and up its parents,
// as they go to a UI object. The event data's camera is this camera.
//
// Such a hit is not "over UI": EventSystem/PointerRouter::isPointerOverUi stay false and
// the colliders' own onMouse* events are delivered as before (both can reach one object).
// Each pointer costs one more ray per frame while a raycaster is enabled; with several,
// the camera of the highest depth that hits anything wins. The first raycaster to wake
// installs the UI event system, so a scene without a canvas gets these events too.

#include <vector>

#include "platform/core/component.h"
#include "platform/physics/physics.h"

namespace platform::render {
class Camera;
}

namespace platform::pointer {

class PhysicsRaycaster : public Component {
public:
    // Layers whose colliders take UI events (bit n: layer n), and'ed with the camera's
    // culling mask. By default every layer but the ignore-raycast one.
    int eventMask = kDefaultRaycastLayers;

    // The camera on its object (null when there is none: the raycaster casts nothing).
    [[nodiscard]] render::Camera* eventCamera() const;

    // Fills `out` with the enabled raycasters on active objects, highest camera depth first
    // (it reuses the vector's storage: no allocation once it is large enough).
    static void enabledRaycasters(std::vector<PhysicsRaycaster*>& out);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform::pointer
