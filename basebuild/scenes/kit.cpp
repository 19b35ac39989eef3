/*
 * Builds scene objects, particle effects and UI pieces in code. Mesh parts go through one helper
 * that makes a child object, places it and attaches a renderer; the shape helpers choose the mesh
 * and turn real sizes into scales of it. Effects add a particle system to the object the caller
 * passes and return it for further tuning. UI helpers rely on sibling order, since later siblings
 * draw on top. The cone, the low sphere and the two particle materials are made on first use and
 * then shared by later calls.
 */
#include "basebuild/scenes/kit.h"

#include <cmath>

#include "platform/ui/builder.h"
#include "platform/ui/image.h"
#include "platform/ui/starfield.h"

namespace basebuild::scenes::kit {

namespace render = platform::render;
namespace ui = platform::ui;
namespace style = platform::ui::style;
using platform::GameObject;

// ---- materials ----

std::shared_ptr<render::Material> lit(glm::vec4 color, float emission) {
    // A new material per call: parts that should share one have to be given the same pointer.
    auto m = render::Material::create(render::ShaderKind::Lit, color);
    if (emission > 0) {
        m->enableKeyword("_EMISSION");
        // Only the rgb is scaled and alpha is fixed at 1: colour (0.5, 0.2, 0.1) with emission 2
        // glows as (1, 0.4, 0.2). With emission zero or below, the keyword is left alone too.
        m->setColor("_EmissionColor", glm::vec4(glm::vec3(color) * emission, 1));
    }
    return m;
}

std::shared_ptr<render::Material> unlit(glm::vec4 color) {
    return render::Material::create(render::ShaderKind::Unlit, color);
}

std::shared_ptr<render::Material> glass(glm::vec4 color) {
    return render::Material::create(render::ShaderKind::Transparent, color);
}

// ---- meshes ----

namespace {

// Appends triangle (a, b, c) wound so that it faces `outward`.
void addFacing(render::Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
    // The three vertices must already be in the mesh, as their positions give the normal. Only the
    // sign of the dot product counts, so `outward` can have any length and be a rough direction.
    const glm::vec3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    // Swapping two corners reverses the winding, which turns the face round without moving it.
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Vertex layout for 28 segments: side ring 0 to 27, tips 28 to 55, base centre 56, base ring 57 to
// 84. The side faces index the ring from 0, so it has to be pushed first.
std::shared_ptr<render::Mesh> makeCone(int segments) {
    auto m = std::make_shared<render::Mesh>();
    m->name = "Cone";
    const float step = 2.0f * 3.14159265f / static_cast<float>(segments);
    auto ring = [&](int i) { return glm::vec3(0.5f * std::cos(step * i), 0, 0.5f * std::sin(step * i)); };
    // Side: one ring vertex per segment (shared, so the sides shade smoothly) and one tip each.
    for (int i = 0; i < segments; ++i) m->vertices.push_back(ring(i));
    for (int i = 0; i < segments; ++i) {
        const auto tip = static_cast<std::uint32_t>(m->vertices.size());
        // All tips lie at the same point but stay separate vertices, so each side face has its own
        // normal there instead of one averaged round the whole cone, which would point straight
        // up.
        m->vertices.push_back({0, 1, 0});
        // `ring(i + 1)` may run one past the last index; the angle is then a full turn, which is
        // the first point again. Indices have no such wrap, hence the modulo below. The 0.25
        // upward for about 0.5 outward follows the slope of a cone with radius 0.5 and height 1.
        const glm::vec3 mid = (ring(i) + ring(i + 1)) * 0.5f;
        addFacing(*m, static_cast<std::uint32_t>(i), tip, static_cast<std::uint32_t>((i + 1) % segments),
                  glm::vec3(mid.x, 0.25f, mid.z));
    }
    // Base: its own ring, facing down.
    const auto centre = static_cast<std::uint32_t>(m->vertices.size());
    m->vertices.push_back({0, 0, 0});
    const auto first = static_cast<std::uint32_t>(m->vertices.size());
    // The rim points are repeated because shared ones would blend the side and base normals and
    // blur the sharp edge.
    for (int i = 0; i < segments; ++i) m->vertices.push_back(ring(i));
    for (int i = 0; i < segments; ++i)
        addFacing(*m, centre, first + static_cast<std::uint32_t>(i),
                  first + static_cast<std::uint32_t>((i + 1) % segments), {0, -1, 0});
    // Has to follow the last triangle, since the normals come from the finished faces.
    m->recalculateNormals();
    m->markDirty();
    return m;
}

}  // namespace

// Built once, and the same mesh for each caller: editing its vertices would change every cone
// drawn with it. Copy it first, as `disc` does with the cylinder.
const std::shared_ptr<render::Mesh>& cone() {
    static const std::shared_ptr<render::Mesh> mesh = makeCone(28);
    return mesh;
}

std::shared_ptr<render::Mesh> disc(float radius, float thickness, float lift) {
    // A copy, because the vertices are rewritten below and the primitive itself is used by other
    // parts.
    auto m = std::make_shared<render::Mesh>(*render::Mesh::primitive(render::PrimitiveType::Cylinder));
    m->name = "Disc";
    // The primitive runs from -1 to 1 in y and is 1 wide.
    for (glm::vec3& v : m->vertices)
        v = {v.x * radius * 2, (v.y - 1) * thickness * 0.5f + lift, v.z * radius * 2};
    // The reshaping is not uniform, so the copied normals no longer fit. As an example of the
    // result, thickness 0.2 and lift 0.05 put the top at 0.05 and the bottom at -0.15.
    m->recalculateNormals();
    m->markDirty();
    return m;
}

// ---- parts ----

render::MeshRenderer& part(GameObject& parent, std::string name, const std::shared_ptr<render::Mesh>& mesh,
                           std::shared_ptr<render::Material> material, glm::vec3 position, glm::vec3 scale,
                           glm::vec3 eulerDegrees) {
    // The transform is relative to `parent`, so a scaled parent scales its parts as well.
    GameObject& g = parent.child(std::move(name)).at(position).rotated(eulerDegrees).scaled(scale);
    auto& r = g.add<render::MeshRenderer>();
    r.mesh = mesh;
    r.setMaterial(std::move(material));
    return r;
}

render::MeshRenderer& box(GameObject& parent, std::string name, std::shared_ptr<render::Material> material,
                          glm::vec3 position, glm::vec3 scale, glm::vec3 eulerDegrees) {
    return part(parent, std::move(name), render::Mesh::primitive(render::PrimitiveType::Cube),
                std::move(material), position, scale, eulerDegrees);
}

// Shared like the cone, so many small objects cost one mesh.
const std::shared_ptr<render::Mesh>& pebble() {
    static const std::shared_ptr<render::Mesh> mesh = render::Mesh::sphere(12, 8);
    return mesh;
}

render::MeshRenderer& ball(GameObject& parent, std::string name, std::shared_ptr<render::Material> material,
                           glm::vec3 position, glm::vec3 scale) {
    // Unlike `column` and `spire`, `position` is the centre here and `scale` goes to the mesh
    // unchanged.
    return part(parent, std::move(name), render::Mesh::primitive(render::PrimitiveType::Sphere),
                std::move(material), position, scale);
}

// Radius 0.5 and height 3 give a scale of (1, 1.5, 1) and a centre 1.5 above `base`, so the column
// spans 0 to 3 from it.
render::MeshRenderer& column(GameObject& parent, std::string name, std::shared_ptr<render::Material> material,
                             glm::vec3 base, float radius, float height) {
    // The primitive cylinder is 2 high and 1 wide, centred on its origin.
    return part(parent, std::move(name), render::Mesh::primitive(render::PrimitiveType::Cylinder),
                std::move(material), base + glm::vec3(0, height * 0.5f, 0),
                {radius * 2, height * 0.5f, radius * 2});
}

render::MeshRenderer& spire(GameObject& parent, std::string name, std::shared_ptr<render::Material> material,
                            glm::vec3 base, float radius, float height) {
    // No lift by half the height is needed, as the cone's base already lies on its origin. The
    // radius is doubled because the mesh is 1 wide.
    return part(parent, std::move(name), cone(), std::move(material), base, {radius * 2, height, radius * 2});
}

// ---- particles ----

std::shared_ptr<render::Material> glowParticles() {
    // One material for all additive effects here: changing it through one particle system changes
    // flames, bursts and stars together.
    static const auto m = render::Material::create(render::ShaderKind::ParticleAdditive);
    return m;
}

std::shared_ptr<render::Material> smokeParticles() {
    static const auto m = render::Material::create(render::ShaderKind::Particle);
    return m;
}

render::ParticleSystem& flame(GameObject& g, float radius, float speed, float size) {
    auto& ps = g.add<render::ParticleSystem>();
    ps.setMaterial(glowParticles());
    // The flame does not start by itself on waking; whoever owns it decides when it burns.
    ps.playOnAwake = false;
    ps.looping = true;
    ps.rateOverTime = 150;
    // At 150 a second and at most 0.5 seconds of life, about 75 particles are alive at once, so
    // the cap leaves room to raise the rate.
    ps.maxParticles = 260;
    ps.startLifetime = {0.25f, 0.5f};
    ps.startSpeed = {speed * 0.7f, speed};
    ps.startSize = {size * 0.6f, size};
    ps.startColor = rgb(0xFFF4C2);
    ps.startColorMax = rgb(0xFFB020);
    ps.shape = render::ParticleShape::Cone;
    ps.shapeAngle = 9;
    ps.shapeRadius = radius;
    // World space leaves emitted particles where they are when the object moves, so a moving
    // engine draws a trail.
    ps.simulationSpace = render::SimulationSpace::World;
    ps.sizeOverLifetimeEnabled = true;
    ps.sizeOverLifetimeStart = 1.0f;
    ps.sizeOverLifetimeEnd = 0.35f;
    ps.colorOverLifetimeEnabled = true;
    ps.colorOverLifetime = {
        {{0.f, {1, 1, 1, 1}}, {0.5f, {1, 0.55f, 0.25f, 0.8f}}, {1.f, {0.8f, 0.2f, 0.1f, 0}}}};
    return ps;
}

render::ParticleSystem& smoke(GameObject& g, float radius, float speed, float size) {
    auto& ps = g.add<render::ParticleSystem>();
    ps.setMaterial(smokeParticles());
    ps.playOnAwake = false;
    ps.looping = true;
    ps.rateOverTime = 24;
    // The longest life of 3.5 seconds at 24 a second needs about 84 particles, which fits under
    // the cap. Raising rate or lifetime means checking this again.
    ps.maxParticles = 120;
    ps.startLifetime = {2.0f, 3.5f};
    ps.startSpeed = {speed * 0.5f, speed};
    ps.startSize = {size * 0.6f, size};
    ps.startColor = rgb(0xD9DCE6, 0.75f);
    ps.startColorMax = rgb(0x9097A8, 0.6f);
    ps.shape = render::ParticleShape::Cone;
    ps.shapeAngle = 40;
    ps.shapeRadius = radius;
    // Negative gravity lets the smoke drift upwards, whichever way the object points.
    ps.gravityModifier = -0.03f;
    ps.simulationSpace = render::SimulationSpace::World;
    ps.sizeOverLifetimeEnabled = true;
    ps.sizeOverLifetimeStart = 0.6f;
    ps.sizeOverLifetimeEnd = 2.4f;
    ps.colorOverLifetimeEnabled = true;
    // White throughout with falling alpha: the grey comes from the start colours, and the puffs
    // fade out instead of vanishing at full size.
    ps.colorOverLifetime = render::Gradient::between({1, 1, 1, 1}, {1, 1, 1, 0});
    return ps;
}

render::ParticleSystem& burst(GameObject& g, int count, float speed, float size, glm::vec4 color,
                              glm::vec4 colorMax) {
    auto& ps = g.add<render::ParticleSystem>();
    ps.setMaterial(glowParticles());
    ps.duration = 1.0f;
    ps.looping = false;
    // With no steady rate, the particles come from the burst entry alone.
    ps.rateOverTime = 0;
    ps.bursts = {render::Burst{0, count, 1, 0.01f}};
    ps.startLifetime = {0.8f, 1.4f};
    ps.startSpeed = {speed * 0.6f, speed};
    ps.startSize = {size * 0.6f, size};
    ps.startColor = color;
    ps.startColorMax = colorMax;
    ps.shape = render::ParticleShape::Sphere;
    ps.shapeRadius = 0.2f;
    ps.gravityModifier = 0.15f;
    ps.simulationSpace = render::SimulationSpace::World;
    ps.sizeOverLifetimeEnabled = true;
    ps.sizeOverLifetimeEnd = 0.2f;
    ps.colorOverLifetimeEnabled = true;
    ps.colorOverLifetime = render::Gradient::between({1, 1, 1, 1}, {1, 1, 1, 0});
    return ps;
}

render::ParticleSystem& stars(GameObject& g, glm::vec3 size, int count) {
    auto& ps = g.add<render::ParticleSystem>();
    ps.setMaterial(glowParticles());
    ps.duration = 1.0f;
    ps.looping = false;
    ps.rateOverTime = 0;
    // The cap equals the burst, so the whole field fits whatever `count` is.
    ps.maxParticles = count;
    ps.bursts = {render::Burst{0, count, 1, 0.01f}};
    // A million seconds is over eleven days: the stars are emitted once and, with no looping,
    // nothing would replace them if they expired.
    ps.startLifetime = 1e6f;
    ps.startSpeed = 0;
    ps.startSize = {0.5f, 1.6f};
    ps.startColor = rgb(0xF2F5FF);
    ps.startColorMax = rgb(0x9FC4FF);
    ps.shape = render::ParticleShape::Box;
    ps.shapeBoxSize = size;
    ps.simulationSpace = render::SimulationSpace::World;
    return ps;
}

// ---- UI ----

GameObject& hidden(GameObject& g) {
    g.setActive(false);
    // Handed back so that a piece can be built and hidden in one expression.
    return g;
}

ui::Image& dimmer(GameObject& parent, std::string name) {
    auto& img = style::image(parent, std::move(name), rgb(0x050816, 0.72f));
    ui::rect(img).fill();
    return img;
}

GameObject& modal(GameObject& parent, std::string name, std::string heading, glm::vec2 size,
                  GameObject*& root) {
    GameObject& r = ui::uiObject(parent, std::move(name));
    ui::rect(r).fill();
    // Made before the card so that it lies behind it.
    dimmer(r, "Dim");
    auto& card = style::panel(r, "Card", size);
    style::text(card.gameObject(), "Heading", std::move(heading), style::kHeadingSize, style::kText,
                ui::TextAnchor::MiddleCenter, true, {size.x - 48, 56})
        .rectTransform()
        .anchored({0.5f, 1}, {0.5f, 1})
        .at({0, -24});
    // Show or hide the modal through `root`; switching only the returned card would leave the
    // dimmer up.
    root = &r;
    return card.gameObject();
}

GameObject& loadingScreen(GameObject& parent, std::string name) {
    GameObject& r = ui::uiObject(parent, std::move(name));
    ui::rect(r).fill();
    style::backdrop(r);
    // The backdrop draws behind; it also has to take every press.
    auto& veil = style::image(r, "Veil", rgb(0x0B1026, 0.35f));
    ui::rect(veil).fill();
    style::text(r, "Title", "Loading...", style::kHeadingSize, style::kText, ui::TextAnchor::MiddleCenter,
                true)
        .rectTransform()
        .at({0, 40});
    return r;
}

ui::Button& faceButton(GameObject& parent, std::string name, std::string label, style::ButtonStyle look,
                       glm::vec2 size) {
    // Each side is raised on its own, so a wide, flat button gains height and keeps its width.
    size = glm::max(size, glm::vec2(style::kMinTouchTarget));
    const style::ButtonColors colors = style::colorsOf(look);
    GameObject& row = ui::uiObject(parent, std::move(name));
    ui::rect(row).sized(size);
    auto& face = style::image(row, "Face", colors.fill, style::buttonSprite(), size);
    face.type = ui::ImageType::Sliced;
    // The face takes no presses; they go to the hit area made after it.
    face.raycastTarget = false;
    ui::rect(face).fill();
    auto& text = style::text(row, "Label", std::move(label), style::kButtonSize, colors.text,
                             ui::TextAnchor::MiddleCenter, true);
    ui::rect(text).fill({8, 5}, {8, 0});
    // One line that shrinks to fit: a name is never broken into letters on a narrow screen.
    text.settings.horizontalOverflow = ui::HorizontalWrap::Overflow;
    // Best fit picks a size between 12 and the normal button size.
    text.settings.bestFit = true;
    text.settings.minSize = 12;
    text.settings.maxSize = style::kButtonSize;
    GameObject& hit = ui::uiObject(row, "Button");
    ui::rect(hit).fill();
    auto& area = hit.add<ui::Image>();
    // Alpha 0 keeps the area invisible while it still gives the button a graphic to be pressed on.
    area.color = {1, 1, 1, 0};
    auto& button = hit.add<ui::Button>();
    // Tints must go to the visible face, since tinting the transparent area would show nothing.
    button.targetGraphic = &face;
    button.colors = style::buttonTints();
    return button;
}

GameObject& lockOverlay(ui::Button& button, std::string key, std::string label, bool compact) {
    // The veil hangs under the button object, not the row, which puts it above the face and label.
    GameObject& b = button.gameObject();
    auto& veil = style::image(b, std::move(key), rgb(0x0B1026, 0.93f), style::roundedSprite());
    veil.type = ui::ImageType::Sliced;
    veil.raycastTarget = false;  // the press belongs to the button under it
    ui::rect(veil).fill();
    // Compact: a small badge in the top-right corner and the name over the whole button.
    const float badgeSize = compact ? 26 : 44;
    auto& badge = style::image(veil.gameObject(), "Badge", style::kPrimary, style::circleSprite(),
                               {badgeSize, badgeSize});
    badge.raycastTarget = false;
    if (compact)
        ui::rect(badge).anchored({1, 1}, {1, 1}).at({-12, -12});
    else
        ui::rect(badge).anchored({0, 0.5f}, {0, 0.5f}).at({36, 0});
    style::text(badge.gameObject(), "Play", "\u25B6", compact ? 13 : 22, style::kPrimaryText)
        .rectTransform()
        .at({1.5f, 0});
    auto& text = style::text(veil.gameObject(), "Label", std::move(label),
                             compact ? style::kButtonSize : style::kBodySize, style::kText,
                             compact ? ui::TextAnchor::MiddleCenter : ui::TextAnchor::MiddleLeft, true);
    if (compact)
        ui::rect(text).fill({8, 5}, {8, 0});
    else
        ui::rect(text).fill({70, 4}, {6, 4});
    text.settings.horizontalOverflow = ui::HorizontalWrap::Overflow;
    text.settings.bestFit = true;
    text.settings.minSize = 12;
    text.settings.maxSize = compact ? style::kButtonSize : style::kBodySize;
    // Moved to the front of the child list so that other children of the button draw over the
    // veil. Hiding the returned veil hides the badge and label with it.
    veil.transform().setSiblingIndex(0);
    return veil.gameObject();
}

}  // namespace basebuild::scenes::kit
