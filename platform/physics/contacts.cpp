// Contacts of one physics scene: after each step the touching collider pairs are read from
// Bullet's manifolds, compared with the last step's (both sorted by the pair's serials)
// and delivered as enter, stay and exit events. Contact points are copied out of the
// manifolds only when a callback asks for them.
#include <algorithm>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_scene.h"

namespace platform {

using physics_detail::gl;

namespace {

// One collider stands for the whole object (no compound to tell apart by point).
bool singleShape(const btCollisionObject* o) {
    if (o->getUserIndex() != physics_detail::kBodyObject) return true;
    return static_cast<const Rigidbody*>(o->getUserPointer())->colliders().size() == 1;
}

// The Component::contactCallbacks bit of an event.
unsigned callbackBit(bool trigger, int phase) {
    static constexpr unsigned kCollision[3] = {Component::kCollisionEnter, Component::kCollisionStay,
                                               Component::kCollisionExit};
    static constexpr unsigned kTrigger[3] = {Component::kTriggerEnter, Component::kTriggerStay,
                                             Component::kTriggerExit};
    return trigger ? kTrigger[phase] : kCollision[phase];
}

// Whether a component on the collider's object, or on its body's, takes the event.
bool listens(const Collider& c, unsigned bit) {
    if (c.gameObject().contactCallbacks() & bit) return true;
    const Rigidbody* body = c.attachedRigidbody();
    return body && (body->gameObject().contactCallbacks() & bit);
}

bool receives(const Collider* c) {
    return c && c->enabled() && !c->destroyPending() && !c->gameObject().destroyPending() &&
           c->gameObject().activeInHierarchy();
}

}  // namespace

PhysicsScene::Pair PhysicsScene::makePair(Collider* x, Collider* y, const btPersistentManifold* manifold,
                                          bool trigger, bool sleeping) {
    const bool swap = y->serial_ < x->serial_;
    Pair p{};
    p.a = swap ? y : x;
    p.b = swap ? x : y;
    p.keyA = p.a->serial_;
    p.keyB = p.b->serial_;
    p.manifold = manifold;
    p.firstContact = 0;
    p.contactCount = kLazy;
    p.impulse = glm::vec3(0);
    p.mask = 0;
    p.swap = swap;
    p.trigger = trigger || p.a->isTrigger_ || p.b->isTrigger_;
    p.sleeping = sleeping;
    return p;
}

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
            Pair p = makePair(single0, single1, m, false, asleep);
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
            Pair p = makePair(x, y, m, trigger, asleep);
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
    for (const Swept& s : swept_) current_.push_back(makePair(s.controller, s.trigger, nullptr, true, false));
    swept_.clear();
    // Copies made later never reallocate: spans handed to callbacks stay valid.
    contacts_.reserve(points);
    // In key order, one entry per collider pair (several manifolds may report the same
    // pair; the first reported stays). The pairs are sorted as (key, index) words and moved
    // once, rather than sorted in place: a pair is eight words.
    order_.clear();
    bool small = true;
    for (std::size_t i = 0; i < current_.size(); ++i) {
        const Pair& p = current_[i];
        small = small && p.keyA < (1ull << 32) && p.keyB < (1ull << 32);
        order_.push_back({(p.keyA << 32) | (p.keyB & 0xffffffffull), static_cast<std::uint32_t>(i)});
    }
    if (!small) {
        // Serials past 2^32 (a very long session): compare the two keys in full.
        for (SortKey& k : order_) k.key = 0;
        std::stable_sort(order_.begin(), order_.end(), [&](const SortKey& x, const SortKey& y) {
            const Pair& a = current_[x.index];
            const Pair& b = current_[y.index];
            return a.keyA != b.keyA ? a.keyA < b.keyA : a.keyB < b.keyB;
        });
    } else {
        std::sort(order_.begin(), order_.end(), [](const SortKey& x, const SortKey& y) {
            return x.key != y.key ? x.key < y.key : x.index < y.index;
        });
    }
    sorted_.clear();
    for (const SortKey& k : order_) {
        const Pair& p = current_[k.index];
        if (!sorted_.empty() && sorted_.back().keyA == p.keyA && sorted_.back().keyB == p.keyB) continue;
        sorted_.push_back(p);
    }
    std::swap(current_, sorted_);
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

void PhysicsScene::deliverTo(Collider& self, Collider& other, const Pair& p, ContactPhase phase,
                             bool selfIsA) {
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
        scratch_.loaded_ = phase == ContactPhase::Exit;  // an exit has no contacts
        scratch_.contacts_ = {};
        scratch_.impulse_ = glm::vec3(0);
    }
    bool ran = false;
    const unsigned bit = callbackBit(p.trigger, static_cast<int>(phase));
    auto send = [&](GameObject& g) {
        const std::size_t count = g.components().size();  // components added now miss this event
        if (!(g.contactCallbacks() & bit)) return;        // nothing on it takes this event
        if (g.destroyPending() || !g.activeInHierarchy()) return;
        for (std::size_t i = 0; i < count && i < g.components().size(); ++i) {
            Component* comp = g.components()[i].get();
            if (!comp || comp->destroyPending() || !(comp->contactCallbacks() & bit)) continue;
            // An earlier callback may have disabled or destroyed either side.
            if (ran &&
                (!receives(&self) || !receives(&other) || g.destroyPending() || !g.activeInHierarchy()))
                return;
            ran = true;
            if (p.trigger) {
                switch (phase) {
                    case ContactPhase::Enter:
                        comp->onTriggerEnter(other);
                        break;
                    case ContactPhase::Stay:
                        comp->onTriggerStay(other);
                        break;
                    case ContactPhase::Exit:
                        comp->onTriggerExit(other);
                        break;
                }
            } else {
                switch (phase) {
                    case ContactPhase::Enter:
                        comp->onCollisionEnter(scratch_);
                        break;
                    case ContactPhase::Stay:
                        comp->onCollisionStay(scratch_);
                        break;
                    case ContactPhase::Exit:
                        comp->onCollisionExit(scratch_);
                        break;
                }
            }
        }
    };
    send(go);
    if (bodyObject) send(*bodyObject);
}

void PhysicsScene::deliver(const Pair& p, ContactPhase phase) {
    // Most pairs of a pile touch objects that take no stay (or no event at all).
    const unsigned bit = callbackBit(p.trigger, static_cast<int>(phase));
    if (!listens(*p.a, bit) && !listens(*p.b, bit)) return;
    if (!receives(p.a) || !receives(p.b)) return;
    if (p.a->scene_ != this || p.b->scene_ != this) return;  // left during this dispatch
    deliverTo(*p.a, *p.b, p, phase, true);
    if (!receives(p.a) || !receives(p.b) || p.a->scene_ != this || p.b->scene_ != this) return;
    deliverTo(*p.b, *p.a, p, phase, false);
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
            if (!c.sleeping) deliver(c, ContactPhase::Stay);
            ++i, ++j;
        } else if (takeCur) {
            deliver(current_[j], ContactPhase::Enter);
            ++j;
        } else {
            deliver(previous_[i], ContactPhase::Exit);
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

}  // namespace platform
