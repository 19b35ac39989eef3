/*
 * Raises events as tagged items enter and leave, and stops an entering item from being dragged;
 * the collider's own object must carry the tag, while the marker may sit higher up.
 */
#include "basebuild/pickable_drop_zone.h"

#include "basebuild/constants.h"
#include "platform/core/lookup.h"
#include "platform/physics/collider.h"
#include "platform/picking/pickable.h"

namespace basebuild {

void PickableDropZone::onTriggerEnter(platform::Collider& other) {
    platform::GameObject& entering = other.gameObject();
    if (!entering.compareTag(kDropTag)) return;
    // Raised first, so listeners run before the marker is destroyed.
    OnEnter.invoke();
    if (auto* marker = entering.getComponentInParent<platform::picking::Pickable>(true))
        platform::destroy(*marker);
    invoke(kDropZoneCompleteCall, kCompleteDelay, [this] { Complete(); });
}

void PickableDropZone::onTriggerExit(platform::Collider& other) {
    if (other.gameObject().compareTag(kDropTag)) OnExit.invoke();
}

}  // namespace basebuild
