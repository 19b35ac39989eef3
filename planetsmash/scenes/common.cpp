/*
 * Assembles the backdrop, effects and widgets of the planet scenes by adding components to game
 * objects. The material helpers and meshOn are the small steps that buildSpace combines with
 * particles() and the textures from art. Functions that take a GameObject attach to it or create
 * children below it, and return references to what they made so the caller can adjust it further.
 * Nothing is cached here: a second call adds a second set of objects.
 */
#include "planetsmash/scenes/common.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/ui/builder.h"
#include "platform/ui/style.h"

namespace planetsmash::scenes {

namespace ui = platform::ui;
namespace style = platform::ui::style;

render::ParticleSystem& particles(GameObject& g, const Particles& p) {
    auto& ps = g.add<render::ParticleSystem>();
    ps.looping = p.looping;
    // A one-shot effect runs as long as its longest-lived particle, but at least 0.1 s.
    ps.duration = p.looping ? 1.0f : std::max(0.1f, p.lifetime.max);
    ps.startLifetime = p.lifetime;
    ps.startSpeed = p.speed;
    ps.startSize = p.size;
    ps.startColor = p.color;
    ps.startColorMax = p.colorMax;
    ps.rateOverTime = p.rate;
    if (p.burst > 0) ps.bursts = {render::Burst{0, p.burst, 1, 0.01f}};
    ps.shape = p.shape;
    ps.shapeRadius = p.radius;
    ps.shapeAngle = p.angle;
    ps.gravityModifier = p.gravity;
    ps.simulationSpace = p.worldSpace ? render::SimulationSpace::World : render::SimulationSpace::Local;
    ps.sizeOverLifetimeEnabled = true;
    ps.sizeOverLifetimeStart = p.sizeStart;
    ps.sizeOverLifetimeEnd = p.sizeEnd;
    ps.colorOverLifetimeEnabled = true;
    // White with alpha going from 1 to 0: particles fade out without changing hue.
    ps.colorOverLifetime = render::Gradient::between({1, 1, 1, 1}, {1, 1, 1, 0});
    // Room for twice the burst and twice the particles alive at the given rate, never below 64. A
    // burst of 100 with rate 50 and a longest life of 2 gives 200 + 200 = 400.
    ps.maxParticles = std::max(64, p.burst * 2 + static_cast<int>(p.rate * p.lifetime.max * 2));
    // With neither option set, the system keeps the material it came with. `texture` is a
    // function, so the picture is drawn or looked up only when an effect is built.
    if (p.additive || p.texture) {
        auto m = render::Material::create(p.additive ? render::ShaderKind::ParticleAdditive
                                                     : render::ShaderKind::Particle);
        if (p.texture) m->setMainTexture(p.texture());
        ps.setMaterial(std::move(m));
    }
    return ps;
}

std::shared_ptr<render::Material> lit(glm::vec4 color, float glossiness) {
    auto m = render::Material::create(render::ShaderKind::Lit, color);
    m->setFloat("_Glossiness", glossiness);
    return m;
}

std::shared_ptr<render::Material> unlit(glm::vec4 color) {
    return render::Material::create(render::ShaderKind::Unlit, color);
}

std::shared_ptr<render::Material> additive(glm::vec4 tint, art::TexturePtr texture) {
    auto m = render::Material::create(render::ShaderKind::ParticleAdditive, tint);
    if (texture) m->setMainTexture(std::move(texture));
    return m;
}

render::MeshRenderer& meshOn(GameObject& g, std::shared_ptr<render::Mesh> mesh,
                             std::shared_ptr<render::Material> material) {
    auto& r = g.add<render::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.setMaterial(std::move(material));
    return r;
}

GameObject& buildSpace(platform::SceneBuilder& scene, glm::vec3 eye, glm::vec3 forward) {
    platform::Rng rng(0x91a7e75);
    auto& space = scene.object("Space");
    // Camera basis for placing things by depth and sideways offset. `forward` must be neither zero
    // nor parallel to kUp, or a zero vector would be normalised. `up` needs no normalising, as f
    // and right are perpendicular unit vectors.
    const glm::vec3 f = glm::normalize(forward);
    const glm::vec3 right = glm::normalize(glm::cross(platform::math::kUp, f));
    const glm::vec3 up = glm::cross(f, right);
    // Three tints of stars, each tint one mesh: the sky costs three draws however many stars.
    const auto star = render::Mesh::sphere(6, 4);
    const glm::vec4 tints[] = {{0.92f, 0.95f, 1, 1}, {0.6f, 0.75f, 1, 1}, {1, 0.88f, 0.7f, 1}};
    std::shared_ptr<render::Mesh> skies[3];
    for (auto& sky : skies) {
        sky = std::make_shared<render::Mesh>();
        sky->name = "Stars";
    }
    // Three depths of stars, nearer ones larger, spread wider than any screen shape shows.
    for (int i = 0; i < 360; ++i) {
        const float depth = rng.range(70.0f, 110.0f);
        const glm::vec3 p =
            eye + f * depth + right * rng.range(-1.3f, 1.3f) * depth + up * rng.range(-1.3f, 1.3f) * depth;
        // Size grows with depth, so how large a star appears follows from the random factor: 0.14
        // to 0.42 at depth 80, about 0.19 to 0.58 at depth 110.
        const float size = rng.range(0.14f, 0.42f) * depth / 80.0f;
        render::Mesh& sky = *skies[i % 3];
        // Must be read before the vertices are appended: it is the offset that turns the sphere's
        // own indices into indices of the merged mesh.
        const auto first = static_cast<std::uint32_t>(sky.vertices.size());
        for (std::size_t v = 0; v < star->vertices.size(); ++v) {
            sky.vertices.push_back(p + star->vertices[v] * size);
            // Keeps one normal per vertex even if the sphere has none.
            sky.normals.push_back(star->normals.empty() ? glm::vec3(0, 0, -1) : star->normals[v]);
        }
        for (std::uint32_t index : star->indices) sky.indices.push_back(first + index);
    }
    for (int i = 0; i < 3; ++i) {
        // Called once the vertex, normal and index arrays are complete. Star positions already
        // include `eye`, so these children need no transform of their own.
        skies[i]->markDirty();
        meshOn(space.child("Stars"), skies[i], unlit(tints[i]));
    }
    // Nebulae: large soft clouds facing the camera.
    const glm::vec4 clouds[] = {
        {0.45f, 0.2f, 0.75f, 0.35f}, {0.15f, 0.35f, 0.85f, 0.3f}, {0.8f, 0.25f, 0.45f, 0.22f}};
    const glm::vec2 places[] = {{-0.55f, 0.35f}, {0.6f, -0.25f}, {0.15f, 0.6f}};
    for (int i = 0; i < 3; ++i) {
        const float depth = 90.0f;
        const glm::vec3 p = eye + f * depth + right * places[i].x * depth + up * places[i].y * depth;
        auto& cloud = space.child("Nebula").at(p).scaled(70.0f + 20.0f * static_cast<float>(i));
        // Facing comes first and the roll about the cloud's own axis second; the other way round,
        // setRotation would discard the roll. Rolls of 0, 40 and 80 degrees and scales of 70, 90
        // and 110 keep the shared texture from looking repeated.
        cloud.transform().setRotation(platform::math::lookRotation(f, up));
        cloud.transform().rotate(glm::vec3(0, 0, 40.0f * static_cast<float>(i)), platform::Space::Self);
        meshOn(cloud, render::Mesh::quad(), additive(clouds[i], art::nebulaTexture()));
    }
    // A distant sun: a warm glow far behind and above the planet.
    auto& sun = space.child("Far Sun").at(eye + f * 100.0f + right * 38.0f + up * 30.0f);
    // Particles that stand still, live about 3 s and appear 3 per second: some eight overlap at a
    // time, so their fading blends into a steady glow. sizeEnd = 1 overrides the default
    // shrinking.
    particles(sun, {.burst = 0,
                    .rate = 3,
                    .looping = true,
                    .lifetime = {2.5f, 3.0f},
                    .speed = 0,
                    .size = {22, 26},
                    .color = {1, 0.8f, 0.5f, 0.35f},
                    .radius = 0.1f,
                    .sizeEnd = 1.0f});
    meshOn(sun.child("Disc").scaled(5.0f), render::Mesh::sphere(16, 8), unlit({1, 0.93f, 0.78f, 1}));
    return space;
}

platform::AudioSource& clickSource(GameObject& g) {
    auto& source = g.add<platform::AudioSource>();
    // Keeps the click from sounding when the scene starts; the caller plays the source.
    source.playOnAwake = false;
    source.clip = platform::audio::sounds().get(platform::audio::sound::click);
    return source;
}

ui::Button& iconButton(GameObject& parent, std::string name, art::SpritePtr icon, std::string label,
                       glm::vec2 size, glm::vec4 fill) {
    auto& g = ui::uiObject(parent, std::move(name));
    // The touch area may be larger than asked for, while icon and label below are laid out from
    // the requested `size`.
    ui::rect(g).sized(glm::max(size, glm::vec2(style::kMinTouchTarget)));
    auto& bg = g.add<ui::Image>();
    bg.sprite = style::roundedSprite();
    bg.type = ui::ImageType::Sliced;
    bg.color = fill;
    auto& button = g.add<ui::Button>();
    button.targetGraphic = &bg;
    button.colors = style::buttonTints();
    const bool labelled = !label.empty();
    // For a size of 100 by 100, a labelled button gets an icon of 58 moved up by 10 to clear the
    // text; without a label the icon is 78 and centred.
    auto& iconImage = style::image(g, "Icon", glm::vec4(1), std::move(icon),
                                   glm::vec2(std::min(size.x, size.y) * (labelled ? 0.58f : 0.78f)));
    // The icon lies over the button's background, so it must not take the pointer hits meant for
    // the button.
    iconImage.raycastTarget = false;
    ui::rect(iconImage).at({0, labelled ? size.y * 0.1f : 0.0f});
    if (labelled) {
        auto& text = style::text(g, "Label", std::move(label), 18, style::kText, ui::TextAnchor::MiddleCenter,
                                 true, {size.x - 6, 24});
        // Pinned to the bottom edge, 4 units up, so the label stays there if the button was
        // enlarged.
        ui::rect(text).anchored({0.5f, 0}, {0.5f, 0}).pivoted({0.5f, 0}).at({0, 4});
    }
    return button;
}

// Builds the card hidden; the caller activates the returned root to show it and uses `card` to add
// content such as buttons. Text widths derive from `size`: a width of 600 leaves 552 for the
// heading and 536 for the body, so `size.x` must be well above 64.
GameObject& modal(GameObject& parent, std::string name, std::string heading, std::string body, glm::vec2 size,
                  GameObject*& card) {
    auto& root = ui::uiObject(parent, std::move(name));
    ui::rect(root).fill();
    auto& dim = root.add<ui::Image>();
    dim.color = style::rgb(0x050816, 0.82f);
    auto& panel = style::panel(root, "Card", size);
    style::text(panel.gameObject(), "Heading", std::move(heading), style::kHeadingSize, style::kText,
                ui::TextAnchor::MiddleCenter, true, {size.x - 48, 56})
        .rectTransform()
        .anchored({0.5f, 1}, {0.5f, 1})
        .pivoted({0.5f, 1})
        .at({0, -24});
    style::text(panel.gameObject(), "Body", std::move(body), style::kBodySize, style::kTextMuted,
                ui::TextAnchor::MiddleCenter, false, {size.x - 64, 72})
        .rectTransform()
        .at({0, 10});
    // Done after the children are built; hiding the root hides dimmer and card together.
    root.setActive(false);
    card = &panel.gameObject();
    return root;
}

}  // namespace planetsmash::scenes
