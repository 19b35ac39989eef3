#pragma once
// Pieces both planet scenes are built from: space around the camera, particle effects from a
// short description, glowing materials, and the few UI shapes the screens repeat.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "planetsmash/scenes/art.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/particle_system.h"

namespace platform {
class AudioSource;
}
namespace platform::render {
class Material;
class Mesh;
class MeshRenderer;
}  // namespace platform::render
namespace platform::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace platform::ui

namespace planetsmash::scenes {

namespace render = platform::render;
using platform::GameObject;

// A particle effect in words. Defaults: one burst at the start, world space, fading and
// shrinking to nothing, additive.
struct Particles {
    int burst = 30;  // particles at the start (0: none)
    float rate = 0;  // particles per second while playing
    bool looping = false;
    render::MinMax lifetime{0.4f, 0.9f};
    render::MinMax speed{2, 6};
    render::MinMax size{0.1f, 0.3f};
    glm::vec4 color{1};
    glm::vec4 colorMax{-1};  // x < 0: no range
    render::ParticleShape shape = render::ParticleShape::Sphere;
    float radius = 0.2f;  // sphere / cone base
    float angle = 25;     // cone half-angle, degrees
    float gravity = 0;
    float sizeEnd = 0;  // size multiplier at the end of a particle's life
    float sizeStart = 1;
    bool additive = true;
    art::TexturePtr (*texture)() = nullptr;  // where its texture comes from; none: the soft dot
    bool worldSpace = true;
};
render::ParticleSystem& particles(GameObject& g, const Particles& p);

std::shared_ptr<render::Material> lit(glm::vec4 color, float glossiness = 0.2f);
std::shared_ptr<render::Material> unlit(glm::vec4 color);
std::shared_ptr<render::Material> additive(glm::vec4 tint = glm::vec4(1), art::TexturePtr texture = nullptr);
render::MeshRenderer& meshOn(GameObject& g, std::shared_ptr<render::Mesh> mesh,
                             std::shared_ptr<render::Material> material);

// Deep space for a camera at `eye` looking along `forward`: stars on a far shell in front
// of it, a few coloured nebulae and a distant sun glow. Fixed positions (seeded).
// Returns the root of it all ("Space").
GameObject& buildSpace(platform::SceneBuilder& scene, glm::vec3 eye, glm::vec3 forward);

// The click every button of the planet screens makes.
platform::AudioSource& clickSource(GameObject& g);

// ---- UI ----
// A square button with an icon and, under it, a short label.
platform::ui::Button& iconButton(GameObject& parent, std::string name, art::SpritePtr icon, std::string label,
                                 glm::vec2 size, glm::vec4 fill);
// A modal card: a dimmer over the screen and a panel with a heading and a line of text.
// Returns the root (hidden); `card` receives the panel.
GameObject& modal(GameObject& parent, std::string name, std::string heading, std::string body, glm::vec2 size,
                  GameObject*& card);

}  // namespace planetsmash::scenes
