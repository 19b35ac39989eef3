#pragma once
// The app's shared look: palette, type sizes, code-drawn rounded sprites, and the widget
// helpers scene builders use so menus stay short and declarative:
//
//   auto& c = ui::canvas(scene);
//   ui::style::backdrop(c.gameObject());
//   auto& panel = ui::style::panel(c.gameObject(), "Shop", {720, 480});
//   ui::style::text(panel.gameObject(), "Title", "Shop", style::kTitleSize).rectTransform().at({0, 180});
//   ui::style::button(panel.gameObject(), "Buy", "Buy", ButtonStyle::Primary).onClick.add([&] { ... });
//
// Sizes are canvas units at the 1280x720 reference resolution.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace platform::ui {
class Starfield;
}

namespace platform::ui::style {

// An sRGB colour from 0xRRGGBB.
constexpr glm::vec4 rgb(std::uint32_t hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, alpha};
}

// Palette.
inline constexpr glm::vec4 kBackgroundTop = render::kDeepSpaceTop;
inline constexpr glm::vec4 kBackgroundBottom = render::kDeepSpaceHorizon;
inline constexpr glm::vec4 kPanel = rgb(0x1E2A5A, 0.92f);
inline constexpr glm::vec4 kPanelBorder = rgb(0x3A4C9A);
inline constexpr glm::vec4 kPrimary = rgb(0xFFB020);
inline constexpr glm::vec4 kPrimaryText = rgb(0x1B1300);
inline constexpr glm::vec4 kSecondary = rgb(0x3FA7FF);
inline constexpr glm::vec4 kSecondaryText = rgb(0x04121F);
inline constexpr glm::vec4 kDanger = rgb(0xFF4D5E);
inline constexpr glm::vec4 kDangerText = rgb(0x1F0508);
inline constexpr glm::vec4 kSuccess = rgb(0x39D98A);
inline constexpr glm::vec4 kCoin = rgb(0xFFD34D);
inline constexpr glm::vec4 kText = rgb(0xF2F5FF);
inline constexpr glm::vec4 kTextMuted = rgb(0x9AA6D6);
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};

// Type sizes.
inline constexpr int kTitleSize = 56;
inline constexpr int kHeadingSize = 36;
inline constexpr int kButtonSize = 30;
inline constexpr int kBodySize = 24;
inline constexpr int kHudSize = 40;

// Layout.
inline constexpr float kCornerRadius = 16;
inline constexpr float kBorderWidth = 2;
inline constexpr float kMinTouchTarget = 64;
inline constexpr float kSpacing = 16;
inline constexpr glm::vec2 kButtonDefaultSize{320, 88};

// Sort orders of the overlay stack: game < HUD < panels < loading screen < ad overlay.
inline constexpr int kHudOrder = 10;
inline constexpr int kPanelOrder = 20;
inline constexpr int kLoadingOrder = 1000;
inline constexpr int kAdOrder = 30000;
inline constexpr int kBackdropOrder = -100;

// Code-drawn 9-slice sprites (made once, shared).
// Panel: fill and 2 px border in the palette's panel colours, corner radius 16.
std::shared_ptr<render::Sprite> panelSprite();
// White rounded rectangle with a darker lip along the bottom edge: tint it for buttons.
std::shared_ptr<render::Sprite> buttonSprite();
// White rounded rectangle (no lip), corner radius 16: chips, bars, tracks.
std::shared_ptr<render::Sprite> roundedSprite();
// A soft white disc (stars, dots, knobs, icons).
std::shared_ptr<render::Sprite> circleSprite();
// A gold coin icon.
std::shared_ptr<render::Sprite> coinSprite();

enum class ButtonStyle { Primary, Secondary, Danger };
struct ButtonColors {
    glm::vec4 fill, text;
};
ButtonColors colorsOf(ButtonStyle style);
// The hover/press/disabled tints every button uses.
ColorBlock buttonTints();

// Widgets. Each makes a UI child of `parent` (centred; move it with rectTransform()).
// A rounded panel of `size`; a zero size stretches it over the parent.
Image& panel(GameObject& parent, std::string name, glm::vec2 size = {0, 0});
// A label: DejaVu Sans (Bold when `bold`), centred in a box of `size` (zero: fits the text).
Text& text(GameObject& parent, std::string name, std::string value, int fontSize = kBodySize,
           glm::vec4 color = kText, TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false,
           glm::vec2 size = {0, 0});
Image& image(GameObject& parent, std::string name, glm::vec4 color = kWhite,
             std::shared_ptr<render::Sprite> sprite = {}, glm::vec2 size = {100, 100});
// A rounded button with a bold label (its child "Label").
Button& button(GameObject& parent, std::string name, std::string label,
               ButtonStyle style = ButtonStyle::Primary, glm::vec2 size = kButtonDefaultSize);
Button& primaryButton(GameObject& parent, std::string name, std::string label,
                      glm::vec2 size = kButtonDefaultSize);
Button& secondaryButton(GameObject& parent, std::string name, std::string label,
                        glm::vec2 size = kButtonDefaultSize);
Button& dangerButton(GameObject& parent, std::string name, std::string label,
                     glm::vec2 size = kButtonDefaultSize);
// The label of a button made by button() (null for others).
Text* labelOf(Button& button);
// A switch: rounded track, knob shown while on, label to its right.
Toggle& toggle(GameObject& parent, std::string name, std::string label, bool on, glm::vec2 size = {360, 64});
// A horizontal slider with a fill bar and a round handle.
Slider& slider(GameObject& parent, std::string name, float min, float max, float value,
               glm::vec2 size = {400, 48});
// The starfield behind everything, stretched over `parent` (usually a canvas).
Starfield& backdrop(GameObject& parent);

}  // namespace platform::ui::style
