#pragma once
// A small gameplay scene for the planet components' tests: a camera at (0, 0, -10) looking
// along +Z at a column of cube parts on the z axis (part 0 nearest), optional extra parts far
// off the axis (for counting), the attack controller, projectiles, launch points, the aim
// marker, the effects, the laser and the attack manager, all wired as the real scene wires
// them. Tests reach everything through the fields.

#include <memory>
#include <string>
#include <vector>

#include "planetsmash/attack_buttons.h"
#include "planetsmash/attack_controller.h"
#include "planetsmash/attack_manager.h"
#include "planetsmash/constants.h"
#include "planetsmash/laser_beam.h"
#include "planetsmash/planet_projectile.h"
#include "planetsmash/scene_components.h"
#include "planetsmash/touch_orbit_aim.h"
#include "platform/audio/audio_source.h"
#include "platform/core/lookup.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_shapes.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/ads.h"
#include "platform/testing/harness.h"
#include "platform/ui/builder.h"
#include "platform/ui/text.h"

namespace planetsmash::testing {

using platform::GameObject;

struct ArenaOptions {
    int column = 3;  // parts on the camera's axis, 2 units apart from z = 0
    int extra = 0;   // parts far off the axis
    int projectiles = 2;
    int beamLooks = 2;
    int attackGroups = kAttackGroupCount;
    bool gravityOnBodies = true;  // projectile bodies start dynamic with gravity on
    std::string sceneName = kGameplayScene;
};

// The headless ads backend, which decides every outcome and records every call.
inline platform::services::ScriptedAdsBackend& scriptedAds() {
    return dynamic_cast<platform::services::ScriptedAdsBackend&>(platform::services::Ads::backend());
}

// A planet part: a renderer, a convex mesh collider and a dissolve effect.
inline GameObject& makePart(GameObject& g) {
    auto& r = g.add<platform::render::MeshRenderer>();
    r.mesh = platform::render::Mesh::primitive(platform::render::PrimitiveType::Cube);
    platform::addMeshCollider(g, *r.mesh, platform::MeshShape::ConvexHull);
    g.add<platform::render::DissolveEffect>().duration = 0.5f;
    return g;
}

struct Arena {
    // The scenes the buttons lead to exist (empty), so their loads can be seen to start.
    platform::testing::Harness h{{.buildList = {{kHomeScene, [](platform::SceneBuilder&) {}},
                                                {kSelectionScene, [](platform::SceneBuilder&) {}},
                                                {kGameplayScene, [](platform::SceneBuilder&) {}}}}};
    MagicFireProjectile* fire = nullptr;
    PlanetLaserBeam* beam = nullptr;
    PlanetAttackManager* manager = nullptr;
    platform::render::Camera* camera = nullptr;
    GameObject* planet = nullptr;
    GameObject* marker = nullptr;
    std::vector<GameObject*> column;  // on the camera's axis, nearest first
    std::vector<GameObject*> parts;   // every part, column first
    std::vector<GameObject*> projectiles;
    std::vector<GameObject*> impacts;
    std::vector<GameObject*> groups;
    std::vector<GameObject*> lines, starts, ends;
    GameObject* flash = nullptr;
    GameObject* scatter = nullptr;
    GameObject* boom = nullptr;
    GameObject* selected = nullptr;
    GameObject* beamEndPosition = nullptr;
    platform::AudioSource* click = nullptr;

    explicit Arena(ArenaOptions o = {}) {
        platform::services::Ads::initializeAds();
        h.loadBuilt(o.sceneName, [&](platform::SceneBuilder& b) {
            auto& cam = b.object("Main Camera").setTag(platform::kMainCameraTag).at({0, 0, -10});
            camera = &cam.add<platform::render::Camera>();
            fire = &b.object("Controller").add<MagicFireProjectile>();
            fire->_Speed = 20;
            marker = &b.object("Marker");
            fire->Plannets = marker;
            planet = &b.object("Planet");
            for (int i = 0; i < o.column; ++i) {
                auto& p = makePart(planet->child("Column " + std::to_string(i)).at({0, 0, 2.0f * i}));
                column.push_back(&p);
                parts.push_back(&p);
            }
            for (int i = 0; i < o.extra; ++i) {
                auto& p = makePart(planet->child("Extra " + std::to_string(i))
                                       .at({40.0f + 2.0f * (i % 20), 40.0f + 2.0f * (i / 20), 0}));
                parts.push_back(&p);
            }
            for (GameObject* p : parts) {
                fire->Parts.push_back(p);
                fire->PlannetParts.push_back(p);
            }
            planet->setActive(false);
            fire->Plannet = planet;
            for (int i = 0; i < 2; ++i) {
                auto& point = b.object("Launch " + std::to_string(i)).at({i == 0 ? -3.0f : 3.0f, -2, -8});
                fire->spawnPosition.push_back(&point.transform());
            }
            for (int i = 0; i < o.projectiles; ++i) {
                auto& p = b.object("Projectile " + std::to_string(i));
                p.setLayer(kProjectileLayer);
                auto& body = p.add<platform::Rigidbody>();
                body.setUseGravity(o.gravityOnBodies);
                body.setIsKinematic(!o.gravityOnBodies);
                auto& trigger = p.add<platform::SphereCollider>();
                trigger.setRadius(0.25f);
                trigger.setIsTrigger(true);
                p.child("Visual");
                auto& impact = b.object("Impact " + std::to_string(i));
                impact.setActive(false);
                p.add<PlanetProjectile>().impactParticle = &impact;
                p.setActive(false);
                projectiles.push_back(&p);
                impacts.push_back(&impact);
                fire->projectiles.push_back(&p);
            }
            flash = &b.object("Hit Flash");
            flash->setActive(false);
            fire->HitFlash = flash;
            scatter = &b.object("Hit Scatter");
            scatter->setActive(false);
            fire->HitScatterParticle = scatter;
            boom = &b.object("Big Explosion");
            boom->setActive(false);
            fire->BigExplosion = boom;
            selected = &b.object("Selected");
            fire->SelectedImage = selected;

            auto& emitter = b.object("Laser").at({0, 0, -6});
            beam = &emitter.add<PlanetLaserBeam>();
            auto& end = b.object("Laser End").at({0, 0, 30});
            fire->LaserBeamEnd = &end;
            beamEndPosition = &b.object("Beam End Position");
            fire->BeamEndPosition = beamEndPosition;
            for (int i = 0; i < o.beamLooks; ++i) {
                auto& line = b.object("Look " + std::to_string(i));
                line.add<platform::render::LineRenderer>().setMaterial(
                    platform::render::Material::create(platform::render::ShaderKind::ParticleAdditive));
                line.setActive(false);
                auto& s = b.object("Look Start " + std::to_string(i));
                s.setActive(false);
                auto& e = b.object("Look End " + std::to_string(i));
                e.setActive(false);
                beam->beamLines.push_back(&line);
                beam->beamStarts.push_back(&s);
                beam->beamEnds.push_back(&e);
                lines.push_back(&line);
                starts.push_back(&s);
                ends.push_back(&e);
            }

            auto& m = b.object("Manager");
            manager = &m.add<PlanetAttackManager>();
            click = &m.add<platform::AudioSource>();
            click->playOnAwake = false;
            manager->ButtonSFX = click;
            for (int i = 0; i < o.attackGroups; ++i) {
                auto& g = b.object("Group " + std::to_string(i + 1));
                g.setActive(i == 0);
                groups.push_back(&g);
                manager->Attacks.push_back(&g);
            }
            platform::Physics::ignoreLayerCollision(kProjectileLayer, kCoreLayer);
        });
        h.step();
    }

    // Selects projectile `n` as its button would (without an event system there is no
    // pressed button, so the highlight stays as it was).
    void selectProjectile(int n = 0) { fire->ShootProjectile(n); }
    GameObject& projectile(int n = 0) { return *projectiles[static_cast<std::size_t>(n)]; }
    PlanetProjectile& flight(int n = 0) { return *projectile(n).getComponent<PlanetProjectile>(); }
    bool standing(const GameObject* part) const {
        for (const auto& p : fire->PlannetParts)
            if (p.get() == part) return true;
        return false;
    }
    static bool dissolving(const GameObject& part) {
        const auto* d = part.getComponent<platform::render::DissolveEffect>();
        return d && (d->isDissolving() || d->amount() > 0);
    }
    // A text in the scene (on a UI object) for the components that write labels.
    platform::ui::Text& label(const char* name = "Label") {
        return platform::ui::uiObject(platform::SceneManager::activeScene(), name).add<platform::ui::Text>();
    }
    static bool colliderOn(const GameObject& part) {
        return part.getComponent<platform::MeshCollider>()->enabled();
    }
};

}  // namespace planetsmash::testing
