#pragma once
// Pieces both basebuild scenes are built from: primitive parts with lit or glowing
// materials, a cone mesh the engine's primitives lack, particle effects, and the UI pieces
// (modal cards, dimmers, lock overlays) in the app's look.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/selectable.h"
#include "platform/ui/style.h"
#include "platform/ui/text.h"

namespace basebuild::scenes::kit {

using platform::ui::style::rgb;

// ---- materials ----
// Lit, optionally glowing (`emission` scales the colour into the emission colour).
std::shared_ptr<platform::render::Material> lit(glm::vec4 color, float emission = 0);
// Unlit, for lamps, glows and skies.
std::shared_ptr<platform::render::Material> unlit(glm::vec4 color);
// Lit and see-through (glass, domes, clouds); `color.a` is the opacity.
std::shared_ptr<platform::render::Material> glass(glm::vec4 color);

// ---- meshes ----
// A cone 1 wide and 1 high, its base centred on the origin and its tip at +Y.
const std::shared_ptr<platform::render::Mesh>& cone();
// A flat disc of `radius` and `thickness` whose top lies `lift` above the origin: for a
// renderer on an object that must not be scaled (it carries a collider too).
std::shared_ptr<platform::render::Mesh> disc(float radius, float thickness, float lift);

// ---- parts ----
// A child of `parent` drawing `mesh` with `material`, placed in the parent's frame.
platform::render::MeshRenderer& part(platform::GameObject& parent, std::string name,
                                     const std::shared_ptr<platform::render::Mesh>& mesh,
                                     std::shared_ptr<platform::render::Material> material, glm::vec3 position,
                                     glm::vec3 scale, glm::vec3 eulerDegrees = {0, 0, 0});
platform::render::MeshRenderer& box(platform::GameObject& parent, std::string name,
                                    std::shared_ptr<platform::render::Material> material, glm::vec3 position,
                                    glm::vec3 scale, glm::vec3 eulerDegrees = {0, 0, 0});
// A low sphere mesh for the many small round things of a landscape (rocks, rims).
const std::shared_ptr<platform::render::Mesh>& pebble();
platform::render::MeshRenderer& ball(platform::GameObject& parent, std::string name,
                                     std::shared_ptr<platform::render::Material> material, glm::vec3 position,
                                     glm::vec3 scale);
// A cylinder `height` high and `radius` wide around its local Y axis, base at `base`.
platform::render::MeshRenderer& column(platform::GameObject& parent, std::string name,
                                       std::shared_ptr<platform::render::Material> material, glm::vec3 base,
                                       float radius, float height);
// A cone `height` high, base radius `radius`, base at `base`.
platform::render::MeshRenderer& spire(platform::GameObject& parent, std::string name,
                                      std::shared_ptr<platform::render::Material> material, glm::vec3 base,
                                      float radius, float height);

// ---- particles ----
// Additive or alpha-blended particle materials.
std::shared_ptr<platform::render::Material> glowParticles();
std::shared_ptr<platform::render::Material> smokeParticles();
// A looping flame along the object's +Z: hot white-yellow fading to red.
platform::render::ParticleSystem& flame(platform::GameObject& g, float radius, float speed, float size);
// Billowing grey smoke along the object's +Z that grows as it fades.
platform::render::ParticleSystem& smoke(platform::GameObject& g, float radius, float speed, float size);
// A one-shot spherical burst of `count` sparks in `color`.
platform::render::ParticleSystem& burst(platform::GameObject& g, int count, float speed, float size,
                                        glm::vec4 color, glm::vec4 colorMax);
// Still points of light filling a box of `size` around the object (a starfield in the sky).
platform::render::ParticleSystem& stars(platform::GameObject& g, glm::vec3 size, int count);

// ---- UI ----
platform::GameObject& hidden(platform::GameObject& g);
// A dimmer over the whole parent that takes every press (modal panels stand on it).
platform::ui::Image& dimmer(platform::GameObject& parent, std::string name);
// A centred modal card of `size` on a dimmer, with a heading; returns the card. The root
// (dimmer and card) is `root`.
platform::GameObject& modal(platform::GameObject& parent, std::string name, std::string heading,
                            glm::vec2 size, platform::GameObject*& root);
// A full-screen loading screen: the backdrop, a title and room for a progress bar.
platform::GameObject& loadingScreen(platform::GameObject& parent, std::string name);
// A button whose face (its rounded background and `label`) lies under the object that
// carries the Button: a transparent hit area over the face, named "Button". Children of
// the button object (a lock overlay) draw over the face. The row object holding the face
// and the button is `name`, sized `size`.
platform::ui::Button& faceButton(platform::GameObject& parent, std::string name, std::string label,
                                 platform::ui::style::ButtonStyle look, glm::vec2 size);

// The lock overlay of a rewarded unlock: a dark veil over the whole button with a play
// badge and `label` beside it (`compact`: a smaller badge and a label that shrinks to fit,
// for small buttons). Made as the button's first child; `key` is its name (the unlock's
// preference key).
platform::GameObject& lockOverlay(platform::ui::Button& button, std::string key, std::string label,
                                  bool compact = false);

}  // namespace basebuild::scenes::kit
