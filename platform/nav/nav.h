#pragma once
// Navigation: a navmesh baked (Recast) from a scene's static colliders, and agents that
// follow paths on it (Detour queries, with a corridor of our own for the steering).
//
// A scene gets its navmesh from a NavMeshSurface (settings), baked when the surface
// starts, i.e. on the scene's first frame. The geometry is every enabled, solid,
// static collider of the scene (no rigidbody above it) or, when any object of the scene
// carries a NavMeshSource, only those objects and their children.

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/scene.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace platform {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxSlope = 45.0f;   // degrees
    float stepHeight = 0.4f;  // highest ledge an agent climbs
    float cellSize = 0;       // voxel size; 0 = a third of the agent radius
};

// The baked navmesh of one scene.
class NavMesh : public SceneExtension {
public:
    explicit NavMesh(Scene& scene);
    ~NavMesh() override;

    // Bakes from the scene's geometry; false (with a log line) when there is nothing
    // walkable. Replaces an earlier bake.
    bool bake(const NavMeshBuildSettings& settings);
    bool isBaked() const { return query_ != nullptr; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    int polygonCount() const { return polygons_; }
    int sourceTriangleCount() const { return sourceTriangles_; }

    // Nearest point on the mesh within `maxDistance` (horizontally and vertically).
    std::optional<glm::vec3> samplePosition(glm::vec3 p, float maxDistance) const;
    // Path corners from `from` to `to` (both snapped to the mesh), `from` first. False
    // when either end is off the mesh. `partial` tells a path that ends short of `to`.
    bool calculatePath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners,
                       bool* partial = nullptr) const;
    // Moves from `from` toward `to` along the mesh surface (stopping at its edges).
    glm::vec3 moveAlongSurface(glm::vec3 from, glm::vec3 to) const;

    // The navmesh of a scene, baked from the scene's NavMeshSurface if not yet.
    static NavMesh* of(Scene& scene);

private:
    Scene& scene_;
    NavMeshBuildSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    int polygons_ = 0;
    int sourceTriangles_ = 0;
    void release();
};

// Marks an object (and its children) as navmesh geometry.
class NavMeshSource : public Component {};

// The scene's navmesh settings; bakes when it starts.
class NavMeshSurface : public Component {
public:
    NavMeshBuildSettings settings;
    void bake();

protected:
    void start() override;
};

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // units/s
    float angularSpeed = 120.0f;  // degrees/s
    float acceleration = 8.0f;    // units/s²
    float stoppingDistance = 0.0f;
    bool autoBraking = true;  // slow down to stop at the destination
    bool updatePosition = true;
    bool updateRotation = true;

    // Plans a path at once (destinations off the mesh snap to its nearest polygon).
    // False when the agent or the destination is not near the mesh.
    bool setDestination(glm::vec3 target);
    glm::vec3 destination() const { return destination_; }
    void resetPath();
    // Puts the agent at `p` (snapped to the mesh) without moving along the way.
    bool warp(glm::vec3 p);

    bool isStopped() const { return stopped_; }
    void setIsStopped(bool s) { stopped_ = s; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }  // paths are computed in setDestination
    // Distance left along the path (0 without one).
    float remainingDistance() const;
    glm::vec3 velocity() const { return velocity_; }
    glm::vec3 steeringTarget() const;
    const std::vector<glm::vec3>& corners() const { return corners_; }

protected:
    void update() override;

private:
    NavMesh* mesh() const;
    std::vector<glm::vec3> corners_;
    std::size_t next_ = 0;  // index of the corner being walked to
    glm::vec3 destination_{0};
    glm::vec3 velocity_{0};
    float currentSpeed_ = 0;
    bool hasPath_ = false;
    bool stopped_ = false;
};

}  // namespace platform
