// Build index 4: base building on a red planet at dusk. A supply lander comes down beside
// the delivery pad; then the player builds the base one part at a time: the tray offers
// the next part, its instruction types out, and the part appears on the delivery pad to
// be dragged (and turned) onto its marked site, where it docks. Thirteen parts later the
// fireworks go up over the finished base.
//
// Every site shows its part's ghost on a glowing ring. While a part is being built its
// site's receiver is live: the drop zone, and an approach slot set above the part's
// centre that only the part's wide highlight collider reaches (its ring turns blue as it
// nears). Entering the zone places the part (SetPositions), brings the tray back, counts
// the progress, and lights the docking clamps, whose slot the part's own collider then
// enters: the clamps snap to the part and the part can no longer be dragged.
#include <array>
#include <cmath>
#include <string>

#include "basebuild/ad_unlock_button.h"
#include "basebuild/base_build_level_manager.h"
#include "basebuild/build_intro_typewriter.h"
#include "basebuild/build_item_rotator.h"
#include "basebuild/build_part_slot.h"
#include "basebuild/constants.h"
#include "basebuild/pickable_drop_zone.h"
#include "basebuild/scenes/base_parts.h"
#include "basebuild/scenes/intro_view.h"
#include "basebuild/scenes/kit.h"
#include "basebuild/scenes/scenes.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/lookup.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/picking/touch_camera.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/builder.h"
#include "platform/ui/image.h"

namespace basebuild::scenes {

namespace render = platform::render;
namespace ui = platform::ui;
namespace style = platform::ui::style;
using namespace kit;
using platform::GameObject;
using platform::Ref;
using platform::SceneBuilder;
using Manager = BaseBuildLevelManager;

namespace {

constexpr int kItems = Manager::kItems;
// Where every part appears when it is chosen, and where the lander sets down.
constexpr glm::vec3 kDeliveryPad{0, 0, -1};
constexpr glm::vec3 kLanderSite{-5.5f, 0, -2.5f};

namespace colors {
inline constexpr glm::vec4 ground = rgb(0xA9553A);
inline constexpr glm::vec4 dust = rgb(0xC27552);
inline constexpr glm::vec4 rock = rgb(0x6E3A2A);
inline constexpr glm::vec4 mesa = rgb(0x8A4A33);
inline constexpr glm::vec4 marker = rgb(0x3FE0FF);
inline constexpr glm::vec4 ghost = rgb(0x7FE8FF, 0.22f);
inline constexpr glm::vec4 approach = rgb(0xFFB020, 0.55f);
inline constexpr glm::vec4 skyTop = rgb(0x151C45);
inline constexpr glm::vec4 skyHorizon = rgb(0xE08558);
}  // namespace colors

// Deterministic scatter for rocks and craters: the same landscape every visit.
float hash01(int i, int salt) {
    std::uint32_t x =
        static_cast<std::uint32_t>(i) * 747796405u + static_cast<std::uint32_t>(salt) * 2891336453u;
    x = ((x >> ((x >> 28u) + 4u)) ^ x) * 277803737u;
    return static_cast<float>((x >> 22u) ^ x) / 4294967295.0f;
}

std::string itemName(int k) {
    return "Item " + std::to_string(k + 1) + " " + baseParts()[static_cast<std::size_t>(k)].name;
}

// ---- the world ----

render::Camera& cameraAt(SceneBuilder& scene, const char* name, glm::vec3 at, glm::vec3 lookAt, float depth) {
    GameObject& g = scene.object(name).at(at);
    g.transform().lookAt(lookAt);
    auto& camera = g.add<render::Camera>();
    camera.fieldOfView = 50;
    camera.farClipPlane = 1500;
    camera.depth = depth;
    camera.backgroundColor = colors::skyTop;
    camera.skyHorizonColor = colors::skyHorizon;
    return camera;
}

void landscape(SceneBuilder& scene) {
    auto& settings = render::RenderSettings::of(scene.scene());
    settings.ambientLight = rgb(0x6A5A70);
    settings.fog = true;
    settings.fogMode = render::FogMode::ExponentialSquared;
    settings.fogColor = colors::skyHorizon;
    settings.fogDensity = 0.005f;
    auto& sun = scene.object("Sun").rotated({24, -35, 0}).add<render::Light>();
    sun.color = rgb(0xFFD9B8);
    sun.intensity = 1.05f;

    GameObject& land = scene.object("Landscape");
    part(land, "Ground", render::Mesh::primitive(render::PrimitiveType::Plane), lit(colors::ground),
         {0, 0, 20}, {60, 1, 60});
    // Craters: a dark floor in a ring of boulders.
    const std::array<glm::vec3, 5> craters = {
        {{-22, 0, 22}, {24, 0, 26}, {-30, 0, -6}, {30, 0, 0}, {-4, 0, 34}}};
    for (std::size_t c = 0; c < craters.size(); ++c) {
        const float r = 3.5f + 1.5f * static_cast<float>(c % 3);
        GameObject& crater = land.child("Crater " + std::to_string(c + 1)).at(craters[c]);
        column(crater, "Floor", lit(colors::rock), {0, -0.02f, 0}, r, 0.06f);
        for (int i = 0; i < 14; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 14.0f;
            part(crater, "Rim " + std::to_string(i + 1), pebble(), lit(colors::dust),
                 {std::cos(a) * r, 0, std::sin(a) * r}, {r * 0.55f, r * 0.22f, r * 0.55f});
        }
    }
    for (int i = 0; i < 36; ++i) {
        const float x = -45 + 90 * hash01(i, 1), z = -12 + 70 * hash01(i, 2);
        if (std::abs(x) < 15 && z > -6 && z < 20) continue;  // keep the building ground clear
        const float s = 0.4f + 1.6f * hash01(i, 3);
        part(land, "Rock " + std::to_string(i + 1), pebble(), lit(colors::rock), {x, 0.1f, z},
             {s * 1.3f, s * 0.8f, s});
    }
    // Mesas and hills on the horizon.
    const std::array<glm::vec4, 7> mesas = {{{-90, 0, 140, 30},
                                             {-30, 0, 170, 22},
                                             {40, 0, 150, 34},
                                             {110, 0, 120, 26},
                                             {-150, 0, 60, 40},
                                             {160, 0, 40, 36},
                                             {5, 0, 230, 50}}};
    for (std::size_t i = 0; i < mesas.size(); ++i) {
        const glm::vec4 m = mesas[i];
        column(land, "Mesa " + std::to_string(i + 1), lit(colors::mesa), {m.x, 0, m.z}, m.w, m.w * 0.45f);
        ball(land, "Hill " + std::to_string(i + 1), lit(colors::dust),
             {m.x + m.w * 1.2f, 0, m.z - m.w * 0.5f}, {m.w * 2.2f, m.w * 0.5f, m.w * 1.4f});
    }
    // The planet's two small moons and the first stars.
    GameObject& sky = scene.object("Sky");
    ball(sky, "Moon Big", unlit(rgb(0xF2E6DA)), {-210, 190, 420}, glm::vec3(34));
    ball(sky, "Moon Small", unlit(rgb(0xCFC3D9)), {160, 260, 470}, glm::vec3(16));
    stars(sky.child("Stars").at({0, 360, 300}), {1400, 300, 700}, 350);
}

// The delivery pad the parts arrive on, and dusty paths from the hub to the sites.
void groundwork(SceneBuilder& scene) {
    GameObject& pad = scene.object("Delivery Pad").at(kDeliveryPad);
    column(pad, "Deck", lit(rgb(0x6F6C70)), {0, -0.05f, 0}, 2.6f, 0.1f);
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        box(pad, "Hazard " + std::to_string(i + 1), lit(i % 2 ? rgb(0x1B1300) : rgb(0xFFB020)),
            {std::cos(a) * 2.35f, 0.06f, std::sin(a) * 2.35f}, {0.6f, 0.04f, 0.35f},
            {0, -glm::degrees(a), 0});
    }
    GameObject& paths = scene.object("Paths");
    const glm::vec3 hub = baseParts()[1].site;
    for (int k = 0; k < kItems; ++k) {
        if (k == 1 || k == 9 || k == 10) continue;  // the hub itself, the corridor, the rocket on its pad
        const glm::vec3 to = baseParts()[static_cast<std::size_t>(k)].site;
        const glm::vec3 d = to - hub;
        const float len = std::sqrt(d.x * d.x + d.z * d.z);
        box(paths, "Path " + std::to_string(k + 1), lit(colors::dust),
            hub + glm::vec3(d.x, 0, d.z) * 0.5f + glm::vec3(0, 0.02f, 0), {1.1f, 0.03f, len},
            {0, glm::degrees(std::atan2(d.x, d.z)), 0});
    }
    const glm::vec3 d = hub - kDeliveryPad;
    box(paths, "Delivery Path", lit(colors::dust), kDeliveryPad + d * 0.5f + glm::vec3(0, 0.02f, 0),
        {1.4f, 0.03f, std::sqrt(d.x * d.x + d.z * d.z)});
}

// ---- sites and parts ----

struct Site {
    GameObject* ghost;
    GameObject* receiver;  // drop zone and approach slot, live while the part is built
    GameObject* clamps;    // what snaps to the part; its dock slot goes soon after
    GameObject* dockSlot;
    PickableDropZone* zone;
};

// Wide enough to reach the approach slot before the part's box reaches the drop zone,
// from any side (the footprint's diagonal).
float highlightRadius(const BasePart& p) {
    return std::max(p.size.x, p.size.z) * 0.71f + 1.4f;
}

Site site(SceneBuilder& scene, int k, Manager& manager, const std::shared_ptr<render::Material>& ghostPaint) {
    const BasePart& p = baseParts()[static_cast<std::size_t>(k)];
    GameObject& root =
        scene.object("Site " + std::to_string(k + 1) + " " + p.name).at(p.site).rotated({0, p.yaw, 0});
    manager.BuildingPositions.push_back(&root.transform());
    const float reach = std::max(p.size.x, p.size.z) * 0.5f;
    // The mark on the ground: a glowing ring round the part's footprint, and its ghost.
    GameObject& mark = root.child("Marker");
    part(mark, "Glow", disc(reach + 0.45f, 0.03f, 0.035f), unlit(colors::marker), {0, 0, 0}, glm::vec3(1));
    part(mark, "Floor", disc(reach + 0.2f, 0.03f, 0.045f), lit(rgb(0x4A2A22)), {0, 0, 0}, glm::vec3(1));
    GameObject& ghost = root.child("Ghost");
    p.model(ghost, Paint{ghostPaint});

    const float centre = p.size.y * 0.5f;
    GameObject& receiver = root.child("Receiver");
    GameObject& zoneObject = receiver.child("Drop Zone").at({0, centre, 0});
    auto& zoneShape = zoneObject.add<platform::BoxCollider>();
    zoneShape.setIsTrigger(true);
    zoneShape.setSize({std::max(p.size.x * 0.5f, 1.2f), p.size.y + 2, std::max(p.size.z * 0.5f, 1.2f)});
    auto& zone = zoneObject.add<PickableDropZone>();
    // Over the part's centre: its highlight collider reaches here, its part collider never.
    GameObject& approach = receiver.child("Approach Slot").at({0, centre + highlightRadius(p) * 0.4f, 0});
    approach.add<platform::SphereCollider>().setIsTrigger(true);
    approach.getComponent<platform::SphereCollider>()->setRadius(0.45f);
    approach.add<BuildPartSlot>();
    receiver.setActive(false);

    GameObject& clamps = root.child("Docking Clamps");
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 ? 1.f : -1.f) * (p.size.x * 0.5f + 0.15f);
        const float z = (i < 2 ? 1.f : -1.f) * (p.size.z * 0.5f + 0.15f);
        box(clamps, "Clamp " + std::to_string(i + 1), lit(rgb(0xFFB020), 0.6f), {x, 0.12f, z},
            {0.3f, 0.24f, 0.3f});
    }
    GameObject& dock = clamps.child("Dock Slot").at({0, centre, 0});
    dock.add<platform::SphereCollider>().setIsTrigger(true);
    dock.getComponent<platform::SphereCollider>()->setRadius(0.45f);
    dock.add<BuildPartSlot>();
    clamps.setActive(false);
    return {&ghost, &receiver, &clamps, &dock, &zone};
}

GameObject& item(SceneBuilder& scene, int k) {
    const BasePart& p = baseParts()[static_cast<std::size_t>(k)];
    GameObject& g = scene.object(itemName(k)).at(kDeliveryPad);
    g.setTag(kDropTag);
    p.model(g.child("Model"), Paint{});
    auto& shape = g.add<platform::BoxCollider>();
    shape.setSize(p.size);
    shape.setCenter({0, p.size.y * 0.5f, 0});
    // Kinematic, so that the zones and slots it is dragged into see it.
    g.add<platform::Rigidbody>().setIsKinematic(true);
    g.add<platform::picking::Pickable>();
    const float centre = p.size.y * 0.5f;
    // A box of its own: the slot switches it off when the part docks, so it docks once.
    g.child(kPartColliderName).at({0, centre, 0}).add<platform::BoxCollider>().setSize(glm::vec3(0.4f));
    // The highlight collider carries the ring under the part that turns blue near its site.
    GameObject& highlight = g.child(kHighlightColliderName).at({0, centre, 0}).setLayer(kHighlightLayer);
    highlight.add<platform::SphereCollider>().setRadius(highlightRadius(p));
    auto& ring = highlight.add<render::MeshRenderer>();
    ring.mesh = disc(std::max(p.size.x, p.size.z) * 0.5f + 0.35f, 0.02f, 0.05f - centre);
    ring.setMaterial(render::Material::create(render::ShaderKind::UnlitTransparent, colors::approach));
    g.setActive(false);
    return g;
}

// ---- effects ----

void lander(SceneBuilder& scene, Manager& manager) {
    GameObject& craft = scene.object("Supply Lander").at(kLanderSite);
    GameObject& body = craft.child("Body");
    ball(body, "Capsule", lit(rgb(0xE9ECF2)), {0, 2.1f, 0}, {2.4f, 2.2f, 2.4f});
    column(body, "Skirt", lit(rgb(0x7F8796)), {0, 0.9f, 0}, 1.3f, 0.6f);
    ball(body, "Window", lit(rgb(0x6FD8FF), 1.0f), {0, 2.5f, -1.05f}, {0.7f, 0.5f, 0.3f});
    for (int i = 0; i < 4; ++i) {
        const float a = 90.0f * static_cast<float>(i) + 45.0f, r = glm::radians(a);
        box(body, "Leg " + std::to_string(i + 1), lit(rgb(0x3A3F4B)),
            {std::cos(r) * 1.3f, 0.5f, std::sin(r) * 1.3f}, {0.14f, 1.2f, 0.14f}, {0, -a, 25});
        column(body, "Foot " + std::to_string(i + 1), lit(rgb(0x3A3F4B)),
               {std::cos(r) * 1.55f, 0, std::sin(r) * 1.55f}, 0.25f, 0.08f);
    }
    // The engine burn and the dust it kicks up: the intro's rocket effect.
    GameObject& burn = craft.child("Rocket Particles");
    auto& fire = flame(burn.child("Flame").at({0, 0.7f, 0}).rotated({90, 0, 0}), 0.4f, 9, 1.3f);
    fire.playOnAwake = true;
    auto& dustCloud = smoke(burn.child("Dust").at({0, 0.6f, 0}).rotated({90, 0, 0}), 0.8f, 5, 2.2f);
    dustCloud.playOnAwake = true;
    dustCloud.startColor = rgb(0xD99A78, 0.7f);
    dustCloud.startColorMax = rgb(0xB0704F, 0.6f);
    manager.RocketParticles = &burn;

    auto& intro = cameraAt(scene, "Start Camera", {-14, 3.5f, -13}, kLanderSite, 1);
    auto& descent = intro.gameObject().add<IntroDescent>();
    descent.lander = &craft.transform();
    descent.exhaust = &burn;
    descent.from = kLanderSite + glm::vec3(0, 34, 0);
    descent.to = kLanderSite;
    manager.Start_Camera = &intro.gameObject();
}

void fireworks(SceneBuilder& scene, Manager& manager) {
    GameObject& show = scene.object("Fireworks");
    const std::array<glm::vec4, 7> shells = {{{-8, 15, 12, 0.0f},
                                              {6, 18, 10, 0.4f},
                                              {0, 21, 16, 0.8f},
                                              {-12, 17, 6, 1.1f},
                                              {11, 16, 4, 1.5f},
                                              {3, 14, 4, 1.9f},
                                              {-4, 19, 20, 2.2f}}};
    const std::array<glm::vec4, 7> hues = {rgb(0xFFD34D), rgb(0xFF4D9A), rgb(0x3FE0FF), rgb(0x39D98A),
                                           rgb(0xB98CFF), rgb(0xFFFFFF), rgb(0xFF7A2F)};
    for (std::size_t i = 0; i < shells.size(); ++i) {
        const glm::vec4 s = shells[i];
        auto& b = burst(show.child("Shell " + std::to_string(i + 1)).at({s.x, s.y, s.z}), 140, 9, 0.7f,
                        hues[i], glm::vec4(1));
        b.looping = true;
        b.duration = 2.6f;
        b.startDelay = s.w;
        b.startLifetime = {1.0f, 1.6f};
    }
    manager.FireWorks = &hidden(show);
    auto& view = cameraAt(scene, "Level Complete Camera", {0, 26, -17}, {0, 6, 9}, 2);
    manager.LevelCompleteCamera = &hidden(view.gameObject());
}

// ---- the UI ----

ui::Button& hudButton(GameObject& parent, const char* name, const char* label, style::ButtonStyle look,
                      glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    auto& b = style::button(parent, name, label, look, size);
    ui::rect(b).anchored(anchor, anchor).at(at);
    return b;
}

// Every button clicks first (the scene's own click), then does its work on `owner`.
template <class Owner, class F>
void bind(ui::Button& button, Manager& manager, Owner& owner, F work) {
    button.onClick.add(manager, &Manager::ButtonClickSound);
    button.onClick.add(owner, std::move(work));
}

struct Hud {
    std::array<ui::Button*, Manager::kUnlockButtons> itemButtons{};
};

Hud hud(SceneBuilder& scene, Manager& manager) {
    Hud made;
    auto& canvas = ui::canvas(scene, "HUD", style::kHudOrder);
    GameObject& root = ui::uiObject(canvas.gameObject(), "Start Build");
    ui::rect(root).fill();
    manager.StartBuild = &hidden(root);

    auto& menu =
        hudButton(root, "Menu", "Menu", style::ButtonStyle::Secondary, {0, 1}, {104, -60}, {160, 72});
    bind(menu, manager, manager, &Manager::Pause);
    manager.MenuButton = &menu.gameObject();
    auto& intro =
        hudButton(root, "Intro", "Intro", style::ButtonStyle::Secondary, {0, 1}, {104, -148}, {160, 72});
    bind(intro, manager, manager, &Manager::ReplayIntro);
    manager.ItemButton = &intro.gameObject();
    auto& help = hudButton(root, "How To Build", "How to build", style::ButtonStyle::Secondary, {1, 1},
                           {-154, -60}, {260, 72});
    bind(help, manager, manager, &Manager::InstPanell);
    manager.InstButtton = &help.gameObject();
    auto& video =
        hudButton(root, "Watch Video", "+200", style::ButtonStyle::Primary, {1, 1}, {-114, -148}, {180, 72});
    auto& coin = style::image(video.gameObject(), "Coin", style::kWhite, style::coinSprite(), {34, 34});
    coin.raycastTarget = false;
    ui::rect(coin).anchored({0, 0.5f}, {0, 0.5f}).at({28, 0});
    bind(video, manager, manager, &Manager::WatchVideo);

    // The tray: two rows of seven cells that share the width of the screen.
    auto& tray = style::panel(root, "Items Panel");
    ui::rect(tray).anchored({0.12f, 0}, {0.88f, 0}).pivoted({0.5f, 0}).sized({0, 168}).at({0, 16});
    GameObject& grid = ui::uiObject(tray.gameObject(), "Grid");
    ui::rect(grid).fill({10, 10}, {10, 10});
    manager.ItemsPanel = &tray.gameObject();
    for (int n = 0; n < Manager::kUnlockButtons; ++n) {
        const bool finale = n == kItems;
        const char* label = finale ? "Party!" : baseParts()[static_cast<std::size_t>(n)].label;
        auto& button =
            faceButton(grid, finale ? "Fireworks" : itemName(n), label,
                       finale ? style::ButtonStyle::Primary : style::ButtonStyle::Secondary, {64, 64});
        GameObject& cell = *button.gameObject().parentObject();
        const int column = n % 7, row = n / 7;
        ui::rect(cell)
            .anchored({column / 7.0f, row == 0 ? 0.5f : 0.0f}, {(column + 1) / 7.0f, row == 0 ? 1.0f : 0.5f})
            .sized({-10, -8})
            .at({0, 0});
        // Button 0 alone starts open; the chain opens the others one by one.
        button.setInteractable(n == 0);
        manager.ItemUnlock.push_back(&button.gameObject());
        if (!finale && n >= 2 && n <= 10 && n % 2 == 0) {
            manager.UnlockAds.push_back(&lockOverlay(button, buildItemUnlockKey(n), label, true));
            button.gameObject().add<BuildItemAdUnlockButton>();
        }
        made.itemButtons[static_cast<std::size_t>(n)] = &button;
    }

    // The instruction cards, one per part, typed out when shown; the OK button they share.
    GameObject& build = ui::uiObject(root, "Build Panel");
    ui::rect(build).anchored({0.12f, 0}, {0.88f, 0}).pivoted({0.5f, 0}).sized({0, 150}).at({0, 16});
    manager.BuildPanel = &hidden(build);
    auto& ok = style::primaryButton(build, "OK", "OK", {150, 76});
    ui::rect(ok).anchored({1, 0.5f}, {1, 0.5f}).at({-96, 0});
    bind(ok, manager, manager, &Manager::OkayButton);
    for (int k = 0; k < kItems; ++k) {
        const BasePart& p = baseParts()[static_cast<std::size_t>(k)];
        auto& card = style::panel(build, std::string("Instruction ") + std::to_string(k + 1));
        GameObject& text = ui::uiObject(card.gameObject(), "Text");
        ui::rect(text).fill({24, 14}, {190, 14});
        auto& t = text.add<ui::Text>();
        t.setText(std::string(p.name) + ": " + p.instruction);
        t.setFontSize(style::kBodySize);
        t.color = style::kText;
        t.setAlignment(ui::TextAnchor::MiddleLeft);
        t.raycastTarget = false;
        auto& typewriter = text.add<BuildIntroTypewriter>();
        typewriter.Buildtext = &t;
        typewriter.OkButton = &ok.gameObject();
        card.transform().setSiblingIndex(static_cast<int>(k));  // under the OK button
        manager.BuildText.push_back(&hidden(card.gameObject()));
    }
    hidden(ok.gameObject());

    auto& rotate = faceButton(root, "Rotate", "\u21BB Hold", style::ButtonStyle::Primary, {150, 96});
    ui::rect(*rotate.gameObject().parentObject()).anchored({1, 0}, {1, 0}).at({-100, 246});
    rotate.gameObject().add<BuildItemRotator>().GM = &manager;
    manager.RotateButton = &hidden(*rotate.gameObject().parentObject());
    return made;
}

void panels(SceneBuilder& scene, Manager& manager) {
    auto& canvas = ui::canvas(scene, "Panels", style::kPanelOrder);
    GameObject& root = canvas.gameObject();

    auto& help = style::panel(root, "Instructions", {700, 400});
    style::text(help.gameObject(), "Heading", "How to build", style::kHeadingSize, style::kText,
                ui::TextAnchor::MiddleCenter, true, {640, 56})
        .rectTransform()
        .at({0, 150});
    style::text(
        help.gameObject(), "Steps",
        "1. Pick the next part from the tray.\n2. Read its instruction and press OK.\n3. Drag the part "
        "onto its glowing ring.\n4. Hold \u21BB to turn it.\nParts marked \u25B6 unlock with a video.",
        style::kBodySize, style::kText, ui::TextAnchor::MiddleLeft, false, {620, 260})
        .rectTransform()
        .at({0, -30});
    manager.InstPanel = &hidden(help.gameObject());

    GameObject* pauseRoot = nullptr;
    GameObject& pause = modal(root, "Pause Panel", "Paused", {480, 520}, pauseRoot);
    const std::array<std::pair<const char*, void (Manager::*)()>, 3> actions = {
        {{"Resume", &Manager::Resume}, {"Restart", &Manager::Restart}, {"Home", &Manager::Home}}};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        auto& b = i == 0 ? style::primaryButton(pause, actions[i].first, actions[i].first, {320, 80})
                         : style::secondaryButton(pause, actions[i].first, actions[i].first, {320, 80});
        ui::rect(b).at({0, 120 - 96.0f * static_cast<float>(i)});
        bind(b, manager, manager, actions[i].second);
    }
    auto& replay = style::secondaryButton(pause, "Replay Intro", "Replay intro", {320, 80});
    ui::rect(replay).at({0, -168});
    bind(replay, manager, manager, &Manager::Resume);
    replay.onClick.add(manager, &Manager::ReplayIntro);
    manager.PuausePanel = &hidden(*pauseRoot);

    GameObject* offlineRoot = nullptr;
    GameObject& offline = modal(root, "No Internet", "No video right now", {560, 340}, offlineRoot);
    style::text(offline, "Body", "A video unlocks this part. Check your internet connection and try again.",
                style::kBodySize, style::kTextMuted, ui::TextAnchor::MiddleCenter, false, {480, 110})
        .rectTransform()
        .at({0, 16});
    auto& ok = style::primaryButton(offline, "OK", "OK", {200, 80});
    ui::rect(ok).at({0, -106});
    bind(ok, manager, *offlineRoot, [](GameObject& panel) { panel.setActive(false); });
    manager.IntenetPanel = &hidden(*offlineRoot);

    GameObject* completeRoot = nullptr;
    GameObject& complete = modal(root, "Complete Panel", "Base complete!", {600, 400}, completeRoot);
    style::text(complete, "Body", "All thirteen parts are in place. The crew can move in!", style::kBodySize,
                style::kText, ui::TextAnchor::MiddleCenter, false, {520, 90})
        .rectTransform()
        .at({0, 50});
    auto& again = style::primaryButton(complete, "Build Again", "Build again", {260, 80});
    ui::rect(again).at({-140, -100});
    bind(again, manager, manager, &Manager::Restart);
    auto& home = style::secondaryButton(complete, "Home", "Home", {220, 80});
    ui::rect(home).at({140, -100});
    bind(home, manager, manager, &Manager::Home);
    manager.Complete = &hidden(*completeRoot);

    auto& loadingCanvas = ui::canvas(scene, "Loading", style::kLoadingOrder);
    GameObject& loading = loadingScreen(loadingCanvas.gameObject(), "Loading Screen");
    auto& track = style::image(loading, "Track", rgb(0x1E2A5A), style::roundedSprite(), {520, 28});
    track.type = ui::ImageType::Sliced;
    ui::rect(track).at({0, -30});
    auto& bar = style::image(track.gameObject(), "Bar", style::kPrimary, nullptr, {512, 20});
    bar.type = ui::ImageType::Filled;
    bar.fillMethod = ui::FillMethod::Horizontal;
    bar.setFillAmount(0);
    manager.LoadingImage = &bar;
    auto& percent = style::text(loading, "Percent", "0%", style::kBodySize, style::kText,
                                ui::TextAnchor::MiddleCenter, false, {200, 40});
    ui::rect(percent).at({0, -80});
    manager.loading_Text = &percent;
    manager.loadingScreen = &hidden(loading);
}

}  // namespace

void buildBaseBuildingScene(SceneBuilder& scene) {
    GameObject& managerObject = scene.object("Base Build Level Manager");
    auto& manager = managerObject.add<Manager>();
    auto& sfx = managerObject.add<platform::AudioSource>();
    sfx.playOnAwake = false;
    manager.SfxMusic = &sfx;
    manager.ButtonClick = platform::audio::sounds().get(platform::audio::sound::click);

    // The building view: panned, zoomed and picked through by touch.
    // Low enough that the horizon and the sky show above the base.
    auto& camera = cameraAt(scene, "Main Camera", {0, 11, -16}, {0, 0, 8}, 0);
    camera.fieldOfView = 55;
    camera.gameObject().setTag(platform::kMainCameraTag);
    auto& touch = camera.gameObject().add<platform::picking::TouchCamera>();
    touch.panMin = {-12, -2};
    touch.panMax = {12, 17};
    touch.minDistance = 10;
    touch.maxDistance = 42;
    touch.pickMask = platform::kDefaultRaycastLayers & ~(1 << kHighlightLayer);
    // Picking a part lets the rotate button turn it.
    touch.onSelecting.add([](platform::picking::Pickable&) { BuildItemRotator::UpdateOn = true; });

    landscape(scene);
    groundwork(scene);
    lander(scene, manager);
    fireworks(scene, manager);
    camera.gameObject().add<CoveredCamera>().covers = {manager.Start_Camera, manager.LevelCompleteCamera};

    auto ghostPaint = glass(colors::ghost);
    std::array<Site, kItems> sites{};
    for (int k = 0; k < kItems; ++k) sites[static_cast<std::size_t>(k)] = site(scene, k, manager, ghostPaint);
    for (int k = 0; k < kItems; ++k) manager.Items.push_back(&item(scene, k));

    Hud controls = hud(scene, manager);
    panels(scene, manager);

    for (int k = 0; k < kItems; ++k) {
        const Site& s = sites[static_cast<std::size_t>(k)];
        ui::Button& button = *controls.itemButtons[static_cast<std::size_t>(k)];
        bind(button, manager, manager, [k](Manager& m) { m.SelectItem(k); });
        // The chosen part's site comes alive (a locked part is not chosen: nothing shows).
        GameObject& part = *manager.Items[static_cast<std::size_t>(k)];
        button.onClick.add(*s.receiver, [chosen = Ref<GameObject>(&part)](GameObject& receiver) {
            if (chosen && chosen->activeSelf()) receiver.setActive(true);
        });

        // Placing the part: into its pose, the tray back, one more placed, and the clamps dock.
        PickableDropZone& zone = *s.zone;
        zone.OnEnter.add(manager, [k](Manager& m) { m.SetPositions(k); });
        zone.OnEnter.add(manager, &Manager::BackToItems);
        zone.OnEnter.add(manager, &Manager::AddBuildProgress);
        if (k == kItems - 1) {
            zone.OnEnter.add(manager, &Manager::CompleteDelay);
            zone.OnEnter.add(manager, &Manager::LastComplete);
        }
        Ref<GameObject> ghost = s.ghost, receiver = s.receiver, clamps = s.clamps, dock = s.dockSlot;
        Ref<GameObject> ring = &part.transform().find(kHighlightColliderName)->gameObject();
        Ref<platform::BoxCollider> body = part.getComponent<platform::BoxCollider>();
        zone.OnEnter.add(zone, [ghost, receiver, clamps, dock, ring, body] {
            if (ghost) ghost->setActive(false);
            // A placed part is done with picking, zones and slots: its ring and its own box go.
            if (ring) ring->setActive(false);
            if (body) body->setEnabled(false);
            if (receiver) receiver->setActive(false);
            if (clamps) clamps->setActive(true);
            // The dock slot's work is done in the next physics step; then it goes, so that no
            // other part can dock here.
            if (dock) platform::destroy(*dock, PickableDropZone::kCompleteDelay);
        });
    }
    // The finale button sets the fireworks off again.
    bind(*controls.itemButtons[kItems], manager, manager, &Manager::CompleteDelay);
}

}  // namespace basebuild::scenes
