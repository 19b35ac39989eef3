#pragma once
// The pointer router: one pass over the frame's pointers (every touch by fingerId, and the
// mouse) in frame step 4 that feeds both kinds of pointer events.
//
//   1 the canvases are laid out for the screen (ui::UiSystem::layout);
//   2 per pointer, one UI raycast, then, when no UI raycast target is under it, one
//     collider raycast along the main camera's ray; pointers at the same screen point
//     share their raycasts. The results stay cached for the rest of the frame;
//   3 the UI event system routes this frame's UI events from the cached UI hits;
//   4 collider pointer events (Component::onMouseDown/Up/UpAsButton/Drag/Enter/Exit) go
//     to the components of the hit collider's object and of its body's object, per finger:
//       enter/exit    when the collider under the pointer changes;
//       down          when a touch begins over a collider;
//       drag          every frame the touch is held, to the collider it began on;
//       up            when that touch ends or is cancelled, wherever it is;
//       upAsButton    when it ends (not cancelled) over the collider it began on.
//     The mouse hovers (enter/exit) only while nothing touches; a touch that begins at the
//     mouse's position takes over what the mouse hovers, and hands it back when it ends
//     there, without exit or enter (the mouse's left button is touch 0).
// A camera carrying a PhysicsRaycaster (physics_raycaster.h) extends step 3 to 3D objects:
// where no UI raycast target is under a pointer, the collider its ray hits takes the UI
// events. Such a hit does not count as over UI and does not change step 4.
// A press that began on a collider ends on it even when UI is under the release.
// Colliders on kIgnoreRaycastLayer get no pointer events; triggers do.
//
// During a collider event, eventPointer() is the pointer that caused it (its finger, its
// position): a drag handler follows its own finger. Installed by the composition root
// (install(world)); tests of a bare World install it themselves.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ref.h"
#include "platform/core/system.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/ui/event_system.h"

namespace platform {
class World;
}

namespace platform::pointer {

class PhysicsRaycaster;

// A ray in world space, from a screen point.
struct PointerRay {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
};

// One pointer as this frame's pointer step saw it.
struct PointerHit {
    int pointerId = ui::kMousePointerId;        // a touch's fingerId, or the mouse
    glm::vec2 position{0};                      // screen pixels, bottom-left origin
    glm::vec2 delta{0};                         // since last frame (zero when a touch begins)
    TouchPhase phase = TouchPhase::Stationary;  // the mouse: Moved or Stationary
    bool overUi = false;                        // a UI raycast target is under it
    Ref<Collider> collider;                     // the collider under it (empty over UI, or with no camera)
    glm::vec3 worldPoint{0};                    // where the collider ray hit it
};

class PointerRouter : public System {
public:
    // Length of pointer rays, world units.
    float rayLength = 1000.0f;

    // The router of the current world, or null when none is installed.
    [[nodiscard]] static PointerRouter* current();

    // This frame's pointers: touches in fingerId order, then the mouse. Valid until the
    // next pointer step.
    [[nodiscard]] std::span<const PointerHit> pointers() const { return hits_; }
    // A pointer of this frame by id (null when it is not live this frame).
    [[nodiscard]] const PointerHit* pointer(int pointerId) const;
    // Whether a UI raycast target was under the pointer in this frame's pointer step.
    [[nodiscard]] bool isPointerOverUi(int pointerId) const;
    // The pointer whose collider event is being delivered now, or null outside them.
    [[nodiscard]] const PointerHit* eventPointer() const { return eventPointer_; }

    // Where collider rays come from: screen pixels -> a world ray (nullopt: no ray). The
    // default casts from the main camera; without one, colliders get no pointer events.
    using RaySource = std::function<std::optional<PointerRay>(glm::vec2 screen)>;
    void setRaySource(RaySource source) { raySource_ = std::move(source); }

    // Raycasts made by the last pointer step.
    struct Stats {
        int uiRaycasts = 0;
        int colliderRaycasts = 0;
        int raycasterRaycasts = 0;  // physics raycasters' rays for UI events on colliders
    };
    [[nodiscard]] const Stats& lastFrame() const { return stats_; }

    void pointerEvents() override;

private:
    // A screen point's raycasts, made once per frame.
    struct Cached {
        glm::vec2 position{0};
        ui::RaycastResult ui;     // a UI graphic
        ui::RaycastResult world;  // else a collider hit by a physics raycaster
        bool colliderDone = false;
        Ref<Collider> collider;
        glm::vec3 worldPoint{0};
    };
    // Collider event state of one touch (by fingerId) or of the mouse.
    struct Slot {
        int pointerId = 0;
        bool live = false;
        std::int64_t seenFrame = -1;
        Ref<Collider> hover;
        Ref<Collider> pressed;
    };
    class UiHits;

    Cached& at(glm::vec2 screen);
    void raycastWorld(Cached& c);
    Cached& withCollider(glm::vec2 screen);
    std::optional<PointerRay> rayFrom(glm::vec2 screen);
    Slot& slotFor(int pointerId);
    void setHover(Slot& slot, Collider* hit);
    void send(Collider* collider, void (Component::*event)());
    void routeColliders(const InputState& input);

    std::vector<Cached> cache_;
    std::vector<PhysicsRaycaster*> raycasters_;  // this frame's, highest camera depth first
    std::vector<PointerHit> hits_;
    std::vector<Slot> slots_;  // touches
    Slot mouse_;
    const PointerHit* eventPointer_ = nullptr;
    RaySource raySource_;
    bool cameraResolved_ = false;
    const void* camera_ = nullptr;  // this frame's main camera (render::Camera)
    Stats stats_;
    ui::EventSystem* events_ = nullptr;
};

// Installs the router in `world` (at systemOrder::kPointer) and returns it.
PointerRouter& install(World& world);

}  // namespace platform::pointer
