#pragma once
// Named colour and float properties that animation curves can drive. Modules that own
// such a property register it once (the UI registers "Image.color", a renderer its
// material values...), so animation needs to know nothing about them.
//
//   anim::registerColorProperty("Image.color", {
//       [](GameObject& g) -> std::optional<glm::vec4> { ... read the Image's colour ... },
//       [](GameObject& g, glm::vec4 c) { ... write it; false when g has no Image ... }});

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace platform {
class GameObject;
}

namespace platform::anim {

struct ColorProperty {
    std::function<std::optional<glm::vec4>(GameObject&)> get;  // nullopt: the object lacks it
    std::function<bool(GameObject&, glm::vec4)> set;           // false: the object lacks it
};

struct FloatProperty {
    std::function<std::optional<float>(GameObject&)> get;
    std::function<bool(GameObject&, float)> set;
};

// Registering a name that is taken keeps the first registration (with a log line).
// Returns whether this one was kept.
bool registerColorProperty(std::string name, ColorProperty property);
bool registerFloatProperty(std::string name, FloatProperty property);
// Stable pointers (properties are never unregistered); null when unknown.
const ColorProperty* findColorProperty(std::string_view name);
const FloatProperty* findFloatProperty(std::string_view name);

}  // namespace platform::anim
