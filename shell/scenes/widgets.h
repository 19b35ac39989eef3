#pragma once
// Small scene-builder helpers for the shell's screens: UI objects with a RectTransform,
// panels, labels and buttons in the app's colours, so the scene files read as layouts.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace shell::scenes::kit {

// The app's palette.
namespace color {
inline constexpr glm::vec4 kPanel{0x1E / 255.f, 0x2A / 255.f, 0x5A / 255.f, 0.92f};
inline constexpr glm::vec4 kPrimary{1.0f, 0xB0 / 255.f, 0x20 / 255.f, 1};
inline constexpr glm::vec4 kPrimaryText{0x1B / 255.f, 0x13 / 255.f, 0, 1};
inline constexpr glm::vec4 kSecondary{0x3F / 255.f, 0xA7 / 255.f, 1.0f, 1};
inline constexpr glm::vec4 kSecondaryText{0x04 / 255.f, 0x12 / 255.f, 0x1F / 255.f, 1};
inline constexpr glm::vec4 kDanger{1.0f, 0x4D / 255.f, 0x5E / 255.f, 1};
inline constexpr glm::vec4 kDangerText{0x1F / 255.f, 0x04 / 255.f, 0x08 / 255.f, 1};
inline constexpr glm::vec4 kSuccess{0x39 / 255.f, 0xD9 / 255.f, 0x8A / 255.f, 1};
inline constexpr glm::vec4 kCoin{1.0f, 0xD3 / 255.f, 0x4D / 255.f, 1};
inline constexpr glm::vec4 kText{0xF2 / 255.f, 0xF5 / 255.f, 1.0f, 1};
inline constexpr glm::vec4 kMuted{0x9A / 255.f, 0xA6 / 255.f, 0xD6 / 255.f, 1};
inline constexpr glm::vec4 kDim{0x05 / 255.f, 0x08 / 255.f, 0x16 / 255.f, 0.78f};
}  // namespace color

// Type sizes at the reference resolution.
namespace size {
inline constexpr int kTitle = 56;
inline constexpr int kHeading = 36;
inline constexpr int kButton = 30;
inline constexpr int kBody = 24;
inline constexpr int kHud = 40;
}  // namespace size

enum class Style { Primary, Secondary, Danger, Ghost };

// A UI object (with a RectTransform) under `parent`, or a root when parent is null.
platform::GameObject& node(platform::Scene& scene, std::string name, platform::GameObject* parent);
platform::ui::RectTransform& rect(platform::GameObject& object);

// A screen-space overlay canvas scaled from 1280x720.
platform::ui::Canvas& canvas(platform::SceneBuilder& scene, std::string name = "Canvas",
                             int sortingOrder = 0);

// Places `object`: anchor point (0..1 of the parent), pivot, offset from the anchor, size.
platform::ui::RectTransform& place(platform::GameObject& object, glm::vec2 anchor, glm::vec2 pivot,
                                   glm::vec2 offset, glm::vec2 size);
// Stretches `object` over its parent with insets.
platform::ui::RectTransform& stretch(platform::GameObject& object, glm::vec2 insetMin = {0, 0},
                                     glm::vec2 insetMax = {0, 0});

// The space backdrop: gradient and two layers of stars over the whole parent.
platform::GameObject& backdrop(platform::GameObject& parent);

platform::ui::Image& image(platform::GameObject& parent, std::string name, glm::vec4 tint,
                           std::shared_ptr<platform::render::Sprite> sprite = nullptr);
// A rounded panel in the panel colours.
platform::ui::Image& panel(platform::GameObject& parent, std::string name);
// A full-screen dimmer that swallows taps, for modal panels.
platform::ui::Image& modalBackground(platform::GameObject& parent, std::string name);

platform::ui::Text& label(platform::GameObject& parent, std::string name, std::string text, int fontSize,
                          glm::vec4 tint = color::kText,
                          platform::ui::TextAnchor align = platform::ui::TextAnchor::MiddleCenter,
                          bool bold = false);

// A rounded button with a centred label; `onClick` handlers are bound in order.
platform::ui::Button& button(platform::GameObject& parent, std::string name, std::string text, Style style,
                             std::function<void()> onClick = {});

}  // namespace shell::scenes::kit
