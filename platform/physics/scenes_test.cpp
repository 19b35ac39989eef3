// Physics through the engine: each loaded scene has its own world, and objects kept
// across loads go on colliding in the persistent scene's.
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "platform/physics/physics_scene.h"
#include "platform/testing/harness.h"

namespace platform {
namespace {

// Touches trigger entries, for the scene-load test.
class Entries : public Component {
public:
    static inline int count = 0;
    void onTriggerEnter(Collider&) override { ++count; }
};

TEST(PhysicsScenes, EachLoadedSceneHasItsOwnWorldAndKeptObjectsGoOnColliding) {
    auto level = [](SceneBuilder& b) {
        GameObject& floor = b.object("Floor").at({0, -0.5f, 0});
        floor.add<BoxCollider>().setSize({20, 1, 20});
        GameObject& crate = b.object("Crate").at({0, 3, 0});
        crate.add<BoxCollider>();
        crate.add<Rigidbody>();
        GameObject& zone = b.object("Zone").at({0, 1, 0});
        zone.add<BoxCollider>().setIsTrigger(true);
        zone.add<Entries>();
    };
    testing::Harness h({.buildList = {{"LevelA", level}, {"LevelB", level}}});
    ASSERT_TRUE(h.load("LevelA"));
    // Objects kept across loads live in the persistent scene's world.
    GameObject& keptFloor = h.world().createObject(h.world().activeScene(), "KeptFloor");
    keptFloor.transform().setPosition({50, -0.5f, 0});
    keptFloor.addComponent<BoxCollider>()->setSize({10, 1, 10});
    dontDestroyOnLoad(keptFloor);
    GameObject& ball = h.world().createObject(h.world().activeScene(), "Ball");
    ball.transform().setPosition({50, 3, 0});
    ball.addComponent<SphereCollider>();
    ball.addComponent<Rigidbody>();
    dontDestroyOnLoad(ball);
    Entries::count = 0;
    h.stepSeconds(2);
    EXPECT_EQ(Entries::count, 1) << "the crate fell through the zone once";
    ASSERT_TRUE(h.load("LevelB"));
    h.stepSeconds(2);
    EXPECT_EQ(Entries::count, 2) << "the new level's crate, in the new level's world";
    GameObject* crate = h.find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f) << "rests on the kept floor";
    auto hit = Physics::raycast({50, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit) << "queries see the persistent world too";
    EXPECT_EQ(hit->collider->gameObject().name(), "Ball");
}

}  // namespace
}  // namespace platform
