/*
 * Keeps one static list of raycasters, joined on enable and left on disable. The pointer router
 * pulls a filtered copy of it, sorted by camera depth, at the start of each pointer step and casts
 * in that order until a camera hits something.
 */
#include "platform/pointer/physics_raycaster.h"

#include <algorithm>

#include "platform/core/system_order.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"

namespace platform::pointer {

namespace {
// Enabled raycasters in the order they were enabled (few: usually one).
std::vector<Ref<PhysicsRaycaster>>& registered() {
    static std::vector<Ref<PhysicsRaycaster>> list;
    return list;
}
}  // namespace

render::Camera* PhysicsRaycaster::eventCamera() const {
    return getComponent<render::Camera>();
}

void PhysicsRaycaster::awake() {
    // A 3D scene without a canvas still needs the event system the router drives.
    gameObject().scene().world().ensureSystem<ui::EventSystem>(systemOrder::kUiEvents);
}

void PhysicsRaycaster::onEnable() {
    registered().emplace_back(this);
}

void PhysicsRaycaster::onDisable() {
    // References that have gone empty are dropped in the same sweep, so they don't pile up.
    std::erase_if(registered(), [this](const Ref<PhysicsRaycaster>& r) { return !r || r.get() == this; });
}

void PhysicsRaycaster::enabledRaycasters(std::vector<PhysicsRaycaster*>& out) {
    out.clear();
    for (const Ref<PhysicsRaycaster>& r : registered())
        if (PhysicsRaycaster* p = r.get(); p && p->isActiveAndEnabled() && !p->destroyPending())
            out.push_back(p);
    // Stable, so cameras of equal depth keep their enabling order. A raycaster without a camera
    // sorts as depth 0: after depth 1, before depth -1.
    std::stable_sort(out.begin(), out.end(), [](const PhysicsRaycaster* a, const PhysicsRaycaster* b) {
        const render::Camera* ca = a->eventCamera();
        const render::Camera* cb = b->eventCamera();
        return (ca ? ca->depth : 0) > (cb ? cb->depth : 0);
    });
}

}  // namespace platform::pointer
