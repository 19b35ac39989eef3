/*
 * Joins a slot's parent object to a part that touches the slot, and colours a highlight when a
 * part comes near. onTriggerEnter tells the two apart by the name of the entering object and hands
 * a part to snap(), which moves the slot's parent first and then ends the snapping, dragging and
 * turning.
 */
#include "basebuild/build_part_slot.h"

#include "basebuild/build_item_rotator.h"
#include "basebuild/constants.h"
#include "platform/core/lookup.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/picking/touch_camera.h"
#include "platform/render/renderer.h"

namespace basebuild {

namespace {
constexpr glm::vec4 kHighlight{0, 0, 1, 1};
}  // namespace

void BuildPartSlot::onTriggerEnter(platform::Collider& other) {
    platform::GameObject& entering = other.gameObject();
    if (entering.name() == kPartColliderName) snap(other);
    if (entering.name() == kHighlightColliderName) {
        if (auto* r = entering.getComponentInParent<platform::render::Renderer>(true))
            r->material().setColor(kHighlight);
        else
            platform::log::warn("BuildPartSlot on '{}': '{}' has no renderer to highlight", name(),
                                entering.name());
    }
}

void BuildPartSlot::snap(platform::Collider& part) {
    platform::Transform* snapping = transform().parent();
    platform::Transform& partTransform = part.transform();
    if (snapping) {
        // The new parent is the part collider's parent, not the collider: in a scene with Part
        // above it, the slot's parent ends up directly under Part.
        snapping->setParent(partTransform.parent(), true);
        snapping->setRotation(partTransform.rotation());
    } else {
        platform::log::warn("BuildPartSlot on '{}': the slot has no parent to snap; the part is still taken",
                            name());
    }
    if (auto* box = part.getComponentInParent<platform::BoxCollider>(true)) box->setEnabled(false);
    if (auto* marker = part.getComponentInParent<platform::picking::Pickable>(true))
        platform::destroy(*marker);
    if (auto* layer = platform::picking::TouchCamera::active()) {
        // Nothing selected: nothing to drop.
        if (platform::picking::Pickable* selected = layer->GetSelectedPickable())
            layer->DeselectPickable(selected);
    }
    // Class-level, so this stops every rotate button, even one still held.
    BuildItemRotator::UpdateOn = false;
}

}  // namespace basebuild
