/*
 * Builds inactive overlay roots in the current world's persistent scene, and turns raw mouse state
 * into completed presses whose progress lives in the caller's flag.
 */
#include "platform/services/drawn.h"

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/builder.h"
#include "platform/ui/canvas.h"

namespace platform::services::drawn {

GameObject& overlayRoot(const std::string& name, int sortingOrder) {
    GameObject& root = ui::uiObject(World::current().persistentScene(), name);
    root.setActive(false);
    auto* canvas = root.addComponent<ui::Canvas>();
    canvas->sortingOrder = sortingOrder;
    root.addComponent<ui::CanvasGroup>();
    return root;
}

bool released(const ui::RectTransform& rect, bool& armed) {
    const glm::vec2 at = Input::mousePosition();
    // Arming comes before the release test, so a down and an up within one frame still count.
    if (Input::getMouseButtonDown(0)) armed = rect.containsScreenPoint(at, nullptr);
    if (!Input::getMouseButtonUp(0)) return false;
    const bool hit = armed && rect.containsScreenPoint(at, nullptr);
    armed = false;
    return hit;
}

}  // namespace platform::services::drawn
