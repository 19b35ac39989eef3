#pragma once
// Position, rotation and scale of an object, and its place in the hierarchy.
// Local values are stored; world values are derived and cached.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

enum class Space { Self, World };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 p);
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(glm::quat q);
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s);
    glm::vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(math::euler(degrees)); }

    glm::vec3 position() const;
    void setPosition(glm::vec3 p);
    glm::quat rotation() const;
    void setRotation(glm::quat q);
    void setPositionAndRotation(glm::vec3 p, glm::quat q);
    glm::vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setEulerAngles(glm::vec3 degrees) { setRotation(math::euler(degrees)); }
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * math::kForward; }
    glm::vec3 right() const { return rotation() * math::kRight; }
    glm::vec3 up() const { return rotation() * math::kUp; }
    void setForward(glm::vec3 f) { setRotation(math::lookRotation(f, math::kUp)); }

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 transformPoint(glm::vec3 p) const;
    glm::vec3 inverseTransformPoint(glm::vec3 p) const;
    glm::vec3 transformDirection(glm::vec3 d) const { return rotation() * d; }
    glm::vec3 inverseTransformDirection(glm::vec3 d) const { return glm::inverse(rotation()) * d; }
    glm::vec3 transformVector(glm::vec3 v) const;
    glm::vec3 inverseTransformVector(glm::vec3 v) const;

    // Hierarchy. With worldPositionStays the world pose is kept (the local values
    // change); without it the local values are kept. Parenting to a descendant (or to
    // itself) is refused with a log line. A parent in another scene moves the object
    // (and its children) into that scene.
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;  // nullptr (with a log line) when out of range
    std::span<Transform* const> children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    // A child by name, or by a relative path such as "Panel/Button".
    Transform* find(std::string_view path) const;
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;  // true for itself, as usual
    void detachChildren();

    void lookAt(glm::vec3 worldPoint, glm::vec3 worldUp = math::kUp);
    void lookAt(const Transform& target, glm::vec3 worldUp = math::kUp) {
        lookAt(target.position(), worldUp);
    }
    void rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    void rotate(glm::vec3 axis, float degrees, Space relativeTo = Space::Self);
    void rotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    void translate(glm::vec3 offset, Space relativeTo = Space::Self);

    // Changes whenever the world pose changes (its own or an ancestor's); physics uses
    // it to re-sync static colliders moved by code.
    [[nodiscard]] std::uint64_t version() const { return version_; }
    // Changes whenever any transform's world pose changes (process-wide): a module that
    // mirrors poses (physics) skips its walk over its objects while it reads the same.
    [[nodiscard]] static std::uint64_t poseEpoch() { return poseEpoch_; }
    bool hasChanged() const { return hasChanged_; }
    void clearChanged() { hasChanged_ = false; }

protected:
    // Called after any change of the local pose or the parent (RectTransform uses it).
    virtual void poseChanged() {}

private:
    friend class World;
    friend class GameObject;
    void markDirty();
    void updateCache() const;
    void detachFromParentList();

    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;
    bool hasChanged_ = true;
    static inline std::uint64_t poseEpoch_ = 0;

    mutable bool dirty_ = true;
    mutable glm::mat4 worldMatrix_{1};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1};
};

}  // namespace platform
