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
    const glm::vec2 centre = glm::vec2(camera->worldToScreenPoint({0, 0, 0}));
    h.tap(centre);
    h.step();
    EXPECT_NE(crate->log.find("DUB"), std::string::npos) << crate->log;
    // A press that leaves the collider ends with an up, not a click.
    crate->log.clear();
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
        ui::rect(cover).setAnchors({0, 0}, {1, 1});
        ui::rect(cover).setSizeDelta({0, 0});
        panel = &cover.add<ui::Image>();
    });
    h.step();
    h.tap({640, 360});
    h.step();
    EXPECT_EQ(crate->log, "") << "the panel covers the screen";
    panel->raycastTarget = false;
    h.step();
    h.tap({640, 360});
    h.step();
    EXPECT_NE(crate->log.find("DUB"), std::string::npos) << crate->log;
}

}  // namespace
}  // namespace platform
