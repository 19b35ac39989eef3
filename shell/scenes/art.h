#pragma once
// The shell's pictures, drawn by code once and shared: the coin, the sound icons, the
// splash planet, rounded panels and buttons, the backdrop gradient and its stars.

#include <memory>

namespace platform::render {
struct Sprite;
}

namespace shell::art {

using SpritePtr = std::shared_ptr<platform::render::Sprite>;

SpritePtr coin();
SpritePtr soundOnIcon();
SpritePtr soundOffIcon();
SpritePtr splashPlanet();
// 9-sliced rounded rectangles (radius 16, 2 px border) in the panel colours.
SpritePtr panel();
// A white rounded rectangle, tinted by the Image colour (buttons, bars).
SpritePtr roundedWhite();
// The backdrop: a vertical gradient and a layer of stars on transparent black.
SpritePtr backdropGradient();
SpritePtr stars(int layer);

}  // namespace shell::art
