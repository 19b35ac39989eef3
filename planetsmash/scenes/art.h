#pragma once
// The pictures of the planet scenes, drawn by code and made once per program: the planets'
// surface textures (equirectangular, so one texture wraps the fractured ball), the icons of
// the attack buttons, the beam textures and a few soft shapes the effects use.

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace platform::render {
class Material;
class Texture;
struct Sprite;
}  // namespace platform::render

namespace planetsmash::art {

using SpritePtr = std::shared_ptr<platform::render::Sprite>;
using TexturePtr = std::shared_ptr<platform::render::Texture>;

// ---- planets, in selection order ----
inline constexpr int kPlanetCount = 5;
const char* planetName(int planet);
glm::vec4 planetAccent(int planet);  // the planet's main colour, for chips and effects
// Its surface: u runs once around the equator, v from the south pole (0) to the north (1).
TexturePtr planetTexture(int planet);
// A new lit material wearing the planet's texture (one per call: scenes own their materials).
std::shared_ptr<platform::render::Material> planetMaterial(int planet);

// Molten rock, mapped like a planet surface: what the cracks show once a part is gone.
TexturePtr moltenTexture();

// ---- UI ----
// A glowing orb icon in `color`; `name` becomes the sprite's name (a projectile button's
// sprite name is its unlock key).
SpritePtr orbIcon(const std::string& name, glm::vec4 color);
// A beam icon: a bright bar across the square in `color`.
SpritePtr beamIcon(const std::string& name, glm::vec4 color);
SpritePtr ringSprite();   // a soft glowing ring (the selection highlight)
SpritePtr lockSprite();   // a padlock
SpritePtr arrowSprite();  // a chevron pointing right

// ---- effects ----
// Horizontal strip that repeats along u: the beam's core and its pulses (white; the line
// tints it).
TexturePtr beamTexture(int style);
TexturePtr softRingTexture();  // a shockwave ring for particles
TexturePtr nebulaTexture();    // a wispy cloud

}  // namespace planetsmash::art
