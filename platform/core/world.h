#pragma once
// The World: every loaded scene plus the persistent scene, the frame loop, the clock,
// routines and delayed calls, the main-thread post queue and the engine's Rng.
//
// One frame (World::step):
//   1 systems' beginFrame (input), then posted calls    7 delayed calls, timed destroys, routines
//   2 start                                             8 systems' afterRoutines (tweens)
//   3 fixed steps: fixedUpdate, systems' fixedStep      9 lateUpdate
//   4 systems' pointerEvents (pointer router)          10 pending scene load
//   5 start (components that became ready)             11 destroy sweep
//   6 update                                           12 systems' endFrame, then render
// Systems run each hook in the order of core/system_order.h.
//
// What is allowed during iteration: creating, activating, deactivating and destroying
// objects and components from any callback. Destruction is deferred to step 11 (the
// object gets no callbacks from the destroy call on); new components start in the
// next start pass and get no update before their start.
//
// Game code rarely needs this header: core/lookup.h has destroy, the current world and
// the finders.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scheduler.h"
#include "platform/core/system.h"
#include "platform/core/transform.h"
#include "platform/time/time.h"

namespace platform {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the static facades (Time, SceneManager, Random, lookups) use: the most
    // recently constructed one that is still alive.
    static World& current();
    static World* tryCurrent();

    // Runs one frame of `realDelta` seconds (capped by the clock).
    void step(double realDelta);
    // Destroys every object (with their onDisable/onDestroy), persistent ones included.
    // The engine calls it before it tears down its systems.
    void shutdown();

    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneLoader& scenes() { return scenes_; }
    Rng& rng() { return rng_; }

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    // Objects.
    GameObject& createObject(Scene& scene, std::string name, Transform* parent = nullptr,
                             std::unique_ptr<Transform> transform = nullptr);
    void destroy(Object& object, double delay = 0);
    void dontDestroyOnLoad(GameObject& object);
    GameObject* instantiate(const Prefab& prefab, Transform* parent, const glm::vec3* position,
                            const glm::quat* rotation);

    // Lookups over all loaded scenes, in creation order (the free functions of lookup.h
    // ask the current world).
    [[nodiscard]] GameObject* find(std::string_view nameOrPath) const;
    [[nodiscard]] GameObject* findWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Visits live components in creation order until `visit` returns false.
    template <class F>
    void visitComponents(bool includeInactive, F&& visit) const {
        for (Component* c : components_) {
            if (!c || c->destroyPending()) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            if (!visit(*c)) return;
        }
    }
    template <class T>
    [[nodiscard]] T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        visitComponents(includeInactive, [&](Component& c) { return !(found = dynamic_cast<T*>(&c)); });
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        visitComponents(includeInactive, [&](Component& c) {
            if (T* p = dynamic_cast<T*>(&c)) out.push_back(p);
            return true;
        });
        return out;
    }
    [[nodiscard]] std::size_t objectCount() const;
    // Changes whenever the object tree or what is live in it changes: an object or component
    // is made, destroyed (from the destroy call on) or freed, an object is switched on or off
    // in the hierarchy, re-parented or reordered, a component is enabled or disabled. Modules
    // that keep a flattened view of a subtree (the UI's canvas pass) rebuild it when it moved.
    [[nodiscard]] std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    // Objects created (or given components) between begin and end are woken together
    // at the end, in creation order. Scene builders and instantiate use it; nests.
    void beginDeferredWake();
    void endDeferredWake();

    // Thread-safe: runs `fn` on the main thread at the start of the next frame.
    void post(std::function<void()> fn);
    // Dropped if `owner` has been destroyed by then.
    void post(Ref<Object> owner, std::function<void()> fn);

    void addSystem(System& system, int order = 0);
    void removeSystem(System& system);
    // The world-owned system of type T, created (and registered at `order`) on first
    // use. Modules use it to install themselves when their first component wakes, so
    // an app or a test gets physics, audio or tweens without wiring them by hand.
    template <class T>
    T& ensureSystem(int order = 0) {
        for (auto& owned : ownedSystems_)
            if (auto* p = dynamic_cast<T*>(owned.get())) return *p;
        auto made = std::make_unique<T>();
        T& ref = *made;
        ownedSystems_.push_back(std::move(made));
        addSystem(ref, order);
        return ref;
    }
    template <class T>
    [[nodiscard]] T* findSystem() {
        for (auto& s : systems_)
            if (auto* p = dynamic_cast<T*>(s.system)) return p;
        for (auto& s : pendingSystems_)
            if (auto* p = dynamic_cast<T*>(s.system)) return p;
        return nullptr;
    }
    // Calls `f` on every system in order. Systems added or removed while this runs
    // (a module installing itself from a callback) take part from the next call on.
    template <class F>
    void forEachSystem(F&& f) {
        ++systemsIterating_;
        for (std::size_t i = 0; i < systems_.size(); ++i)
            if (System* s = systems_[i].system) f(*s);
        if (--systemsIterating_ == 0 && systemsChanged_) flushSystemChanges();
    }

    // Used by SceneLoader.
    void replaceActiveScene(std::unique_ptr<Scene> next);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct TimedDestroy {
        Object* object;
        Handle handle;
        double due;
        std::int64_t frame;
    };
    struct Posted {
        std::function<void()> fn;
        Handle owner;
        bool hasOwner;
    };
    struct SystemEntry {
        int order;
        System* system;
    };

    // The components of one per-frame phase, in creation order: only those whose type has
    // the phase. `runnable[i]` caches whether members[i] is called now (started, enabled,
    // not being destroyed, its object active in the hierarchy); every change of those
    // refreshes it, so a phase reads two arrays and calls, and touches nothing else.
    struct PhaseList {
        std::vector<Component*> members;  // null = freed (until the next compaction)
        std::vector<std::uint8_t> runnable;
    };

    template <void (Component::*Phase)(), int List>
    void runPhase();
    static void refreshRunnable(Component& c, PhaseList* lists);
    void refreshRunnable(Component& c) { refreshRunnable(c, phases_); }
    void refreshRunnable(GameObject& g);
    void registerObject(GameObject& g);
    void registerComponent(Component& c);
    void setActive(GameObject& g, bool active);
    void refreshActive(GameObject& root);
    void wakeObject(GameObject& g);
    void wakeComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void setEnabled(Component& c, bool enabled);
    void queueStart(Component& c);
    void runStarts();
    void drainPosted();
    void runTimedDestroys();
    void sweep();
    void destroyObjectNow(GameObject& g);
    void destroyComponentNow(Component& c);
    void freeComponent(Component& c);
    void moveToScene(GameObject& root, Scene& scene);
    void unloadScene(Scene& scene);
    void compact();
    static void markPending(GameObject& g);

    Clock clock_;
    Scheduler scheduler_;
    SceneLoader scenes_;
    Rng rng_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null = freed
    std::vector<Component*> components_;                // creation order; null = freed
    PhaseList phases_[Component::kPhaseCount];          // update, fixedUpdate, lateUpdate
    bool needsCompact_ = false;
    std::uint64_t hierarchyVersion_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Object*> destroyQueue_;
    std::vector<Handle> destroyQueueHandles_;
    std::vector<TimedDestroy> timedDestroys_;
    int deferDepth_ = 0;
    std::vector<GameObject*> activeScratch_;  // refreshActive's work list, reused
    std::vector<Ref<GameObject>> deferred_;

    std::mutex postMutex_;
    std::vector<Posted> posted_;
    std::vector<Posted> draining_;
    std::vector<SystemEntry> systems_;
    std::vector<std::unique_ptr<System>> ownedSystems_;
    std::vector<SystemEntry> pendingSystems_;
    int systemsIterating_ = 0;
    bool systemsChanged_ = false;
    void flushSystemChanges();

    World* previous_ = nullptr;
};

}  // namespace platform
