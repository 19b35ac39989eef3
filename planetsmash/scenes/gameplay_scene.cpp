// The planet gameplay scene: the chosen planet, broken into 199 parts, spins in the middle of
// deep space; the attack bar along the bottom picks one of nine groups of projectiles (or the
// laser's looks); a tap fires, a drag spins the planet; the label up top counts what is left.
#include <array>
#include <string>
#include <vector>

#include "behaviours/layout_followers.h"
#include "planetsmash/attack_buttons.h"
#include "planetsmash/attack_controller.h"
#include "planetsmash/attack_manager.h"
#include "planetsmash/constants.h"
#include "planetsmash/fractured_sphere.h"
#include "planetsmash/laser_beam.h"
#include "planetsmash/part_cracks.h"
#include "planetsmash/planet_projectile.h"
#include "planetsmash/scene_components.h"
#include "planetsmash/scenes/art.h"
#include "planetsmash/scenes/common.h"
#include "planetsmash/scenes/scenes.h"
#include "planetsmash/touch_orbit_aim.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_shapes.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/ui/builder.h"
#include "platform/ui/narrow_layout.h"
#include "platform/ui/style.h"

namespace planetsmash::scenes {

namespace ui = platform::ui;
namespace style = platform::ui::style;
using platform::Ref;
using style::rgb;

namespace {

// ---- what the attack bar offers ----

struct Kind {
    // Also the identity of the kind outside this table: it names the projectile and impact
    // objects, labels the button and goes into the sprite key, so two kinds should not share a
    // name.
    const char* name;
    std::uint32_t color;  // the projectile's body and sparks
    // Read for the core (mixed halfway to white), the trail's second colour, the impact flash and
    // the sparks; the halo particles take `color` instead.
    std::uint32_t glow;   // its core and halo
    // Scales more than the core: halo, trail and trigger radius are derived from it too, so a
    // bigger value also makes the projectile hit sooner.
    float size;           // radius of the glowing core, units
    // Read once, when the attack bar is built, to decide whether the button gets a lock over it.
    // The projectile object itself is built the same way either way.
    bool locked;          // behind a rewarded video until unlocked
};

// One button of the attack bar together with the panel of choices it stands for. A row's place in
// the table is its AttackId, and an empty `kinds` is the sole mark of the laser's group; its label
// is not examined.
struct Group {
    const char* label;
    std::uint32_t color;
    std::vector<Kind> kinds;  // empty: the laser's group
};

// Built on the first call and shared afterwards by reference. Row order matters twice: the row
// index is cast to AttackId, and the kinds counted straight through the rows give the projectile
// numbers. Meteor holds 0 to 2, Fire 3 to 5, the laser none, so Comet starts at 12. Inserting a
// kind shifts the number of those after it. The array's size is fixed, so a missing row would
// compile but leave a group with a null label.
const std::array<Group, kAttackGroupCount>& groups() {
    static const std::array<Group, kAttackGroupCount> table{{
        {"Meteor",
         0xC29A74,
         {{"Meteor", 0xC29A74, 0xFFB27A, 0.28f, false},
          {"Iron Meteor", 0x9AA6B8, 0xDDE6FF, 0.3f, true},
          {"Ice Comet", 0x9FE8FF, 0xFFFFFF, 0.26f, true}}},
        {"Fire",
         0xFF6A2A,
         {{"Fireball", 0xFF7A2F, 0xFFD36B, 0.3f, false},
          {"Blue Flame", 0x3FA7FF, 0xBFE6FF, 0.28f, true},
          {"Inferno", 0xFF3B3B, 0xFFB020, 0.34f, true}}},
        {"Plasma",
         0xC36BFF,
         {{"Plasma Orb", 0xC36BFF, 0xF0D0FF, 0.3f, false}, {"Ion Bolt", 0x63F0FF, 0xFFFFFF, 0.24f, true}}},
        {"Bomb",
         0xFFD34D,
         {{"Space Mine", 0xFFD34D, 0xFFF3B0, 0.3f, false},
          {"Cluster Bomb", 0xFF9F1C, 0xFFE0A0, 0.34f, true}}},
        {"Photon",
         0xFFF6D0,
         {{"Photon", 0xFFF6D0, 0xFFFFFF, 0.24f, false}, {"Neutron", 0x7AB8FF, 0xE0F0FF, 0.28f, true}}},
        {"Laser", 0xFF4D5E, {}},
        {"Comet",
         0x9FE8FF,
         {{"Comet", 0x9FE8FF, 0xFFFFFF, 0.3f, false}, {"Star Shard", 0xFFE066, 0xFFFFFF, 0.26f, true}}},
        {"Crystal",
         0xB388FF,
         {{"Amethyst", 0xB388FF, 0xEBDDFF, 0.28f, false},
          {"Emerald Shard", 0x39D98A, 0xC8FFE0, 0.28f, true}}},
        {"Nova",
         0xFF4DB8,
         {{"Supernova", 0xFF4DB8, 0xFFD0F0, 0.34f, false}, {"Black Hole", 0x2A1B4A, 0xC36BFF, 0.32f, true}}},
    }};
    return table;
}

// A laser look. Its index in kBeamLooks is the number its button passes to OnButtonDown and its
// position in the beam's three lists, so reordering the rows moves all of them together.
struct BeamLook {
    const char* name;
    std::uint32_t color;
    // Picks the beam texture through art::beamTexture; it is stored apart from the row index, so
    // rows can move without changing their texture.
    int texture;
};
constexpr std::array<BeamLook, 3> kBeamLooks{
    {{"Ruby", 0xFF4D5E, 0}, {"Emerald", 0x39D98A, 1}, {"Sapphire", 0x3FA7FF, 2}}};

// ---- the view ----
constexpr glm::vec3 kEye{0, 0.65f, 11.5f};
constexpr glm::vec3 kLaserOrigin{-4.0f, -2.8f, 9.0f};  // just off the screen, lower right
// The straight line from kLaserOrigin to here passes about 0.86 units from the planet's centre,
// outside the core's collider radius of 0.55. Moving either end can bring the beam through the
// core.
constexpr glm::vec3 kLaserEnd{2.0f, 0.0f, -3.0f};      // beyond the planet, clear of its core

// The prefix keeps these keys apart from the group icons: "Comet" is both a group and a kind,
// giving "Group.Comet" and "Projectile.Comet".
std::string spriteKey(const char* kind) {
    return std::string("Projectile.") + kind;
}

// ---- world ----

constexpr glm::vec3 kTilt{12, 0, -9};  // the planet's axis leans toward the viewer

// Puts `g` under the orbit rig, keeping where it is in the world.
GameObject& inOrbit(GameObject& rig, GameObject& g) {
    // The rig is already tilted when things join it. Positions here are written in world
    // coordinates, and without the keep-world flag they would be read as rig coordinates and swing
    // round by kTilt.
    g.transform().setParent(&rig.transform(), true);
    return g;
}

// The orbit: a drag turns this rig about the planet's (tilted) axis, and everything the
// player sees the planet from turns with it: the camera, the sun, the sky, the laser and the
// launch points. On screen the planet spins; its 199 parts never move, so the physics does
// not re-sort them every frame of a drag.
GameObject& buildOrbitRig(platform::SceneBuilder& scene) {
    // The same kTilt as the planet's, so that the rig's own up axis and the planet's axis
    // coincide. With different tilts a drag would make the planet appear to wobble rather than
    // spin.
    auto& rig = scene.object("Orbit").rotated(kTilt);
    auto& orbit = rig.add<TouchOrbitAim>();
    orbit.speed = 0.4f;  // degrees per pixel: a drag across the screen turns it about 1.5 times
    auto& cameraObject = scene.object("Main Camera").setTag(platform::kMainCameraTag).at(kEye);
    // The planet stands at the world origin, so the direction from the eye to it is simply -kEye.
    // The camera is placed and turned before it joins the rig, which then keeps that pose.
    cameraObject.transform().setRotation(platform::math::lookRotation(-kEye));
    auto& camera = cameraObject.add<render::Camera>();
    camera.clearFlags = render::ClearFlags::Skybox;
    camera.fieldOfView = 60;
    camera.farClipPlane = 400;
    inOrbit(rig, cameraObject);
    auto& sun = scene.object("Sun");
    sun.transform().setForward(glm::normalize(glm::vec3(0.6f, -0.5f, -0.62f)));
    auto& light = sun.add<render::Light>();
    light.intensity = 1.15f;
    inOrbit(rig, sun);
    // A scene-wide setting with one flat colour, so unlike the sun it has no direction and needs
    // no place in the rig.
    auto& ambient = render::RenderSettings::of(scene.scene());
    ambient.ambientLight = {0.2f, 0.22f, 0.34f, 1};
    // Given the camera's own position and view direction, and put in the rig so that the backdrop
    // stays still on the screen while the rig turns.
    inOrbit(rig, buildSpace(scene, kEye, -kEye));
    return rig;
}

// The planet: one part per cell of the fractured ball, and the molten core the cells hide.
// The core is what the camera's aim meets once the parts in front of it are gone, so
// launching keeps working while parts are left; projectiles pass through it.
GameObject& buildPlanet(platform::SceneBuilder& scene, MagicFireProjectile& controller) {
    auto& planet = scene.object("Planet").rotated(kTilt);
    // Set before anything else is built on the planet: buildProjectiles dereferences this pointer
    // to aim the launch points, so buildPlanet has to run first.
    controller.Plannet = &planet;

    // The number of parts follows from what comes back here, so the object names, colliders and
    // both controller lists are sized by `cells`, not by kPlanetParts directly.
    const auto& cells =
        sharedFracture({.cells = kPlanetParts, .radius = kPlanetRadius, .seed = kFractureSeed});
    // One material handle shared by all the parts. The full set of planet materials travels
    // separately, in the controller's PlannetMat.
    auto placeholder = art::planetMaterial(0);
    auto molten = unlit(glm::vec4(1));
    molten->setMainTexture(art::moltenTexture());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const FractureCell& cell = cells[i];
        // The centre is in the planet's own space, so the tilt carries over to the parts, and each
        // part pivots about its own cell rather than about the planet's centre.
        auto& part = planet.child("Part " + std::to_string(i)).at(cell.centre);
        part.setLayer(kPartLayer);
        meshOn(part, cell.mesh, placeholder);
        // The molten insides the neighbours show once this part is gone (hidden with it).
        auto& cracks = part.child("Cracks");
        // The cracks are a child of the part and lie on a separate object, so they can be shown or
        // hidden by themselves, yet disappear with the part when it is deactivated.
        meshOn(cracks, cell.crackMesh, molten);
        cracks.add<PartCracks>();
        // The hull is made from the same mesh that is drawn, so what a shot touches matches what
        // the player sees. It belongs to the part, not to the cracks child.
        platform::addMeshCollider(part, *cell.mesh, platform::MeshShape::ConvexHull);
        auto& dissolve = part.add<render::DissolveEffect>();
        dissolve.duration = 1.1f;
        dissolve.edgeColor = rgb(0xFFB020);
        // Both lists start out with the same objects in the same order, so an index means "Part i"
        // in either one until one of them is changed.
        controller.Parts.push_back(&part);
        controller.PlannetParts.push_back(&part);
    }

    auto& core = planet.child("Core");
    // A layer of its own lets the core be told apart from the parts, both by the aim and by the
    // collision rule set below.
    core.setLayer(kCoreLayer);
    core.add<platform::SphereCollider>().setRadius(0.55f);
    meshOn(core.child("Glow").scaled(1.1f), render::Mesh::sphere(24, 12), unlit(rgb(0xFFC46B)));
    particles(core.child("Heat"), {.burst = 0,
                                   .rate = 14,
                                   .looping = true,
                                   .lifetime = {0.6f, 1.0f},
                                   .speed = 0.2f,
                                   .size = {1.4f, 2.0f},
                                   .color = rgb(0xFF7A2F, 0.55f),
                                   .radius = 0.3f,
                                   .sizeEnd = 1.4f,
                                   .worldSpace = false});
    // The rule holds for the pair of layers rather than for objects, so it also covers the
    // projectiles that buildProjectiles creates later on kProjectileLayer. Without it their
    // triggers would also meet the core's collider.
    platform::Physics::ignoreLayerCollision(kProjectileLayer, kCoreLayer);
    planet.setActive(false);  // the controller shows it on its first frame
    return planet;
}

// A projectile's look in flight: a white-hot core in a halo, trailing sparks.
void projectileVisual(GameObject& visual, const Kind& kind) {
    // Unlit, so the core looks equally bright on the planet's dark side. Mixing the glow halfway
    // to white keeps a hint of its hue.
    meshOn(visual.child("Core").scaled(kind.size * 1.6f), render::Mesh::sphere(16, 8),
           unlit(glm::mix(rgb(kind.glow), glm::vec4(1), 0.5f)));
    // Particles simulated in the object's own space travel with the projectile; in world space the
    // halo would be left behind as a smear. At 40 a second living 0.18 to 0.25 s, about 7 to 10
    // overlap at a time, which hides the separate births. A size of 0.3 gives halo particles 1.5
    // to 1.95 units across.
    particles(visual.child("Halo"), {.burst = 2,
                                     .rate = 40,
                                     .looping = true,
                                     .lifetime = {0.18f, 0.25f},
                                     .speed = 0,
                                     .size = {kind.size * 5, kind.size * 6.5f},
                                     .color = rgb(kind.color, 0.55f),
                                     .radius = 0.01f,
                                     .sizeEnd = 0.8f,
                                     .worldSpace = false});
    // Sized from the same `size` as the core, so a thicker projectile leaves a thicker trail: 0.3
    // gives sparks of 0.27 to 0.48. About 30 to 50 are alive at once (90 a second for 0.35 to 0.55
    // s).
    particles(visual.child("Trail"), {.burst = 0,
                                      .rate = 90,
                                      .looping = true,
                                      .lifetime = {0.35f, 0.55f},
                                      .speed = {0.1f, 0.6f},
                                      .size = {kind.size * 0.9f, kind.size * 1.6f},
                                      .color = rgb(kind.color),
                                      .colorMax = rgb(kind.glow),
                                      .radius = kind.size * 0.6f});
}

// Where a projectile strikes: a flash, sparks thrown out along the surface normal (the
// object's up axis once the projectile turns it), a shockwave and chunks of rock.
GameObject& impactEffect(platform::SceneBuilder& scene, const Kind& kind) {
    // Stands at the scene's root and not under the projectile, so hiding the projectile on impact
    // does not hide its effect as well. There is one per kind, built once and switched on when
    // wanted.
    auto& fx = scene.object(std::string("Impact ") + kind.name);
    // The inner vec3 drops the alpha that comes out of the mix, so that the flash gets exactly
    // 0.95.
    particles(fx.child("Flash"),
              {.burst = 3,
               .lifetime = {0.16f, 0.24f},
               .speed = 0,
               .size = {2.6f, 3.4f},
               .color = glm::vec4(glm::vec3(glm::mix(rgb(kind.glow), glm::vec4(1), 0.4f)), 0.95f),
               .radius = 0.01f,
               .sizeEnd = 1.6f,
               .sizeStart = 0.5f});
    // Cones emit along their own forward axis; turned so that it is the effect's up axis.
    particles(fx.child("Sparks").rotated({-90, 0, 0}), {.burst = 90,
                                                        .lifetime = {0.35f, 0.8f},
                                                        .speed = {4, 12},
                                                        .size = {0.1f, 0.24f},
                                                        .color = rgb(kind.glow),
                                                        .colorMax = rgb(kind.color),
                                                        .shape = render::ParticleShape::Cone,
                                                        .radius = 0.15f,
                                                        .angle = 55});
    // One particle that does not move: the ring spreads purely by its size changing over its life,
    // so speed stays 0 and the spawn radius is tiny to keep it centred.
    particles(fx.child("Shockwave"), {.burst = 1,
                                      .lifetime = 0.45f,
                                      .speed = 0,
                                      .size = 2.6f,
                                      .color = rgb(kind.color, 0.9f),
                                      .radius = 0.01f,
                                      .sizeEnd = 1.6f,
                                      .sizeStart = 0.2f,
                                      .texture = art::softRingTexture});
    // Rock has to be blended normally. Additive blending only adds light, and these dark browns
    // would hardly show against a bright flash.
    particles(fx.child("Debris").rotated({-90, 0, 0}), {.burst = 26,
                                                        .lifetime = {0.7f, 1.3f},
                                                        .speed = {1.5f, 4.5f},
                                                        .size = {0.08f, 0.2f},
                                                        .color = rgb(0x5B4636),
                                                        .colorMax = rgb(0xC29A74),
                                                        .shape = render::ParticleShape::Cone,
                                                        .radius = 0.2f,
                                                        .angle = 70,
                                                        .sizeEnd = 0.4f,
                                                        .additive = false});
    // Sits on the effect's root, so it is enabled and disabled together with the particles.
    auto& boom = fx.add<platform::AudioSource>();
    boom.clip = platform::audio::sounds().get(platform::audio::sound::explosion);
    boom.volume = 0.45f;
    // Comes after the children and the sound are in place, so the whole effect starts out hidden
    // as one object.
    fx.setActive(false);
    return fx;
}

// Makes one reusable object per kind, in table order, and appends it to the controller. That
// position is the number a HUD button later passes to ShootProjectile, and buildAttackBar counts
// the kinds the same way, so the two loops must keep visiting them in the same order. Needs
// controller.Plannet to be set.
void buildProjectiles(platform::SceneBuilder& scene, GameObject& rig, MagicFireProjectile& controller) {
    // Launch points near the lower corners of the view, turned toward the planet.
    const glm::vec3 points[] = {{3.1f, -1.9f, 7.1f}, {-3.1f, -1.9f, 7.1f}, {0.0f, -2.5f, 7.6f}};
    auto& launch = scene.object("Launch Points");
    for (glm::vec3 p : points) {
        auto& point = launch.child("Launch Point").at(p);
        // The looker keeps the point turned toward the planet, while the lookAt below gives it the
        // right facing before that component has run. The points are all about 8 units from the
        // centre, so a change of launch point barely alters the flight time.
        point.add<TargetLooker>().Target = &controller.Plannet->transform();
        point.transform().lookAt(glm::vec3(0));
        // Stores the transform, not a copied position: the points move with the rig, and reading
        // them at launch gives where they are after the player's drags.
        controller.spawnPosition.push_back(&point.transform());
    }
    // Joins the rig once the points are placed, so that a single parenting carries all of them
    // over with their world positions.
    inOrbit(rig, launch);
    // Kept out of the rig, so a projectile in flight holds its course relative to the planet when
    // a drag turns the view around it.
    auto& holder = scene.object("Projectiles");
    for (const Group& group : groups()) {
        for (const Kind& kind : group.kinds) {
            auto& p = holder.child(std::string("Projectile ") + kind.name).at(points[0]);
            p.setLayer(kProjectileLayer);
            auto& body = p.add<platform::Rigidbody>();
            // Neither forces nor gravity move a kinematic body, so the flight is entirely up to
            // the code that drives the projectile.
            body.setIsKinematic(true);
            body.setUseGravity(false);
            auto& trigger = p.add<platform::SphereCollider>();
            // A floor under the trigger's radius keeps small projectiles from becoming hard to
            // land: Photon, with size 0.24, gets 0.25, while Supernova keeps its 0.34.
            trigger.setRadius(std::max(0.25f, kind.size));
            // A trigger reports the overlap without pushing on what it touches, so a hit does not
            // shove the planet's parts.
            trigger.setIsTrigger(true);
            projectileVisual(p.child("Visual"), kind);
            // Each projectile has an effect of its own, in its own colours; none is shared between
            // kinds.
            p.add<PlanetProjectile>().impactParticle = &impactEffect(scene, kind);
            p.setActive(false);
            // Locked kinds are added as well. Leaving them out would shift the numbers of those
            // that follow.
            controller.projectiles.push_back(&p);
        }
    }
}

// Three effects that belong to the planet rather than to a projectile kind. They are built hidden
// and handed to the controller by pointer, so showing them later means activating an existing
// object, not creating one.
void buildEffects(platform::SceneBuilder& scene, GameObject& rig, MagicFireProjectile& controller) {
    // A warm flash over the planet's face on each projectile hit (hidden again after 1 s).
    auto& flash = scene.object("Hit Flash").at(glm::normalize(kEye) * (kPlanetRadius + 0.4f));
    particles(flash, {.burst = 3,
                      .lifetime = {0.25f, 0.35f},
                      .speed = 0,
                      .size = {6, 8},
                      .color = rgb(0xFFE2B0, 0.45f),
                      .radius = 0.01f,
                      .sizeEnd = 1.3f,
                      .sizeStart = 0.6f});
    flash.setActive(false);
    inOrbit(rig, flash);
    controller.HitFlash = &flash;

    // Rock scattering off the whole planet: each hit (and the laser) shakes some loose.
    auto& scatter = scene.object("Hit Scatter");
    particles(scatter, {.burst = 46,
                        .lifetime = {0.8f, 1.4f},
                        .speed = {1.5f, 4.0f},
                        .size = {0.07f, 0.2f},
                        .color = rgb(0x6B5646),
                        .colorMax = rgb(0xD9B48A),
                        .radius = kPlanetRadius * 0.95f,
                        .sizeEnd = 0.3f,
                        .additive = false});
    particles(scatter.child("Sparks"), {.burst = 30,
                                        .lifetime = {0.3f, 0.6f},
                                        .speed = {3, 7},
                                        .size = {0.04f, 0.1f},
                                        .color = rgb(0xFFD36B),
                                        .radius = kPlanetRadius * 0.95f});
    // Slightly longer than the longest particle life, 1.4 s, so the last pieces fade before the
    // object is switched off. Raising a lifetime above needs this raised with it.
    scatter.add<TimedDeactivator>().TimetoDisable = 1.5f;
    scatter.setActive(false);
    controller.HitScatterParticle = &scatter;

    // The end of the planet.
    auto& boom = scene.object("Big Explosion");
    particles(boom.child("Flash"), {.burst = 4,
                                    .lifetime = {0.5f, 0.7f},
                                    .speed = 0,
                                    .size = {16, 22},
                                    .color = rgb(0xFFF6E0, 0.9f),
                                    .radius = 0.01f,
                                    .sizeEnd = 1.5f,
                                    .sizeStart = 0.4f});
    particles(boom.child("Fireball"), {.burst = 180,
                                       .lifetime = {0.8f, 1.8f},
                                       .speed = {3, 13},
                                       .size = {0.5f, 1.5f},
                                       .color = rgb(0xFFB020),
                                       .colorMax = rgb(0xFF3B1F),
                                       .radius = 1.5f,
                                       .sizeEnd = 0.2f});
    particles(boom.child("Shockwave"), {.burst = 2,
                                        .lifetime = {1.1f, 1.3f},
                                        .speed = 0,
                                        .size = 9,
                                        .color = rgb(0xFFD9A0, 0.85f),
                                        .radius = 0.01f,
                                        .sizeEnd = 2.8f,
                                        .sizeStart = 0.2f,
                                        .texture = art::softRingTexture});
    particles(boom.child("Debris"), {.burst = 140,
                                     .lifetime = {2.0f, 3.5f},
                                     .speed = {2, 9},
                                     .size = {0.12f, 0.4f},
                                     .color = rgb(0x3A2A22),
                                     .colorMax = rgb(0xA07850),
                                     .radius = 2.5f,
                                     .sizeEnd = 0.5f,
                                     .additive = false});
    particles(boom.child("Embers"), {.burst = 90,
                                     .lifetime = {2.0f, 3.5f},
                                     .speed = {1, 5},
                                     .size = {0.05f, 0.14f},
                                     .color = rgb(0xFFD36B),
                                     .colorMax = rgb(0xFF5A1F),
                                     .radius = 2.0f});
    auto& sound = boom.add<platform::AudioSource>();
    sound.clip = platform::audio::sounds().get(platform::audio::sound::explosion);
    // Outlasts the longest debris and embers at 3.5 s. The sound sits on the same object, so it
    // too has 4 seconds before the object is deactivated.
    boom.add<TimedDeactivator>().TimetoDisable = 4;
    boom.setActive(false);
    controller.BigExplosion = &boom;
}

// The laser and its looks turn with the orbit: the beam keeps its place on the screen while
// the planet turns under it (its line is drawn in its object's space).
PlanetLaserBeam& buildLaser(platform::SceneBuilder& scene, GameObject& rig, MagicFireProjectile& controller) {
    // The laser's parts are split between two owners: the end points go to the controller, while
    // the lines and glows go to the beam component. The component is returned so that the HUD can
    // connect its look buttons to it.
    auto& emitter = inOrbit(rig, scene.object("Laser Emitter").at(kLaserOrigin));
    auto& beam = emitter.add<PlanetLaserBeam>();
    beam.beamEndOffset = 0.5f;
    beam.textureLengthScale = 2.5f;
    auto& end = inOrbit(rig, scene.object("Laser Beam End").at(kLaserEnd));
    controller.LaserBeamEnd = &end;
    // A second object at the same place as the beam's end. It is inactive and draws nothing; what
    // matters is its transform, which keeps marking kLaserEnd in the rig if the other one is
    // moved.
    auto& endMark = inOrbit(rig, scene.object("Beam End Position").at(kLaserEnd));
    endMark.setActive(false);
    controller.BeamEndPosition = &endMark;

    auto& looks = rig.child("Beam Looks");
    for (const BeamLook& look : kBeamLooks) {
        const glm::vec4 c = rgb(look.color);
        auto& line = looks.child(look.name);
        auto& renderer = line.add<render::LineRenderer>();
        // With points in the line's own space, turning the rig turns the beam too; in world space
        // the points would have to be rewritten on every frame of a drag.
        renderer.useWorldSpace = false;
        renderer.setPositions({kLaserOrigin, kLaserEnd});
        // The start is about 5.8 units from the eye and the far end about 14.7, so doubling the
        // width toward the end makes up for part of the shrinking by distance.
        renderer.startWidth = 0.35f;
        renderer.endWidth = 0.7f;
        // Paler at the muzzle, where the beam is mixed 35% toward white, and the look's full
        // colour at the far end.
        renderer.setColors(glm::mix(c, glm::vec4(1), 0.35f), c);
        renderer.textureMode = render::LineTextureMode::Stretch;
        renderer.setMaterial(additive(glm::vec4(1), art::beamTexture(look.texture)));
        line.setActive(false);

        // The muzzle: a hot glow and sparks flung along the beam (its forward axis).
        auto& start = looks.child(std::string(look.name) + " Start");
        // Simulated in its own space, so the glow stays on the muzzle while the rig turns instead
        // of trailing behind it.
        particles(start, {.burst = 0,
                          .rate = 30,
                          .looping = true,
                          .lifetime = {0.15f, 0.25f},
                          .speed = 0,
                          .size = {1.1f, 1.5f},
                          .color = glm::vec4(glm::vec3(glm::mix(c, glm::vec4(1), 0.5f)), 0.8f),
                          .radius = 0.01f,
                          .sizeEnd = 0.6f,
                          .worldSpace = false});
        particles(start.child("Sparks"), {.burst = 0,
                                          .rate = 120,
                                          .looping = true,
                                          .lifetime = {0.2f, 0.45f},
                                          .speed = {6, 14},
                                          .size = {0.05f, 0.12f},
                                          .color = c,
                                          .colorMax = glm::vec4(1),
                                          .shape = render::ParticleShape::Cone,
                                          .radius = 0.1f,
                                          .angle = 8});
        start.setActive(false);
        auto& finish = looks.child(std::string(look.name) + " End");
        particles(finish, {.burst = 0,
                           .rate = 24,
                           .looping = true,
                           .lifetime = {0.2f, 0.3f},
                           .speed = 0,
                           .size = {1.2f, 1.6f},
                           .color = glm::vec4(glm::vec3(c), 0.7f),
                           .radius = 0.01f,
                           .sizeEnd = 0.5f,
                           .worldSpace = false});
        finish.setActive(false);
        // The three lists run in parallel: index i in each belongs to kBeamLooks[i]. Each look
        // must add exactly one entry to all three, or the buttons would pair a line with another
        // look's glow.
        beam.beamLines.push_back(&line);
        beam.beamStarts.push_back(&start);
        beam.beamEnds.push_back(&finish);
    }
    return beam;
}

// ---- the HUD ----

constexpr glm::vec2 kItemSize{112, 112};
// Side of an attack button and the gap beside it, in canvas units. The bar's size, both button
// layouts and the height of the hint line are worked out from them.
constexpr float kGroupButton = 96;
constexpr float kGroupGap = 10;

// One projectile or beam button: a plate, the button showing the attack's sprite on it, and
// its name below.
ui::Button& attackItem(GameObject& parent, std::string name, art::SpritePtr sprite, glm::vec2 at,
                       ui::NarrowLayout& narrow, glm::vec2 narrowAt) {
    // The item is 112 by 142: the square plate at the top, the 26-high name at the bottom and 4
    // units between. `name` is copied here and moved from further down, so this has to come first.
    auto& item = ui::uiObject(parent, name);
    ui::rect(item).sized({kItemSize.x, kItemSize.y + 30}).at(at);
    // Registers the place for narrow screens; the size is the same in both layouts and just the
    // position changes.
    narrow.add(item, {0.5f, 0.5f}, {0.5f, 0.5f}, narrowAt, {kItemSize.x, kItemSize.y + 30});
    auto& plate = style::image(item, "Plate", rgb(0x1B2450, 0.9f), style::roundedSprite(), kItemSize);
    // Sliced drawing stretches the middle of the rounded sprite and leaves its corners
    // undistorted.
    plate.type = ui::ImageType::Sliced;
    ui::rect(plate).anchored({0.5f, 1}, {0.5f, 1}).pivoted({0.5f, 1}).at({0, 0});
    auto& g = ui::uiObject(plate.gameObject(), "Button");
    // Inset by 6 on each side, so the plate shows as a frame around the sprite. lockOverlay undoes
    // this same inset.
    ui::rect(g).fill({6, 6}, {6, 6});
    auto& image = g.add<ui::Image>();
    image.sprite = std::move(sprite);
    auto& button = g.add<ui::Button>();
    button.targetGraphic = &image;
    button.colors = style::buttonTints();
    style::text(item, "Name", std::move(name), 20, style::kText, ui::TextAnchor::MiddleCenter, true,
                {kItemSize.x + 24, 26})
        .rectTransform()
        .anchored({0.5f, 0}, {0.5f, 0})
        .pivoted({0.5f, 0})
        .at({0, 0});
    // The caller attaches the click action, since a beam look and a projectile need different
    // ones.
    return button;
}

// The lock over a locked projectile's button: dims it, shows a padlock and offers the video.
void lockOverlay(ui::Button& projectileButton) {
    auto& lock = ui::uiObject(projectileButton.gameObject(), "Lock");
    // Negative insets reach 6 units past the button on each side, which cancels the button's own
    // inset and covers the plate to its edge.
    ui::rect(lock).fill({-6, -6}, {-6, -6});
    auto& dim = lock.add<ui::Image>();
    dim.sprite = style::roundedSprite();
    dim.type = ui::ImageType::Sliced;
    dim.color = rgb(0x0B1026, 0.78f);
    // The lock has a button of its own lying over the projectile's, so a tap on it goes to the
    // lock and not to ShootProjectile underneath.
    auto& button = lock.add<ui::Button>();
    button.targetGraphic = &dim;
    button.colors = style::buttonTints();
    // The padlock takes no taps itself, leaving them to the dimmed area behind it.
    style::image(lock, "Padlock", style::kCoin, art::lockSprite(), {46, 46}).raycastTarget = false;
    auto& hint =
        style::text(lock, "Video", "VIDEO", 18, style::kCoin, ui::TextAnchor::MiddleCenter, true, {100, 22});
    hint.rectTransform().anchored({0.5f, 0}, {0.5f, 0}).pivoted({0.5f, 0}).at({0, 6});
    lock.add<ProjectileAdUnlockButton>();
}

// What the HUD builders share. It owns neither object, and the builders use both pointers without
// checking, so they must be filled in first.
struct Hud {
    GameObject* safe = nullptr;
    ui::NarrowLayout* narrow = nullptr;
};

// Builds nine attack buttons and, for each, a panel of its choices, in both a wide and a narrow
// arrangement. Panels and buttons are matched by index, and the projectiles by a running number.
void buildAttackBar(Hud& hud, MagicFireProjectile& controller, PlanetAttackManager& manager,
                    PlanetLaserBeam& beam) {
    auto& bar = ui::uiObject(*hud.safe, "Attack Bar");
    // Wide: 9 x 96 + 8 x 10 = 944 across. Narrow: two rows, 520 by 202. The nine, the
    // five-and-four split and the centre offset below are written out as numbers, so a change in
    // kAttackGroupCount has to be carried into them by hand.
    const glm::vec2 wideBar{9 * kGroupButton + 8 * kGroupGap, kGroupButton};
    const glm::vec2 narrowBar{5 * kGroupButton + 4 * kGroupGap, 2 * kGroupButton + kGroupGap};
    ui::rect(bar).anchored({0.5f, 0}, {0.5f, 0}).pivoted({0.5f, 0}).sized(wideBar).at({0, 12});
    hud.narrow->add(bar, {0.5f, 0}, {0.5f, 0}, {0, 12}, narrowBar);
    // The shown group's buttons: a column at the left on wide screens, a row above the bar on
    // narrow ones.
    const float itemStep = kItemSize.y + 30 + 8;
    auto& panels = ui::uiObject(*hud.safe, "Attack Groups");
    ui::rect(panels)
        .anchored({0, 0.5f}, {0, 0.5f})
        .pivoted({0, 0.5f})
        .sized({kItemSize.x + 24, 3 * itemStep})
        .at({24, 16});
    hud.narrow->add(panels, {0.5f, 0}, {0.5f, 0}, {0, narrowBar.y + 28}, {3 * (kItemSize.x + 24), itemStep});
    // Deliberately outside the loop: it runs on across the groups to match the order in
    // controller.projectiles. Resetting it per group would make Fireball fire number 0, the
    // meteor, instead of 3.
    int projectile = 0;
    for (int g = 0; g < kAttackGroupCount; ++g) {
        const Group& group = groups()[static_cast<std::size_t>(g)];
        const bool laserGroup = group.kinds.empty();
        const glm::vec4 tint = rgb(group.color);
        auto icon = laserGroup ? art::beamIcon("Group.Laser", tint)
                               : art::orbIcon(std::string("Group.") + group.label, tint);
        auto& button = iconButton(bar, std::string("Attack") + std::to_string(g + 1), icon, group.label,
                                  glm::vec2(kGroupButton), rgb(0x1E2A5A, 0.95f));
        // Centres the row on the fifth button: g = 0 lands at -424, g = 4 at 0 and g = 8 at 424.
        const float x = (static_cast<float>(g) - 4.0f) * (kGroupButton + kGroupGap);
        ui::rect(button).at({x, 0});
        // Narrow screens: five on top, four below.
        const int row = g < 5 ? 0 : 1, column = g < 5 ? g : g - 5;
        const float columns = g < 5 ? 5.0f : 4.0f;
        // The upper row hangs from the bar's top and the lower one stands on its bottom, each
        // offset by half a button. Each row is centred by itself: the first of five is at -2 x 106
        // = -212, the first of four at -1.5 x 106 = -159.
        hud.narrow->add(button.gameObject(), {0.5f, row == 0 ? 1.0f : 0.0f}, {0.5f, 0.5f},
                        {(static_cast<float>(column) - (columns - 1) / 2) * (kGroupButton + kGroupGap),
                         row == 0 ? -kGroupButton / 2 : kGroupButton / 2},
                        glm::vec2(kGroupButton));
        // The cast relies on AttackId's values following the order of the table's rows.
        button.gameObject().add<AttackSelectButton>().AttackNumber = static_cast<AttackId>(g);

        auto& panel = ui::uiObject(panels, std::string("Group ") + group.label);
        ui::rect(panel).fill();
        const int items =
            laserGroup ? static_cast<int>(kBeamLooks.size()) : static_cast<int>(group.kinds.size());
        for (int i = 0; i < items; ++i) {
            // Spreads the items evenly about 0: three give -1, 0, 1 and two give -0.5, 0.5.
            // Dividing by 2.0f matters, since a whole-number division would put two items at 0 and
            // 1, off centre.
            const float slot = static_cast<float>(i) - (items - 1) / 2.0f;
            // Negated because y grows upward: the first of three sits at +150, so the column reads
            // from top to bottom in table order.
            const glm::vec2 at{0, -slot * itemStep};
            const glm::vec2 narrowAt{slot * (kItemSize.x + 24), 0};
            if (laserGroup) {
                const BeamLook& look = kBeamLooks[static_cast<std::size_t>(i)];
                auto& b = attackItem(panel, look.name,
                                     art::beamIcon(std::string("Beam.") + look.name, rgb(look.color)), at,
                                     *hud.narrow, narrowAt);
                // `i` is captured by value because the click comes long after the loop has ended.
                b.onClick.add(beam, [i](PlanetLaserBeam& l) { l.OnButtonDown(i); });
            } else {
                const Kind& kind = group.kinds[static_cast<std::size_t>(i)];
                auto& b = attackItem(panel, kind.name, art::orbIcon(spriteKey(kind.name), rgb(kind.color)),
                                     at, *hud.narrow, narrowAt);
                // A fixed copy for the handler to keep; capturing the counter itself would refer
                // to a variable that is gone by the time of the click.
                const int number = projectile++;
                b.onClick.add(controller, [number](MagicFireProjectile& c) { c.ShootProjectile(number); });
                // Put on last, as a child of the finished button. The button beneath already has
                // its firing action, so the lock is an addition and not a different kind of
                // button.
                if (kind.locked) lockOverlay(b);
            }
        }
        // Just the first group's panel starts visible. All of them fill the same area, so showing
        // two at once would overlap them.
        panel.setActive(g == 0);
        // Pushed once per group, hidden or not, so Attacks[g] is the panel of the attack numbered
        // g.
        manager.Attacks.push_back(&panel);
    }

    // The highlight over the pressed attack button, drawn above the buttons.
    auto& ring =
        style::image(*hud.safe, "Selected", style::kCoin, art::ringSprite(), kItemSize + glm::vec2(30));
    // The ring lies over a button, and as a tap target it would block presses on the one it
    // highlights.
    ring.raycastTarget = false;
    controller.SelectedImage = &ring.gameObject();
}

// Lays out the corner buttons, the count of what is left and the speed slider. Reads
// controller._Speed for the slider's starting value, so the speed must be set before this runs.
void buildTopBar(Hud& hud, MagicFireProjectile& controller, PlanetAttackManager& manager) {
    // The corner buttons end short of the top banner's strip on a 4:3 screen too.
    auto& home = style::secondaryButton(*hud.safe, "Home", "Home", {130, 64});
    ui::rect(home).anchored({0, 1}, {0, 1}).pivoted({0, 1}).at({24, -24});
    // The click sound is registered ahead of the action, here and on the other buttons, as the
    // action may leave the scene.
    home.onClick.add(manager, &PlanetAttackManager::PlayClick);
    home.onClick.add(manager, &PlanetAttackManager::Home);
    hud.narrow->add(home.gameObject(), {0, 1}, {0, 1}, {24, -84}, {130, 64});
    auto& planets = style::secondaryButton(*hud.safe, "Planets", "Planets", {150, 64});
    // 24 + 130 for the Home button plus a gap of 12 gives 166, so widening Home means moving this
    // one in both layouts.
    ui::rect(planets).anchored({0, 1}, {0, 1}).pivoted({0, 1}).at({166, -24});
    planets.onClick.add(manager, &PlanetAttackManager::PlayClick);
    planets.onClick.add(manager, &PlanetAttackManager::ClearDownloadCache);
    planets.onClick.add(controller, &MagicFireProjectile::GoToCharSelection);
    hud.narrow->add(planets.gameObject(), {0, 1}, {0, 1}, {166, -84}, {150, 64});
    auto& restart = style::primaryButton(*hud.safe, "Restart", "Restart", {170, 64});
    ui::rect(restart).anchored({1, 1}, {1, 1}).pivoted({1, 1}).at({-24, -24});
    restart.onClick.add(manager, &PlanetAttackManager::PlayClick);
    restart.onClick.add(manager, &PlanetAttackManager::Restart);
    hud.narrow->add(restart.gameObject(), {1, 1}, {1, 1}, {-24, -84}, {170, 64});

    // What is left of the planet, clear of the banner strip along the top edge.
    auto& card = style::panel(*hud.safe, "Integrity", {280, 92});
    ui::rect(card).anchored({0.5f, 1}, {0.5f, 1}).pivoted({0.5f, 1}).at({0, -66});
    // On narrow screens the corner buttons end at 84 + 64 = 148 below the top, so the card starts
    // at 160, underneath them. The speed panel follows in the same way at 264, after the card's
    // end at 252.
    hud.narrow->add(card.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -160}, {280, 92});
    style::text(card.gameObject(), "Caption", "PLANET LEFT", 20, style::kTextMuted,
                ui::TextAnchor::MiddleCenter, true, {260, 26})
        .rectTransform()
        .at({0, 26});
    // "100%" is what shows until the controller, which receives this label, writes its own text
    // into it.
    auto& label = style::text(card.gameObject(), "Remaining", "100%", style::kHudSize, style::kCoin,
                              ui::TextAnchor::MiddleCenter, true, {260, 50});
    label.rectTransform().at({0, -12});
    controller.ShowPercentage = &label;

    // Speed of the next projectile.
    auto& speed = style::panel(*hud.safe, "Speed", {220, 100});
    ui::rect(speed).anchored({1, 0.5f}, {1, 0.5f}).pivoted({1, 0.5f}).at({-24, 40});
    hud.narrow->add(speed.gameObject(), {1, 1}, {1, 1}, {-24, -264}, {220, 100});
    style::text(speed.gameObject(), "Caption", "Speed", 24, style::kText, ui::TextAnchor::MiddleCenter, true,
                {200, 30})
        .rectTransform()
        .at({0, 24});
    // Range 4 to 18. Over the roughly 8 units from a launch point to the planet's centre, that is
    // the difference between about 2 seconds and under half a second.
    auto& slider = style::slider(speed.gameObject(), "Slider", 4, 18, controller._Speed, {180, 40});
    ui::rect(slider).at({0, -16});
    // Connected after the slider has its starting value, so building the scene does not itself
    // report a change of speed.
    slider.onValueChanged.add(controller, &MagicFireProjectile::OnSliderChange);
    controller.val = &slider;
}

// `card` is filled in by modal() and reused for the second panel, so the first panel's buttons
// have to be added before the second modal() call points it elsewhere.
void buildPanels(Hud& hud, PlanetAttackManager& manager) {
    GameObject* card = nullptr;
    auto& offer = modal(*hud.safe, "Reward Panel", "Unlock this projectile?",
                        "Watch a short video and it is yours to fire for good.", {620, 330}, card);
    auto& watch = style::primaryButton(*card, "Watch", "Watch video", {260, 76});
    ui::rect(watch).at({-140, -100});
    watch.onClick.add(manager, &PlanetAttackManager::PlayClick);
    watch.onClick.add(manager, &PlanetAttackManager::ShowRewardedAd);
    auto& later = style::secondaryButton(*card, "Not Now", "Not now", {240, 76});
    ui::rect(later).at({140, -100});
    later.onClick.add(manager, &PlanetAttackManager::PlayClick);
    // Closes just the panel; nothing is reported to the manager, so declining leaves the lock as
    // it was.
    later.onClick.add(offer, [](GameObject& panel) { panel.setActive(false); });
    manager.RewardedVideoShowPanel = &offer;

    auto& none = modal(*hud.safe, "No Internet Panel", "No video right now",
                       "Check your connection and try again in a moment.", {620, 300}, card);
    auto& ok = style::primaryButton(*card, "OK", "OK", {200, 76});
    ui::rect(ok).at({0, -90});
    ok.onClick.add(manager, &PlanetAttackManager::PlayClick);
    ok.onClick.add(none, [](GameObject& panel) { panel.setActive(false); });
    manager.InternectConnectPanel = &none;
}

}  // namespace

// The order of the steps matters. The rig comes first because the later builders attach to it; the
// controller needs its speed and planet before the projectiles and the HUD read them; the beam
// must exist before the attack bar connects its buttons. The HUD comes last, since it wires up
// what the others made.
void buildGameplayScene(platform::SceneBuilder& scene) {
    GameObject& rig = buildOrbitRig(scene);

    auto& controller = scene.object("Attack Controller").add<MagicFireProjectile>();
    controller._Speed = 9;  // a launch point to the planet takes well under a second
    for (int i = 0; i < art::kPlanetCount; ++i) controller.PlannetMat.push_back(art::planetMaterial(i));
    // Easily confused: Plannets receives this empty marker, whereas Plannet, set in buildPlanet,
    // is the planet itself.
    auto& marker = scene.object("Aim Marker");
    controller.Plannets = &marker;
    buildPlanet(scene, controller);
    buildProjectiles(scene, rig, controller);
    buildEffects(scene, rig, controller);
    PlanetLaserBeam& beam = buildLaser(scene, rig, controller);

    auto& managerObject = scene.object("Attack Manager");
    auto& manager = managerObject.add<PlanetAttackManager>();
    manager.ButtonSFX = &clickSource(managerObject);
    scene.object("Start Ad").add<PlanetSceneStartAdTrigger>();

    auto& canvas = ui::canvas(scene, "Canvas", style::kHudOrder);
    Hud hud;
    // Everything on the HUD hangs under this one object, which fills the canvas, so adjusting its
    // anchors moves the whole HUD.
    hud.safe = &ui::uiObject(canvas.gameObject(), "HUD");
    ui::rect(*hud.safe).fill();
    hud.safe->add<behaviours::SafeAreaAnchorUpdater>();
    hud.narrow = &hud.safe->add<ui::NarrowLayout>();
    // The width at which the two arrangements change over: below it the positions given to
    // narrow->add take effect in place of those set on the rects.
    hud.narrow->minWideWidth = 900;
    auto& hint = style::text(*hud.safe, "Hint", "Pick an attack, tap the planet to fire, drag to spin it", 22,
                             style::kTextMuted, ui::TextAnchor::MiddleCenter, false, {700, 30});
    // The bar ends at 12 + 96 = 108, so the hint sits 10 above it at 118. In the narrow layout it
    // clears the bar and the item row, which ends at 230 + 150 = 380, by standing at 392.
    hint.rectTransform().anchored({0.5f, 0}, {0.5f, 0}).pivoted({0.5f, 0}).at({0, kGroupButton + 22});
    hud.narrow->add(hint.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 2 * kGroupButton + 200}, {700, 30});
    // Later siblings are drawn over earlier ones, so the modal panels are built last to cover the
    // bars.
    buildTopBar(hud, controller, manager);
    buildAttackBar(hud, controller, manager, beam);
    buildPanels(hud, manager);
}

}  // namespace planetsmash::scenes
