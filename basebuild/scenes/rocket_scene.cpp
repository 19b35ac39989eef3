// Build index 5: the rocket-launch scene. A launch complex at dusk by the sea: a concrete
// pad under a red service tower, five rockets that take turns on the pad, clouds to climb
// through and stars above them. The selection card picks a rocket; its launch button
// lights the engine, the rocket shakes on the pad and climbs away while the camera follows
// and the sky turns to space.
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "basebuild/ad_unlock_button.h"
#include "basebuild/constants.h"
#include "basebuild/rocket_launch_manager.h"
#include "basebuild/rocket_shaker.h"
#include "basebuild/scenes/kit.h"
#include "basebuild/scenes/launch_view.h"
#include "basebuild/scenes/scenes.h"
#include "basebuild/upward_launchers.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/lookup.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/builder.h"

namespace basebuild::scenes {

namespace render = platform::render;
namespace ui = platform::ui;
namespace style = platform::ui::style;
using namespace kit;
using platform::GameObject;
using platform::Ref;
using platform::SceneBuilder;

namespace {

// It sizes every per-rocket array here. If it grows, rocketKinds() and `choices` still compile
// with too few entries, because aggregate initialisation fills the rest with null pointers, so
// both tables must be extended with it.
constexpr int kRockets = RocketLaunchManager::kRockets;
// The pad's top, where every rocket stands (their shared rest position).
constexpr glm::vec3 kPadTop{0, 1.2f, 0};
// Impulse of the launch (the rocket weighs 1 and flies without gravity: 15 units/s up).
constexpr float kLiftOff = 15;

namespace colors {
inline constexpr glm::vec4 white = rgb(0xF2F3F7);
inline constexpr glm::vec4 red = rgb(0xD8372E);
inline constexpr glm::vec4 black = rgb(0x24262E);
inline constexpr glm::vec4 steel = rgb(0x7D8494);
inline constexpr glm::vec4 orange = rgb(0xE2762B);
inline constexpr glm::vec4 lavender = rgb(0xB9A8F0);
inline constexpr glm::vec4 violet = rgb(0x6A45C9);
inline constexpr glm::vec4 cyan = rgb(0x5FF2FF);
inline constexpr glm::vec4 concrete = rgb(0x9A9C9F);
inline constexpr glm::vec4 ground = rgb(0x4E6148);
inline constexpr glm::vec4 sea = rgb(0x1D4D78);
inline constexpr glm::vec4 hills = rgb(0x34435A);
inline constexpr glm::vec4 window = rgb(0x7FD4FF);
inline constexpr glm::vec4 lamp = rgb(0xFFE6A8);
}  // namespace colors

// ---- rockets ----

void fins(GameObject& g, int count, glm::vec4 color, float radius, float y, glm::vec3 size, float sweep = 0) {
    // Spreads `count` fins evenly round the hull, starting at 45 degrees: four fins stand at 45,
    // 135, 225 and 315, three at 45, 165 and 285.
    for (int i = 0; i < count; ++i) {
        const float a = 360.0f * static_cast<float>(i) / static_cast<float>(count) + 45.0f;
        const float r = glm::radians(a);
        // The box is placed by its centre, so half its width is added to put the inner edge
        // exactly at `radius`. For the Comet that is 0.62 + 0.4 = 1.02, with the inner edge 0.08
        // inside the 0.7 hull, so no gap shows. The yaw of -a turns the box's local X outwards.
        box(g, "Fin " + std::to_string(i + 1), lit(color),
            {std::cos(r) * (radius + size.x * 0.5f), y, std::sin(r) * (radius + size.x * 0.5f)}, size,
            {0, -a, sweep});
    }
}

// The wide end hangs 0.05 below the base and the height follows the radius, so the tip must reach
// into the hull above. For the Comet 0.45 * 1.6 = 0.72 puts the tip at 0.67, just over the hull's
// start at 0.6.
void engineBell(GameObject& g, float radius) {
    spire(g, "Engine", lit(colors::steel), {0, -0.05f, 0}, radius, radius * 1.6f);
}

// Each model stands on its base at the origin, +Y up, its front (windows, marks) towards -Z.
void cometModel(GameObject& g) {
    engineBell(g, 0.45f);
    column(g, "Body", lit(colors::white), {0, 0.6f, 0}, 0.7f, 6.0f);
    // The band is 0.02 wider than the body. With equal radii the two surfaces would coincide and
    // flicker.
    column(g, "Band", lit(colors::red), {0, 4.6f, 0}, 0.72f, 0.35f);
    // The centre lies inside the hull (0.6 of 0.7), so just a shallow dome of the ball shows,
    // standing out 0.11 at the front.
    ball(g, "Window", lit(colors::window, 0.9f), {0, 5.4f, -0.6f}, glm::vec3(0.42f));
    spire(g, "Nose", lit(colors::red), {0, 6.6f, 0}, 0.7f, 2.3f);
    fins(g, 4, colors::red, 0.62f, 1.5f, {0.8f, 1.8f, 0.09f}, 8);
}

void falconModel(GameObject& g) {
    engineBell(g, 0.4f);
    column(g, "Body", lit(colors::white), {0, 0.5f, 0}, 0.6f, 10.5f);
    column(g, "Interstage", lit(colors::black), {0, 7.6f, 0}, 0.62f, 0.7f);
    // A ball is sized by its full extents: 11.4 + 2.4 / 2 = 12.6 is the tip, which must agree with
    // the height in rocketKinds(). The lower half sinks into the body, which ends at 11.
    ball(g, "Fairing", lit(colors::white), {0, 11.4f, 0}, {1.25f, 2.4f, 1.25f});
    for (int i = 0; i < 4; ++i) {
        const float a = 90.0f * static_cast<float>(i) + 45.0f, r = glm::radians(a);
        box(g, "Leg " + std::to_string(i + 1), lit(colors::black),
            {std::cos(r) * 0.85f, 0.9f, std::sin(r) * 0.85f}, {0.12f, 2.0f, 0.12f}, {0, -a, 18});
        box(g, "Grid Fin " + std::to_string(i + 1), lit(colors::steel),
            {std::cos(r) * 0.72f, 9.8f, std::sin(r) * 0.72f}, {0.35f, 0.35f, 0.06f}, {0, -a, 0});
    }
}

void titanModel(GameObject& g) {
    // Engine 1 sits in the middle and the other four a quarter turn apart (1.5708 radians) on a
    // ring of 0.6. The outermost point, 0.6 + 0.32 = 0.92, stays under the 1.1 hull.
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 at =
            i == 0 ? glm::vec3(0) : glm::vec3(std::cos(i * 1.5708f), 0, std::sin(i * 1.5708f)) * 0.6f;
        spire(g, "Engine " + std::to_string(i + 1), lit(colors::steel), at + glm::vec3(0, -0.05f, 0), 0.32f,
              0.6f);
    }
    column(g, "Stage 1", lit(colors::white), {0, 0.5f, 0}, 1.1f, 5.5f);
    for (int i = 0; i < 4; ++i) {
        const float a = 90.0f * static_cast<float>(i), r = glm::radians(a);
        // Each plate is 0.08 thick and centred at 1.08, so its outer face lies at 1.12, a hair
        // outside the 1.1 hull, and the rest is buried.
        box(g, "Roll Mark " + std::to_string(i + 1), lit(colors::black),
            {std::cos(r) * 1.08f, 2.2f, std::sin(r) * 1.08f}, {0.08f, 3.0f, 0.9f}, {0, -a, 0});
    }
    // From here up each part starts where the one below ends: 0.5 + 5.5 = 6, then 6.5, 10 and
    // 12.4. Changing one height means moving everything above it and the height in rocketKinds().
    column(g, "Interstage", lit(colors::black), {0, 6.0f, 0}, 1.05f, 0.5f);
    column(g, "Stage 2", lit(colors::white), {0, 6.5f, 0}, 1.0f, 3.5f);
    column(g, "Stage 3", lit(colors::white), {0, 10.0f, 0}, 0.75f, 2.4f);
    spire(g, "Capsule", lit(colors::steel), {0, 12.4f, 0}, 0.75f, 1.6f);
    // Starts 0.2 below the capsule's tip at 14, because the cone is thinner than the tower there
    // and a start at the tip itself would look detached.
    column(g, "Escape Tower", lit(colors::red), {0, 13.8f, 0}, 0.06f, 1.6f);
    spire(g, "Escape Tip", lit(colors::red), {0, 15.4f, 0}, 0.14f, 0.5f);
    fins(g, 4, colors::black, 1.0f, 1.0f, {0.9f, 1.6f, 0.1f});
}

void twinStarModel(GameObject& g) {
    engineBell(g, 0.5f);
    column(g, "Core Tank", lit(colors::orange), {0, 0.5f, 0}, 0.9f, 10.0f);
    spire(g, "Core Nose", lit(colors::orange), {0, 10.5f, 0}, 0.9f, 2.0f);
    // The step of 2 skips the middle: side is -1, then 1, which mirrors x to -1.35 and 1.35.
    for (int side = -1; side <= 1; side += 2) {
        const float x = 1.35f * static_cast<float>(side);
        const std::string s = side < 0 ? " L" : " R";
        spire(g, "Booster Engine" + s, lit(colors::steel), {x, -0.05f, 0}, 0.3f, 0.5f);
        column(g, "Booster" + s, lit(colors::white), {x, 0.4f, 0}, 0.42f, 8.2f);
        spire(g, "Booster Nose" + s, lit(colors::red), {x, 8.6f, 0}, 0.42f, 1.3f);
        // Bridges the narrow gap between tank and booster: centred at 1.35 * 0.72 = 0.97 and 0.6
        // long, it runs from 0.67 to 1.27, so both ends vanish inside the hulls at 0.9 and 0.93.
        box(g, "Strut" + s, lit(colors::steel), {x * 0.72f, 7.4f, 0}, {0.6f, 0.15f, 0.15f});
    }
    ball(g, "Window", lit(colors::window, 0.9f), {0, 8.8f, -0.85f}, glm::vec3(0.4f));
}

void novaModel(GameObject& g) {
    spire(g, "Engine Glow", lit(colors::cyan, 1.4f), {0, -0.1f, 0}, 0.55f, 0.7f);
    column(g, "Body", lit(colors::lavender), {0, 0.5f, 0}, 0.75f, 6.5f);
    // The rings sit at 1.6, 3.5 and 5.4, on the body that spans 0.5 to 7, and are 0.03 wider than
    // it so that their glow is not hidden.
    for (int i = 0; i < 3; ++i)
        column(g, "Glow Ring " + std::to_string(i + 1), lit(colors::cyan, 1.6f), {0, 1.6f + 1.9f * i, 0},
               0.78f, 0.18f);
    spire(g, "Nose", lit(colors::violet, 0.25f), {0, 7.0f, 0}, 0.75f, 3.2f);
    ball(g, "Window", lit(colors::cyan, 1.2f), {0, 6.0f, -0.68f}, {0.5f, 0.5f, 0.3f});
    fins(g, 3, colors::violet, 0.6f, 1.4f, {1.1f, 2.4f, 0.1f}, 22);
}

// One row of data per rocket. The scene takes its object names, hint text, chip colour, model,
// collider and exhaust size from here, so a new look needs no change in the builder below.
struct RocketKind {
    const char* name;
    const char* hint;
    glm::vec4 chip;  // the colour of its row on the selection card
    void (*model)(GameObject&);
    // `radius` and `height` shape the collider and must be kept in step with the model by hand.
    // The Twin Star needs 1.8 because its boosters reach 1.35 + 0.42 = 1.77; the Comet's 8.9 is
    // its nose base at 6.6 plus 2.3.
    float radius;
    float height;
};

// The order fixes the rocket numbers: entry 0 is rocket 1, which has no lock, and entries 1 to 4
// are the ones locked behind a video. The table is built on the first call and then shared.
const std::array<RocketKind, kRockets>& rocketKinds() {
    static const std::array<RocketKind, kRockets> kinds = {{
        {"Comet", "Comet: small and quick. Press Launch and watch it go!", colors::red, cometModel, 0.7f,
         8.9f},
        {"Falcon", "Falcon: a tall two-stage lifter with landing legs.", colors::white, falconModel, 0.6f,
         12.6f},
        {"Titan", "Titan: the heavy moon rocket, three stages high.", colors::black, titanModel, 1.1f, 15.9f},
        {"Twin Star", "Twin Star: an orange tank riding two boosters.", colors::orange, twinStarModel, 1.8f,
         12.5f},
        {"Nova", "Nova: the glowing rocket from the future.", colors::violet, novaModel, 0.75f, 10.2f},
    }};
    return kinds;
}

// Non-owning handles to what a launch button must reach. The objects belong to the scene, so the
// struct can be copied freely but must not be used after the scene is gone.
struct Rocket {
    GameObject* root;
    render::ParticleSystem* exhaust;  // the flame; the smoke is its child
    DelayedUpwardLaunch* launcher;
};

// Builds rocket `n`, counted from 1, under the stand and leaves it hidden. Its local origin is the
// rocket's base, so the stand's position alone puts all five on the pad's top.
Rocket rocket(GameObject& stand, int n) {
    const RocketKind& kind = rocketKinds()[static_cast<std::size_t>(n - 1)];
    GameObject& g = stand.child(std::string("Rocket ") + std::to_string(n) + " " + kind.name);
    kind.model(g.child("Model"));
    auto& shape = g.add<platform::CapsuleCollider>();
    shape.setRadius(kind.radius);
    shape.setHeight(kind.height);
    // The capsule is placed by its centre; half the height brings its lower end to the rocket's
    // base instead of letting it reach down through the pad.
    shape.setCenter({0, kind.height * 0.5f, 0});
    auto& body = g.add<platform::Rigidbody>();
    body.setMass(1);
    // With gravity off the rocket stands still without needing support until the impulse comes,
    // and then keeps its speed instead of falling back.
    body.setUseGravity(false);
    // Without this an off-centre contact could tip the rocket, and the climb would no longer look
    // straight.
    body.setConstraints(platform::kFreezeRotation);
    auto& launcher = g.add<DelayedUpwardLaunch>();
    launcher.forceMagnitude = kLiftOff;
    g.add<RigidbodyPusher>();
    // The emitters point down (+Z turned to -Y): a flame in the nozzle, smoke rolling away.
    GameObject& exhaust = g.child("Exhaust").at({0, 0.05f, 0}).rotated({90, 0, 0});
    // Flame and smoke scale with the hull: the Comet passes 0.35 and 1.82 to the flame, the wider
    // Titan 0.55 and 2.86.
    auto& fire = flame(exhaust, kind.radius * 0.5f, 12, kind.radius * 2.6f);
    smoke(exhaust.child("Smoke"), kind.radius * 0.8f, 6, 2.6f);
    // All five share one spot, so they would overlap if shown together. With none shown, the chase
    // camera also keeps its resting pose.
    g.setActive(false);
    return {&g, &fire, &launcher};
}

// ---- the world ----

void sky(SceneBuilder& scene, render::Camera& camera) {
    auto& settings = render::RenderSettings::of(scene.scene());
    settings.fog = true;
    settings.fogMode = render::FogMode::ExponentialSquared;
    settings.ambientLight = rgb(0x56607E);
    auto& sun = scene.object("Sun").rotated({14, -60, 0}).add<render::Light>();
    sun.color = rgb(0xFFD2A6);
    sun.intensity = 1.1f;
    // Sits on the camera's own object, because it paints the camera it finds there when its
    // `camera` field is left empty.
    auto& sky = camera.gameObject().add<SkyByAltitude>();
    // The dusk values are copied from the component's defaults, so the sky is right before its
    // first update and the colours are written down in one place.
    camera.backgroundColor = sky.duskTop;
    camera.skyHorizonColor = sky.duskHorizon;
    // Fog in the colour of the horizon lets distant land fade into the sky without a visible edge.
    settings.fogColor = sky.duskHorizon;
    settings.fogDensity = sky.groundFogDensity;

    GameObject& heavens = scene.object("Heavens");
    // Rising over the hills on the left, orange in the dusk haze.
    ball(heavens, "Moon", unlit(rgb(0xE9ECF7)), {-380, 110, 560}, glm::vec3(54));
    stars(heavens.child("Stars").at({0, 330, 160}), {1100, 420, 900}, 350);
    // Clouds at the height the rocket passes a few seconds after lift-off.
    GameObject& clouds = scene.object("Clouds");
    // Each entry is a centre (x, y, z) and a size w. The heights run from 30 to 72: at 15 units/s
    // from the pad's top at 1.2, and without drag, a rocket passes them about 1.9 to 4.7 seconds
    // after lift-off.
    const std::array<glm::vec4, 9> puffs = {{{-14, 34, 16, 9},
                                             {10, 40, 24, 11},
                                             {-30, 46, 40, 12},
                                             {26, 52, 8, 10},
                                             {-6, 58, 30, 13},
                                             {34, 30, 46, 12},
                                             {-40, 38, -6, 10},
                                             {4, 66, 4, 12},
                                             {18, 72, 36, 14}}};
    for (std::size_t i = 0; i < puffs.size(); ++i) {
        const glm::vec4 p = puffs[i];
        GameObject& c = clouds.child("Cloud " + std::to_string(i + 1)).at({p.x, p.y, p.z});
        auto mist = glass(rgb(0xF6F1F0, 0.62f));
        // Three flattened balls that overlap read as one cloud. For w = 10, A is 16 wide and 4
        // high, B sits 6 to the right and 1.2 up, and C 5 to the left and 0.8 up.
        ball(c, "Puff A", mist, {0, 0, 0}, {p.w * 1.6f, p.w * 0.4f, p.w});
        ball(c, "Puff B", mist, {p.w * 0.6f, p.w * 0.12f, p.w * 0.2f}, {p.w, p.w * 0.35f, p.w * 0.7f});
        ball(c, "Puff C", mist, {-p.w * 0.5f, p.w * 0.08f, -p.w * 0.2f},
             {p.w * 0.9f, p.w * 0.3f, p.w * 0.6f});
    }
}

void landscape(SceneBuilder& scene) {
    GameObject& land = scene.object("Landscape");
    part(land, "Ground", render::Mesh::primitive(render::PrimitiveType::Plane), lit(colors::ground),
         {0, 0, 0}, {60, 1, 60});
    // Lifted 0.05 above the ground plane, so the two never lie in the same plane and flicker.
    part(land, "Sea", render::Mesh::primitive(render::PrimitiveType::Plane), lit(colors::sea, 0.25f),
         {0, 0.05f, 330}, {70, 1, 24});
    // Again position and size, with w as the full width. The centres are at ground level, so half
    // of each ball is buried: w = 80 gives a ball 25.6 high that shows as a hill of 12.8.
    const std::array<glm::vec4, 6> hills = {{{-150, 0, 170, 70},
                                             {-40, 0, 210, 60},
                                             {90, 0, 190, 80},
                                             {200, 0, 120, 60},
                                             {-220, 0, 60, 55},
                                             {170, 0, -120, 60}}};
    for (std::size_t i = 0; i < hills.size(); ++i) {
        const glm::vec4 h = hills[i];
        ball(land, "Hill " + std::to_string(i + 1), lit(colors::hills), {h.x, h.y, h.z},
             {h.w, h.w * 0.32f, h.w * 0.7f});
    }
    // The assembly building, the bunker and a water tower round the pad.
    GameObject& site = scene.object("Launch Site");
    box(site, "Assembly Building", lit(rgb(0xC9CDD6)), {-40, 13, 34}, {16, 26, 18});
    // The building's near face is at -40 + 8 = -32. The stripe and the door are 0.2 thick and
    // centred at -31.9, so they lie on that face and stand out from it.
    box(site, "Assembly Stripe", lit(rgb(0x2E5DA8)), {-31.9f, 18, 34}, {0.2f, 6, 10});
    box(site, "Assembly Door", lit(rgb(0x3C424F)), {-31.9f, 7, 34}, {0.2f, 14, 6});
    box(site, "Bunker", lit(rgb(0x8C8F96)), {26, 1.5f, -4}, {10, 3, 6});
    // The windows are centred at 22.5, 24.8, 27.1 and 29.4, inside the bunker's span of 21 to 31.
    // Their z of -7.02 puts them just in front of its wall at -7.
    for (int i = 0; i < 4; ++i)
        box(site, "Bunker Window " + std::to_string(i + 1), lit(colors::lamp, 1.2f),
            {22.5f + 2.3f * static_cast<float>(i), 1.9f, -7.02f}, {1.4f, 0.6f, 0.05f});
    column(site, "Water Tower Leg", lit(colors::steel), {18, 0, 28}, 0.5f, 10);
    ball(site, "Water Tower Tank", lit(colors::white), {18, 12, 28}, {5, 4, 5});
    for (int i = 0; i < 4; ++i) {
        // The parity of i picks the side and its half picks the row, which gives the four corners
        // (-18, 2), (18, 2), (-18, 16) and (18, 16) round the pad.
        const glm::vec3 at{i % 2 == 0 ? -18.f : 18.f, 0, i < 2 ? 2.f : 16.f};
        column(site, "Light Pole " + std::to_string(i + 1), lit(colors::steel), at, 0.15f, 14);
        ball(site, "Floodlight " + std::to_string(i + 1), unlit(colors::lamp), at + glm::vec3(0, 14.2f, 0),
             glm::vec3(0.9f));
    }
    // A road from the assembly building to the pad.
    box(site, "Crawlerway", lit(rgb(0x6C6A66)), {-18, 0.03f, 17}, {6, 0.05f, 44}, {0, -52, 0});
}

// Returns the smoke that rolls off the pad while a rocket's engine burns on it.
render::ParticleSystem& launchPad(SceneBuilder& scene) {
    GameObject& pad = scene.object("Launch Pad");
    // The height is kPadTop.y, so moving the rockets' rest position moves the concrete with it.
    column(pad, "Pad", lit(colors::concrete), {0, 0, 0}, 6, kPadTop.y);
    column(pad, "Warning Ring", lit(rgb(0xFFC21A)), {0, kPadTop.y - 0.02f, 0}, 3.0f, 0.06f);
    // Ring and deck are stacked discs: the deck's top is 0.01 above the ring's, and its radius of
    // 2.7 against 3 leaves a yellow border 0.3 wide.
    column(pad, "Deck", lit(rgb(0x55595F)), {0, kPadTop.y - 0.01f, 0}, 2.7f, 0.06f);
    // Starts at z 5.5, half a unit under the pad's edge at 6, and its top at 1.15 stays below the
    // pad's 1.2, so the joint is hidden.
    box(pad, "Flame Trench", lit(rgb(0x2B2D31)), {0, 0.6f, 7.5f}, {3.2f, 1.1f, 4});
    // The service tower: four red columns, white cross beams, a swing arm and a beacon.
    GameObject& tower = pad.child("Service Tower").at({-4.4f, 0, 0});
    // The columns are 22 high and centred at 11, so they stand on the ground beside the pad's
    // axis, not on the pad's top.
    for (int i = 0; i < 4; ++i)
        box(tower, "Column " + std::to_string(i + 1), lit(colors::red),
            {i % 2 == 0 ? -0.8f : 0.8f, 11, i < 2 ? -0.8f : 0.8f}, {0.28f, 22, 0.28f});
    // Beams come every 2.6 units, from 2.6 to 20.8, under the column tops at 22. Just two faces
    // get them, z -0.8 and x 0.8, the ones the camera sees from its start at (10, 6.5, -24).
    for (int level = 1; level <= 8; ++level) {
        const float y = 2.6f * static_cast<float>(level);
        box(tower, "Beam X " + std::to_string(level), lit(colors::white), {0, y, -0.8f},
            {1.9f, 0.18f, 0.18f});
        box(tower, "Beam Z " + std::to_string(level), lit(colors::white), {0.8f, y, 0}, {0.18f, 0.18f, 1.9f});
    }
    // Spans 0.6 to 3.8 in the tower's space. With the tower at -4.4 that ends 0.6 short of the
    // pad's axis, which is where the Falcon's hull begins.
    box(tower, "Swing Arm", lit(colors::steel), {2.2f, 9.5f, 0}, {3.2f, 0.3f, 0.5f});
    ball(tower, "Beacon", unlit(rgb(0xFF4D5E)), {0, 22.4f, 0}, glm::vec3(0.6f));

    // Emits over the upper half (+Z turned up), so the clouds roll out across the deck.
    auto& billow = smoke(pad.child("Pad Smoke").at(kPadTop).rotated({-90, 0, 0}), 2.2f, 6, 4.5f);
    billow.shape = render::ParticleShape::Hemisphere;
    // At 22 a second and at most 4 seconds of life no more than about 88 puffs are alive at once,
    // so the cap of 110 does not thin the cloud. Raise the cap along with either value.
    billow.rateOverTime = 22;
    billow.startLifetime = {2.5f, 4.0f};
    billow.maxParticles = 110;
    return billow;
}

// ---- the UI ----

ui::Button& hudButton(GameObject& parent, const char* name, const char* label, style::ButtonStyle look,
                      glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    auto& b = style::button(parent, name, label, look, size);
    // Both anchors are the same point, so the button keeps its size on every screen and `at` is
    // measured from that corner or edge; y grows upwards, hence the negative offsets at the top.
    ui::rect(b).anchored(anchor, anchor).at(at);
    return b;
}

// Remembers the widgets between the loop that creates them and the later one that wires the
// launches. Entries are null until the first loop has run.
struct RocketUi {
    std::array<GameObject*, kRockets> hints{};
    std::array<ui::Button*, kRockets> launch{};
};

}  // namespace

// Builds objects before whatever refers to them: the view and the rockets, then the manager and
// the shaker, then the HUD and the panels, whose handlers need those. The manager's fields are
// filled along the way, so a widget that is added must also be handed to it here.
void buildRocketLaunchScene(SceneBuilder& scene) {
    // The app's one button click, on a source of the scene's own.
    auto& clickSource = scene.object("Button Sound").add<platform::AudioSource>();
    // Otherwise the scene would open with a click.
    clickSource.playOnAwake = false;
    clickSource.clip = platform::audio::sounds().get(platform::audio::sound::click);
    // Every button clicks first, then does its work.
    auto clicks = [&clickSource](ui::Button& button) {
        // The stored handler captures nothing and receives the source as its target. The reference
        // held by `clicks` itself is needed just while the scene is built.
        button.onClick.add(clickSource, [](platform::AudioSource& s) { s.play(); });
    };

    // This is the pose the chase camera holds while no rocket is shown. Its height of 6.5 is below
    // the sky's `duskAltitude` of 8, so the scene opens in full dusk.
    auto& cameraObject = scene.object("Main Camera").at({10, 6.5f, -24});
    cameraObject.setTag(platform::kMainCameraTag);
    auto& camera = cameraObject.add<render::Camera>();
    camera.fieldOfView = 50;
    // Must reach past the moon, which is about 710 units from here.
    camera.farClipPlane = 1500;
    // The 5 matches the default `lookHeight` of RocketChaseCamera, so the aim does not jump when
    // the first rocket appears.
    cameraObject.transform().lookAt(kPadTop + glm::vec3(0, 5, 0));
    auto& chase = cameraObject.add<RocketChaseCamera>();
    sky(scene, camera);
    landscape(scene);
    render::ParticleSystem& padSmoke = launchPad(scene);

    GameObject& stand = scene.object("Rocket Stand").at(kPadTop);
    std::array<Rocket, kRockets> rockets{};
    // Rockets are numbered from 1 in names, keys and methods but stored from 0, so rocket n is
    // always at n - 1.
    for (int n = 1; n <= kRockets; ++n) rockets[n - 1] = rocket(stand, n);

    auto& manager = scene.object("Rocket Launch Manager").add<RocketLaunchManager>();
    auto& shaker = scene.object("Rocket Shaker").add<RocketShaker>();
    // The three lists are filled in the same order, so one index means the same rocket in each of
    // them, and in the hints and launch buttons added further down.
    for (const Rocket& r : rockets) {
        manager.RocketGrid.push_back(r.root);
        shaker.RocketTransform.push_back(&r.root->transform());
        chase.rockets.push_back(&r.root->transform());
    }

    // ---- HUD ----
    auto& hudCanvas = ui::canvas(scene, "HUD", style::kHudOrder);
    GameObject& hud = hudCanvas.gameObject();
    auto& home = hudButton(hud, "Home", "Home", style::ButtonStyle::Secondary, {0, 1}, {104, -60}, {160, 72});
    clicks(home);
    home.onClick.add(manager, &RocketLaunchManager::Home);
    // Bottom-left: on a portrait screen the top corners leave no room beside the hints.
    auto& video =
        hudButton(hud, "Watch Video", "+200", style::ButtonStyle::Primary, {0, 0}, {104, 60}, {160, 72});
    auto& coin = style::image(video.gameObject(), "Coin", style::kWhite, style::coinSprite(), {34, 34});
    // The coin lies over the button; as a raycast target it would swallow taps meant for the
    // button below.
    coin.raycastTarget = false;
    ui::rect(coin).anchored({0, 0.5f}, {0, 0.5f}).at({26, 0});
    clicks(video);
    video.onClick.add(manager, &RocketLaunchManager::WatchVideo);
    // Created here with the rest of the HUD but wired after the pause panel exists, since its
    // handler needs the panel's root.
    auto& pause =
        hudButton(hud, "Pause", "Pause", style::ButtonStyle::Secondary, {1, 1}, {-104, -60}, {160, 72});

    RocketUi rocketUi;
    for (int n = 1; n <= kRockets; ++n) {
        const RocketKind& kind = rocketKinds()[static_cast<std::size_t>(n - 1)];
        auto& hint = style::panel(hud, std::string("Hint ") + kind.name, {620, 96});
        ui::rect(hint).anchored({0.5f, 1}, {0.5f, 1}).at({0, -150});
        style::text(hint.gameObject(), "Text", kind.hint, style::kBodySize, style::kText,
                    ui::TextAnchor::MiddleCenter, false, {580, 80});
        // Hint and launch button start hidden, because no rocket has been picked yet. Both are
        // handed to the manager in rocket order.
        rocketUi.hints[n - 1] = &hidden(hint.gameObject());
        auto& launch = hudButton(hud, (std::string("Launch ") + kind.name).c_str(), "LAUNCH!",
                                 style::ButtonStyle::Primary, {0.5f, 0}, {0, 92}, {340, 104});
        rocketUi.launch[n - 1] = &launch;
        hidden(launch.gameObject());
        manager.RocketHints.push_back(rocketUi.hints[n - 1]);
        manager.LaunchButtons.push_back(&launch.gameObject());
    }
    // Above the bottom row, clear of the +200 button on narrow screens.
    auto& again = hudButton(hud, "Select_R", "Choose another rocket", style::ButtonStyle::Secondary,
                            {0.5f, 0}, {0, 150}, {440, 96});
    clicks(again);
    // Choosing another rocket goes through the same Restart as the pause panel's button.
    again.onClick.add(manager, &RocketLaunchManager::Restart);
    manager.Select_R = &hidden(again.gameObject());

    // Each launch lights its own rocket: the shake and the lift-off timer start, the engine
    // fires and the button and hint step aside for the flight.
    for (int n = 1; n <= kRockets; ++n) {
        // A copy of the handles, bound to this rocket's button alone. The shaker and the pad smoke
        // are shared by all five.
        const Rocket r = rockets[n - 1];
        ui::Button& launch = *rocketUi.launch[n - 1];
        clicks(launch);
        launch.onClick.add(shaker, &RocketShaker::LaunchAnyWay);
        launch.onClick.add(*r.launcher, &DelayedUpwardLaunch::AddUpwardForce);
        launch.onClick.add(*r.exhaust, [](render::ParticleSystem& engine) { engine.play(); });
        launch.onClick.add(padSmoke, [](render::ParticleSystem& smoke) { smoke.play(); });
        // The button hides itself during its own click, so a second tap cannot call AddUpwardForce
        // again. It comes after the launch handlers, so these have been called by then.
        launch.onClick.add(launch.gameObject(), [](GameObject& b) { b.setActive(false); });
        launch.onClick.add(*rocketUi.hints[n - 1], [](GameObject& h) { h.setActive(false); });
    }

    // ---- panels ----
    auto& panelCanvas = ui::canvas(scene, "Panels", style::kPanelOrder);
    GameObject& panels = panelCanvas.gameObject();

    // Stays active, unlike the other panels, so the builder leaves the scene opening on the choice
    // of a rocket.
    GameObject& selection = ui::uiObject(panels, "Rocket Selection");
    ui::rect(selection).fill();
    auto& card = style::panel(selection, "Card", {560, 590});
    style::text(card.gameObject(), "Heading", "Choose your rocket", style::kHeadingSize, style::kText,
                ui::TextAnchor::MiddleCenter, true, {500, 56})
        .rectTransform()
        .anchored({0.5f, 1}, {0.5f, 1})
        .at({0, -46});
    using Choice = void (RocketLaunchManager::*)();
    // The handlers take no argument, so each rocket has a method of its own. The order must follow
    // rocketKinds(), or a row would pick a different rocket from the one it names.
    const std::array<Choice, kRockets> choices = {
        &RocketLaunchManager::Rocket_One, &RocketLaunchManager::Rocket_Two,
        &RocketLaunchManager::Rocket_Three, &RocketLaunchManager::Rocket_Four,
        &RocketLaunchManager::Rocket_Five};
    for (int n = 1; n <= kRockets; ++n) {
        const RocketKind& kind = rocketKinds()[static_cast<std::size_t>(n - 1)];
        auto& row = faceButton(card.gameObject(), std::string("Rocket ") + std::to_string(n), kind.name,
                               style::ButtonStyle::Secondary, {480, 84});
        // The object that holds the button is the whole row, so it is the one to move and the one
        // to carry the chip.
        GameObject& rowObject = *row.gameObject().parentObject();
        // Rows are 96 apart and 84 high, which leaves gaps of 12: their y runs 138, 42, -54, -150,
        // -246. The last ends at -288, just inside the card's lower edge at -295, so a sixth row
        // needs a taller card.
        ui::rect(rowObject).at({0, 168 - 96.0f * static_cast<float>(n - 1) - 30});
        auto& chip = style::image(rowObject, "Chip", kind.chip, style::circleSprite(), {40, 40});
        // Lets a tap on the chip reach the row.
        chip.raycastTarget = false;
        ui::rect(chip).anchored({1, 0.5f}, {1, 0.5f}).at({-40, 2});
        chip.transform().setSiblingIndex(2);  // over the face, under the button and its overlay
        clicks(row);
        row.onClick.add(manager, choices[static_cast<std::size_t>(n - 1)]);
        // Since rocket 1 has no entry, UnlockAds is shifted by one against the other lists: rocket
        // n is at n - 2.
        if (n >= 2) {
            // Rockets 2 to 5 wait for a video: their lock overlay comes first.
            manager.UnlockAds.push_back(
                &lockOverlay(row, rocketUnlockKey(n), std::string(kind.name) + ": watch a video"));
            // Added after the overlay on purpose: the component works with the button's first
            // child, and that child's name is the key the unlock is stored under.
            row.gameObject().add<RocketAdUnlockButton>();
        }
    }
    manager.RocketSelectionPanel = &selection;

    // modal() fills this in with the panel's root and returns the card for the content. Showing
    // and hiding must use the root, or the surroundings of the card would stay behind.
    GameObject* pauseRoot = nullptr;
    GameObject& pauseCard = modal(panels, "Pause Panel", "Paused", {480, 420}, pauseRoot);
    auto& resume = style::primaryButton(pauseCard, "Resume", "Resume", {320, 84});
    ui::rect(resume).at({0, 50});
    clicks(resume);
    resume.onClick.add(manager, &RocketLaunchManager::Resume);
    auto& restart = style::secondaryButton(pauseCard, "Restart", "Restart", {320, 84});
    ui::rect(restart).at({0, -50});
    clicks(restart);
    restart.onClick.add(manager, &RocketLaunchManager::Restart);
    auto& leave = style::secondaryButton(pauseCard, "Home", "Home", {320, 84});
    ui::rect(leave).at({0, -150});
    clicks(leave);
    leave.onClick.add(manager, &RocketLaunchManager::Home);
    manager.PausePanel = &hidden(*pauseRoot);
    // Pause() does nothing by itself: the button opens the panel.
    clicks(pause);
    pause.onClick.add(manager, &RocketLaunchManager::Pause);
    pause.onClick.add(*pauseRoot, [](GameObject& panel) { panel.setActive(true); });

    GameObject* offlineRoot = nullptr;
    GameObject& offline = modal(panels, "No Internet", "No video right now", {560, 340}, offlineRoot);
    style::text(offline, "Body", "A video unlocks this rocket. Check your internet connection and try again.",
                style::kBodySize, style::kTextMuted, ui::TextAnchor::MiddleCenter, false, {480, 110})
        .rectTransform()
        .at({0, 16});
    auto& ok = style::primaryButton(offline, "OK", "OK", {200, 80});
    ui::rect(ok).at({0, -106});
    clicks(ok);
    // Closes just the message; the rocket stays locked and its row can be tapped again.
    ok.onClick.add(*offlineRoot, [](GameObject& panel) { panel.setActive(false); });
    // The unlock buttons reach this panel through the manager when they are pressed without a
    // connection.
    manager.NoInternet = &hidden(*offlineRoot);

    auto& loadingCanvas = ui::canvas(scene, "Loading", style::kLoadingOrder);
    manager.LoadingPanel = &hidden(loadingScreen(loadingCanvas.gameObject(), "Loading Panel"));
}

}  // namespace basebuild::scenes
