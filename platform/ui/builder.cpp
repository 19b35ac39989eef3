/*
 * Creates objects that get a RectTransform as their transform at creation, and looks that
 * transform up again for layout code.
 */
#include "platform/ui/builder.h"

#include <cstdlib>
#include <memory>

#include "platform/core/world.h"
#include "platform/log.h"

namespace platform::ui {

GameObject& uiObject(GameObject& parent, std::string name) {
    // The new object joins the scene of its parent, so the two share one world.
    return parent.scene().world().createObject(parent.scene(), std::move(name), &parent.transform(),
                                               std::make_unique<RectTransform>());
}

GameObject& uiObject(Scene& scene, std::string name) {
    return scene.world().createObject(scene, std::move(name), nullptr, std::make_unique<RectTransform>());
}

Canvas& canvas(SceneBuilder& scene, std::string name, int sortingOrder) {
    GameObject& g = uiObject(scene.scene(), std::move(name));
    Canvas& c = g.add<Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
}

RectTransform& rect(GameObject& object) {
    // A missing RectTransform ends the program after the object's name is logged, so callers get a
    // usable reference and need no null check.
    if (RectTransform* r = rectOf(object)) return *r;
    log::error("'{}' has no RectTransform: create UI objects with ui::uiObject()", object.name());
    std::abort();
}

RectTransform& rect(Component& component) {
    return rect(component.gameObject());
}

}  // namespace platform::ui
