#pragma once
// A loaded scene: the objects one builder made (plus what was created in it since).
// The World also keeps a persistent scene for objects that survive loads.

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class Transform;
class World;
class Scene;

// Per-scene state of an engine module (the physics world of a scene, say). Created on
// first use with `Scene::extension<T>()`, destroyed after the scene's objects.
class SceneExtension {
public:
    virtual ~SceneExtension() = default;
};

class Scene {
public:
    Scene(World& world, std::string name, int buildIndex, bool persistent = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }  // -1 for the persistent scene
    bool isPersistent() const { return persistent_; }
    std::span<GameObject* const> rootObjects() const {
        return std::span<GameObject* const>(roots_).subspan(head_);
    }
    World& world() const { return world_; }

    // Creates an object in this scene (a root, or a child of `parent`).
    GameObject& createObject(std::string name, Transform* parent = nullptr);

    template <class T>
    T& extension() {
        for (auto& e : extensions_)
            if (auto* p = dynamic_cast<T*>(e.get())) return *p;
        extensions_.push_back(std::make_unique<T>(*this));
        return static_cast<T&>(*extensions_.back());
    }
    template <class T>
    T* findExtension() const {
        for (auto& e : extensions_)
            if (auto* p = dynamic_cast<T*>(e.get())) return p;
        return nullptr;
    }

private:
    friend class World;
    friend class Transform;
    void addRoot(GameObject* g) { roots_.push_back(g); }
    // Removing the first or the last root costs O(1) (an unload removes them first to
    // last, a new child leaves the end), any other one the roots after it.
    void removeRoot(GameObject* g);
    bool noRoots() const { return head_ == roots_.size(); }
    // The roots with the removed front dropped, for reordering.
    std::vector<GameObject*>& packedRoots();

    World& world_;
    std::string name_;
    int buildIndex_;
    bool persistent_;
    std::vector<GameObject*> roots_;  // [head_, size): the roots in order
    std::size_t head_ = 0;
    std::vector<std::unique_ptr<SceneExtension>> extensions_;
};

// What a scene's builder function receives: the level designer's entry point.
class SceneBuilder {
public:
    explicit SceneBuilder(Scene& scene) : scene_(scene) {}
    Scene& scene() const { return scene_; }
    GameObject& object(std::string name);

private:
    Scene& scene_;
};

}  // namespace platform
