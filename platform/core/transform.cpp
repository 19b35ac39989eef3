/*
 * Turns stored local poses into world poses on demand and keeps the parent and child links
 * consistent. A local setter stores its value, marks the whole subtree dirty and calls
 * poseChanged; the next world read rebuilds the cache, pulling the parent's first. World setters
 * convert into the parent's space and then go through the local ones. Hierarchy edits also change
 * the scene's root list and raise the world's hierarchyVersion_.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"
#include "platform/log.h"

namespace platform {

Transform::~Transform() = default;

// Goes through the whole subtree even where it is already dirty. Stopping at a dirty child would
// save time but leave its version_ unchanged, and whoever compares versions would miss the move. A
// parent with two children raises poseEpoch_ by 3.
void Transform::markDirty() {
    dirty_ = true;
    hasChanged_ = true;
    ++version_;
    ++poseEpoch_;
    for (Transform* c : children_) c->markDirty();
}

void Transform::updateCache() const {
    if (!dirty_) return;
    // Applied right to left: scale, then rotation, then translation. Another order would let the
    // scale stretch the offset or skew the rotation.
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    if (parent_) {
        worldMatrix_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        // Multiplies scales axis by axis and ignores rotation, so it is exact only while the axes
        // line up. With a parent scaled (2,1,1) and a child turned 90 degrees about z, x reads 2
        // although the child's x axis lies along the parent's unscaled y.
        worldScale_ = parent_->lossyScale() * localScale_;
    } else {
        worldMatrix_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    markDirty();
    poseChanged();
}
void Transform::setLocalRotation(glm::quat q) {
    // Normalized on every write, so repeated small rotations do not let the quaternion drift away
    // from unit length.
    localRotation_ = glm::normalize(q);
    markDirty();
    poseChanged();
}
void Transform::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    markDirty();
    poseChanged();
}

glm::vec3 Transform::position() const {
    // A root's local values are its world values, so no matrix is built and the cache may stay
    // dirty.
    if (!parent_) return localPosition_;
    updateCache();
    return glm::vec3(worldMatrix_[3]);
}

void Transform::setPosition(glm::vec3 p) {
    setLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(p, 1)) : p);
}

glm::quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    updateCache();
    return worldRotation_;
}

void Transform::setRotation(glm::quat q) {
    // World rotation is parent times local, so local is the inverse of the parent's rotation times
    // the wanted one.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Two separate writes, so version_ rises by two and poseChanged runs twice.
void Transform::setPositionAndRotation(glm::vec3 p, glm::quat q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    updateCache();
    return worldScale_;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    updateCache();
    return worldMatrix_;
}

glm::vec3 Transform::transformPoint(glm::vec3 p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}
glm::vec3 Transform::inverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1));
}
glm::vec3 Transform::transformVector(glm::vec3 v) const {
    // The 0 in the fourth component drops the translation but keeps scale, unlike
    // transformDirection, which only rotates.
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0));
}
glm::vec3 Transform::inverseTransformVector(glm::vec3 v) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(v, 0));
}

// ---- hierarchy ----------------------------------------------------------------------

void Transform::detachFromParentList() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    GameObject& self = gameObject();
    // isChildOf counts the object itself, so this also refuses self-parenting. A cycle would make
    // markDirty recurse without end.
    if (parent && parent->isChildOf(*this)) {
        log::error("setParent: '{}' cannot become a child of its own descendant '{}'", self.name(),
                   parent->gameObject().name());
        return;
    }
    // An object waiting to be destroyed may still be detached to the root, but not put under a new
    // parent.
    if (self.destroyPending() && parent) return;

    // Read before any link changes, because afterwards these would be computed through the new
    // parent.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();

    Scene* from = &self.scene();
    if (parent_) {
        detachFromParentList();
    } else {
        from->removeRoot(&self);
    }
    parent_ = parent;
    Scene* to = parent ? &parent->gameObject().scene() : from;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        to->addRoot(&self);
    }
    if (to != from) self.world_->moveToScene(self, *to);
    // Taken out of a hierarchy whose destroy is pending, it is no longer swept with it.
    if (self.destroyPending() && !parent) {
        self.world_->destroyQueue_.push_back(&self);
        self.world_->destroyQueueHandles_.push_back(self.handle());
    }

    if (worldPositionStays) {
        if (parent) {
            glm::vec3 ps = parent->lossyScale();
            // A parent axis scaled to 0 cannot be divided out, so the world value is kept: 6 under
            // 2 gives 3, 6 under 0 stays 6.
            auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : a; };
            localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
            localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * wr);
            localPosition_ = glm::vec3(glm::inverse(parent->localToWorldMatrix()) * glm::vec4(wp, 1));
        } else {
            localScale_ = ws;
            localRotation_ = wr;
            localPosition_ = wp;
        }
    }
    ++self.world_->hierarchyVersion_;
    // The fields above were written directly, so the dirty mark and the notification happen once
    // here. They are needed without worldPositionStays too, since the same local values mean
    // another world pose under another parent.
    markDirty();
    poseChanged();
    self.world_->refreshActive(self);
    // Runs last, so the callbacks see the new parent, scene and pose.
    for (auto& c : self.components_) {
        if (!c->destroyPending()) c->onTransformParentChanged();
    }
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) {
        log::warn("'{}': child index {} is out of range (it has {})", gameObject().name(), index,
                  childCount());
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
        auto it = std::find(list->begin(), list->end(), this);
        return static_cast<int>(it - list->begin());
    }
    const auto roots = gameObject().scene().rootObjects();
    auto it = std::find(roots.begin(), roots.end(), &gameObject());
    return static_cast<int>(it - roots.begin());
}

void Transform::setSiblingIndex(int index) {
    // Generic because children are Transform pointers and roots are GameObject pointers.
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the removal, so index is the final place: moving A to 2 in A B C D gives B
        // C A D, and a huge index means last.
        std::size_t i = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else {
        move(gameObject().scene().packedRoots(), &gameObject());
    }
    ++gameObject().world_->hierarchyVersion_;
    // Only the order changed, so there is no markDirty and version_ stays the same.
    poseChanged();
}

// Takes the first live child with a matching name at each level and does not go back to try a
// second one of that name. "Panel/Button" looks up "Panel", drops six characters, then looks up
// "Button". An empty path gives nullptr.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (!c->gameObject().destroyPending() && c->gameObject().name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::detachChildren() {
    // Works on a copy because setParent removes each child from children_ during the loop.
    std::vector<Transform*> kids = children_;
    for (Transform* k : kids) k->setParent(nullptr, true);
}

// ---- motion helpers -----------------------------------------------------------------

void Transform::lookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    glm::vec3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(math::lookRotation(dir, worldUp));
}

void Transform::rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    glm::quat q = math::euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(glm::vec3 axis, float degrees, Space relativeTo) {
    glm::quat q = math::angleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    glm::quat q = math::angleAxis(degrees, axis);
    glm::vec3 p = position();
    // Turns the offset from the point: 180 degrees about y around (1,0,0) takes (3,0,0) to
    // (-1,0,0).
    setPosition(point + q * (p - point));
    setRotation(q * rotation());
}

void Transform::translate(glm::vec3 offset, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // Follows the object's axes but ignores its scale, so an offset of 1 moves one world unit.
        setPosition(position() + transformDirection(offset));
    } else {
        setPosition(position() + offset);
    }
}

}  // namespace platform
