#pragma once
// Object templates: a named function that builds an object tree. instantiate() makes
// the root, runs the function, applies the pose and then wakes the tree, so "an
// active template runs awake before the caller can change it" holds.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class GameObject;
class Transform;

struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    // The root's transform; empty for a plain Transform (UI templates give a RectTransform).
    std::function<std::unique_ptr<Transform>()> makeTransform = {};
    explicit operator bool() const { return static_cast<bool>(build); }
};

// In the parent's scene (or the active scene). An empty template logs and returns nullptr.
GameObject* instantiate(const Prefab& prefab, Transform* parent = nullptr);
// With a world position and rotation.
GameObject* instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);

}  // namespace platform
