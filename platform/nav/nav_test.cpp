// Navmesh bake and agents on a small level: a floor with a wall across its middle.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"

namespace platform {
namespace {

class NavTest : public ::testing::Test {
protected:
    World world;
    GameObject& make(const std::string& name, glm::vec3 at, glm::vec3 size) {
        GameObject& g = world.createObject(world.activeScene(), name);
        g.transform().setPosition(at);
        g.addComponent<BoxCollider>()->setSize(size);
        return g;
    }
    void SetUp() override {
        make("Floor", {0, -0.5f, 0}, {20, 1, 20});
        // A wall from x = -10 to x = 6 at z = 0: the way round is past x = 6.
        make("Wall", {-2, 1, 0}, {16, 2, 1});
        GameObject& nav = world.createObject(world.activeScene(), "Nav");
        nav.addComponent<NavMeshSurface>();
    }
    NavMeshAgent& agent(glm::vec3 at) {
        GameObject& g = world.createObject(world.activeScene(), "Agent");
        g.transform().setPosition(at);
        return *g.addComponent<NavMeshAgent>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 60);
    }
};

TEST_F(NavTest, BakesWalkableFloorAroundTheWall) {
    frames(1);
    NavMesh* nm = NavMesh::of(world.activeScene());
    ASSERT_NE(nm, nullptr);
    EXPECT_GT(nm->polygonCount(), 0);
    EXPECT_EQ(nm->sourceTriangleCount(), 24);
    // On the floor, beside the wall: on the mesh. On top of the wall or inside it: not
    // near (the wall is 2 high, taller than a step).
    auto floor = nm->samplePosition({-5, 0, -5}, 0.5f);
    ASSERT_TRUE(floor);
    EXPECT_NEAR(floor->y, 0, 0.25f);
    EXPECT_FALSE(nm->samplePosition({-5, 1, 0}, 0.5f));
    std::vector<glm::vec3> path;
    ASSERT_TRUE(nm->calculatePath({-5, 0, -5}, {-5, 0, 5}, path));
    ASSERT_GE(path.size(), 3u) << "goes round the wall's end";
    bool rounds = false;
    for (glm::vec3 p : path) rounds |= p.x > 6;
    EXPECT_TRUE(rounds);
}

TEST_F(NavTest, AgentReachesAGoalRoundTheObstacleAndStopsAtTheStoppingDistance) {
    NavMeshAgent& a = agent({-5, 0, -5});
    a.stoppingDistance = 1.0f;
    frames(1);
    ASSERT_TRUE(a.setDestination({-5, 0, 5}));
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(a.hasPath());
    EXPECT_GT(a.remainingDistance(), 20.0f) << "the path goes round, not through";
    bool movedFast = false;
    for (int i = 0; i < 60 * 20; ++i) {
        frames(1);
        movedFast |= glm::length(a.velocity()) > a.speed * 0.9f;
        glm::vec3 p = a.transform().position();
        ASSERT_FALSE(std::abs(p.z) < 0.5f && p.x < 6.0f) << "walked through the wall at frame " << i;
    }
    EXPECT_TRUE(movedFast);
    glm::vec3 p = a.transform().position();
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z) - glm::vec2(-5, 5)), 1.0f, 0.05f);
    EXPECT_NEAR(a.remainingDistance(), 1.0f, 0.05f);
    EXPECT_LT(glm::length(a.velocity()), 1e-3f);
    // It faces the way it walked (toward the goal at the end).
    EXPECT_LT(a.transform().forward().x, 0);
}

TEST_F(NavTest, DestinationsOffTheMeshSnapAndSpeedZeroStillTurns) {
    NavMeshAgent& a = agent({5, 0, 5});
    frames(1);
    ASSERT_TRUE(a.setDestination({30, 0, 5}));  // beyond the floor's edge
    EXPECT_LT(a.destination().x, 10.0f);
    EXPECT_GT(a.destination().x, 8.0f);

    NavMeshAgent& still = agent({-5, 0, 5});
    still.speed = 0;
    still.angularSpeed = 90;
    frames(1);
    ASSERT_TRUE(still.setDestination({-5, 0, 9}));          // straight ahead along +z
    still.transform().setRotation(math::euler(0, 180, 0));  // facing away
    frames(60);                                             // 1 s at 90°/s: half-way round
    // It stays put, standing on the mesh's surface (within a voxel of the floor).
    const glm::vec3 stood = still.transform().position();
    EXPECT_EQ(glm::vec2(stood.x, stood.z), glm::vec2(-5, 5));
    EXPECT_NEAR(stood.y, 0, 0.1f);
    EXPECT_NEAR(math::angle(still.transform().rotation(), math::euler(0, 0, 0)), 90, 2);
    frames(60);
    EXPECT_NEAR(math::angle(still.transform().rotation(), math::euler(0, 0, 0)), 0, 1);
}

float horizontal(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

TEST_F(NavTest, ChasersSpreadRoundTheirTargetInsteadOfStacking) {
    // Five enemies set the player's place as their destination every frame; the player
    // walks along the south side of the wall and stops. The last to arrive finds the
    // others in its way and goes round them.
    std::vector<NavMeshAgent*> chasers;
    for (int i = 0; i < 5; ++i) {
        NavMeshAgent& a =
            agent({-8.0f + 0.6f * static_cast<float>(i), 0, -8.0f + 0.3f * static_cast<float>(i)});
        a.stoppingDistance = 1.5f;
        chasers.push_back(&a);
    }
    frames(1);
    glm::vec3 player{0, 0, -4};
    for (int f = 0; f < 60 * 12; ++f) {
        if (f < 120) player.x += 4.0f / 120;  // 2 s walk to (4, 0, -4)
        for (NavMeshAgent* a : chasers) ASSERT_TRUE(a->setDestination(player));
        frames(1);
    }
    for (std::size_t i = 0; i < chasers.size(); ++i) {
        const glm::vec3 p = chasers[i]->transform().position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_LT(horizontal(p, player), 3.0f) << "chaser " << i << " caught up";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GT(horizontal(p, chasers[j]->transform().position()), 0.8f)
                << "chasers " << j << " and " << i << " keep their radii apart";
    }
}

TEST_F(NavTest, SmallMovesOfTheDestinationFollowTheTargetWithoutNewSearches) {
    NavMeshAgent& a = agent({-5, 0, -5});
    frames(1);
    NavMesh* nm = NavMesh::of(world.activeScene());
    ASSERT_NE(nm, nullptr);
    glm::vec3 goal{5, 0, -5};
    ASSERT_TRUE(a.setDestination(goal));
    const auto searched = nm->pathsPlanned();
    // 60 steps of 2 cm: each is below the re-plan distance, their sum is not.
    for (int i = 0; i < 60; ++i) {
        goal.z += 0.02f;
        ASSERT_TRUE(a.setDestination(goal));
        EXPECT_LT(horizontal(a.destination(), goal), 1e-3f) << "the destination is the target's, step " << i;
        frames(1);
    }
    const auto drifted = nm->pathsPlanned() - searched;
    EXPECT_GE(drifted, 1u) << "the drift from the last planned destination re-plans in the end";
    EXPECT_LE(drifted, 3u) << "1.2 units of drift in 0.5-unit steps";
    // A jump is planned at once.
    goal = {5, 0, 5};  // round the wall
    ASSERT_TRUE(a.setDestination(goal));
    EXPECT_EQ(nm->pathsPlanned() - searched, drifted + 1);
    EXPECT_GT(a.remainingDistance(), 15.0f);
    frames(60 * 12);
    EXPECT_LT(horizontal(a.transform().position(), goal), 0.1f);
}

TEST_F(NavTest, AnAgentKeepsItsDestinationWhenTeleportedOrRebaked) {
    NavMeshAgent& a = agent({-5, 0, -5});
    frames(1);
    const glm::vec3 goal{5, 0, -5};
    ASSERT_TRUE(a.setDestination(goal));
    frames(30);
    // Moved by code to the far side of the wall: it walks round from there.
    a.transform().setPosition({-5, 0, 5});
    frames(1);
    EXPECT_GT(a.transform().position().z, 4.0f) << "the teleport is kept, not undone";
    EXPECT_GT(a.remainingDistance(), 15.0f) << "the way from the new place goes round the wall";
    frames(60);
    // A new bake replaces the crowd; the agent rejoins and carries on.
    world.activeScene().rootObjects()[2]->getComponent<NavMeshSurface>()->bake();
    frames(60 * 12);
    EXPECT_LT(horizontal(a.transform().position(), goal), 0.1f);
    EXPECT_TRUE(a.hasPath());
}

TEST_F(NavTest, MarkedSourcesLimitTheGeometry) {
    // A second floor far away, marked: only it is baked.
    GameObject& island = make("Island", {100, -0.5f, 0}, {10, 1, 10});
    island.addComponent<NavMeshSource>();
    frames(1);
    NavMesh* nm = NavMesh::of(world.activeScene());
    ASSERT_NE(nm, nullptr);
    EXPECT_EQ(nm->sourceTriangleCount(), 12);
    EXPECT_TRUE(nm->samplePosition({100, 0, 0}, 0.5f));
    EXPECT_FALSE(nm->samplePosition({-5, 0, -5}, 0.5f));
}

TEST(NavBake, AnEmptySceneBakesNothingAndAgentsRefuse) {
    World world;
    GameObject& g = world.createObject(world.activeScene(), "Agent");
    auto* a = g.addComponent<NavMeshAgent>();
    EXPECT_FALSE(a->setDestination({1, 0, 1}));
    EXPECT_FALSE(a->hasPath());
    world.step(1.0 / 60);
    EXPECT_EQ(g.transform().position(), glm::vec3(0));
}

}  // namespace
}  // namespace platform
