// Drawn meshes as colliders: the triangles for static geometry, the hull for bodies.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/physics/mesh_shapes.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"

namespace platform {
namespace {

class RenderMeshColliders : public ::testing::Test {
protected:
    World world;
    GameObject& make(const std::string& name, glm::vec3 at) {
        GameObject& g = world.createObject(world.activeScene(), name);
        g.transform().setPosition(at);
        return g;
    }
};

TEST_F(RenderMeshColliders, TrianglesAreTheDrawnSurfaceAndTheHullIsSolid) {
    // A scaled unit sphere as a static surface; a cube's hull as a falling body.
    GameObject& planet = make("Planet", {0, 0, 0});
    planet.transform().setLocalScale(glm::vec3(4));
    auto sphere = render::Mesh::sphere(24, 12);
    MeshCollider* surface = addMeshCollider(planet, *sphere);
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->convex());
    EXPECT_EQ(surface->sharedMesh()->indices.size(), sphere->indices.size());

    GameObject& cell = make("Cell", {0, 5, 0});
    ASSERT_NE(addMeshCollider(cell, *render::Mesh::cube(), MeshShape::ConvexHull), nullptr);
    auto* body = cell.addComponent<Rigidbody>();

    // Rays from outside and from inside both meet the sphere's surface at its radius (2,
    // the mesh's 0.5 x 4): triangles have no inside.
    for (glm::vec3 origin : {glm::vec3(0, -10, 0.3f), glm::vec3(0, 1.5f, 0.3f)}) {
        auto hit = Physics::raycast(origin, {0, 1, 0}, 20);
        ASSERT_TRUE(hit) << "from y = " << origin.y;
        EXPECT_EQ(hit->collider, surface);
        EXPECT_NEAR(glm::length(hit->point), 2.0f, 0.05f);
    }
    EXPECT_FALSE(surface->containsPoint({0, 0, 0}));

    // The hull is solid: it contains its centre, and it lands on the sphere's top.
    EXPECT_TRUE(cell.getComponent<MeshCollider>()->containsPoint({0, 5, 0}));
    for (int i = 0; i < 150; ++i) world.step(0.02);
    EXPECT_NEAR(cell.transform().position().y, 2.5f, 0.1f) << "resting with its half-unit bottom on y = 2";
    EXPECT_LT(glm::length(body->velocity()), 0.1f);
}

TEST_F(RenderMeshColliders, BrokenTrianglesAreLeftOutWithALogLine) {
    std::vector<std::string> lines;
    auto previous = log::setSink([&](log::Level, std::string_view l) { lines.emplace_back(l); });
    render::Mesh mesh;
    mesh.name = "Shard";
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    mesh.indices = {0, 1, 2, 0, 9, 3, 0, 2, 3, 1};  // a triangle past the end, a stray index
    auto copy = collisionMeshOf(mesh);
    log::setSink(previous);
    EXPECT_EQ(copy->vertices, mesh.vertices);
    EXPECT_EQ(copy->indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Shard"), std::string::npos);
    // Edits of the render mesh after the copy stay out of physics.
    mesh.vertices[1] = {5, 0, 0};
    EXPECT_EQ(copy->vertices[1], glm::vec3(1, 0, 0));
}

}  // namespace
}  // namespace platform
