#pragma once
// Navigation: a navmesh baked (Recast) from a scene's static colliders, and agents that
// walk it as one crowd (Detour's crowd: path corridors, steering, avoidance of each other).
//
// A scene gets its navmesh from a NavMeshSurface (settings), baked when the surface
// starts, i.e. on the scene's first frame. The geometry is every enabled, solid,
// static collider of the scene (no rigidbody above it) or, when any object of the scene
// carries a NavMeshSource, only those objects and their children.
//
// Agents move once per frame after update and the routines (the NavSystem's
// afterRoutines), all agents of a scene in one crowd step of the scaled frame time, so
// an agent that chases a target set in update moves toward it in the same frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/core/system.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtCrowd;

namespace platform {

class NavMeshAgent;
class NavSystem;

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxSlope = 45.0f;   // degrees
    float stepHeight = 0.4f;  // highest ledge an agent climbs
    float cellSize = 0;       // voxel size; 0 = a third of the agent radius
};

// The baked navmesh of one scene, and the crowd of the scene's agents on it.
class NavMesh : public SceneExtension {
public:
    // Agents one scene's crowd holds; more are refused with a log line.
    static constexpr int kMaxAgents = 128;

    explicit NavMesh(Scene& scene);
    ~NavMesh() override;

    // Bakes from the scene's geometry; false (with a log line) when there is nothing
    // walkable. Replaces an earlier bake: agents rejoin the new mesh where they stand
    // and plan their destinations again.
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

    // Moves every agent of the crowd by `dt` seconds (the NavSystem calls it each frame).
    void stepAgents(float dt);
    // Full path searches agents have run since the bake (destinations set, re-plans):
    // a figure for tests and benchmarks.
    std::uint64_t pathsPlanned() const { return pathsPlanned_; }

    // The navmesh of a scene, baked from the scene's NavMeshSurface if not yet.
    static NavMesh* of(Scene& scene);

private:
    friend class NavMeshAgent;
    void release();
    bool makeCrowd();
    // The agent's crowd slot, joining it at the agent's position first; -1 when the
    // agent is off the mesh or the crowd is full.
    int join(NavMeshAgent& agent);
    void leave(NavMeshAgent& agent);
    // Plans a corridor from the agent's place to `target` and hands it to the crowd.
    bool plan(NavMeshAgent& agent, glm::vec3 target);
    // Moves the end of the agent's corridor to `target` when that is near the destination
    // last planned and the move lands exactly there; false: plan instead.
    bool moveTarget(NavMeshAgent& agent, glm::vec3 target);
    // After a step or a plan: the agent's corners and remaining distance.
    void refreshCorners(NavMeshAgent& agent);

    Scene& scene_;
    NavSystem* system_;
    NavMeshBuildSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<NavMeshAgent*> agents_;  // enabled agents of the scene, joined or not
    std::uint64_t pathsPlanned_ = 0;
    int polygons_ = 0;
    int sourceTriangles_ = 0;
    bool warnedFull_ = false;
    friend class NavSystem;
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

// A member of its scene's crowd. The crowd owns its movement: it follows the path to its
// destination, keeps its radius clear of other agents (steering round them, so several
// agents chasing one target spread round it) and stays on the mesh. Writing the
// transform (or warp) puts it elsewhere; it keeps its destination.
class NavMeshAgent : public Component {
public:
    // A destination closer than this (world units) to the last one planned for moves
    // the end of the path there without a new search.
    static constexpr float kReplanDistance = 0.5f;

    float speed = 3.5f;           // units/s
    float angularSpeed = 120.0f;  // degrees/s
    float acceleration = 8.0f;    // units/s²
    float stoppingDistance = 0.0f;
    float radius = 0.5f;  // kept clear of other agents
    float height = 2.0f;
    bool autoBraking = true;  // slow down to stop at the destination
    bool updatePosition = true;
    bool updateRotation = true;

    // Plans a path at once (destinations off the mesh snap to its nearest polygon).
    // False when the agent or the destination is not near the mesh. Calling it every
    // frame with a moving target is the intended use.
    bool setDestination(glm::vec3 target);
    glm::vec3 destination() const { return destination_; }
    void resetPath();
    // Puts the agent at `p` (snapped to the mesh) without moving along the way; any
    // path is dropped.
    bool warp(glm::vec3 p);

    bool isStopped() const { return stopped_; }
    void setIsStopped(bool s) { stopped_ = s; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }  // paths are computed in setDestination
    // Distance left along the path (0 without one), as of the last crowd step or plan.
    float remainingDistance() const;
    glm::vec3 velocity() const { return velocity_; }
    // The corner the agent walks toward (its position without a path).
    glm::vec3 steeringTarget() const;
    // The path ahead as corners, the agent's position first.
    const std::vector<glm::vec3>& corners() const { return corners_; }
    // The agent's place in the crowd (where it is drawn when updatePosition is off).
    glm::vec3 nextPosition() const { return position_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class NavMesh;
    NavMesh* mesh() const;

    NavMesh* nav_ = nullptr;  // the navmesh of its scene, while enabled
    int slot_ = -1;           // its index in that navmesh's crowd; -1 until it joins
    std::vector<glm::vec3> corners_;
    float remaining_ = 0;
    glm::vec3 destination_{0};
    glm::vec3 planned_{0};   // the destination of the last full search
    glm::vec3 position_{0};  // where the crowd has it
    glm::vec3 written_{0};   // what it last wrote to the transform
    glm::vec3 velocity_{0};
    bool hasPath_ = false;
    bool stopped_ = false;
};

// Steps every scene's crowd once per frame, after update and the routines.
class NavSystem : public System {
public:
    ~NavSystem() override;
    void afterRoutines() override;

private:
    friend class NavMesh;
    std::vector<NavMesh*> meshes_;
};

}  // namespace platform
