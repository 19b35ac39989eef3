#pragma once
// Creating UI objects from scene builders: every UI object carries a RectTransform, so it is
// made here rather than with SceneBuilder::object / GameObject::child.

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

// A new UI object under `parent` (centred, 100 x 100 until laid out).
GameObject& uiObject(GameObject& parent, std::string name);
// A new root UI object in `scene`.
GameObject& uiObject(Scene& scene, std::string name);
// A screen-space overlay canvas at the root of the scene, scaling from 1280x720.
Canvas& canvas(SceneBuilder& scene, std::string name = "Canvas", int sortingOrder = 0);
// The RectTransform of an object made with uiObject (stops the program when it has none:
// that is a fault in the scene data).
RectTransform& rect(GameObject& object);
RectTransform& rect(Component& component);

}  // namespace platform::ui
