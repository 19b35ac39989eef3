#pragma once
// The physics module: per-scene Bullet worlds, stepped once per fixed step, contact
// and trigger events, scene queries and pointer events on colliders.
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

struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, or null
    Transform* transform = nullptr;  // the body's object when there is one, else the collider's
};

// A ray in world space, for pointer events on colliders.
struct PointerRay {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
};

// Scene queries over every loaded scene. Triggers are skipped unless asked for; a cast
// never reports a collider it starts inside; layerMask bit n selects layer n.
namespace Physics {

std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                                  int layerMask = kAllLayers, bool hitTriggers = false);
// Every hit, nearest first (one per collider).
std::vector<RaycastHit> raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                                   int layerMask = kAllLayers, bool hitTriggers = false);
// A sphere of `radius` swept from `origin`; the hit point is on the collider's surface.
std::optional<RaycastHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                     float maxDistance = kInfinity, int layerMask = kAllLayers,
                                     bool hitTriggers = false);
// Colliders touching or inside the sphere, in creation order.
std::vector<Collider*> overlapSphere(glm::vec3 centre, float radius, int layerMask = kAllLayers,
                                     bool hitTriggers = false);
bool checkSphere(glm::vec3 centre, float radius, int layerMask = kAllLayers, bool hitTriggers = false);

// 2D tests against the 2D colliders (z ignored). Triggers count, as in 2D engines.
Collider* overlapPoint2D(glm::vec2 point, int layerMask = kAllLayers);
std::vector<Collider*> overlapPointAll2D(glm::vec2 point, int layerMask = kAllLayers);
Collider* overlapCircle2D(glm::vec2 centre, float radius, int layerMask = kAllLayers);

// The layer collision matrix: pairs of bodies on ignored layers neither touch nor
// raise events (queries are unaffected).
void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool getIgnoreLayerCollision(int layerA, int layerB);

glm::vec3 gravity();
void setGravity(glm::vec3 g);  // every loaded scene's world, and scenes loaded later

}  // namespace Physics

}  // namespace platform
