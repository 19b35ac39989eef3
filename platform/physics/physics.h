#pragma once
// The physics module: per-scene Bullet worlds, stepped once per fixed step, contact
// and trigger events, and scene queries. (Pointer events on colliders are the pointer
// router's: platform/pointer.)
//
// Event rules (delivered after each fixed step, to every component on both objects
// and on the objects of their bodies; disabled components too, so a script can wake up
// on a contact, but never to one being destroyed). Solid colliders touch while Bullet
// keeps a contact point for them (within 2 cm); triggers while they overlap.
//   collision enter/stay/exit  two solid colliders, at least one on a non-kinematic body
//   trigger enter/stay/exit    one side a trigger, at least one side on a body (kinematic
//                              or a CharacterController included)
//   nothing                    static vs static, kinematic vs static/kinematic (solid)
// Disabling a collider (or its object) or destroying it ends its contacts without an
// exit event. Stay events pause while every body of the pair sleeps.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {

inline constexpr int kAllLayers = -1;
inline constexpr float kInfinity = 3.4e38f;
// The layer whose colliders pointer rays, and queries given no mask, skip.
inline constexpr int kIgnoreRaycastLayer = 2;
// Every layer but kIgnoreRaycastLayer: the mask of a query given none (the default ray
// layers a weapon casts against). Pass kAllLayers to see that layer too.
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, or null
    Transform* transform = nullptr;  // the body's object when there is one, else the collider's
};

// Scene queries over every loaded scene. Triggers are skipped unless asked for; a cast
// never reports a collider it starts inside; layerMask bit n selects layer n, and a query
// given no mask sees kDefaultRaycastLayers.
namespace Physics {

[[nodiscard]] std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance = kInfinity,
                                                int layerMask = kDefaultRaycastLayers,
                                                bool hitTriggers = false);
// Every hit, nearest first (one per collider).
[[nodiscard]] std::vector<RaycastHit> raycastAll(glm::vec3 origin, glm::vec3 direction,
                                                 float maxDistance = kInfinity,
                                                 int layerMask = kDefaultRaycastLayers,
                                                 bool hitTriggers = false);
// A sphere of `radius` swept from `origin`; the hit point is on the collider's surface.
[[nodiscard]] std::optional<RaycastHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                   float maxDistance = kInfinity,
                                                   int layerMask = kDefaultRaycastLayers,
                                                   bool hitTriggers = false);
// Colliders touching or inside the sphere, in creation order.
[[nodiscard]] std::vector<Collider*> overlapSphere(glm::vec3 centre, float radius,
                                                   int layerMask = kDefaultRaycastLayers,
                                                   bool hitTriggers = false);
[[nodiscard]] bool checkSphere(glm::vec3 centre, float radius, int layerMask = kDefaultRaycastLayers,
                               bool hitTriggers = false);

// 2D tests against the 2D colliders (z ignored). Triggers count, as in 2D engines.
[[nodiscard]] Collider* overlapPoint2D(glm::vec2 point, int layerMask = kDefaultRaycastLayers);
[[nodiscard]] std::vector<Collider*> overlapPointAll2D(glm::vec2 point,
                                                       int layerMask = kDefaultRaycastLayers);
[[nodiscard]] Collider* overlapCircle2D(glm::vec2 centre, float radius,
                                        int layerMask = kDefaultRaycastLayers);

// The layer collision matrix: pairs of bodies on ignored layers neither touch nor
// raise events (queries are unaffected).
void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
[[nodiscard]] bool getIgnoreLayerCollision(int layerA, int layerB);

[[nodiscard]] glm::vec3 gravity();
void setGravity(glm::vec3 g);  // every loaded scene's world, and scenes loaded later

}  // namespace Physics

}  // namespace platform
