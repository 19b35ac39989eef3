#pragma once
// Engine side of the physics module: the per-scene Bullet world (a SceneExtension) and
// the System that steps every scene's world once per fixed step and raises events.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/system.h"
#include "platform/physics/physics.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btPersistentManifold;
class btCollisionWorld;

namespace platform {

class CharacterController;
class PhysicsSystem;

namespace physics_detail {
struct BulletWorld;
// userIndex of our collision objects: what the user pointer points at.
inline constexpr int kBodyObject = 1;      // Rigidbody*
inline constexpr int kColliderObject = 2;  // Collider* (static, trigger or controller)
}  // namespace physics_detail

class PhysicsScene : public SceneExtension {
public:
    explicit PhysicsScene(Scene& scene);
    ~PhysicsScene() override;

    Scene& scene() const { return scene_; }
    btDiscreteDynamicsWorld& bulletWorld();
    PhysicsSystem& system() const { return *system_; }

    // Applies pending attach/detach and shape changes (before steps and queries).
    void flush();
    // Pushes poses moved by code to Bullet (static colliders, teleports, triggers). Returns
    // at once when no transform has changed since the last sync (Transform::poseEpoch).
    void syncFromTransforms();
    // One fixed step: sync in, stepSimulation(dt, 0), sync out, events.
    void step(double dt);
    void dispatchEvents();

    // Figures of the last step, for the benchmark.
    struct StepTimes {
        double syncIn = 0, simulate = 0, syncOut = 0, events = 0;  // seconds
    };
    const StepTimes& lastStepTimes() const { return times_; }
    void setTiming(bool on) { timing_ = on; }

    // Registration (components call these).
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void markDirty(Collider& c);
    void markDirty(Rigidbody& b);
    // Triggers a controller swept through during move(): they count as touched this step.
    void noteSweptTrigger(CharacterController& cc, Collider& trigger);

    // Re-filters existing pairs after a layer-matrix change.
    void refilterPairs();
    void setGravity(glm::vec3 g);

    std::uint64_t nextSerial() { return ++serial_; }
    const std::vector<Collider*>& colliders() const { return colliders_; }

    // Pair filter: whether two of our collision objects may touch at all.
    bool shouldPair(const btCollisionObject& a, const btCollisionObject& b) const;

private:
    // Which event a pair gets after a step: it began touching, goes on touching, or stopped.
    enum class ContactPhase { Enter, Stay, Exit };
    // A touching pair of colliders, built by makePair only.
    struct Pair {
        std::uint64_t keyA, keyB;  // serials, keyA < keyB
        Collider* a;
        Collider* b;
        // Contact points stay in the manifold until someone asks (or the manifold is
        // about to go away): then they are copied to contacts_, as seen from a.
        const btPersistentManifold* manifold;
        std::uint32_t firstContact, contactCount;  // contactCount == kLazy: not copied yet
        glm::vec3 impulse;
        std::uint8_t mask;  // the manifold's points of this pair
        bool swap;          // a is the manifold's body 1
        bool trigger;
        bool sleeping;
    };
    static constexpr std::uint32_t kLazy = ~0u;
    // The pair of x and y ordered by serial (a first), contacts not yet copied, no points
    // selected; a trigger pair when `trigger` or either collider is one.
    static Pair makePair(Collider* x, Collider* y, const btPersistentManifold* manifold, bool trigger,
                         bool sleeping);
    void materialize(Pair& p);
    void materializeAll();  // before Bullet frees manifolds during a dispatch
    friend class Collision;
    void loadContacts(const Collision& c);
    void attach(Collider& c);
    void detachFromWorld(Collider& c);
    void rebuildBody(Rigidbody& b);
    void removeBodyFromWorld(Rigidbody& b);
    void addBodyToWorld(Rigidbody& b);
    void forgetPairs(const Collider* c);
    void collectPairs();
    void deliver(const Pair& p, ContactPhase phase);
    void deliverTo(Collider& self, Collider& other, const Pair& p, ContactPhase phase, bool selfIsA);
    void syncBodiesOut();
    void migrateStrays();
    struct Side;
    static Side sideOf(const btCollisionObject& o);

    Scene& scene_;
    PhysicsSystem* system_;
    std::unique_ptr<physics_detail::BulletWorld> bw_;
    std::vector<Collider*> colliders_;     // registered, in registration order
    std::vector<Collider*> ownColliders_;  // those with an object of their own in the world
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Pair> previous_, current_;
    struct SortKey {
        std::uint64_t key;  // keyA:keyB
        std::uint32_t index;
    };
    std::vector<SortKey> order_;  // collectPairs' sort, reused
    std::vector<Pair> sorted_;
    std::vector<ContactPoint> contacts_;
    struct Swept {
        Collider* controller;
        Collider* trigger;
    };
    std::vector<Swept> swept_;
    Collision scratch_;
    std::vector<ContactPoint> flipped_;
    std::vector<Collider*> strayColliders_;
    std::vector<Rigidbody*> strayBodies_;
    std::uint64_t serial_ = 0;
    std::uint64_t syncedEpoch_ = ~0ull;  // Transform::poseEpoch() at the end of the last sync
    bool dispatching_ = false;
    bool needsForget_ = false;
    bool timing_ = false;
    StepTimes times_;
    friend class PhysicsSystem;
};

class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void fixedStep(double dt) override;

    // Every physics scene of the world, in creation order.
    const std::vector<PhysicsScene*>& scenes() const { return scenes_; }
    // The physics scenes to query: the active scene's and the persistent scene's (those
    // that exist), flushed and synced with their transforms (a sync walks the objects only
    // when some transform moved since the last one).
    struct QueryScenes {
        PhysicsScene* list[2] = {nullptr, nullptr};
        int count = 0;
        PhysicsScene** begin() { return list; }
        PhysicsScene** end() { return list + count; }
        bool empty() const { return count == 0; }
    };
    [[nodiscard]] QueryScenes queryScenes();

    bool layersCollide(int a, int b) const { return (matrix_[a & 31] >> (b & 31)) & 1u; }
    bool anyLayersIgnored() const { return anyIgnored_; }
    void setLayersCollide(int a, int b, bool collide);
    glm::vec3 gravity() const { return gravity_; }
    void setGravity(glm::vec3 g);

private:
    friend class PhysicsScene;
    void registerScene(PhysicsScene& s) { scenes_.push_back(&s); }
    void unregisterScene(PhysicsScene& s);

    std::vector<PhysicsScene*> scenes_;
    std::array<std::uint32_t, 32> matrix_;
    bool anyIgnored_ = false;
    glm::vec3 gravity_{0, -9.81f, 0};
};

// The physics system of the current world, installed on first use.
PhysicsSystem& physicsSystem();
// The physics scene of the object's scene.
PhysicsScene& physicsSceneOf(const Component& c);

}  // namespace platform
