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
#include "platform/ui/style.h"
#include "platform/ui/text.h"

namespace shell::scenes::kit {

// The app's palette (the shared UI style's colours).
namespace color {
namespace style = platform::ui::style;
inline constexpr glm::vec4 kPanel = style::kPanel;
inline constexpr glm::vec4 kPrimary = style::kPrimary;
inline constexpr glm::vec4 kPrimaryText = style::kPrimaryText;
inline constexpr glm::vec4 kSecondary = style::kSecondary;
inline constexpr glm::vec4 kSecondaryText = style::kSecondaryText;
inline constexpr glm::vec4 kDanger = style::kDanger;
inline constexpr glm::vec4 kDangerText = style::kDangerText;
inline constexpr glm::vec4 kSuccess = style::kSuccess;
inline constexpr glm::vec4 kCoin = style::kCoin;
inline constexpr glm::vec4 kText = style::kText;
inline constexpr glm::vec4 kMuted = style::kTextMuted;
inline constexpr glm::vec4 kDim = style::rgb(0x050816, 0.9f);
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

// The app's drifting starfield backdrop over the whole parent.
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
