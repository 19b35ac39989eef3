#pragma once
// The shell's own pictures, drawn by code once and shared: the sound icons and the
// splash planet (panels, buttons and the coin come from the shared UI style).

#include <memory>

namespace platform::render {
struct Sprite;
}

namespace shell::art {

using SpritePtr = std::shared_ptr<platform::render::Sprite>;

SpritePtr soundOnIcon();
SpritePtr soundOffIcon();
SpritePtr splashPlanet();

}  // namespace shell::art
