// Pointer events on colliders through the engine: the main camera's rays, taps and
// drags injected by the harness.
#include <string>

#include <gtest/gtest.h>

#include "platform/physics/physics_scene.h"
#include "platform/render/camera.h"
#include "platform/testing/harness.h"
#include "platform/ui/builder.h"
#include "platform/ui/image.h"

namespace platform {
namespace {

// Adds one letter per event to a log, so a test can check both which events came and their order
// by searching for a substring.
class Presses : public Component {
public:
    std::string log;
    void onMouseDown() override { log += "D"; }
    void onMouseUp() override { log += "U"; }
    void onMouseUpAsButton() override { log += "B"; }
    void onMouseEnter() override { log += "<"; }
    void onMouseExit() override { log += ">"; }
};

TEST(PointerScene, TapsOnCollidersThroughTheMainCamera) {
    testing::Harness h;
    Presses* crate = nullptr;
    Presses* ignored = nullptr;
    render::Camera* camera = nullptr;
    h.loadBuilt("Pointer", [&](SceneBuilder& b) {
        GameObject& cam = b.object("Main Camera").setTag(kMainCameraTag);
        // The camera sits ten units in front of the crate, whose box spans -1 to 1 on each axis
        // around the origin.
        cam.at({0, 0, -10});
        camera = &cam.add<render::Camera>();
        GameObject& box = b.object("Crate");
        box.add<BoxCollider>().setSize({2, 2, 2});
        crate = &box.add<Presses>();
        // Far to the right, on the layer pointer rays skip.
        GameObject& hidden = b.object("Hidden").at({4, 0, 0}).setLayer(PhysicsSystem::kIgnoreRaycastLayer);
        hidden.add<BoxCollider>().setSize({2, 2, 2});
        ignored = &hidden.add<Presses>();
    });
    ASSERT_NE(crate, nullptr);
    h.step();
    // The tap point is projected from the crate's centre, so the test does not depend on the
    // screen size or the field of view.
    const glm::vec2 centre = glm::vec2(camera->worldToScreenPoint({0, 0, 0}));
    h.tap(centre);
    h.step();
    // Up comes before the click because pointerEvents sends onMouseUp first and onMouseUpAsButton
    // second. The search is for a substring since hover marks such as "<" may surround the three
    // letters.
    EXPECT_NE(crate->log.find("DUB"), std::string::npos) << crate->log;
    // A press that leaves the collider ends with an up, not a click.
    crate->log.clear();
    // The press starts on the crate and is released away from it. The crate still gets the up, as
    // the collider the press began on, but at release it is no longer the one hit, so no "B" is
    // logged.
    h.drag(centre, {100, 100}, 5);
    h.step();
    EXPECT_EQ(crate->log.find('B'), std::string::npos) << crate->log;
    EXPECT_NE(crate->log.find('U'), std::string::npos) << crate->log;
    EXPECT_NE(crate->log.find('>'), std::string::npos) << crate->log;
    // Colliders on the layer pointer rays skip get nothing.
    h.tap(glm::vec2(camera->worldToScreenPoint({4, 0, 0})));
    h.step();
    EXPECT_EQ(ignored->log, "");
}

// Taps the same point twice, with the panel first blocking and then letting the pointer through.
// The second tap shows that the empty log after the first was due to the panel and not to a missed
// crate.
TEST(PointerScene, AUiTargetOverTheColliderTakesThePress) {
    testing::Harness h;
    Presses* crate = nullptr;
    ui::Image* panel = nullptr;
    h.loadBuilt("Blocked", [&](SceneBuilder& b) {
        GameObject& cam = b.object("Main Camera").setTag(kMainCameraTag);
        cam.at({0, 0, -10});
        cam.add<render::Camera>();
        GameObject& box = b.object("Crate");
        box.add<BoxCollider>().setSize({2, 2, 2});
        crate = &box.add<Presses>();
        ui::Canvas& canvas = ui::canvas(b);
        GameObject& cover = ui::uiObject(canvas.gameObject(), "Cover");
        // Anchors at opposite corners with a zero size delta stretch the cover over its whole
        // parent.
        ui::rect(cover).setAnchors({0, 0}, {1, 1});
        ui::rect(cover).setSizeDelta({0, 0});
        panel = &cover.add<ui::Image>();
    });
    h.step();
    h.tap({640, 360});
    h.step();
    EXPECT_EQ(crate->log, "") << "the panel covers the screen";
    // The panel stays in place and only stops counting as a pointer target.
    panel->raycastTarget = false;
    h.step();
    h.tap({640, 360});
    h.step();
    EXPECT_NE(crate->log.find("DUB"), std::string::npos) << crate->log;
}

// Touches trigger entries, for the scene-load test.
class Entries : public Component {
public:
    // Static, so the count runs on across scene loads although each level builds its own Entries
    // component.
    static inline int count = 0;
    void onTriggerEnter(Collider&) override { ++count; }
};

TEST(PhysicsScenes, EachLoadedSceneHasItsOwnWorldAndKeptObjectsGoOnColliding) {
    auto level = [](SceneBuilder& b) {
        // The floor is one unit thick and centred at -0.5, which puts its top at y = 0. The crate
        // falls from y = 3 through the zone at y = 1 and comes to rest with its centre at 0.5.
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
    // This floor spans x = 45 to 55, well clear of the level floor's -10 to 10, so the ball can
    // only be resting on the kept floor.
    keptFloor.transform().setPosition({50, -0.5f, 0});
    keptFloor.addComponent<BoxCollider>()->setSize({10, 1, 10});
    dontDestroyOnLoad(keptFloor);
    GameObject& ball = h.world().createObject(h.world().activeScene(), "Ball");
    ball.transform().setPosition({50, 3, 0});
    ball.addComponent<SphereCollider>();
    ball.addComponent<Rigidbody>();
    dontDestroyOnLoad(ball);
    // Cleared after the load, so only entries during the steps below are counted.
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
    // Going down from y = 5, the ray meets the ball's top near y = 1 before the kept floor's top
    // at 0, so the nearest hit must be the ball.
    auto hit = Physics::raycast({50, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit) << "queries see the persistent world too";
    EXPECT_EQ(hit->collider->gameObject().name(), "Ball");
}

}  // namespace
}  // namespace platform
