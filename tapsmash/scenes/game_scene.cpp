// The tap-smash game scene: a space station in the middle of the view, space junk and
// comets flying at it from every edge, power-ups now and then, and the menus.
#include <memory>

#include "platform/core/bind.h"
#include "platform/core/random.h"
#include "platform/core/lookup.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/services/ads.h"
#include "platform/ui/builder.h"
#include "platform/ui/style.h"
#include "tapsmash/constants.h"
#include "tapsmash/game_manager.h"
#include "tapsmash/pooled_effect.h"
#include "tapsmash/prefs_store.h"
#include "tapsmash/scene_fader.h"
#include "tapsmash/scenes/common.h"
#include "tapsmash/scenes/scenes.h"
#include "tapsmash/sound_manager.h"
#include "tapsmash/ui_manager.h"

namespace tapsmash::scenes {

namespace render = platform::render;
namespace ui = platform::ui;
namespace style = platform::ui::style;
using platform::GameObject;

namespace {

// Used in two places that must agree: flyingRoot puts every flying object on this layer, and
// buildGameScene turns it into the manager's mask, 1 << 8 = 256.
constexpr int kFlyingLayer = 8;

// The emission is a factor on the base colour: 0.35 glows at about a third of it, 1.5 at half as
// much again, and 0 leaves the keyword off. Each call creates a new material, so a caller that
// wants to share one keeps the pointer and passes it on.
std::shared_ptr<render::Material> lit(glm::vec4 color, float emission = 0) {
    auto m = render::Material::create(render::ShaderKind::Lit, color);
    if (emission > 0) {
        m->enableKeyword("_EMISSION");
        m->setColor("_EmissionColor", color * emission);
    }
    return m;
}

std::shared_ptr<render::Material> unlit(glm::vec4 color) {
    return render::Material::create(render::ShaderKind::Unlit, color);
}

// Mesh and material come in as shared pointers, so passing the same one to several calls makes
// those renderers share it, as the two craters, the solar panels and the stars do.
render::MeshRenderer& meshOn(GameObject& g, std::shared_ptr<render::Mesh> mesh,
                             std::shared_ptr<render::Material> m) {
    auto& r = g.add<render::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.setMaterial(std::move(m));
    return r;
}

// A one-shot particle system on `g`, all its particles in one burst at the start.
render::ParticleSystem& burst(GameObject& g, int count, render::MinMax lifetime, render::MinMax speed,
                              render::MinMax size, glm::vec4 color, glm::vec4 colorMax) {
    auto& ps = g.add<render::ParticleSystem>();
    ps.duration = 1.0f;
    ps.looping = false;
    ps.startLifetime = lifetime;
    ps.startSpeed = speed;
    ps.startSize = size;
    ps.startColor = color;
    ps.startColorMax = colorMax;
    // Steady emission is off, so the burst at time 0 is the only source of particles.
    ps.rateOverTime = 0;
    ps.bursts = {render::Burst{0, count, 1, 0.01f}};
    ps.shape = render::ParticleShape::Sphere;
    ps.shapeRadius = 0.3f;
    // In world space the particles already out stay on their own course and do not move with the
    // object that emitted them.
    ps.simulationSpace = render::SimulationSpace::World;
    ps.sizeOverLifetimeEnabled = true;
    ps.colorOverLifetimeEnabled = true;
    // Both ends are white and only alpha runs from 1 to 0, so particles keep their start colour
    // while they fade away.
    ps.colorOverLifetime = render::Gradient::between({1, 1, 1, 1}, {1, 1, 1, 0});
    return ps;
}

// A smash: a white-hot flash, sparks from the object's colour to white, and slower
// chunks of debris in its darker colour. Returned to its pool when it has played.
Template burstEffect(std::string name, glm::vec4 color, glm::vec4 debris, int count, float speed,
                     float size) {
    // The build function runs later, when an instance is needed, so it captures its settings by
    // value; references to these parameters would be dangling by then. The three layers are
    // separate particle systems on separate objects because each needs its own lifetime, speed and
    // size.
    return std::make_shared<platform::Prefab>(platform::Prefab{
        std::move(name), [color, debris, count, speed, size](GameObject& g) {
            g.add<PoolableObject>();
            // The speed and size arguments are the upper ends of the ranges. For the rock smash,
            // speed 9 and size 0.6 give sparks at 3.6 to 9 with sizes from 0.3 to 0.6.
            burst(g, count, {0.35f, 0.9f}, {speed * 0.4f, speed}, {size * 0.5f, size}, color, glm::vec4(1));
            // Two large particles with no speed and almost no spawn radius stay on the spot, so
            // they read as a flash. A size of 0.6 gives 3 to 4.2 here, and the particles then grow
            // from 0.6 to 1.4 times that.
            auto& flash = burst(g.child("Flash"), 2, {0.18f, 0.28f}, 0, {size * 5, size * 7},
                                glm::vec4(1, 1, 0.9f, 0.9f), glm::vec4(-1));
            flash.shapeRadius = 0.01f;
            flash.sizeOverLifetimeStart = 0.6f;
            flash.sizeOverLifetimeEnd = 1.4f;
            // The division is on integers and rounds down: 60 sparks come with 15 chunks, 50 with
            // 12 and 90 with 22. A count below 4 would give no debris.
            auto& chunks = burst(g.child("Debris"), count / 4, {0.6f, 1.0f}, {speed * 0.2f, speed * 0.5f},
                                 {size * 0.9f, size * 1.6f}, debris, glm::vec4(-1));
            chunks.gravityModifier = 0.25f;
            chunks.sizeOverLifetimeEnd = 0.3f;
            g.add<PooledParticleEffect>();
        }});
}

// Common parts of every flying template: tag, layer, kinematic body, tap collider. The
// collider is a little larger than the model so a tap near the edge still counts.
template <class Kind>
Kind& flyingRoot(GameObject& g, const char* tag, float radius, float minSpeed, float maxSpeed) {
    g.setTag(tag);
    g.setLayer(kFlyingLayer);
    g.add<platform::Rigidbody>();
    // The radius passed in must already include kModelScale, because the collider is on the root
    // and the model's scale applies only to the child below it. For the asteroid that is 0.65 *
    // 1.35 = 0.8775, and the margin makes it about 1.05.
    g.add<platform::SphereCollider>().setRadius(radius * 1.2f);
    g.add<PoolableObject>();
    // Kind needs minMovementSpeed and maxMovementSpeed members. The component is returned so that
    // each template can set what is special to it.
    auto& k = g.add<Kind>();
    k.minMovementSpeed = minSpeed;
    k.maxMovementSpeed = maxSpeed;
    return k;
}

// The model of a flying template: its meshes hang under this child, so the launch's
// random scale of the root scales them together.
constexpr float kModelScale = 1.35f;
// Creates the child, so a template calls it once and hangs all its meshes and trails under the
// result.
GameObject& model(GameObject& g) {
    return g.child("Model").scaled(kModelScale);
}

// One template per effect, shared by whatever spawns it; stationHit serves all three kinds of
// junk. Copying this struct copies shared pointers, not the effects themselves, which is why the
// flying templates can hold a copy each.
struct Effects {
    Template rockSmash, satelliteSmash, cometSmash, slowDownPop, doubleScorePop, stationHit;
};

Effects makeEffects() {
    // The values are matched to the fields by position, and all the fields have the same type. A
    // changed order here or in the struct would still compile and give objects the wrong effects.
    return {burstEffect("Rock Smash", palette::rockLight, palette::rockDark, 60, 9, 0.6f),
            burstEffect("Satellite Smash", palette::satellite, palette::solarPanel, 60, 10, 0.55f),
            burstEffect("Comet Smash", palette::comet, palette::cometDeep, 70, 10, 0.6f),
            burstEffect("Slow-down Pop", palette::slowDown, palette::slowDown, 50, 8, 0.55f),
            burstEffect("Double Score Pop", palette::doubleScore, palette::doubleScore, 50, 8, 0.55f),
            burstEffect("Station Hit", palette::explosion, palette::danger, 90, 12, 0.75f)};
}

// A null hit template leaves the on-hit settings at the component's own defaults; the power-ups
// use this. The test is made at run time, so Kind must have the on-hit members even when no hit
// effect is passed.
template <class Kind>
void withEffects(Kind& k, const Template& smash, const Template& hit) {
    k.enableParticleSystem = true;
    k.particleSystemToSpawn = smash;
    if (hit) {
        k.enableOnHitTargetParticleSystem = true;
        k.onHitTargetParticleSystem = hit;
        k.onHitTargetParticleOffset = 0.5f;
    }
}

Template rockTemplate(const Effects& fx) {
    // The effects are captured by copy because the set made in buildGameScene is a local variable,
    // while this function can run long after the scene has been built. The copy also keeps the
    // effect templates alive as long as this one.
    return std::make_shared<platform::Prefab>(
        platform::Prefab{"Asteroid", [fx](GameObject& g) {
                             auto& d = flyingRoot<DestroyableObject>(g, SmashConstants::kDestroyableTag,
                                                                     0.65f * kModelScale, 2.0f, 3.5f);
                             withEffects(d, fx.rockSmash, fx.stationHit);
                             auto& m = model(g);
                             meshOn(m.child("Body").scaled({1.1f, 0.85f, 0.95f}),
                                    render::Mesh::sphere(20, 12), lit(palette::rock));
                             // Made inside the build function, so each asteroid has its own dark
                             // material, shared by its two craters.
                             auto dark = lit(palette::rockDark);
                             meshOn(m.child("Crater A").at({0.35f, 0.25f, -0.3f}).scaled(0.35f),
                                    render::Mesh::sphere(12, 8), dark);
                             meshOn(m.child("Crater B").at({-0.3f, -0.2f, -0.35f}).scaled(0.25f),
                                    render::Mesh::sphere(12, 8), dark);
                             meshOn(m.child("Lump").at({0.1f, -0.35f, 0.3f}).scaled(0.5f),
                                    render::Mesh::sphere(12, 8), lit(palette::rockLight));
                         }});
}

Template satelliteTemplate(const Effects& fx) {
    return std::make_shared<platform::Prefab>(platform::Prefab{
        "Satellite", [fx](GameObject& g) {
            // The collider radius comes to 0.8 * 1.35 * 1.2, about 1.3, the largest of the three
            // kinds of junk, to take in the panels on both sides.
            auto& d = flyingRoot<DestroyableObject>(g, SmashConstants::kDestroyableTag, 0.8f * kModelScale,
                                                    2.5f, 4.0f);
            withEffects(d, fx.satelliteSmash, fx.stationHit);
            auto& m = model(g);
            meshOn(m.child("Body").scaled({0.6f, 0.6f, 0.8f}), render::Mesh::cube(), lit(palette::satellite));
            // One glowing material for both panels, so a change to it at run time shows on the two
            // alike.
            auto panel = lit(palette::solarPanel, 0.35f);
            meshOn(m.child("Panel L").at({-0.85f, 0, 0}).scaled({1.0f, 0.05f, 0.5f}), render::Mesh::cube(),
                   panel);
            meshOn(m.child("Panel R").at({0.85f, 0, 0}).scaled({1.0f, 0.05f, 0.5f}), render::Mesh::cube(),
                   panel);
            meshOn(m.child("Dish").at({0, 0.45f, 0}).scaled({0.3f, 0.1f, 0.3f}), render::Mesh::cylinder(16),
                   lit(palette::stationRing));
            meshOn(m.child("Beacon").at({0, 0, 0.45f}).scaled(0.16f), render::Mesh::sphere(10, 6),
                   lit(palette::danger, 1.5f));
        }});
}

Template cometTemplate(const Effects& fx) {
    return std::make_shared<platform::Prefab>(platform::Prefab{
        "Comet", [fx](GameObject& g) {
            // The comet is the hardest to tap: it has the highest speed range of the flying
            // templates and the smallest collider, 0.55 * 1.35 * 1.2 or about 0.89.
            auto& d = flyingRoot<DestroyableObject>(g, SmashConstants::kDestroyableTag, 0.55f * kModelScale,
                                                    3.5f, 5.0f);
            withEffects(d, fx.cometSmash, fx.stationHit);
            // The core is a plain sphere, on which a tumble would hardly show.
            d.enableTumble = false;
            auto& m = model(g);
            meshOn(m.child("Core").scaled(0.9f), render::Mesh::sphere(20, 12), lit(palette::comet, 0.6f));
            auto& trail = m.child("Tail").add<render::ParticleSystem>();
            trail.looping = true;
            // With 60 particles a second living at most 0.9 seconds, about 54 are alive at once;
            // raising either number raises the cost of every comet in view.
            trail.rateOverTime = 60;
            trail.startLifetime = {0.5f, 0.9f};
            trail.startSpeed = {0.2f, 0.6f};
            trail.startSize = {0.35f, 0.7f};
            trail.startColor = palette::comet;
            trail.startColorMax = palette::cometDeep;
            trail.shape = render::ParticleShape::Sphere;
            trail.shapeRadius = 0.35f;
            // This is what makes a tail: each particle stays where it was emitted while the comet
            // flies on. In local space they would travel along as a cloud around the core.
            trail.simulationSpace = render::SimulationSpace::World;
            trail.sizeOverLifetimeEnabled = true;
            trail.colorOverLifetimeEnabled = true;
            trail.colorOverLifetime = render::Gradient::between({1, 1, 1, 0.8f}, {1, 1, 1, 0});
        }});
}

// Both power-ups are built by this one function and differ only in name, kind, colour and pop
// effect. The colour is used for the gem, the halo and the sparkle, so the player can tell the
// kinds apart by it alone.
Template powerUpTemplate(const Template& pop, std::string name, PowerUpKind kind, glm::vec4 color) {
    return std::make_shared<platform::Prefab>(platform::Prefab{
        std::move(name), [pop, kind, color](GameObject& g) {
            // The tag differs from the one on the junk, while the layer is the same, so one layer
            // mask covers both and the tag tells them apart.
            auto& p = flyingRoot<PowerUp>(g, SmashConstants::kPowerUpTag, 0.75f * kModelScale, 2.0f, 3.0f);
            p.powerUpType = kind;
            p.powerUpDuration = 4;
            // Unlike the junk templates, which leave this setting alone, gems are kept at one
            // size.
            p.enableRandomScale = false;
            // With no hit template, a gem has its pop but is not given the station-hit explosion.
            withEffects(p, pop, nullptr);
            auto& m = model(g);
            meshOn(m.child("Gem").rotated({45, 0, 45}).scaled(0.75f), render::Mesh::cube(),
                   lit(color, 0.45f));
            meshOn(m.child("Halo").scaled({1.5f, 0.05f, 1.5f}), render::Mesh::cylinder(32), lit(color, 0.6f));
            meshOn(m.child("Core").scaled(0.45f), render::Mesh::sphere(12, 8), unlit(glm::vec4(1)));
            // A sparkle trail: power-ups read as "take me" among the junk.
            auto& sparkle = m.child("Sparkle").add<render::ParticleSystem>();
            sparkle.rateOverTime = 25;
            sparkle.startLifetime = {0.4f, 0.7f};
            sparkle.startSpeed = {0.5f, 1.2f};
            sparkle.startSize = {0.15f, 0.3f};
            sparkle.startColor = color;
            sparkle.startColorMax = glm::vec4(1);
            sparkle.shape = render::ParticleShape::Sphere;
            sparkle.shapeRadius = 0.6f;
            sparkle.simulationSpace = render::SimulationSpace::World;
            sparkle.sizeOverLifetimeEnabled = true;
            sparkle.colorOverLifetimeEnabled = true;
            sparkle.colorOverLifetime = render::Gradient::between({1, 1, 1, 1}, {1, 1, 1, 0});
        }});
}

// Needs the game manager to exist already, because it hands over the station as the manager's
// target.
void buildStation(platform::SceneBuilder& scene, SmashGameManager& manager) {
    auto& station = scene.object("Space Station").at({0, 0, 15});
    station.add<platform::SphereCollider>().setRadius(1.6f);
    // The manager keeps the address of this component, so the station has to stay in place for as
    // long as the manager uses its target.
    manager.target = &station.add<Target>();
    auto& core = station.child("Core").scaled(2.4f);
    meshOn(core, render::Mesh::sphere(32, 16), lit(palette::station, 0.15f));
    // The rotator is on the core, not on the station's root, so core and ring turn independently
    // and the root with its collider stays still.
    auto& spin = core.add<AxisRotator>();
    spin.rotationAxis = RotationAxis::Y;
    spin.minRotationSpeed = 20;
    auto& ring = station.child("Ring").rotated({-14, 0, 12});
    // The flattening scale is on a child of the ring, not on the ring itself. The beacons hang
    // directly under the ring, so they turn with it but are not squashed to discs by the 0.08.
    meshOn(ring.child("Band").scaled({4.2f, 0.08f, 4.2f}), render::Mesh::cylinder(48),
           lit(palette::stationRing, 0.4f));
    auto& ringSpin = ring.add<AxisRotator>();
    ringSpin.rotationAxis = RotationAxis::Y;
    ringSpin.minRotationSpeed = 35;
    // Four beacons, 90 degrees apart, on a circle of radius 2.1, half the band's scale of 4.2. For
    // i = 1 the angle is 90 degrees, which puts the beacon at x = 0 and z = 2.1.
    for (int i = 0; i < 4; ++i) {
        const float a = glm::radians(90.0f * static_cast<float>(i));
        meshOn(ring.child("Beacon").at({std::cos(a) * 2.1f, 0.1f, std::sin(a) * 2.1f}).scaled(0.25f),
               render::Mesh::sphere(12, 8), lit(palette::doubleScore, 1.5f));
    }
}

void buildStars(platform::SceneBuilder& scene) {
    // Fixed positions: the sky looks the same every game.
    platform::Rng rng(0x57a25);
    auto& sky = scene.object("Stars");
    // Two materials and one coarse mesh serve all 160 stars; creating them inside the loop would
    // make a new set for each star.
    auto white = unlit({0.9f, 0.93f, 1.0f, 1});
    auto blue = unlit({0.55f, 0.7f, 1.0f, 1});
    auto mesh = render::Mesh::sphere(6, 4);
    for (int i = 0; i < 160; ++i) {
        // Values in braces are evaluated from left to right, so x, y and z take their draws in a
        // fixed order. As arguments in parentheses the order would be up to the compiler. One more
        // draw anywhere in this loop shifts all the stars after it. The depth of 60 to 90 keeps
        // them far behind the station at 15.
        const glm::vec3 p{rng.range(-75.0f, 75.0f), rng.range(-42.0f, 42.0f), rng.range(60.0f, 90.0f)};
        // Every third star is blue, starting with the first: 54 of the 160.
        meshOn(sky.child("Star").at(p).scaled(rng.range(0.12f, 0.32f)), mesh, i % 3 == 0 ? blue : white);
    }
}

// A full-screen, initially hidden panel container.
ui::RectTransform& container(GameObject& canvas, std::string name, bool shown) {
    auto& g = ui::uiObject(canvas, std::move(name));
    auto& r = ui::rect(g).fill();
    // The callers add the content after this, so the three hidden screens are filled while their
    // root is inactive.
    g.setActive(shown);
    return r;
}

}  // namespace

// The order follows who needs whom. The camera and the flying templates come before the manager's
// fields that refer to them, the manager before the station that becomes its target, and the UI
// manager before the screens, whose buttons call it and whose labels it is given. The panel
// records come last because they need all four containers.
void buildGameScene(platform::SceneBuilder& scene) {
    scene.object("Prefs").add<SmashPrefsInitializer>();
    scene.object("Game Config").add<SmashGameConfig>();

    auto& camera = scene.object("Main Camera").setTag(platform::kMainCameraTag).add<render::Camera>();
    camera.clearFlags = render::ClearFlags::Skybox;
    camera.fieldOfView = 60;
    scene.object("Sun").rotated({40, -35, 0}).add<render::Light>();
    buildStars(scene);

    SmashSoundManager& sound = addSoundManager(scene);
    (void)sound;
    addFader(scene);

    auto& manager = scene.object("Game Manager").add<SmashGameManager>();
    // A local is enough, because each template below takes its own copies of the shared pointers.
    const Effects fx = makeEffects();
    manager.destroyableObjects = {rockTemplate(fx), satelliteTemplate(fx), cometTemplate(fx)};
    manager.powerUps = {
        powerUpTemplate(fx.slowDownPop, "Slow-down", PowerUpKind::SLOW_DOWN_TIME, palette::slowDown),
        powerUpTemplate(fx.doubleScorePop, "Double Score", PowerUpKind::DOUBLE_SCORE, palette::doubleScore)};
    // A mask has one bit per layer, so the layer number has to be shifted; assigning 8 itself
    // would select layer 3.
    manager.destroyableObjectLayerMask = 1 << kFlyingLayer;
    manager.progressionDuration = 90;
    manager.mainCamera = &camera;
    manager.shakeStrength = 1.5f;
    buildStation(scene, manager);

    // ---- the screens
    auto& canvas = ui::canvas(scene).gameObject();
    // Created before any screen because the buttons below bind to its methods as they are built.
    auto& uiManager = scene.object("UI Manager").add<SmashUIManager>();

    // Main menu.
    auto& menu = container(canvas, "Main Menu", true);
    style::text(menu.gameObject(), "Title", "TAP SMASH", 84, style::kText, ui::TextAnchor::MiddleCenter, true)
        .rectTransform()
        .at({0, 200});
    style::text(menu.gameObject(), "Tagline", "Smash the space junk before it hits the station!",
                style::kBodySize, style::kTextMuted)
        .rectTransform()
        .at({0, 120});
    auto& play = style::primaryButton(menu.gameObject(), "Play", "PLAY", {360, 100});
    ui::rect(play).at({0, 10});
    play.onClick.add(uiManager, &SmashUIManager::UIButton_PlayButton);
    auto& settingsButton = style::secondaryButton(menu.gameObject(), "Settings", "Settings", {260, 76});
    // Settings and More Games sit 140 to either side of the middle and are 260 wide, which leaves
    // a gap of 20 between them.
    ui::rect(settingsButton).at({-140, -110});
    settingsButton.onClick.add(uiManager, &SmashUIManager::ShowSettings);
    auto& moreGames = style::secondaryButton(menu.gameObject(), "More Games", "More games", {260, 76});
    ui::rect(moreGames).at({140, -110});
    moreGames.onClick.add(uiManager, &SmashUIManager::OpenMoreGames);
    auto& home = style::secondaryButton(menu.gameObject(), "Home", "Home", {200, 64});
    // Anchor and pivot are both the top left corner, so the offset is a margin of 32 from the
    // screen's edges at any screen size.
    ui::rect(home).anchored({0, 1}, {0, 1}).pivoted({0, 1}).at({32, -32});
    home.onClick.add(uiManager, &SmashUIManager::UIButton_HomeButton);
    // Built empty; the text has to come from the UI manager, which gets the label's address below.
    auto& played = style::text(menu.gameObject(), "Games Played", "", style::kBodySize, style::kTextMuted,
                               ui::TextAnchor::MiddleCenter, false, {600, 40});
    played.rectTransform().anchored({0.5f, 0}, {0.5f, 0}).at({0, 48});
    uiManager.numberOfGamesPlayedText = &played;

    // Settings.
    auto& settings = container(canvas, "Settings", false);
    auto& settingsPanel = style::panel(settings.gameObject(), "Panel", {560, 380});
    style::text(settingsPanel.gameObject(), "Heading", "Settings", style::kHeadingSize, style::kText,
                ui::TextAnchor::MiddleCenter, true)
        .rectTransform()
        .at({0, 130});
    auto& music = style::toggle(settingsPanel.gameObject(), "Sound", "Music and sound", true, {380, 64});
    ui::rect(music).at({0, 20});
    // Attached after the toggle has been built with its starting value of true, so building it
    // does not call the manager; later changes do.
    music.onValueChanged.add(uiManager, &SmashUIManager::OnMusicToggleChanged);
    uiManager.musicToggle = &music;
    auto& back = style::primaryButton(settingsPanel.gameObject(), "Back", "Back", {240, 76});
    ui::rect(back).at({0, -110});
    back.onClick.add(uiManager, &SmashUIManager::ShowMainMenu);

    // In-game HUD, with the first game's tutorial inside it.
    auto& hud = container(canvas, "Game HUD", false);
    // The 5 here and the 0 in the score are only starting texts, not read from the game config. A
    // change to the number of lives has to reach this label through the UI manager.
    auto& lives = style::text(hud.gameObject(), "Lives", "Lives: 5", style::kHudSize, style::kText,
                              ui::TextAnchor::MiddleLeft, true, {360, 64});
    lives.rectTransform().anchored({0, 1}, {0, 1}).pivoted({0, 1}).at({32, -24});
    auto& score = style::text(hud.gameObject(), "Score", "0", 64, style::kCoin, ui::TextAnchor::MiddleCenter,
                              true, {400, 90});
    score.rectTransform().anchored({0.5f, 1}, {0.5f, 1}).pivoted({0.5f, 1}).at({0, -16});
    uiManager.livesText = &lives;
    uiManager.scoreText = &score;
    // A child of the HUD, so it cannot be seen while the HUD is hidden. It is not deactivated
    // here; the UI manager gets its transform and Got It calls CloseTutorial.
    auto& tutorial = style::panel(hud.gameObject(), "Tutorial", {760, 360});
    style::text(tutorial.gameObject(), "Heading", "How to play", style::kHeadingSize, style::kText,
                ui::TextAnchor::MiddleCenter, true)
        .rectTransform()
        .at({0, 120});
    style::text(tutorial.gameObject(), "Body",
                "Tap the asteroids, satellites and comets before they hit the station. Each one that gets "
                "through costs a life. Tap the glowing gems for slow motion or double points.",
                style::kBodySize, style::kText, ui::TextAnchor::MiddleCenter, false, {680, 140})
        .rectTransform()
        .at({0, 20});
    auto& gotIt = style::primaryButton(tutorial.gameObject(), "Got It", "Got it!", {260, 80});
    ui::rect(gotIt).at({0, -115});
    gotIt.onClick.add(uiManager, &SmashUIManager::CloseTutorial);
    uiManager.tutorialPanel = &tutorial.rectTransform();

    // Game over, shown over the HUD.
    auto& over = container(canvas, "Game Over", false);
    auto& overPanel = style::panel(over.gameObject(), "Panel", {620, 520});
    style::text(overPanel.gameObject(), "Heading", "GAME OVER", style::kTitleSize, style::kDanger,
                ui::TextAnchor::MiddleCenter, true)
        .rectTransform()
        .at({0, 190});
    style::text(overPanel.gameObject(), "Score Label", "Score", style::kBodySize, style::kTextMuted)
        .rectTransform()
        .at({-120, 100});
    style::text(overPanel.gameObject(), "Best Label", "Best", style::kBodySize, style::kTextMuted)
        .rectTransform()
        .at({120, 100});
    // The two results form columns centred at -120 and 120, under their labels. At 220 wide they
    // leave a gap of 20, so a wider box would overlap the other column.
    auto& obtained = style::text(overPanel.gameObject(), "Score", "0", style::kHudSize + 16, style::kText,
                                 ui::TextAnchor::MiddleCenter, true, {220, 80});
    obtained.rectTransform().at({-120, 50});
    auto& best = style::text(overPanel.gameObject(), "Best", "0", style::kHudSize + 16, style::kCoin,
                             ui::TextAnchor::MiddleCenter, true, {220, 80});
    best.rectTransform().at({120, 50});
    auto& newBest = style::text(overPanel.gameObject(), "New Best", "NEW BEST!", style::kHeadingSize,
                                style::kSuccess, ui::TextAnchor::MiddleCenter, true);
    newBest.rectTransform().at({0, -10});
    uiManager.scoreObtainedText = &obtained;
    uiManager.highScoreText = &best;
    // The manager gets the transform and not the text, since the wording is fixed and only the
    // element as a whole matters.
    uiManager.newHighscoreText = &newBest.rectTransform();
    auto& retry = style::primaryButton(overPanel.gameObject(), "Retry", "Retry", {250, 80});
    ui::rect(retry).at({-140, -90});
    retry.onClick.add(uiManager, &SmashUIManager::UIButton_RetryButton);
    auto& overHome = style::secondaryButton(overPanel.gameObject(), "Home", "Home", {250, 80});
    ui::rect(overHome).at({140, -90});
    overHome.onClick.add(uiManager, &SmashUIManager::UIButton_HomeButton);
    // One more life for watching a video: a continue the player chooses.
    auto& cont = style::button(overPanel.gameObject(), "Continue", "+1 life (video)",
                               style::ButtonStyle::Secondary, {540, 72});
    // The panel is 520 high, so its lower edge is at -260. This button reaches from -154 to -226,
    // which leaves 24 below Retry and Home and 34 above the edge.
    ui::rect(cont).at({0, -190});
    // One continue per game: once used, the offer goes, so no video is watched for nothing.
    // (The listener lives in the button's own event, so it may hold the button.)
    cont.onClick.add(manager, [&cont](SmashGameManager& m) {
        // Checked at the press, before an ad is asked for: if the continue has been used and the
        // button is still visible, the press only hides it.
        if (m.continuedGame) {
            cont.gameObject().setActive(false);
            return;
        }
        // The video ends some time after this listener has returned, and the scene may be gone by
        // then. The callback therefore holds a Ref it can test, not the plain reference that is
        // good enough for the listener itself.
        platform::Ref<platform::GameObject> button(&cont.gameObject());
        platform::services::Ads::showRewardedVideo(
            platform::bind(m, [button](SmashGameManager& gm, bool rewarded) {
                // A video that brings no reward changes nothing: no life is given and the button
                // stays, so the player can try again.
                if (!rewarded) return;
                gm.ContinueGame();
                if (button) button->setActive(false);
            }));
    });

    // Each record joins a container with its transition: a time, an easing curve and the side it
    // enters from. The menu's time is 1.0 and the others' 0.6.
    uiManager.mainMenuPanel = {&menu, 1.0f, Ease::OutBounce, PanelTransitionType::FROM_UP_TO_DOWN};
    uiManager.settingsPanel = {&settings, 0.6f, Ease::OutBack, PanelTransitionType::FROM_RIGHT_TO_LEFT};
    uiManager.gameHUDPanel = {&hud, 0.6f, Ease::OutQuad, PanelTransitionType::FROM_DOWN_TO_UP};
    uiManager.gameOverPanel = {&over, 0.6f, Ease::OutBack, PanelTransitionType::FROM_UP_TO_DOWN};
    // Has to come after mainMenuPanel is filled in, and has to name the screen that was built
    // visible. With any other panel here, the UI manager would start out with a wrong idea of what
    // is on screen.
    uiManager.currentPanel = uiManager.mainMenuPanel;
}

}  // namespace tapsmash::scenes
