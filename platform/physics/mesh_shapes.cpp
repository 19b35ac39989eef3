/*
 * Turns the vertex and index arrays of a mesh into a CollisionMesh and puts it on a new
 * MeshCollider. addMeshCollider() adds the component first, then fills it through
 * collisionMeshOf(), which filters the indices and logs what it drops.
 */
#include "platform/physics/mesh_shapes.h"

#include "platform/core/game_object.h"
#include "platform/log.h"

namespace platform {

std::shared_ptr<const CollisionMesh> collisionMeshOf(std::span<const glm::vec3> vertices,
                                                     std::span<const std::uint32_t> indices,
                                                     std::string_view name) {
    auto out = std::make_shared<CollisionMesh>();
    out->vertices.assign(vertices.begin(), vertices.end());
    out->indices.reserve(indices.size() - indices.size() % 3);
    const std::size_t n = vertices.size();
    std::size_t dropped = 0;
    // Stops before a partial triangle: with 10 indices i takes 0, 3 and 6, and index 9 is never
    // read.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // One bad corner drops the whole triangle. The vertices are all kept, so the indices that
        // remain need no renumbering.
        if (a >= n || b >= n || c >= n) {
            ++dropped;
            continue;
        }
        out->indices.insert(out->indices.end(), {a, b, c});
    }
    if (dropped > 0)
        log::warn("physics: {} of {} triangles of mesh '{}' point past its {} vertices; left out", dropped,
                  indices.size() / 3, name, n);
    if (indices.size() % 3 != 0)
        log::warn("physics: mesh '{}' has {} indices, not whole triangles; the last {} are left out", name,
                  indices.size(), indices.size() % 3);
    return out;
}

MeshCollider* addMeshCollider(GameObject& object, std::span<const glm::vec3> vertices,
                              std::span<const std::uint32_t> indices, MeshShape shape,
                              std::string_view name) {
    auto* collider = object.addComponent<MeshCollider>();
    // A refused component returns before any mesh data is copied.
    if (!collider) return nullptr;
    collider->setConvex(shape == MeshShape::ConvexHull);
    collider->setSharedMesh(collisionMeshOf(vertices, indices, name));
    return collider;
}

}  // namespace platform
