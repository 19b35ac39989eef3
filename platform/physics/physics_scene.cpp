#include "platform/physics/physics_scene.h"

#include <algorithm>
#include <chrono>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include "platform/core/world.h"
#include "platform/log.h"

#include "platform/physics/bullet_world.h"
#include "platform/physics/character_controller.h"

namespace platform {

using physics_detail::bt;
using physics_detail::gl;

namespace physics_detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return scene->shouldPair(*a, *b);
}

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

bool finitePose(glm::vec3 p, glm::quat q) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
           std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// One collider stands for the whole object (no compound to tell apart by point).
bool singleShape(const btCollisionObject* o) {
    if (o->getUserIndex() != physics_detail::kBodyObject) return true;
    return static_cast<const Rigidbody*>(o->getUserPointer())->colliders().size() == 1;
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

static int layerOf(const btCollisionObject& o) {
    if (o.getUserIndex() == physics_detail::kBodyObject)
        return static_cast<const Rigidbody*>(o.getUserPointer())->gameObject().layer();
    return static_cast<const Collider*>(o.getUserPointer())->gameObject().layer();
}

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
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
static btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// ---------------------------------------------------------------------------------------

PhysicsScene::PhysicsScene(Scene& scene)
    : scene_(scene),
      system_(&scene.world().ensureSystem<PhysicsSystem>(20)),
      bw_(std::make_unique<physics_detail::BulletWorld>()) {
    bw_->filter.scene = this;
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
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) removeBody(*b);
    if (system_) system_->unregisterScene(*this);
}

btDiscreteDynamicsWorld& PhysicsScene::bulletWorld() {
    return bw_->world;
}

void PhysicsScene::setGravity(glm::vec3 g) {
    bw_->world.setGravity(bt(g));
    for (Rigidbody* b : bodies_)
        if (b->body_ && b->inWorld_) b->applyGravity();
}

bool PhysicsScene::shouldPair(const btCollisionObject& a, const btCollisionObject& b) const {
    Side sa = sideOf(a), sb = sideOf(b);
    if (!sa.solidBody || !sb.solidBody) return false;
    if (sa.motion == Motion::Static && sb.motion == Motion::Static) return false;
    if (sa.body && sa.body == sb.body) return false;  // parts of one body
    if (system_ && system_->anyLayersIgnored() && !system_->layersCollide(layerOf(a), layerOf(b)))
        return false;
    if (sa.trigger || sb.trigger) return true;
    return sa.motion == Motion::Dynamic || sb.motion == Motion::Dynamic;
}

// ---- registration -----------------------------------------------------------------------

void PhysicsScene::addCollider(Collider& c) {
    if (c.scene_ == this) return;
    c.scene_ = this;
    c.serial_ = nextSerial();
    colliders_.push_back(&c);
    markDirty(c);
}

void PhysicsScene::removeCollider(Collider& c) {
    if (c.scene_ != this) return;
    detachFromWorld(c);
    if (c.body_) {
        Rigidbody& b = *c.body_;
        // Its compound still points at this collider's shape until the rebuild.
        if (c.childIndex_ >= 0) removeBodyFromWorld(b);
        std::erase(b.colliders_, &c);
        std::erase(b.triggers_, &c);
        markDirty(b);
        c.body_ = nullptr;
    }
    c.childIndex_ = -1;
    forgetPairs(&c);
    std::erase(colliders_, &c);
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
    for (Collider* c : b.triggers_) detachFromWorld(*c);
    release(b.triggers_);
    std::erase(bodies_, &b);
    if (b.dirty_) std::erase(dirtyBodies_, &b), b.dirty_ = false;
    b.scene_ = nullptr;
}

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
    std::erase_if(previous_, [&](const Pair& p) { return p.a == c || p.b == c; });
}

// ---- attach / rebuild -------------------------------------------------------------------

namespace {
// The nearest enabled body on the collider's object or above it.
Rigidbody* ownerBody(Collider& c, PhysicsScene* scene) {
    if (dynamic_cast<CharacterController*>(&c)) return nullptr;
    for (GameObject* g = &c.gameObject(); g; g = g->parentObject())
        for (Rigidbody* rb : g->getComponents<Rigidbody>())
            if (rb->enabled() && rb->gameObject().activeInHierarchy() && !rb->destroyPending() &&
                &rb->gameObject().scene() == &scene->scene())
                return rb;
    return nullptr;
}

btTransform shapePose(const Collider& c) {
    return bt(c.shapeCentre(), c.transform().rotation());
}
}  // namespace

void PhysicsScene::detachFromWorld(Collider& c) {
    if (!c.inWorld_) return;
    if (dispatching_) materializeAll();
    bw_->world.removeCollisionObject(c.object_.get());
    std::erase(ownColliders_, &c);
    c.inWorld_ = false;
}

void PhysicsScene::attach(Collider& c) {
    if (c.scene_ != this) return;
    Rigidbody* owner = ownerBody(c, this);
    if (owner && owner->scene_ != this) owner = nullptr;
    bool child = owner && !c.isTrigger_;

    // Leave the previous role. A body built with the old shape leaves the world until
    // its rebuild (in this flush).
    detachFromWorld(c);
    if (c.body_ && c.childIndex_ >= 0) removeBodyFromWorld(*c.body_);
    if (c.body_ && (c.body_ != owner || !child)) {
        std::erase(c.body_->colliders_, &c);
        markDirty(*c.body_);
    }
    if (c.body_) std::erase(c.body_->triggers_, &c);

    glm::vec3 scale = glm::abs(c.transform().lossyScale());
    bool moving = owner && !owner->isKinematic();
    c.shape_ = c.makeShape(scale, c.shapeOffset_, moving);
    c.shapeScale_ = scale;
    c.body_ = owner;
    c.childIndex_ = -1;
    if (!c.shape_) {
        log::warn("physics: collider on '{}' has no usable shape", c.gameObject().name());
        if (owner) markDirty(*owner);
        return;
    }
    if (child) {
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
    o.forceActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    bw_->world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ownColliders_.push_back(&c);
    c.inWorld_ = true;
    c.syncedVersion_ = c.transform().version();
}

void PhysicsScene::removeBodyFromWorld(Rigidbody& b) {
    if (dispatching_ && b.inWorld_) materializeAll();
    if (b.body_ && b.inWorld_) bw_->world.removeRigidBody(b.body_.get());
    b.inWorld_ = false;
}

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
    b.compound_.reset();
    bool single = b.colliders_.size() == 1 && &b.colliders_[0]->gameObject() == &b.gameObject() &&
                  glm::length(b.colliders_[0]->shapeOffset_) < 1e-7f;
    if (b.colliders_.empty()) {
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
            b.compound_->addChildShape(bt(invRot * (world - bodyPos), invRot * cr), c->shape_.get());
            c->childIndex_ = static_cast<int>(i);
        }
        shape = b.compound_.get();
    }
    b.hasSolid_ = !b.colliders_.empty();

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
        body.setFriction(b.colliders_[0]->material_.friction);
        body.setRestitution(b.colliders_[0]->material_.bounciness);
    }
    body.setWorldTransform(bt(bodyPos, bodyRot));
    body.setInterpolationWorldTransform(body.getWorldTransform());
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
    b.applyGravity();
    body.forceActivationState(b.isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    b.inWorld_ = true;
    b.syncedVersion_ = t.version();
}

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
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        const Transform& t = *b->transform_;
        if (t.version() == b->syncedVersion_) continue;
        b->syncedVersion_ = t.version();
        if (!finitePose(t.position(), t.rotation())) {
            log::warn("physics: '{}' was moved to a non-finite pose; its body stays where it was",
                      b->gameObject().name());
            continue;
        }
        // Code wrote the transform: teleport, keeping the velocity of a dynamic body.
        btTransform pose = bt(t.position(), t.rotation());
        b->body_->setWorldTransform(pose);
        b->body_->setInterpolationWorldTransform(pose);
        bw_->world.updateSingleAabb(b->body_.get());
        if (!b->isKinematic_) b->body_->activate(true);
        b->syncedVersion_ = t.version();
        // Code may have scaled the object too (a shrinking pickup): re-make its parts.
        for (Collider* c : b->colliders_)
            if (glm::any(glm::greaterThan(glm::abs(glm::abs(c->transform().lossyScale()) - c->shapeScale_),
                                          glm::vec3(1e-6f))))
                markDirty(*c);
    }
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
}

// Objects moved to another scene (kept across loads, re-parented) take their bodies
// and colliders to that scene's world.
void PhysicsScene::migrateStrays() {
    // A body's parts sit below its object, so they move scene with it.
    for (Rigidbody* b : bodies_)
        if (&b->gameObject().scene() != &scene_) {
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

void PhysicsScene::step(double dt) {
    SteadyClock::time_point t0, t1, t2, t3;
    if (timing_) t0 = SteadyClock::now();
    migrateStrays();
    flush();
    syncFromTransforms();
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        b->preStepVelocity_ = gl(b->body_->getLinearVelocity());
        if (!b->kinematicTargetSet_) continue;
        // The body travels to its target during the step, so what it meets is pushed.
        b->body_->setWorldTransform(bt(b->kinematicTargetPos_, b->kinematicTargetRot_));
    }
    if (timing_) t1 = SteadyClock::now();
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
            if (!b->kinematicTargetSet_) continue;
            b->kinematicTargetSet_ = false;
        } else if (!body.isActive()) {
            continue;
        }
        Transform& t = *b->transform_;
        const btTransform& pose = body.getWorldTransform();
        t.setPositionAndRotation(gl(pose.getOrigin()), gl(pose.getRotation()));
        b->syncedVersion_ = t.version();
    }
}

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

// ---- events -----------------------------------------------------------------------------

void PhysicsScene::collectPairs() {
    current_.clear();
    contacts_.clear();
    std::size_t points = 0;
    btCollisionDispatcher& d = bw_->dispatcher;
    const int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool trigger0 = o0->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
        bool trigger1 = o1->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // A body whose colliders are all triggers pairs with nothing.
        if ((trigger0 && o0->getUserIndex() == physics_detail::kBodyObject) ||
            (trigger1 && o1->getUserIndex() == physics_detail::kBodyObject))
            continue;
        const bool trigger = trigger0 || trigger1;
        // Solid pairs touch at every point Bullet keeps (within its 2 cm contact
        // threshold); triggers only while they overlap.
        const float slop = trigger ? 0.0f : 1e30f;
        // Stays pause while every moving side sleeps (static objects always "sleep";
        // Bullet flags mass-0 kinematic bodies static too, but they never sleep).
        auto rests = [](const btCollisionObject* o) {
            return (o->isStaticObject() && !o->isKinematicObject()) ||
                   o->getActivationState() == ISLAND_SLEEPING;
        };
        const bool asleep = rests(o0) && rests(o1);
        // Nothing moves while both rest: the pair touches now if it touched last step.
        // This skips reading the points of most pairs of a settled pile.
        if (asleep && singleShape(o0) && singleShape(o1)) {
            Collider* x = physics_detail::colliderOf(o0, 0);
            Collider* y = physics_detail::colliderOf(o1, 0);
            if (!x || !y) continue;
            if (y->serial_ < x->serial_) std::swap(x, y);
            auto it = std::lower_bound(previous_.begin(), previous_.end(), std::pair(x->serial_, y->serial_),
                                       [](const Pair& p, const std::pair<std::uint64_t, std::uint64_t>& k) {
                                           return p.keyA != k.first ? p.keyA < k.first : p.keyB < k.second;
                                       });
            if (it == previous_.end() || it->a != x || it->b != y) continue;
            Pair p = *it;
            p.manifold = m;
            p.mask = 0;  // no stay is sent: no points needed
            p.firstContact = 0;
            p.contactCount = kLazy;
            p.sleeping = true;
            current_.push_back(p);
            continue;
        }
        // Up to four points; a compound's children share one manifold, so points may
        // belong to different collider pairs.
        Collider* ca[4];
        Collider* cb[4];
        bool used[4] = {false, false, false, false};
        // Single shapes resolve once per manifold; compounds per point.
        Collider* single0 = singleShape(o0) ? physics_detail::colliderOf(o0, 0) : nullptr;
        Collider* single1 = singleShape(o1) ? physics_detail::colliderOf(o1, 0) : nullptr;
        if (single0 && single1 && !trigger) {
            // Two solid single shapes: Bullet keeps only points within its contact
            // threshold (2 cm), and each of them is a touch; no need to read them.
            bool swap = single1->serial_ < single0->serial_;
            Pair p{};
            p.a = swap ? single1 : single0;
            p.b = swap ? single0 : single1;
            p.keyA = p.a->serial_;
            p.keyB = p.b->serial_;
            p.trigger = p.a->isTrigger_ || p.b->isTrigger_;
            p.sleeping = asleep;
            p.manifold = m;
            p.swap = swap;
            p.contactCount = kLazy;
            p.mask = static_cast<std::uint8_t>((1u << std::min(np, 4)) - 1);
            points += static_cast<std::size_t>(std::min(np, 4));
            current_.push_back(p);
            continue;
        }
        for (int j = 0; j < np && j < 4; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ca[j] = single0 ? single0 : physics_detail::colliderOf(o0, pt.m_index0);
            cb[j] = single1 ? single1 : physics_detail::colliderOf(o1, pt.m_index1);
            used[j] = !(ca[j] && cb[j] && pt.getDistance() <= slop);
        }
        for (int j = 0; j < np && j < 4; ++j) {
            if (used[j]) continue;
            Collider* x = ca[j];
            Collider* y = cb[j];
            bool swap = y->serial_ < x->serial_;
            Pair p{};
            p.a = swap ? y : x;
            p.b = swap ? x : y;
            p.keyA = p.a->serial_;
            p.keyB = p.b->serial_;
            p.trigger = trigger || p.a->isTrigger_ || p.b->isTrigger_;
            p.sleeping = asleep;
            p.manifold = m;
            p.swap = swap;
            p.firstContact = 0;
            p.contactCount = kLazy;
            p.impulse = glm::vec3(0);
            p.mask = 0;
            for (int k = j; k < np && k < 4; ++k) {
                if (used[k] || ca[k] != x || cb[k] != y) continue;
                used[k] = true;
                p.mask |= static_cast<std::uint8_t>(1u << k);
                ++points;
            }
            current_.push_back(p);
        }
    }
    // Triggers a controller passed through between steps count as touched.
    for (const Swept& s : swept_) {
        Collider* x = s.controller;
        Collider* y = s.trigger;
        if (y->serial_ < x->serial_) std::swap(x, y);
        Pair p{};
        p.a = x;
        p.b = y;
        p.keyA = x->serial_;
        p.keyB = y->serial_;
        p.trigger = true;
        p.manifold = nullptr;
        p.mask = 0;
        p.contactCount = kLazy;
        current_.push_back(p);
    }
    swept_.clear();
    // Copies made later never reallocate: spans handed to callbacks stay valid.
    contacts_.reserve(points);
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
        return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
    });
    // One entry per collider pair (several manifolds may report the same pair).
    auto last = std::unique(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
        return x.keyA == y.keyA && x.keyB == y.keyB;
    });
    current_.erase(last, current_.end());
}

void PhysicsScene::materialize(Pair& p) {
    if (p.contactCount != kLazy) return;
    p.firstContact = static_cast<std::uint32_t>(contacts_.size());
    p.impulse = glm::vec3(0);
    for (int k = 0; k < 4 && p.mask; ++k) {
        if (!(p.mask & (1u << k))) continue;
        const btManifoldPoint& pt = p.manifold->getContactPoint(k);
        // Bullet's normal points from body 1 toward body 0; ours toward side a.
        glm::vec3 n0 = gl(pt.m_normalWorldOnB);
        glm::vec3 normal = p.swap ? -n0 : n0;
        ContactPoint cp;
        cp.point = (gl(pt.getPositionWorldOnA()) + gl(pt.getPositionWorldOnB())) * 0.5f;
        cp.normal = normal;
        cp.separation = pt.getDistance();
        cp.thisCollider = p.a;
        cp.otherCollider = p.b;
        contacts_.push_back(cp);
        p.impulse += normal * pt.getAppliedImpulse();
    }
    p.contactCount = static_cast<std::uint32_t>(contacts_.size()) - p.firstContact;
}

void PhysicsScene::materializeAll() {
    for (Pair& p : current_) materialize(p);
}

void PhysicsScene::loadContacts(const Collision& c) {
    Pair& p = current_[c.pair_];
    materialize(p);
    if (!c.flip_) {
        c.contacts_ = std::span<const ContactPoint>(contacts_.data() + p.firstContact, p.contactCount);
        c.impulse_ = p.impulse;
    } else {
        flipped_.clear();
        for (std::uint32_t i = 0; i < p.contactCount; ++i) {
            ContactPoint cp = contacts_[p.firstContact + i];
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
            flipped_.push_back(cp);
        }
        c.contacts_ = flipped_;
        c.impulse_ = -p.impulse;
    }
    c.loaded_ = true;
}

void Collision::load() const {
    if (!loaded_ && scene_) scene_->loadContacts(*this);
    loaded_ = true;
}

namespace {
bool receives(const Collider* c) {
    return c && c->enabled() && !c->destroyPending() && !c->gameObject().destroyPending() &&
           c->gameObject().activeInHierarchy();
}
}  // namespace

void PhysicsScene::deliverTo(Collider& self, Collider& other, const Pair& p, int kind, bool selfIsA) {
    GameObject& go = self.gameObject();
    Rigidbody* body = self.attachedRigidbody();
    GameObject* bodyObject = body && &body->gameObject() != &go ? &body->gameObject() : nullptr;
    if (!p.trigger) {
        scratch_.collider_ = &other;
        scratch_.rigidbody_ = other.attachedRigidbody();
        // Velocities from before the step: the solver has already stopped the impact.
        glm::vec3 va(0), vb(0);
        if (Rigidbody* r = self.attachedRigidbody()) va = r->preStepVelocity_;
        if (Rigidbody* r = other.attachedRigidbody()) vb = r->preStepVelocity_;
        scratch_.relativeVelocity_ = va - vb;
        scratch_.scene_ = this;
        scratch_.pair_ = static_cast<std::uint32_t>(&p - current_.data());
        scratch_.flip_ = !selfIsA;
        scratch_.loaded_ = kind == 2;  // an exit has no contacts
        scratch_.contacts_ = {};
        scratch_.impulse_ = glm::vec3(0);
    }
    bool ran = false;
    auto send = [&](GameObject& g) {
        const std::size_t count = g.components().size();  // components added now miss this event
        if (g.destroyPending() || !g.activeInHierarchy()) return;
        for (std::size_t i = 0; i < count && i < g.components().size(); ++i) {
            Component* comp = g.components()[i].get();
            if (!comp || comp->destroyPending()) continue;
            // An earlier callback may have disabled or destroyed either side.
            if (ran &&
                (!receives(&self) || !receives(&other) || g.destroyPending() || !g.activeInHierarchy()))
                return;
            ran = true;
            if (p.trigger) {
                if (kind == 0)
                    comp->onTriggerEnter(other);
                else if (kind == 1)
                    comp->onTriggerStay(other);
                else
                    comp->onTriggerExit(other);
            } else {
                if (kind == 0)
                    comp->onCollisionEnter(scratch_);
                else if (kind == 1)
                    comp->onCollisionStay(scratch_);
                else
                    comp->onCollisionExit(scratch_);
            }
        }
    };
    send(go);
    if (bodyObject) send(*bodyObject);
}

void PhysicsScene::deliver(const Pair& p, int kind) {
    if (!receives(p.a) || !receives(p.b)) return;
    if (p.a->scene_ != this || p.b->scene_ != this) return;  // left during this dispatch
    deliverTo(*p.a, *p.b, p, kind, true);
    if (!receives(p.a) || !receives(p.b) || p.a->scene_ != this || p.b->scene_ != this) return;
    deliverTo(*p.b, *p.a, p, kind, false);
}

void PhysicsScene::dispatchEvents() {
    collectPairs();
    dispatching_ = true;
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        bool takePrev, takeCur;
        if (i >= previous_.size()) {
            takePrev = false, takeCur = true;
        } else if (j >= current_.size()) {
            takePrev = true, takeCur = false;
        } else {
            const Pair& x = previous_[i];
            const Pair& y = current_[j];
            bool same = x.keyA == y.keyA && x.keyB == y.keyB;
            bool prevFirst = x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
            takePrev = same || prevFirst;
            takeCur = same || !prevFirst;
        }
        if (takePrev && takeCur) {
            const Pair& c = current_[j];
            if (!c.sleeping) deliver(c, 1);
            ++i, ++j;
        } else if (takeCur) {
            deliver(current_[j], 0);
            ++j;
        } else {
            deliver(previous_[i], 2);
            ++i;
        }
    }
    dispatching_ = false;
    std::swap(previous_, current_);
    if (needsForget_) {
        needsForget_ = false;
        std::erase_if(previous_, [&](const Pair& p) { return p.a->scene_ != this || p.b->scene_ != this; });
    }
}

// ---------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() {
    matrix_.fill(0xffffffffu);
}

PhysicsSystem::~PhysicsSystem() {
    for (PhysicsScene* s : scenes_) s->system_ = nullptr;
}

void PhysicsSystem::unregisterScene(PhysicsScene& s) {
    std::erase(scenes_, &s);
}

void PhysicsSystem::fixedStep(double dt) {
    for (std::size_t i = 0; i < scenes_.size(); ++i) scenes_[i]->step(dt);
}

void PhysicsSystem::setLayersCollide(int a, int b, bool collide) {
    a &= 31, b &= 31;
    auto set = [&](int x, int y) {
        if (collide)
            matrix_[x] |= 1u << y;
        else
            matrix_[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    anyIgnored_ = false;
    for (std::uint32_t row : matrix_) anyIgnored_ |= row != 0xffffffffu;
    if (!collide)
        for (PhysicsScene* s : scenes_) s->refilterPairs();
}

void PhysicsSystem::setGravity(glm::vec3 g) {
    gravity_ = g;
    for (PhysicsScene* s : scenes_) s->setGravity(g);
}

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
    return World::current().ensureSystem<PhysicsSystem>(20);
}

PhysicsScene& physicsSceneOf(const Component& c) {
    return c.gameObject().scene().extension<PhysicsScene>();
}

}  // namespace platform
