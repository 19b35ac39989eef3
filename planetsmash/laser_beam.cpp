/*
 * Turns a single touch into a lit beam and lets a picker page through the beam looks. update()
 * filters the touch and calls StartBeam() or EndBeam(). StartBeam() stores the chosen look's three
 * objects, starts the scatter loop and calls UpdateBeam() once, which casts the ray, dissolves
 * what it hits and places the beam. As that single call is the only one made here, one touch
 * dissolves at most one part. MagicFireProjectile::FIREPROJECTILE supplies the selection flags and
 * the end marker, and may be absent.
 */
#include "planetsmash/laser_beam.h"

#include <cmath>

#include "planetsmash/attack_controller.h"
#include "planetsmash/constants.h"
#include "planetsmash/ui_queries.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/singleton.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scenes/scene_manager.h"
#include "platform/time/time.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace planetsmash {

namespace log = platform::log;
namespace render = platform::render;
using platform::GameObject;
using platform::Input;
using platform::TouchPhase;

void PlanetLaserBeam::awake() {
    platform::claimSingleton(BEAM, *this, {platform::OnDuplicate::Keep, platform::Lifetime::Scene});
}

void PlanetLaserBeam::start() {
    if (platform::SceneManager::activeScene().name() != kGameplayScene) {
        // currentBeam comes from the scene data here and may lie outside the list, so it is
        // checked before it is used as an index.
        if (textBeamName && currentBeam >= 0 && currentBeam < static_cast<int>(beamLines.size()) &&
            beamLines[static_cast<std::size_t>(currentBeam)])
            textBeamName->setText(beamLines[static_cast<std::size_t>(currentBeam)]->name());
        if (endOffSetSlider) endOffSetSlider->setValue(beamEndOffset);
        if (scrollSpeedSlider) scrollSpeedSlider->setValue(textureScrollSpeed);
    }
    // Comes after the label is filled, so the label names the look set in the scene while the
    // selection goes back to look 0.
    currentBeam = 0;
}

// True means currentBeam indexes all three lists. Entries may still be null; StartBeam() and
// UpdateBeam() check for that. `doing` only names the skipped action in the log.
bool PlanetLaserBeam::looksValid(const char* doing) {
    const std::size_t n = beamLines.size();
    if (n == 0 || beamStarts.size() != n || beamEnds.size() != n) {
        log::warn("planet laser: {} skipped; the looks are {} lines, {} starts and {} ends", doing, n,
                  beamStarts.size(), beamEnds.size());
        return false;
    }
    if (currentBeam < 0 || currentBeam >= static_cast<int>(n)) {
        log::warn("planet laser: {} skipped; look {} is not one of the {}", doing, currentBeam, n);
        return false;
    }
    return true;
}

// The number is checked before anything changes, so a bad one also leaves the attack selection
// alone. Only beamLines is measured here; lists of unequal length are caught when the beam is lit.
void PlanetLaserBeam::OnButtonDown(int number) {
    if (number < 0 || number >= static_cast<int>(beamLines.size())) {
        log::warn("planet laser: look {} does not exist ({} in the scene); selection unchanged", number,
                  beamLines.size());
        return;
    }
    MagicFireProjectile* controller = MagicFireProjectile::FIREPROJECTILE.get();
    if (controller) {
        controller->IsLaserSelected = true;
        controller->IsProjectileSelected = false;
    }
    currentBeam = number;
    if (controller) highlightSelected(controller->SelectedImage.get(), "planet laser: beam button");
}

void PlanetLaserBeam::update() {
    MagicFireProjectile* controller = MagicFireProjectile::FIREPROJECTILE.get();
    // Once the laser is deselected the finger's lift is ignored as well, so a beam still lit then
    // goes out through StopBeam() and not from here.
    if (!controller || !controller->IsLaserSelected || controller->IsProjectileSelected) return;
    // The count and UI checks cover the lift too: a finger that ends over the UI, or beside a
    // second one, leaves the beam lit.
    if (Input::touchCount() != 1) return;
    const platform::Touch touch = Input::getTouch(0);
    if (pointerOverUi(touch.fingerId)) return;
    if (touch.phase == TouchPhase::Began)
        StartBeam();
    else if (touch.phase == TouchPhase::Ended)
        EndBeam();
}

void PlanetLaserBeam::StartBeam() {
    if (!looksValid("lighting the beam")) return;
    const auto i = static_cast<std::size_t>(currentBeam);
    start_ = beamStarts[i];
    end_ = beamEnds[i];
    line_ = beamLines[i];
    for (GameObject* g : {start_.get(), end_.get(), line_.get()}) {
        if (!g) continue;
        // Clears the pose left by the previous touch; UpdateBeam() then sets position and facing.
        g->transform().setPositionAndRotation(glm::vec3(0), glm::quat(1, 0, 0, 0));
        g->setActive(true);
    }
    lineRenderer_ = line_ ? line_->getComponent<render::LineRenderer>() : nullptr;
    if (!lineRenderer_) log::warn("planet laser: look {} has no line renderer", currentBeam);
    everLit_ = true;
    // A new touch can begin while the beam is still lit, when the earlier lift was ignored.
    // Without this stop, two scatter loops would run side by side.
    stopRoutine(scatter_);
    scatter_ = startRoutine(scatterLoop());
    MagicFireProjectile* controller = MagicFireProjectile::FIREPROJECTILE.get();
    if (controller && controller->LaserBeamEnd) {
        const glm::vec3 origin = transform().position();
        // The direction is the whole vector to the marker, not a unit vector; the miss case in
        // UpdateBeam() scales with its length.
        UpdateBeam(origin, controller->LaserBeamEnd->transform().position() - origin);
    }
}

// Checks once straight away, then every half second until EndBeam() stops it. It only switches the
// effect on, never off.
platform::Routine PlanetLaserBeam::scatterLoop() {
    for (;;) {
        if (render::Camera* camera = render::Camera::main()) {
            const platform::Transform& eye = camera->transform();
            MagicFireProjectile* controller = MagicFireProjectile::FIREPROJECTILE.get();
            if (platform::Physics::raycast(eye.position(), eye.forward(), 1000.0f) && controller &&
                controller->HitScatterParticle)
                controller->HitScatterParticle->setActive(true);
        }
        // Waits outside the camera check, so the loop still yields when there is no main camera
        // instead of spinning forever.
        co_await platform::wait(0.5);
    }
}

// Works with two ends: computedEnd, from the ray, only sets the texture tiling, while `far`, the
// marker, is where the beam is drawn to.
void PlanetLaserBeam::UpdateBeam(glm::vec3 origin, glm::vec3 direction) {
    render::LineRenderer* line = lineRenderer_.get();
    if (line) {
        line->setPositionCount(2);
        line->setPosition(0, origin);
    }
    if (start_) start_->transform().setPosition(origin);

    MagicFireProjectile* controller = MagicFireProjectile::FIREPROJECTILE.get();
    glm::vec3 computedEnd;
    if (const auto hit = platform::Physics::raycast(origin, direction)) {
        // Normalising a zero vector would give NaN, so a direction shorter than 1e-5 pulls nothing
        // back.
        const glm::vec3 d = glm::length(direction) > 1e-5f ? glm::normalize(direction) : glm::vec3(0);
        computedEnd = hit->point - d * beamEndOffset;
        GameObject& target = hit->collider->gameObject();
        auto* collider = target.getComponent<platform::MeshCollider>();
        auto* dissolve = target.getComponent<render::DissolveEffect>();
        // Both components are needed, so an object without a dissolve effect blocks the ray
        // unchanged. Switching the collider off lets the next touch's ray reach the part behind.
        if (collider && dissolve) {
            dissolve->StartDissolve();
            collider->setEnabled(false);
            if (controller) controller->ReportPartHit(target);
        }
    } else {
        computedEnd = transform().position() + direction * 100.0f;
    }

    const glm::vec3 far = controller && controller->LaserBeamEnd
                              ? controller->LaserBeamEnd->transform().position()
                              : origin + direction;
    // Both ends are placed before they are turned to face each other, since lookAt() depends on
    // the positions.
    if (end_) end_->transform().setPosition(far);
    if (line) line->setPosition(1, far);
    if (start_ && end_) {
        start_->transform().lookAt(end_->transform());
        end_->transform().lookAt(start_->transform());
    }

    // The hit is already handled, so a look without a line renderer or material still dissolves
    // parts.
    if (!line) return;
    if (!line->sharedMaterial) {
        log::warn("planet laser: look {} has no material to tile", currentBeam);
        return;
    }
    render::Material& m = *line->sharedMaterial;
    if (textureLengthScale > 0) {
        // A beam 4.5 units long with a scale of 3 gives 1.5 repeats.
        m.setMainTextureScale({glm::length(computedEnd - origin) / textureLengthScale, 1});
    } else if (!warnedScale_) {
        warnedScale_ = true;
        log::warn("planet laser: textureLengthScale {} must be positive; the texture keeps its tiling",
                  textureLengthScale);
    }
    glm::vec2 offset = m.mainTextureOffset();
    offset.x -= static_cast<float>(platform::Time::deltaTime()) * textureScrollSpeed;
    m.setMainTextureOffset(offset);
}

void PlanetLaserBeam::EndBeam() {
    if (!everLit_) return;
    for (GameObject* g : {start_.get(), end_.get(), line_.get()})
        if (g) g->setActive(false);
    // Ends scatterLoop(). everLit_ stays true, so calling this again simply hides the same objects
    // once more.
    stopAllRoutines();
}

void PlanetLaserBeam::StopBeam() {
    if (!everLit_) return;
    EndBeam();
    MagicFireProjectile* controller = MagicFireProjectile::FIREPROJECTILE.get();
    if (controller && controller->BeamEndPosition) controller->BeamEndPosition->setActive(false);
}

// Indexes without a range check: both callers have just put currentBeam in range.
void PlanetLaserBeam::showName() {
    if (!textBeamName || beamLines.empty()) return;
    const auto& line = beamLines[static_cast<std::size_t>(currentBeam)];
    if (line) textBeamName->setText(line->name());
}

void PlanetLaserBeam::NextBeam() {
    const int n = static_cast<int>(beamLines.size());
    if (n == 0) {
        log::warn("planet laser: no beam looks to page through");
        return;
    }
    // Also repairs a value outside the list. With 3 looks, 0 goes to 1, while 2, 7 and -1 all go
    // to 0.
    currentBeam = currentBeam >= n - 1 || currentBeam < 0 ? 0 : currentBeam + 1;
    showName();
}

void PlanetLaserBeam::PreviousBeam() {
    const int n = static_cast<int>(beamLines.size());
    if (n == 0) {
        log::warn("planet laser: no beam looks to page through");
        return;
    }
    // With 3 looks, 2 goes to 1, while 0, -1 and 7 all go to 2.
    currentBeam = currentBeam <= 0 || currentBeam >= n ? n - 1 : currentBeam - 1;
    showName();
}

void PlanetLaserBeam::SetBeamEndOffset() {
    if (endOffSetSlider) beamEndOffset = endOffSetSlider->value();
}

void PlanetLaserBeam::SetTextureScrollSpeed() {
    if (scrollSpeedSlider) textureScrollSpeed = scrollSpeedSlider->value();
}

}  // namespace planetsmash
