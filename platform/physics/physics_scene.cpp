/*
 * Keeps a Bullet world matched to the colliders and bodies of one scene, and steps it. A solid
 * collider under a body lends its shape to that body's Bullet object; static colliders, triggers
 * and controllers get an object of their own. Changes only mark components dirty, and flush()
 * later attaches the colliders and then rebuilds the bodies. A step flushes, copies moved
 * transforms into Bullet, simulates, writes the poses back and then dispatches events.
 * PhysicsSystem holds the gravity and layer matrix shared by the scenes, and brings scenes up to
 * date before a query.
 */
#include "platform/physics/physics_scene.h"

#include <algorithm>
#include <chrono>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "platform/core/system_order.h"
#include "platform/core/world.h"
#include "platform/log.h"

#include "platform/physics/bullet_world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/finite.h"

namespace platform {

using physics_detail::bt;
using physics_detail::finitePose;
using physics_detail::gl;

namespace physics_detail {

// Bullet's client objects are the collision objects themselves, so the decision can be left to the
// scene's shouldPair(). Pairs already in the cache are checked again by refilterPairs().
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return scene->shouldPair(*a, *b);
}

// The user index says which type the user pointer holds, so it is tested before the cast. For a
// body, childIndex is the compound child, which rebuildBody() keeps equal to the position in
// colliders_. A lone collider is returned whatever the index, since its shape may be used without
// a compound; with several, an index out of range gives null.
Collider* colliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    auto* body = static_cast<Rigidbody*>(o->getUserPointer());
    const auto& cs = body->colliders();
    if (cs.empty()) return nullptr;
    if (cs.size() == 1) return cs[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(cs.size())) return nullptr;
    return cs[static_cast<std::size_t>(childIndex)];
}

// A trigger on a body has its own collision object, so the collider case goes through
// attachedRigidbody() to reach the same body.
Rigidbody* bodyOf(const btCollisionObject* o) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderObject)
        return static_cast<Collider*>(o->getUserPointer())->attachedRigidbody();
    return nullptr;
}

}  // namespace physics_detail

namespace {

using SteadyClock = std::chrono::steady_clock;
double seconds(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

}  // namespace

// Sides of a pair as the filter sees them. Runs for every broadphase overlap of every
// step: plain field reads only.
enum class Motion { Static, Kinematic, Dynamic };
struct PhysicsScene::Side {
    Motion motion = Motion::Static;
    bool trigger = false;
    bool solidBody = true;       // false: a body with no solid collider (pairs with nothing)
    const void* body = nullptr;  // the body (or controller) it moves with
};

// A body answers with the layer of its own object, so the layers of child objects that carry its
// solid colliders play no part in pairing.
static int layerOf(const btCollisionObject& o) {
    if (o.getUserIndex() == physics_detail::kBodyObject)
        return static_cast<const Rigidbody*>(o.getUserPointer())->gameObject().layer();
    return static_cast<const Collider*>(o.getUserPointer())->gameObject().layer();
}

// A body's object is never reported as a trigger, because attach() keeps triggers out of
// colliders_ and gives them their own objects. What matches no case stays static with a null body.
PhysicsScene::Side PhysicsScene::sideOf(const btCollisionObject& o) {
    Side s;
    if (o.getUserIndex() == physics_detail::kBodyObject) {
        auto* b = static_cast<const Rigidbody*>(o.getUserPointer());
        s.motion = b->isKinematic_ ? Motion::Kinematic : Motion::Dynamic;
        s.solidBody = !b->colliders_.empty();
        s.body = b;
        return s;
    }
    auto* c = static_cast<const Collider*>(o.getUserPointer());
    s.trigger = c->isTrigger_;
    // A controller counts as kinematic and as its own body, and is tested before body_ because it
    // never gets one.
    if (c->isController_) {
        s.motion = Motion::Kinematic;
        s.body = c;
    } else if (const Rigidbody* b = c->body_) {
        s.motion = b->isKinematic_ ? Motion::Kinematic : Motion::Dynamic;
        s.body = b;
    }
    return s;
}

// Materials of a touching pair combine by averaging (Bullet multiplies by default).
static btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.2 against 0.6 gives 0.4 here, where the product would give 0.12.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
static btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// ---------------------------------------------------------------------------------------

PhysicsScene::PhysicsScene(Scene& scene)
    : scene_(scene),
      system_(&scene.world().ensureSystem<PhysicsSystem>(systemOrder::kPhysics)),
      bw_(std::make_unique<physics_detail::BulletWorld>()) {
    bw_->filter.scene = this;
    // These two callbacks are globals of Bullet, shared by every world in the process; each scene
    // sets them to the same functions.
    gCalculateCombinedFrictionCallback = &averageFriction;
    gCalculateCombinedRestitutionCallback = &averageRestitution;
    bw_->world.getPairCache()->setOverlapFilterCallback(&bw_->filter);
    bw_->world.setGravity(bt(system_->gravity()));
    system_->registerScene(*this);
}

PhysicsScene::~PhysicsScene() {
    // Components normally leave before the scene ends; unhook whatever is left so
    // Bullet frees nothing it does not own.
    for (Collider* c : std::vector<Collider*>(colliders_)) removeCollider(*c);
    // Both loops walk a copy, because each removal erases from the member list. Colliders go
    // first, so the bodies have no parts left to release.
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) removeBody(*b);
    // Null when the system was destroyed first: its destructor clears this pointer in the scenes
    // still registered.
    if (system_) system_->unregisterScene(*this);
}

btDiscreteDynamicsWorld& PhysicsScene::bulletWorld() {
    return bw_->world;
}

// Bullet passes a new world gravity on only to bodies that are awake, so applyGravity() is called
// for each body in the world, sleeping ones too.
void PhysicsScene::setGravity(glm::vec3 g) {
    bw_->world.setGravity(bt(g));
    for (Rigidbody* b : bodies_)
        if (b->body_ && b->inWorld_) b->applyGravity();
}

// Decides whether two objects may touch at all. A kinematic trigger against a static wall passes,
// since one side moves and one is a trigger; a solid kinematic body against the same wall reaches
// the last line and is refused.
bool PhysicsScene::shouldPair(const btCollisionObject& a, const btCollisionObject& b) const {
    Side sa = sideOf(a), sb = sideOf(b);
    if (!sa.solidBody || !sb.solidBody) return false;
    if (sa.motion == Motion::Static && sb.motion == Motion::Static) return false;
    // Static sides have a null body, so the null test keeps a missing body from counting as a
    // shared one.
    if (sa.body && sa.body == sb.body) return false;  // parts of one body
    // While no layer pair is ignored, the flag saves both layer lookups.
    if (system_ && system_->anyLayersIgnored() && !system_->layersCollide(layerOf(a), layerOf(b)))
        return false;
    if (sa.trigger || sb.trigger) return true;
    return sa.motion == Motion::Dynamic || sb.motion == Motion::Dynamic;
}

// ---- registration -----------------------------------------------------------------------

void PhysicsScene::addCollider(Collider& c) {
    if (c.scene_ == this) return;
    c.scene_ = this;
    // rebuildBody() sorts a body's parts by this number.
    c.serial_ = nextSerial();
    colliders_.push_back(&c);
    // No shape is made yet; flush() does that through attach().
    markDirty(c);
}

void PhysicsScene::removeCollider(Collider& c) {
    if (c.scene_ != this) return;
    detachFromWorld(c);
    if (c.body_) {
        Rigidbody& b = *c.body_;
        // Its compound still points at this collider's shape until the rebuild.
        if (c.childIndex_ >= 0) removeBodyFromWorld(b);
        // Both lists are cleared because the collider sits in colliders_ when solid and in
        // triggers_ when it is a trigger.
        std::erase(b.colliders_, &c);
        std::erase(b.triggers_, &c);
        markDirty(b);
        c.body_ = nullptr;
    }
    c.childIndex_ = -1;
    forgetPairs(&c);
    std::erase(colliders_, &c);
    // flush() would otherwise follow a pointer to a collider that has left. The swept records
    // below hold raw pointers too and go for the same reason.
    if (c.dirty_) std::erase(dirtyColliders_, &c), c.dirty_ = false;
    std::erase_if(swept_, [&](const Swept& s) { return s.controller == &c || s.trigger == &c; });
    c.scene_ = nullptr;
}

void PhysicsScene::addBody(Rigidbody& b) {
    if (b.scene_ == this) return;
    b.scene_ = this;
    b.transform_ = &b.transform();  // fixed for the object's life; read every step
    bodies_.push_back(&b);
    markDirty(b);
    // Colliders already below it now move with it.
    for (Collider* c : b.getComponentsInChildren<Collider>())
        if (c->scene_ == this) markDirty(*c);
}

// Releases the body's colliders without removing them from the scene: they are marked dirty, and
// the next flush() finds them another body or makes them static.
void PhysicsScene::removeBody(Rigidbody& b) {
    if (b.scene_ != this) return;
    removeBodyFromWorld(b);
    auto release = [&](std::vector<Collider*>& list) {
        for (Collider* c : list) {
            forgetPairs(c);
            c->body_ = nullptr;
            c->childIndex_ = -1;
            if (c->scene_ == this) markDirty(*c);  // becomes static, or joins a body above
        }
        list.clear();
    };
    release(b.colliders_);
    // Only triggers have objects of their own to take out; the solid parts left the world with the
    // body's object.
    for (Collider* c : b.triggers_) detachFromWorld(*c);
    release(b.triggers_);
    std::erase(bodies_, &b);
    if (b.dirty_) std::erase(dirtyBodies_, &b), b.dirty_ = false;
    b.scene_ = nullptr;
}

// The flag keeps a collider in the list at most once, however many changes it sees before the next
// flush.
void PhysicsScene::markDirty(Collider& c) {
    if (c.dirty_) return;
    c.dirty_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsScene::markDirty(Rigidbody& b) {
    if (b.dirty_ || b.scene_ != this) return;
    b.dirty_ = true;
    dirtyBodies_.push_back(&b);
}

// Stores a controller and trigger once, even if several moves sweep through the same trigger.
void PhysicsScene::noteSweptTrigger(CharacterController& cc, Collider& trigger) {
    for (const Swept& s : swept_)
        if (s.controller == &cc && s.trigger == &trigger) return;
    swept_.push_back({&cc, &trigger});
}

void PhysicsScene::forgetPairs(const Collider* c) {
    if (dispatching_) {
        // The walk over the pair lists is running; drop them once it is done.
        needsForget_ = true;
        return;
    }
    // With its pairs gone from previous_, a removed collider gets no exit event, and the list
    // keeps no pointer to it.
    std::erase_if(previous_, [&](const Pair& p) { return p.a == c || p.b == c; });
}

// ---- attach / rebuild -------------------------------------------------------------------

namespace {
// The nearest enabled body on the collider's object or above it.
Rigidbody* ownerBody(Collider& c, PhysicsScene* scene) {
    // A controller never becomes part of a body, even when one sits on its object or above it.
    if (dynamic_cast<CharacterController*>(&c)) return nullptr;
    // A body that is disabled, inactive, about to be destroyed or in another scene is passed over
    // and the walk goes on upwards, so the collider can join a body further up.
    for (GameObject* g = &c.gameObject(); g; g = g->parentObject())
        for (Rigidbody* rb : g->getComponents<Rigidbody>())
            if (rb->enabled() && rb->gameObject().activeInHierarchy() && !rb->destroyPending() &&
                &rb->gameObject().scene() == &scene->scene())
                return rb;
    return nullptr;
}

// The pose holds only position and rotation; scale is built into the shape by makeShape().
btTransform shapePose(const Collider& c) {
    return bt(c.shapeCentre(), c.transform().rotation());
}
}  // namespace

void PhysicsScene::detachFromWorld(Collider& c) {
    if (!c.inWorld_) return;
    // Removing an object makes Bullet free its contact manifolds, so during event dispatch
    // materializeAll() has to run while they still exist.
    if (dispatching_) materializeAll();
    bw_->world.removeCollisionObject(c.object_.get());
    std::erase(ownColliders_, &c);
    c.inWorld_ = false;
}

// Gives a collider its role anew: a part of its owner's shape, or a collision object of its own.
// It starts by undoing the old role, since the owner, the trigger flag or the scale may have
// changed since the last attach.
void PhysicsScene::attach(Collider& c) {
    if (c.scene_ != this) return;
    Rigidbody* owner = ownerBody(c, this);
    // removeBody() clears scene_ while the component may still sit on its object, so the walk up
    // can find a body no longer registered here.
    if (owner && owner->scene_ != this) owner = nullptr;
    bool child = owner && !c.isTrigger_;

    // Leave the previous role. A body built with the old shape leaves the world until
    // its rebuild (in this flush).
    detachFromWorld(c);
    // The old shape is freed when shape_ is assigned below, and Bullet must not still have a body
    // in the world that points at it.
    if (c.body_ && c.childIndex_ >= 0) removeBodyFromWorld(*c.body_);
    if (c.body_ && (c.body_ != owner || !child)) {
        std::erase(c.body_->colliders_, &c);
        markDirty(*c.body_);
    }
    if (c.body_) std::erase(c.body_->triggers_, &c);

    // Mirroring is dropped: a scale of (-2, 1, 1) makes the same shape as (2, 1, 1).
    glm::vec3 scale = glm::abs(c.transform().lossyScale());
    bool moving = owner && !owner->isKinematic();
    c.shape_ = c.makeShape(scale, c.shapeOffset_, moving);
    c.shapeScale_ = scale;
    c.body_ = owner;
    c.childIndex_ = -1;
    // The collider stays registered but out of the world. If it has an owner, the rebuild drops it
    // from the parts because shape_ is null.
    if (!c.shape_) {
        log::warn("physics: collider on '{}' has no usable shape", c.gameObject().name());
        if (owner) markDirty(*owner);
        return;
    }
    if (child) {
        // A part that stays with its owner was not erased above, so it may already be listed.
        if (std::find(owner->colliders_.begin(), owner->colliders_.end(), &c) == owner->colliders_.end())
            owner->colliders_.push_back(&c);
        markDirty(*owner);
        return;
    }
    if (owner) owner->triggers_.push_back(&c);

    if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    o.setUserIndex(physics_detail::kColliderObject);
    int flags = 0;
    // A trigger on a dynamic body is kinematic too: Bullet must not simulate its object, which
    // follows the transform through syncFromTransforms().
    bool moves = owner || c.isController_;
    flags |= moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(c.material_.friction);
    o.setRestitution(c.material_.bounciness);
    btTransform pose = shapePose(c);
    if (!finitePose(gl(pose.getOrigin()), gl(pose.getRotation()))) {
        log::warn("physics: '{}' has a non-finite pose; its collider starts at the origin",
                  c.gameObject().name());
        pose.setIdentity();
    }
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(o.getWorldTransform());
    // Bullet skips a pair when neither side is active. A moving object therefore never sleeps,
    // while a static one can rest because the other side of its pair wakes the test.
    o.forceActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The group and mask let everything through; the choice is made by shouldPair().
    bw_->world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ownColliders_.push_back(&c);
    c.inWorld_ = true;
    c.syncedVersion_ = c.transform().version();
}

// Only the link to the world is cut. The btRigidBody is kept with its velocity for the next
// rebuild, and a second call does nothing.
void PhysicsScene::removeBodyFromWorld(Rigidbody& b) {
    if (dispatching_ && b.inWorld_) materializeAll();
    if (b.body_ && b.inWorld_) bw_->world.removeRigidBody(b.body_.get());
    b.inWorld_ = false;
}

// Makes the body's shape again from its current parts and puts it back into the world with its
// settings. It runs after the colliders are attached, as it reads their shape_ and body_.
void PhysicsScene::rebuildBody(Rigidbody& b) {
    if (b.scene_ != this) return;
    removeBodyFromWorld(b);
    // Keep only colliders still attached as solid parts; creation order makes the
    // compound (and so the simulation) the same on every run.
    std::erase_if(b.colliders_, [&](Collider* c) { return c->body_ != &b || c->isTrigger_ || !c->shape_; });
    std::sort(b.colliders_.begin(), b.colliders_.end(),
              [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });

    const Transform& t = b.transform();
    glm::vec3 bodyPos = t.position();
    glm::quat bodyRot = t.rotation();
    if (!finitePose(bodyPos, bodyRot)) {
        log::warn("physics: '{}' has a non-finite pose; its body starts at the origin",
                  b.gameObject().name());
        bodyPos = glm::vec3(0);
        bodyRot = glm::quat(1, 0, 0, 0);
    }
    glm::quat invRot = glm::inverse(bodyRot);

    btCollisionShape* shape = nullptr;
    // Nothing may step the world between here and setCollisionShape(), since the body can still
    // point at the freed compound; it was taken out of the world above.
    b.compound_.reset();
    // One collider can serve as the body's shape directly only if it shares the body's object and
    // has practically no offset, because a bare shape cannot hold a local pose. Anything else
    // needs a compound.
    bool single = b.colliders_.size() == 1 && &b.colliders_[0]->gameObject() == &b.gameObject() &&
                  glm::length(b.colliders_[0]->shapeOffset_) < 1e-7f;
    if (b.colliders_.empty()) {
        // A btRigidBody needs some shape. This sphere touches nothing, because shouldPair()
        // refuses bodies without solid parts.
        if (!b.placeholder_) b.placeholder_ = std::make_unique<btSphereShape>(0.5f);
        shape = b.placeholder_.get();
    } else if (single) {
        shape = b.colliders_[0]->shape_.get();
        b.colliders_[0]->childIndex_ = 0;
    } else {
        b.compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders_.size()));
        for (std::size_t i = 0; i < b.colliders_.size(); ++i) {
            Collider* c = b.colliders_[i];
            const Transform& ct = c->transform();
            glm::quat cr = ct.rotation();
            glm::vec3 world = ct.position() + cr * c->shapeOffset_;
            // Children are stored relative to the body. With the body at (10, 0, 0) turned 90
            // degrees about y and a shape at (10, 0, -2), the difference (0, 0, -2) turned back
            // gives (2, 0, 0).
            b.compound_->addChildShape(bt(invRot * (world - bodyPos), invRot * cr), c->shape_.get());
            // Must match the order of the addChildShape() calls, since colliderOf() maps a
            // contact's child index back through it.
            c->childIndex_ = static_cast<int>(i);
        }
        shape = b.compound_.get();
    }
    b.hasSolid_ = !b.colliders_.empty();

    // The pending velocities are used only for the first build. Later rebuilds keep the same
    // btRigidBody, and with it the current motion of a dynamic body.
    if (!b.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(b.isKinematic_ ? 0.f : b.mass_, nullptr, shape);
        b.body_ = std::make_unique<btRigidBody>(info);
        b.body_->setUserPointer(&b);
        b.body_->setUserIndex(physics_detail::kBodyObject);
        b.body_->setLinearVelocity(bt(b.pendingVelocity_));
        b.body_->setAngularVelocity(bt(b.pendingAngularVelocity_));
    } else {
        b.body_->setCollisionShape(shape);
    }
    btRigidBody& body = *b.body_;
    if (!b.colliders_.empty()) {
        // One friction and bounciness serve the whole body, those of its first part in serial
        // order.
        body.setFriction(b.colliders_[0]->material_.friction);
        body.setRestitution(b.colliders_[0]->material_.bounciness);
    }
    body.setWorldTransform(bt(bodyPos, bodyRot));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    // The object may come from an earlier build as kinematic or without parts, so both flags are
    // cleared before being set from the present state.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!b.hasSolid_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    b.applyMassProps();
    b.applyDamping();
    b.applyFactors();
    if (b.isKinematic_) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    // Gravity flags before adding: addRigidBody gives world gravity to bodies without the flag.
    if (b.useGravity_)
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bw_->world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // After adding, because addRigidBody() may have just written the world's gravity into the
    // body.
    b.applyGravity();
    // The plain setter does not leave DISABLE_DEACTIVATION, so a body switched from kinematic to
    // dynamic would never sleep again; the forced one does.
    body.forceActivationState(b.isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    b.inWorld_ = true;
    b.syncedVersion_ = t.version();
}

// Colliders come first because attach() makes the shapes and marks the owners that need a rebuild.
// The loops go by index, as a list can grow while it is walked, and the outer loop repeats until
// both lists are empty. dirty_ is cleared before the work so that a component can be queued again.
void PhysicsScene::flush() {
    while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
        for (std::size_t i = 0; i < dirtyColliders_.size(); ++i) {
            Collider* c = dirtyColliders_[i];
            c->dirty_ = false;
            attach(*c);
        }
        dirtyColliders_.clear();
        for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
            Rigidbody* b = dirtyBodies_[i];
            b->dirty_ = false;
            rebuildBody(*b);
        }
        dirtyBodies_.clear();
    }
}

// ---- stepping ---------------------------------------------------------------------------

void PhysicsScene::syncFromTransforms() {
    // No transform anywhere has moved since the last sync: every pose is in Bullet already.
    // (Queries come here too, several a frame: this keeps them from walking every object.)
    if (Transform::poseEpoch() == syncedEpoch_ && dirtyColliders_.empty()) return;
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        const Transform& t = *b->transform_;
        if (t.version() == b->syncedVersion_) continue;
        // Recorded before the check, so a bad pose is logged once and not on every sync until the
        // transform changes again.
        b->syncedVersion_ = t.version();
        if (!finitePose(t.position(), t.rotation())) {
            log::warn("physics: '{}' was moved to a non-finite pose; its body stays where it was",
                      b->gameObject().name());
            continue;
        }
        // Code wrote the transform: teleport, keeping the velocity of a dynamic body.
        btTransform pose = bt(t.position(), t.rotation());
        b->body_->setWorldTransform(pose);
        // Bullet takes a kinematic body's velocity from the gap between these two poses, so a
        // teleport sets both. step() sets only the first for a kinematic target: 0.1 units in a
        // 0.02 s step then pushes at 5 units a second.
        b->body_->setInterpolationWorldTransform(pose);
        // Queries also sync through here without a step, and would otherwise search the old
        // bounds.
        bw_->world.updateSingleAabb(b->body_.get());
        if (!b->isKinematic_) b->body_->activate(true);
        b->syncedVersion_ = t.version();
        // Code may have scaled the object too (a shrinking pickup): re-make its parts.
        for (Collider* c : b->colliders_)
            if (glm::any(glm::greaterThan(glm::abs(glm::abs(c->transform().lossyScale()) - c->shapeScale_),
                                          glm::vec3(1e-6f))))
                markDirty(*c);
    }
    // Before the next loop, because attach() adds to and erases from ownColliders_.
    if (!dirtyColliders_.empty()) flush();
    // Parts of bodies move with them; only colliders with their own objects need a look.
    for (Collider* c : ownColliders_) {
        const Transform& t = c->transform();
        if (t.version() == c->syncedVersion_) continue;
        c->syncedVersion_ = t.version();
        if (!finitePose(t.position(), t.rotation())) {
            log::warn("physics: '{}' was moved to a non-finite pose; its collider stays where it was",
                      c->gameObject().name());
            continue;
        }
        glm::vec3 scale = glm::abs(t.lossyScale());
        if (glm::any(glm::greaterThan(glm::abs(scale - c->shapeScale_), glm::vec3(1e-6f)))) {
            markDirty(*c);  // new size: a new shape, made below (not while walking the list)
            continue;
        }
        c->object_->setWorldTransform(shapePose(*c));
        bw_->world.updateSingleAabb(c->object_.get());
    }
    if (!dirtyColliders_.empty()) flush();
    // Lets the next call return at once if no transform has moved by then.
    syncedEpoch_ = Transform::poseEpoch();
}

// Objects moved to another scene (kept across loads, re-parented) take their bodies
// and colliders to that scene's world.
void PhysicsScene::migrateStrays() {
    // A body's parts sit below its object, so they move scene with it.
    for (Rigidbody* b : bodies_)
        if (&b->gameObject().scene() != &scene_) {
            // Gathered first and moved afterwards, since removeBody() and removeCollider() erase
            // from the lists walked here. The solid parts are added by hand because they are not
            // in ownColliders_.
            strayBodies_.push_back(b);
            strayColliders_.insert(strayColliders_.end(), b->colliders_.begin(), b->colliders_.end());
        }
    for (Collider* c : ownColliders_)
        if (&c->gameObject().scene() != &scene_) strayColliders_.push_back(c);
    if (strayBodies_.empty() && strayColliders_.empty()) return;
    for (Rigidbody* b : strayBodies_) {
        removeBody(*b);
        physicsSceneOf(*b).addBody(*b);
    }
    for (Collider* c : strayColliders_) {
        if (c->scene_ != this) continue;  // listed twice
        removeCollider(*c);
        physicsSceneOf(*c).addCollider(*c);
    }
    strayBodies_.clear();
    strayColliders_.clear();
}

// The order matters: strays leave before anything is built for them here, the flush makes the
// objects that the sync then moves, and events come last so that callbacks see the new poses.
void PhysicsScene::step(double dt) {
    SteadyClock::time_point t0, t1, t2, t3;
    if (timing_) t0 = SteadyClock::now();
    migrateStrays();
    flush();
    syncFromTransforms();
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        // Kept from before the solver runs, because contacts change the velocity during the step.
        b->preStepVelocity_ = gl(b->body_->getLinearVelocity());
        if (!b->kinematicTargetSet_) continue;
        // The body travels to its target during the step, so what it meets is pushed.
        b->body_->setWorldTransform(bt(b->kinematicTargetPos_, b->kinematicTargetRot_));
    }
    if (timing_) t1 = SteadyClock::now();
    // With 0 substeps Bullet simulates dt as one step instead of cutting it into its own fixed
    // steps.
    bw_->world.stepSimulation(static_cast<btScalar>(dt), 0);
    if (timing_) t2 = SteadyClock::now();
    syncBodiesOut();
    if (timing_) t3 = SteadyClock::now();
    dispatchEvents();
    if (timing_) {
        SteadyClock::time_point t4 = SteadyClock::now();
        times_ = {seconds(t0, t1), seconds(t1, t2), seconds(t2, t3), seconds(t3, t4)};
    }
}

void PhysicsScene::syncBodiesOut() {
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        btRigidBody& body = *b->body_;
        if (b->isKinematic_) {
            // A kinematic body is written back only after a step towards a target. The target is
            // then used up, and the next step needs a new one.
            if (!b->kinematicTargetSet_) continue;
            b->kinematicTargetSet_ = false;
        } else if (!body.isActive()) {
            continue;
        }
        Transform& t = *b->transform_;
        const btTransform& pose = body.getWorldTransform();
        t.setPositionAndRotation(gl(pose.getOrigin()), gl(pose.getRotation()));
        // Without this the next sync would take the simulation's own result for a move made by
        // code and teleport the body. Triggers on the body have their own version, so they still
        // see the change and follow.
        b->syncedVersion_ = t.version();
    }
}

// Bullet keeps overlapping pairs from step to step, so a pair let in under the old layer rules has
// to be taken out here.
void PhysicsScene::refilterPairs() {
    if (dispatching_) materializeAll();
    struct Refilter : btOverlapCallback {
        PhysicsScene* self;
        bool processOverlap(btBroadphasePair& pair) override {
            auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            return !self->shouldPair(*a, *b);  // true removes the pair
        }
    } cb;
    cb.self = this;
    bw_->world.getPairCache()->processAllOverlappingPairs(&cb, &bw_->dispatcher);
}

// ---------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() {
    // All bits set: every layer collides with every other until told otherwise.
    matrix_.fill(0xffffffffu);
}

PhysicsSystem::~PhysicsSystem() {
    for (PhysicsScene* s : scenes_) s->system_ = nullptr;
}

void PhysicsSystem::unregisterScene(PhysicsScene& s) {
    std::erase(scenes_, &s);
}

void PhysicsSystem::fixedStep(double dt) {
    // By index, so the walk stays valid if scenes_ grows during a step.
    for (std::size_t i = 0; i < scenes_.size(); ++i) scenes_[i]->step(dt);
}

void PhysicsSystem::setLayersCollide(int a, int b, bool collide) {
    // Layers wrap into 0 to 31, so 33 means layer 1. Both rows are written to keep the matrix
    // symmetric: ignoring 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
    a &= 31, b &= 31;
    auto set = [&](int x, int y) {
        if (collide)
            matrix_[x] |= 1u << y;
        else
            matrix_[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Worked out again from every row, because allowing one pair may leave others ignored.
    anyIgnored_ = false;
    for (std::uint32_t row : matrix_) anyIgnored_ |= row != 0xffffffffu;
    if (!collide)
        for (PhysicsScene* s : scenes_) s->refilterPairs();
}

void PhysicsSystem::setGravity(glm::vec3 g) {
    // Kept for scenes made later, whose constructor reads it; the loop covers those that exist
    // now.
    gravity_ = g;
    for (PhysicsScene* s : scenes_) s->setGravity(g);
}

// Returns the active and the persistent scene where they have physics, each flushed and synced, so
// a query also sees components added or moved since the last step. With no current world the list
// is empty.
PhysicsSystem::QueryScenes PhysicsSystem::queryScenes() {
    QueryScenes out;
    World* w = World::tryCurrent();
    if (!w) return out;
    for (Scene* sc : {&w->activeScene(), &w->persistentScene()})
        if (auto* ps = sc->findExtension<PhysicsScene>()) {
            ps->flush();
            ps->syncFromTransforms();
            out.list[out.count++] = ps;
        }
    return out;
}

PhysicsSystem& physicsSystem() {
    return World::current().ensureSystem<PhysicsSystem>(systemOrder::kPhysics);
}

PhysicsScene& physicsSceneOf(const Component& c) {
    return c.gameObject().scene().extension<PhysicsScene>();
}

}  // namespace platform
