// The fractured ball: the cells tile the ball (no gaps, no overlaps), each is convex with its
// faces pointing out, the texture coordinates follow the sphere, and a seed gives one answer.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "planetsmash/fractured_sphere.h"

using planetsmash::FractureCell;
using planetsmash::FractureSettings;
using planetsmash::fractureSphere;

namespace {

float ballVolume(float r) {
    return 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
}

}  // namespace

TEST(FracturedSphere, CellsAreConvexInsideTheBallAndTileIt) {
    struct Case {
        int cells;
        float radius;
        std::uint64_t seed;
    };
    for (Case c : {Case{199, 3.0f, 7}, Case{1, 1.0f, 3}, Case{24, 0.5f, 11}, Case{199, 1.0f, 99}}) {
        SCOPED_TRACE(testing::Message() << c.cells << " cells, radius " << c.radius << ", seed " << c.seed);
        const std::vector<FractureCell> cells =
            fractureSphere({.cells = c.cells, .radius = c.radius, .seed = c.seed});
        ASSERT_EQ(static_cast<int>(cells.size()), c.cells);
        float volume = 0;
        int surface = 0;
        const float tol = c.radius * 2e-4f;
        for (const FractureCell& cell : cells) {
            const auto& m = *cell.mesh;
            std::string why;
            ASSERT_TRUE(m.validate(&why)) << why;
            ASSERT_GE(m.triangleCount(), 4u);
            ASSERT_EQ(m.uv.size(), m.vertices.size());
            ASSERT_EQ(m.normals.size(), m.vertices.size());
            // Every triangle's plane has the whole cell behind it: convex, faces outwards.
            for (std::size_t t = 0; t < m.indices.size(); t += 3) {
                const glm::vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
                                cc = m.vertices[m.indices[t + 2]];
                const glm::vec3 n = glm::cross(b - a, cc - a);
                if (glm::length(n) < 1e-9f) continue;
                const glm::vec3 un = glm::normalize(n);
                for (glm::vec3 v : m.vertices) ASSERT_LE(glm::dot(un, v - a), tol);
                ASSERT_LE(glm::dot(un, cell.site - cell.centre - a), tol) << "the seed lies in its own cell";
            }
            // The surface facets are tangent planes: a corner lies at most a little outside.
            for (glm::vec3 v : m.vertices) ASSERT_LE(glm::length(v + cell.centre), c.radius * 1.01f);
            const float v = planetsmash::meshVolume(m);
            ASSERT_GT(v, 0.0f);
            volume += v;
            surface += cell.onSurface;
        }
        // The tangent planes enclose slightly more than the ball; gaps or overlaps would show.
        EXPECT_GT(volume, ballVolume(c.radius) * 0.999f);
        EXPECT_LT(volume, ballVolume(c.radius) * 1.01f);
        if (c.cells >= 24) {
            EXPECT_LT(surface, c.cells) << "a solid ball has cells inside, not only a shell";
        }
    }
}

TEST(FracturedSphere, OuterFacesShadeAsTheSphereAndMapTheTextureAroundIt) {
    const float radius = 2.0f, lift = 0.01f;
    const auto cells = fractureSphere({.cells = 60, .radius = radius, .seed = 5, .crackLift = lift});
    int outerTriangles = 0, innerTriangles = 0;
    for (const FractureCell& cell : cells) {
        const auto& m = *cell.mesh;
        int cellInner = 0;
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            const glm::vec3 p = m.vertices[i] + cell.centre;
            const float u = 0.5f + std::atan2(p.z, p.x) / (2 * std::numbers::pi_v<float>);
            const float v =
                0.5f + std::asin(std::clamp(p.y / glm::length(p), -1.0f, 1.0f)) / std::numbers::pi_v<float>;
            // u may sit one whole turn further on faces across the seam.
            EXPECT_NEAR(std::remainder(m.uv[i].x - u, 1.0f), 0.0f, 1e-4f);
            EXPECT_NEAR(m.uv[i].y, v, 1e-4f);
        }
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const std::uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
            const glm::vec3 a = m.vertices[ia] + cell.centre;
            const glm::vec3 n = glm::cross(m.vertices[ib] - m.vertices[ia], m.vertices[ic] - m.vertices[ia]);
            if (glm::length(n) < 1e-7f) continue;
            const glm::vec3 face = glm::normalize(n);
            // A face on a tangent plane of the sphere shades smooth; a crack face shades flat.
            const bool outer = std::abs(glm::dot(face, a) - radius) < 1e-3f;
            (outer ? outerTriangles : innerTriangles)++;
            cellInner += !outer;
            for (std::uint32_t k : {ia, ib, ic}) {
                const glm::vec3 expected = outer ? glm::normalize(m.vertices[k] + cell.centre) : face;
                EXPECT_LT(glm::length(m.normals[k] - expected), 2e-3f) << (outer ? "outer" : "inner");
            }
        }
        // The crack mesh is the cell's inner faces, lifted off them along their normals.
        const auto& cracks = *cell.crackMesh;
        ASSERT_TRUE(cracks.validate());
        EXPECT_EQ(static_cast<int>(cracks.triangleCount()), cellInner);
        for (std::size_t i = 0; i < cracks.vertices.size(); ++i) {
            const glm::vec3 below = cracks.vertices[i] - cracks.normals[i] * lift;
            float nearest = 1e9f;
            for (glm::vec3 v : m.vertices) nearest = std::min(nearest, glm::length(v - below));
            EXPECT_LT(nearest, 1e-5f);
        }
    }
    EXPECT_GT(outerTriangles, 100);
    EXPECT_GT(innerTriangles, 100);
}

TEST(FracturedSphere, OneSeedGivesOneBallAndAnotherSeedAnother) {
    const FractureSettings s{.cells = 80, .radius = 3.0f, .seed = 42};
    const auto a = fractureSphere(s), b = fractureSphere(s);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].centre, b[i].centre);
        EXPECT_EQ(a[i].mesh->vertices, b[i].mesh->vertices);
        EXPECT_EQ(a[i].mesh->indices, b[i].mesh->indices);
    }
    FractureSettings other = s;
    other.seed = 43;
    EXPECT_NE(fractureSphere(other)[0].centre, a[0].centre);
    EXPECT_EQ(&planetsmash::sharedFracture(s), &planetsmash::sharedFracture(s)) << "made once, shared";
}

TEST(FracturedSphere, SettingsOutOfRangeAreClamped) {
    const auto cells = fractureSphere({.cells = 0, .radius = -2.0f, .surfaceFacets = 3});
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_NEAR(planetsmash::meshVolume(*cells[0].mesh), ballVolume(1.0f), ballVolume(1.0f) * 0.2f);
}
