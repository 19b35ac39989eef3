/*
 * Runs the engine's object world: it owns the scenes, objects and components, and drives their
 * callbacks through one frame at a time. A component moves from awake to onEnable and then into a
 * start queue; once started it is marked runnable in per-phase arrays, which step() walks for
 * fixedUpdate, update and lateUpdate. destroy() only flags an object and queues it, and sweep()
 * later runs the final callbacks and frees the memory. Freed entries stay behind as null slots so
 * that stored indices remain valid until compact() closes the gaps. Callbacks may re-enter almost
 * any method here, which is why loops go by index, flags are set before calls, and work lists are
 * swapped out before use.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/assert.h"
#include "platform/log.h"

namespace platform {
namespace {
World* gCurrent = nullptr;
}

// Makes this world current and points Time and Random at its clock and generator. The world that
// was current is kept in previous_, so the destructor can hand the facades back to it.
World::World() : scheduler_(clock_), scenes_(*this) {
    previous_ = gCurrent;
    gCurrent = this;
    Time::setClock(&clock_);
    Random::setRng(&rng_);
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1, true);
    active_ = std::make_unique<Scene>(*this, "", -1);
}

World::~World() {
    // Runs while this world is still current, so onDestroy callbacks can use the static facades
    // and the free functions below.
    shutdown();
    active_.reset();
    persistent_.reset();
    if (gCurrent == this) {
        gCurrent = previous_;
        Time::setClock(previous_ ? &previous_->clock_ : nullptr);
        Random::setRng(previous_ ? &previous_->rng_ : nullptr);
    }
}

void World::shutdown() {
    // The last onDestroy callbacks of one scene may create objects in the other: repeat
    // until both are empty, so nothing is left to be freed without its callbacks.
    do {
        if (active_) unloadScene(*active_);
        if (persistent_) unloadScene(*persistent_);
    } while ((active_ && !active_->noRoots()) || (persistent_ && !persistent_->noRoots()));
    compact();
}

World& World::current() {
    PLATFORM_ASSERT(gCurrent, "World::current(): no World exists; create an Engine (or a World) first");
    return *gCurrent;
}
World* World::tryCurrent() {
    return gCurrent;
}

// ---- systems and threads ----------------------------------------------------------

void World::addSystem(System& system, int order) {
    // Adding a system that is already registered moves it to the new order instead of listing it
    // twice.
    removeSystem(system);
    // An insert now would shift the entries under a running forEachSystem, so the system waits in
    // pendingSystems_ until the outermost iteration ends.
    if (systemsIterating_ > 0) {
        pendingSystems_.push_back({order, &system});
        systemsChanged_ = true;
        return;
    }
    // upper_bound places the entry after those of equal order, so ties keep the order in which
    // they were added. With orders 0, 10, 10, 20, a new 10 goes to index 3, just before the 20.
    auto it = std::upper_bound(systems_.begin(), systems_.end(), order,
                               [](int o, const SystemEntry& e) { return o < e.order; });
    systems_.insert(it, {order, &system});
}

void World::removeSystem(System& system) {
    std::erase_if(pendingSystems_, [&](const SystemEntry& e) { return e.system == &system; });
    // During iteration the entry is only set to null, which forEachSystem skips. The removed
    // system gets no further call even in the current pass, and the other indices hold still.
    if (systemsIterating_ > 0) {
        for (auto& e : systems_)
            if (e.system == &system) e.system = nullptr;
        systemsChanged_ = true;
        return;
    }
    std::erase_if(systems_, [&](const SystemEntry& e) { return e.system == &system; });
}

// Called by forEachSystem once the iteration depth is back to zero, so the addSystem calls below
// insert directly instead of queueing again.
void World::flushSystemChanges() {
    systemsChanged_ = false;
    std::erase_if(systems_, [](const SystemEntry& e) { return e.system == nullptr; });
    // Moved out first because addSystem calls removeSystem, which erases from pendingSystems_ and
    // would disturb a loop over that same vector.
    auto pending = std::move(pendingSystems_);
    pendingSystems_.clear();
    for (auto& e : pending) addSystem(*e.system, e.order);
}

void World::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back({std::move(fn), {}, false});
}

void World::post(Ref<Object> owner, std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    // Only the handle is stored, for the check in drainPosted. The flag tells this entry from an
    // ownerless one, whose empty handle must not cause it to be dropped.
    posted_.push_back({std::move(fn), owner.handle(), true});
}

// Swaps the queue out under the lock and runs the calls without it. A call may therefore post()
// again without deadlock; its new entry lands in posted_ and waits for the next frame. Both
// vectors keep their capacity between frames.
void World::drainPosted() {
    {
        std::lock_guard lock(postMutex_);
        if (posted_.empty()) return;
        std::swap(posted_, draining_);
    }
    for (auto& p : draining_) {
        if (p.hasOwner && !detail::gRegistry.alive(p.owner)) continue;
        if (p.fn) p.fn();
    }
    draining_.clear();
}

// ---- the frame ----------------------------------------------------------------------

void World::step(double realDelta) {
    // The clock moves first, so every hook and callback of this frame reads the same new time.
    clock_.advance(realDelta);

    forEachSystem([&](System& s) { s.beginFrame(); });
    drainPosted();

    runStarts();

    // Frame time is collected and spent in whole fixed steps. With a fixedDeltaTime of 0.02 and a
    // deltaTime of 0.05, an accumulator starting at 0 gives two steps and carries 0.01 into the
    // next frame. A short frame may give no step at all.
    clock_.fixedAccumulator += clock_.deltaTime;
    // The tolerance lets a step run when rounding leaves the accumulator a hair below a full step.
    while (clock_.fixedAccumulator + kTimeEpsilon >= clock_.fixedDeltaTime) {
        clock_.fixedAccumulator -= clock_.fixedDeltaTime;
        clock_.fixedTime += clock_.fixedDeltaTime;
        clock_.inFixedStep = true;
        runPhase<&Component::fixedUpdate, 1>();
        forEachSystem([&](System& s) { s.fixedStep(clock_.fixedDeltaTime); });
        clock_.inFixedStep = false;
    }
    // A step taken through that tolerance can leave a tiny negative remainder, which is dropped
    // here.
    if (clock_.fixedAccumulator < 0) clock_.fixedAccumulator = 0;

    forEachSystem([&](System& s) { s.pointerEvents(); });

    // Second start pass: components made ready by the fixed steps or pointer events are started
    // now and so still get this frame's update.
    runStarts();

    runPhase<&Component::update, 0>();

    scheduler_.runDueInvokes();
    runTimedDestroys();
    scheduler_.resumeDueRoutines();

    forEachSystem([&](System& s) { s.afterRoutines(); });

    runPhase<&Component::lateUpdate, 2>();

    // The scene change comes before the sweep. Objects queued for destruction that went with the
    // old scene are recognised in sweep() by their dead handles and skipped.
    scenes_.applyPending();
    sweep();

    // Runs after the sweep, so endFrame and render no longer meet the objects destroyed during the
    // frame.
    forEachSystem([&](System& s) { s.endFrame(); });
    forEachSystem([&](System& s) { s.render(); });
}

// One per-component phase: every runnable component whose type has the phase, in creation
// order. Index loop: components created by a callback join at the end and are reached in
// this pass only once started (not runnable until then); a callback that disables,
// deactivates or destroys a later member clears its flag before the loop reaches it.
template <void (Component::*Phase)(), int List>
void World::runPhase() {
    PhaseList& list = phases_[List];
    // Members are heap blocks in no useful order: ask for a later one's first cache line
    // while this one runs (a null one costs nothing).
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < list.members.size(); ++i) {
        if (i + kAhead < list.members.size()) __builtin_prefetch(list.members[i + kAhead]);
        if (!list.runnable[i]) continue;
        (list.members[i]->*Phase)();
    }
}

// Recomputes the cached flag from all its conditions instead of adjusting it, so callers need not
// know which one changed. It must be called after any change to started_, enabled_,
// destroyPending_ or activeInHierarchy_, or runPhase will act on an outdated value. A component
// without a phase slot is left alone.
void World::refreshRunnable(Component& c, PhaseList* lists) {
    const std::uint8_t now =
        c.started_ && c.enabled_ && !c.destroyPending() && c.gameObject_->activeInHierarchy_ ? 1 : 0;
    for (int k = 0; k < Component::kPhaseCount; ++k)
        if (c.phaseSlot_[k] != Component::kNoSlot) lists[k].runnable[c.phaseSlot_[k]] = now;
}

void World::refreshRunnable(GameObject& g) {
    for (auto& c : g.components_)
        if (c->phases_) refreshRunnable(*c);
}

// startQueued_ keeps a component from being listed twice when it is disabled and enabled again
// before its start. The queue holds a Ref because the component may be freed while it waits.
void World::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
}

void World::runStarts() {
    // Index loop: a start may activate objects whose starts then run in this pass.
    bool any = false;
    // A null or already started entry only needs removing, so it just sets the flag for the
    // cleanup below.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_) {
            any = true;
            continue;
        }
        // A component that is not ready keeps its place in the queue with startQueued_ still set.
        // If it was disabled before its start, it starts in the first pass after it is enabled
        // again.
        if (c->destroyPending() || !c->enabled_ || !c->awoken_ || !c->gameObject().activeInHierarchy())
            continue;
        // Set before start() runs, so switching the component off and on inside start() cannot
        // queue it a second time. Refreshing the flag here also lets the phases that follow in
        // this frame call it.
        c->started_ = true;
        c->startQueued_ = false;
        refreshRunnable(*c);
        any = true;
        c->start();
    }
    if (any) {
        std::erase_if(pendingStart_, [](const Ref<Component>& r) {
            Component* c = r.get();
            return !c || c->started_;
        });
    }
}

// ---- objects ------------------------------------------------------------------------

GameObject& World::createObject(Scene& scene, std::string name, Transform* parent,
                                std::unique_ptr<Transform> transform) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, scene, std::move(name)));
    GameObject& g = *owned;
    ++hierarchyVersion_;
    // The object's own position in objects_, used by destroyObjectNow to free it without a search.
    // compact() rewrites it when entries move.
    g.worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));

    if (!transform) transform = std::make_unique<Transform>();
    Transform* t = transform.get();
    t->gameObject_ = &g;
    // A transform takes no part in the lifecycle phases.
    t->phases_ = 0;
    t->contacts_ = 0;
    // Marked as awake and started already, so wakeComponent skips awake() and enableComponent does
    // not queue a start.
    t->awoken_ = true;
    t->started_ = true;
    g.transform_ = t;
    g.components_.push_back(std::move(transform));
    registerComponent(*t);

    scene.addRoot(&g);
    if (parent) t->setParent(parent, false);
    // A new object is active; it is inactive in the hierarchy under an inactive parent.
    g.activeInHierarchy_ = !parent || parent->gameObject().activeInHierarchy();

    // While waking is deferred, the object is noted here and woken by the outermost
    // endDeferredWake().
    if (deferDepth_ > 0) deferred_.emplace_back(&g);
    return g;
}

void World::registerComponent(Component& c) {
    ++hierarchyVersion_;
    c.worldIndex_ = components_.size();
    components_.push_back(&c);
    // The phases of the component's type (addComponent sets them; transforms have none).
    // Not runnable before its start.
    for (int k = 0; k < Component::kPhaseCount; ++k) {
        // Bit k of phases_ selects list k: 0 is update, 1 is fixedUpdate and 2 is lateUpdate. A
        // value of 5 (binary 101) gives the component a slot in the update and lateUpdate lists
        // and none in fixedUpdate.
        if (!(c.phases_ & (1u << k))) continue;
        PhaseList& list = phases_[k];
        c.phaseSlot_[k] = static_cast<std::uint32_t>(list.members.size());
        list.members.push_back(&c);
        list.runnable.push_back(0);
    }
}

void World::beginDeferredWake() {
    ++deferDepth_;
}

void World::endDeferredWake() {
    PLATFORM_ASSERT(deferDepth_ > 0, "endDeferredWake() without a matching beginDeferredWake()");
    // Only the outermost end wakes anything: with two begins, the first end lowers the depth from
    // 2 to 1 and returns.
    if (--deferDepth_ > 0) return;
    // Taken out first: an awake may create objects, which wake at once.
    std::vector<Ref<GameObject>> list;
    list.swap(deferred_);
    for (auto& r : list) {
        GameObject* g = r.get();
        // An object can be listed twice, once by createObject and once by refreshActive. The
        // second wake does nothing, since awoken_ and enabledCalled_ are already set.
        if (g && g->activeInHierarchy_ && !g->destroyPending()) wakeObject(*g);
    }
}

// Each component gets awake and onEnable before the next one gets its awake. The state is checked
// again after every component, because a callback may have switched off or destroyed the object.
void World::wakeObject(GameObject& g) {
    // Index loop: awake may add components to its own object.
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        wakeComponent(c);
        if (!g.activeInHierarchy_ || g.destroyPending()) return;
    }
}

void World::wakeComponent(Component& c) {
    if (c.destroyPending()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
        // Destroying itself (a duplicate singleton) or deactivating its object in awake
        // means no onEnable/start.
        if (c.destroyPending() || !c.gameObject().activeInHierarchy_) return;
    }
    enableComponent(c);
}

// enabledCalled_ pairs the callbacks: onEnable runs only if no onEnable is still open, and
// onDisable only after one. It is set before the call so that re-entry cannot run onEnable twice.
// The start is queued even if onEnable disabled the component, since runStarts checks again.
void World::enableComponent(Component& c) {
    if (!c.enabled_ || c.enabledCalled_ || !c.awoken_ || c.destroyPending()) return;
    c.enabledCalled_ = true;
    c.onEnable();
    if (!c.started_) queueStart(c);
}

void World::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.onDisable();
}

void World::setEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    ++hierarchyVersion_;
    // The flag is refreshed before any early return or callback, so a component disabled in
    // mid-phase is skipped even if its object is inactive or being destroyed.
    refreshRunnable(c);
    if (c.destroyPending()) return;
    GameObject& g = c.gameObject();
    if (!g.activeInHierarchy_) return;
    // While waking waits (a builder runs), a component not yet awake wakes with the rest;
    // one that is awake already hears of the change now.
    if (deferDepth_ > 0 && !c.awoken_) return;
    if (enabled) {
        if (!c.awoken_) {
            wakeComponent(c);
        } else {
            enableComponent(c);
        }
    } else {
        disableComponent(c);
    }
}

void World::setActive(GameObject& g, bool active) {
    if (g.activeSelf_ == active) return;
    g.activeSelf_ = active;
    refreshActive(g);
}

// Brings activeInHierarchy_ in line with activeSelf_ and the parent's state, then wakes or
// disables the objects that changed. Nothing happens if the root's effective state stays the same,
// for example when it is switched on under an inactive parent.
void World::refreshActive(GameObject& root) {
    Transform* parent = root.transform_->parent_;
    bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    bool now = root.activeSelf_ && parentActive;
    if (now == root.activeInHierarchy_) return;

    // Flip the flags of the whole affected subtree first, then run callbacks, so
    // callbacks see a consistent hierarchy. The list lives in a reused buffer (pooled
    // objects are switched on and off all game long); callbacks that switch other
    // objects append past this call's part and drop it again before returning.
    const std::size_t begin = activeScratch_.size();
    auto visit = [&](GameObject& g, bool parentOn, auto& self) -> void {
        bool on = g.activeSelf_ && parentOn;
        // An object whose state does not change ends the descent, because its children depend only
        // on that state. A child with activeSelf_ off was inactive before its parent was switched
        // off, so its subtree is left alone.
        if (on == g.activeInHierarchy_) return;
        g.activeInHierarchy_ = on;
        ++hierarchyVersion_;
        refreshRunnable(g);
        activeScratch_.push_back(&g);
        for (Transform* t : g.transform_->children_) self(t->gameObject(), on, self);
    };
    visit(root, parentActive, visit);
    const std::size_t end = activeScratch_.size();

    // The bounds are fixed and entries are read by index, because a nested call may append to
    // activeScratch_ and move its storage.
    for (std::size_t k = begin; k < end; ++k) {
        GameObject* g = activeScratch_[k];
        if (g->destroyPending()) continue;
        if (now) {
            if (!g->activeInHierarchy_) continue;  // switched off again by an earlier callback
            if (deferDepth_ > 0) {
                deferred_.emplace_back(g);
                continue;
            }
            wakeObject(*g);
        } else {
            if (g->activeInHierarchy_) continue;  // switched on again by an earlier callback
            for (std::size_t i = 0; i < g->components_.size(); ++i) {
                Component& c = *g->components_[i];
                scheduler_.stopAll(c);
                disableComponent(c);
            }
        }
    }
    activeScratch_.resize(begin);
}

// Flags the whole subtree at once and clears its runnable flags, so phase callbacks stop from the
// destroy call on. No callback runs here; onDisable and onDestroy wait for destroyObjectNow.
void World::markPending(GameObject& g) {
    g.destroyPending_ = true;
    for (auto& c : g.components_) c->destroyPending_ = true;
    g.world_->refreshRunnable(g);
    ++g.world_->hierarchyVersion_;
    for (Transform* t : g.transform_->children_) markPending(t->gameObject());
}

// A second destroy of something already flagged is ignored, so it is queued once. With a positive
// delay the object stays fully live and unflagged until runTimedDestroys finds it due; a zero or
// negative delay queues it at once.
void World::destroy(Object& object, double delay) {
    if (object.destroyPending()) return;
    if (auto* t = dynamic_cast<Transform*>(&object)) {
        log::error("destroy: a Transform cannot be removed from '{}'; destroy the object instead",
                   t->gameObject().name());
        return;
    }
    if (delay > 0) {
        timedDestroys_.push_back({&object, object.handle(), clock_.time + delay, clock_.frameCount});
        return;
    }
    if (auto* g = dynamic_cast<GameObject*>(&object)) {
        markPending(*g);
    } else {
        object.destroyPending_ = true;
        ++hierarchyVersion_;
        refreshRunnable(static_cast<Component&>(object));
    }
    destroyQueue_.push_back(&object);
    // Kept parallel to destroyQueue_, index for index. The handle tells whether the raw pointer
    // may still be followed when the sweep reaches it.
    destroyQueueHandles_.push_back(object.handle());
}

void World::runTimedDestroys() {
    if (timedDestroys_.empty()) return;
    const std::size_t n = timedDestroys_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TimedDestroy& d = timedDestroys_[i];
        if (!d.object) continue;
        if (!detail::gRegistry.alive(d.handle)) {
            d.object = nullptr;
            continue;
        }
        // The frame check holds a destroy back until a later frame than the one that asked for it,
        // however small the delay. The time check allows for rounding around the due time.
        if (d.frame >= clock_.frameCount || clock_.time < d.due - kTimeEpsilon) continue;
        Object* o = d.object;
        d.object = nullptr;
        destroy(*o);
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& d) { return d.object == nullptr; });
}

// Swapping the queue out lets callbacks call destroy() while the batch is walked. Whatever they
// queue is handled by the next turn of the outer loop, so the queue is empty when sweep returns.
void World::sweep() {
    std::vector<Object*> batch;
    std::vector<Handle> handles;
    while (!destroyQueue_.empty()) {
        batch.swap(destroyQueue_);
        handles.swap(destroyQueueHandles_);
        destroyQueue_.clear();
        destroyQueueHandles_.clear();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (!detail::gRegistry.alive(handles[i])) continue;  // went with its parent
            if (auto* g = dynamic_cast<GameObject*>(batch[i])) {
                destroyObjectNow(*g);
            } else {
                destroyComponentNow(*static_cast<Component*>(batch[i]));
            }
        }
        batch.clear();
        handles.clear();
    }
    compact();
}

// For a root A with children B and C the order is B, C, A. The first loop runs all callbacks while
// the collected objects still exist, and the second one frees them. Handles are checked in both,
// because a callback or a nested call may already have freed a later entry.
void World::destroyObjectNow(GameObject& root) {
    // Children before parents: callbacks first (everything still exists), then free.
    std::vector<GameObject*> order;
    auto collect = [&](GameObject& g, auto& self) -> void {
        for (Transform* t : g.transform_->children_) self(t->gameObject(), self);
        order.push_back(&g);
    };
    collect(root, collect);
    std::vector<Handle> handles;
    handles.reserve(order.size());
    for (GameObject* g : order) handles.push_back(g->handle());

    for (std::size_t k = 0; k < order.size(); ++k) {
        if (!detail::gRegistry.alive(handles[k])) continue;
        GameObject* g = order[k];
        // Set again here because unloadScene comes directly to this method, without markPending.
        g->destroyPending_ = true;
        ++hierarchyVersion_;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            c.destroyPending_ = true;
            refreshRunnable(c);
            disableComponent(c);
        }
        // A separate loop, so every component of the object has had onDisable before the first
        // onDestroy. A component that never had awake gets no onDestroy.
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            if (c.awoken_) c.onDestroy();
        }
    }

    for (std::size_t k = 0; k < order.size(); ++k) {
        if (!detail::gRegistry.alive(handles[k])) continue;
        GameObject* g = order[k];
        Transform& t = *g->transform_;
        // Children parented to it by the callbacks above go with it.
        while (!t.children_.empty()) destroyObjectNow(t.children_.back()->gameObject());
        if (t.parent_) {
            t.detachFromParentList();
            t.parent_ = nullptr;
        } else {
            g->scene_->removeRoot(g);
        }
        // The world's lists and the scheduler must let go of the components first, because
        // resetting the object below frees them along with it.
        for (auto& c : g->components_) freeComponent(*c);
        std::size_t idx = g->worldIndex_;
        objects_[idx].reset();
        needsCompact_ = true;
    }
}

void World::destroyComponentNow(Component& c) {
    GameObject& g = c.gameObject();
    c.destroyPending_ = true;
    ++hierarchyVersion_;
    refreshRunnable(c);
    disableComponent(c);
    if (c.awoken_) c.onDestroy();
    freeComponent(c);
    // Looked up by address only now, since the callbacks above may have added components and moved
    // the entries.
    auto it = std::find_if(g.components_.begin(), g.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != g.components_.end()) g.components_.erase(it);
    // The mask is rebuilt from the remaining components, because a bit of the removed one may also
    // be set by another.
    g.contacts_ = 0;
    for (auto& rest : g.components_) g.contacts_ |= rest->contacts_;
}

// Takes a component out of the world's lists and the scheduler but leaves the memory to the
// caller. Its entries become null instead of being erased, so the worldIndex_ and phaseSlot_ of
// all others stay correct until compact().
void World::freeComponent(Component& c) {
    ++hierarchyVersion_;
    scheduler_.dropOwner(c);
    components_[c.worldIndex_] = nullptr;
    for (int k = 0; k < Component::kPhaseCount; ++k) {
        if (c.phaseSlot_[k] == Component::kNoSlot) continue;
        phases_[k].members[c.phaseSlot_[k]] = nullptr;
        phases_[k].runnable[c.phaseSlot_[k]] = 0;
        c.phaseSlot_[k] = Component::kNoSlot;
    }
    needsCompact_ = true;
}

// Closes the null gaps in place, keeps creation order and rewrites the stored indices: A, null, B,
// null, C becomes A, B, C with indices 0, 1, 2. It must not run while runPhase is walking a list,
// because members would slide below the loop index and be missed.
void World::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return !g; });
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!components_[i]) continue;
        components_[kept] = components_[i];
        components_[kept]->worldIndex_ = kept;
        ++kept;
    }
    components_.resize(kept);
    for (int k = 0; k < Component::kPhaseCount; ++k) {
        PhaseList& list = phases_[k];
        std::size_t n = 0;
        for (std::size_t i = 0; i < list.members.size(); ++i) {
            if (!list.members[i]) continue;
            list.members[n] = list.members[i];
            list.runnable[n] = list.runnable[i];
            list.members[n]->phaseSlot_[k] = static_cast<std::uint32_t>(n);
            ++n;
        }
        list.members.resize(n);
        list.runnable.resize(n);
    }
}

// Counts by walking the list, leaving out freed slots and objects already flagged for destruction.
std::size_t World::objectCount() const {
    std::size_t n = 0;
    for (auto& g : objects_) n += g && !g->destroyPending();
    return n;
}

void World::moveToScene(GameObject& root, Scene& scene) {
    if (root.scene_ == &scene) return;
    // Changes only the scene pointer of each object in the subtree; the scenes' root lists are
    // left to the caller.
    root.forEachInHierarchy([&](GameObject& g) { g.scene_ = &scene; });
}

void World::dontDestroyOnLoad(GameObject& object) {
    GameObject* g = &object;
    if (g->transform_->parent_) {
        log::warn("dontDestroyOnLoad: '{}' is not a root object; keeping its root '{}' instead", g->name(),
                  g->transform_->root().gameObject().name());
        g = &g->transform_->root().gameObject();
    }
    if (g->scene_ == persistent_.get()) return;
    // Must come before moveToScene, which overwrites scene_ and with it the way to the old scene's
    // root list.
    g->scene_->removeRoot(g);
    moveToScene(*g, *persistent_);
    persistent_->addRoot(g);
}

// Builds a prefab under parent, or in the active scene without one. Returns null if the prefab has
// no builder, or if the new root is gone once waking is done.
GameObject* World::instantiate(const Prefab& prefab, Transform* parent, const glm::vec3* position,
                               const glm::quat* rotation) {
    if (!prefab) {
        log::error("instantiate: template '{}' has no builder", prefab.name);
        return nullptr;
    }
    Scene& scene = parent ? parent->gameObject().scene() : *active_;
    beginDeferredWake();
    GameObject& root = createObject(scene, prefab.name.empty() ? "Instance" : prefab.name, parent,
                                    prefab.makeTransform ? prefab.makeTransform() : nullptr);
    prefab.build(root);
    // Placed before waking ends, so awake and onEnable already see the final position and
    // rotation. Null pointers keep what the builder set.
    if (position) root.transform().setPosition(*position);
    if (rotation) root.transform().setRotation(*rotation);
    Ref<GameObject> ref(root);
    endDeferredWake();
    return ref.get();
}

// Destroys and frees the scene's objects at once, without waiting for the sweep. The roots are
// copied into Refs first, because each destroyObjectNow alters the scene's own list and a callback
// may free another root.
void World::unloadScene(Scene& scene) {
    forEachSystem([&](System& s) { s.sceneUnloading(scene); });
    // Roots in reverse creation order would also do; creation order matches the build.
    const auto rootList = scene.rootObjects();
    std::vector<Ref<GameObject>> roots(rootList.begin(), rootList.end());
    for (auto& r : roots) {
        if (GameObject* g = r.get()) destroyObjectNow(*g);
    }
    // Objects created by onDestroy callbacks in this scene go too.
    while (!scene.noRoots()) {
        GameObject* g = scene.roots_.back();
        destroyObjectNow(*g);
    }
    compact();
}

void World::replaceActiveScene(std::unique_ptr<Scene> next) {
    if (active_) {
        // The old scene is emptied while it is still active_, so its onDestroy callbacks can still
        // reach it through activeScene().
        unloadScene(*active_);
        active_.reset();
    }
    active_ = std::move(next);
    clock_.sceneLoadTime = clock_.time;
}

// ---- lookups ------------------------------------------------------------------------

GameObject* World::find(std::string_view nameOrPath) const {
    std::string_view path = nameOrPath;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    if (slash == std::string_view::npos) {
        for (auto& g : objects_) {
            if (g && !g->destroyPending() && g->activeInHierarchy_ && g->name_ == path) return g.get();
        }
        return nullptr;
    }
    std::string_view rootName = path.substr(0, slash), rest = path.substr(slash + 1);
    for (Scene* s : {active_.get(), persistent_.get()}) {
        for (GameObject* root : s->rootObjects()) {
            if (root->destroyPending() || root->name_ != rootName) continue;
            if (Transform* t = root->transform_->find(rest)) {
                if (t->gameObject().activeInHierarchy_) return &t->gameObject();
            }
        }
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (auto& g : objects_) {
        if (g && !g->destroyPending() && g->activeInHierarchy_ && g->tag_ == tag) return g.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& g : objects_) {
        if (g && !g->destroyPending() && g->activeInHierarchy_ && g->tag_ == tag) out.push_back(g.get());
    }
    return out;
}

// ---- free functions (lookup.h) -------------------------------------------------------

World& currentWorld() {
    return World::current();
}
World* tryCurrentWorld() {
    return World::tryCurrent();
}

void destroy(Object& object, double delay) {
    World::current().destroy(object, delay);
}
void destroy(Object* object, double delay) {
    // Null is ignored before the current world is asked for, so this form accepts null even when
    // no World exists.
    if (object) World::current().destroy(*object, delay);
}
void dontDestroyOnLoad(GameObject& object) {
    World::current().dontDestroyOnLoad(object);
}

// Passes the walk on through a plain function pointer and a context pointer; a false result from
// visit ends it early.
void detail::visitComponents(bool includeInactive, void* context, bool (*visit)(void*, Component&)) {
    World::current().visitComponents(includeInactive, [&](Component& c) { return visit(context, c); });
}

GameObject* instantiate(const Prefab& prefab, Transform* parent) {
    return World::current().instantiate(prefab, parent, nullptr, nullptr);
}
GameObject* instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation, Transform* parent) {
    return World::current().instantiate(prefab, parent, &position, &rotation);
}

}  // namespace platform
