#pragma once
// Collision shapes from drawn meshes: the triangles of a mesh that is drawn (a planet
// cell, a track piece) become a MeshCollider of those triangles or of their convex hull in
// one call. Physics takes any mesh with vertices and indices (render::Mesh) or the bare
// arrays, not the render type itself, so it stays below render:
//
//   addMeshCollider(cell, *meshRenderer.mesh, MeshShape::ConvexHull);

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace platform {

enum class MeshShape {
    Triangles,   // the surface itself: static and kinematic use
    ConvexHull,  // the hull of its vertices: any body, solid inside
};

// A collision copy of positions and triangles (three indices each), in the mesh's own
// space; later edits of the source arrays do not reach it. Triangles with an index past the
// last vertex, and a last partial triangle, are left out with a log line naming `name`.
std::shared_ptr<const CollisionMesh> collisionMeshOf(std::span<const glm::vec3> vertices,
                                                     std::span<const std::uint32_t> indices,
                                                     std::string_view name = "");

// Adds a MeshCollider of the triangles to `object`; null (with a log line) when the
// object refuses it.
MeshCollider* addMeshCollider(GameObject& object, std::span<const glm::vec3> vertices,
                              std::span<const std::uint32_t> indices, MeshShape shape = MeshShape::Triangles,
                              std::string_view name = "");

// The same for any mesh type with `vertices`, `indices` and `name` (render::Mesh).
template <class Mesh>
std::shared_ptr<const CollisionMesh> collisionMeshOf(const Mesh& mesh) {
    return collisionMeshOf(mesh.vertices, mesh.indices, mesh.name);
}
template <class Mesh>
MeshCollider* addMeshCollider(GameObject& object, const Mesh& mesh, MeshShape shape = MeshShape::Triangles) {
    return addMeshCollider(object, mesh.vertices, mesh.indices, shape, mesh.name);
}

}  // namespace platform
