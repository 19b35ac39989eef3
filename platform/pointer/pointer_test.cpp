// The pointer router: collider pointer events per finger, UI over colliders, and the
// raycasts it makes (one UI and at most one collider raycast per pointer and frame).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_scene.h"
#include "platform/pointer/pointer_router.h"
#include "platform/render/camera.h"
#include "platform/testing/harness.h"
#include "platform/ui/builder.h"
#include "platform/ui/image.h"

namespace platform {
namespace {

class Presses : public Component {
public:
    std::string log;
    std::vector<int> downFingers;  // eventPointer() at each down
    void onMouseDown() override {
        log += "D";
        if (auto* p = pointer::PointerRouter::current()->eventPointer()) downFingers.push_back(p->pointerId);
    }
    void onMouseUp() override { log += "U"; }
    void onMouseUpAsButton() override { log += "B"; }
    void onMouseDrag() override { log += "g"; }
    void onMouseEnter() override { log += "<"; }
    void onMouseExit() override { log += ">"; }
};

// A camera at z = -10 looking along +z, and crates on the z = 0 plane.
struct Field {
    render::Camera* camera = nullptr;
    std::vector<Presses*> crates;
    glm::vec2 screenOf(glm::vec3 world) const { return glm::vec2(camera->worldToScreenPoint(world)); }
};

void addCamera(SceneBuilder& b, Field& f) {
    GameObject& cam = b.object("Main Camera").setTag(kMainCameraTag);
    cam.at({0, 0, -10});
    f.camera = &cam.add<render::Camera>();
}

Presses& addCrate(SceneBuilder& b, Field& f, glm::vec3 at, int layer = 0) {
    GameObject& box = b.object("Crate").at(at).setLayer(layer);
    box.add<BoxCollider>().setSize({2, 2, 2});
    Presses& p = box.add<Presses>();
    f.crates.push_back(&p);
    return p;
}

TEST(PointerRouter, TapsOnCollidersThroughTheMainCamera) {
    testing::Harness h;
    Field f;
    h.loadBuilt("Pointer", [&](SceneBuilder& b) {
        addCamera(b, f);
        addCrate(b, f, {0, 0, 0});
        addCrate(b, f, {4, 0, 0}, kIgnoreRaycastLayer);  // the layer pointer rays skip
    });
    Presses& crate = *f.crates[0];
    h.step();
    const glm::vec2 centre = f.screenOf({0, 0, 0});
    h.tap(centre);
    h.step();
    EXPECT_NE(crate.log.find("DUB"), std::string::npos) << crate.log;
    // A press that leaves the collider ends with an up, not a click.
    crate.log.clear();
    h.drag(centre, {100, 100}, 5);
    h.step();
    EXPECT_EQ(crate.log.find('B'), std::string::npos) << crate.log;
    EXPECT_NE(crate.log.find('U'), std::string::npos) << crate.log;
    EXPECT_NE(crate.log.find('>'), std::string::npos) << crate.log;
    h.tap(f.screenOf({4, 0, 0}));
    h.step();
    EXPECT_EQ(f.crates[1]->log, "");
}

TEST(PointerRouter, AUiTargetOverTheColliderTakesThePress) {
    testing::Harness h;
    Field f;
    ui::Image* panel = nullptr;
    h.loadBuilt("Blocked", [&](SceneBuilder& b) {
        addCamera(b, f);
        addCrate(b, f, {0, 0, 0});
        ui::Canvas& canvas = ui::canvas(b);
        GameObject& cover = ui::uiObject(canvas.gameObject(), "Cover");
        ui::rect(cover).setAnchors({0, 0}, {1, 1});
        ui::rect(cover).setSizeDelta({0, 0});
        panel = &cover.add<ui::Image>();
    });
    Presses& crate = *f.crates[0];
    h.step();
    h.tap(f.screenOf({0, 0, 0}));
    h.step();
    EXPECT_EQ(crate.log, "") << "the panel covers the screen";
    panel->raycastTarget = false;
    h.step();
    h.tap(f.screenOf({0, 0, 0}));
    h.step();
    EXPECT_NE(crate.log.find("DUB"), std::string::npos) << crate.log;
}

// Four fingers at once: three on crates, one on a HUD panel. Each crate hears its own
// finger; the UI finger reaches no collider; each pointer costs one UI raycast and, off
// the UI, one collider raycast, whatever the game asks about the pointers meanwhile.
TEST(PointerRouter, EveryFingerPressesItsOwnColliderWithOneRaycastOfEachKind) {
    testing::Harness h;
    Field f;
    h.loadBuilt("Fingers", [&](SceneBuilder& b) {
        addCamera(b, f);
        addCrate(b, f, {-3, 2, 0});
        addCrate(b, f, {3, 2, 0});
        addCrate(b, f, {0, -2, 0});
        ui::Canvas& canvas = ui::canvas(b);
        GameObject& hud = ui::uiObject(canvas.gameObject(), "Hud");
        ui::rect(hud).at({-560, -300});
        ui::rect(hud).setSizeDelta({120, 80});
        hud.add<ui::Image>();
    });
    h.step();
    const glm::vec2 fingers[4] = {
        f.screenOf({-3, 2, 0}), f.screenOf({3, 2, 0}), {80, 60}, f.screenOf({0, -2, 0})};
    for (int id = 0; id < 4; ++id) h.press(fingers[id], id);
    h.step();
    pointer::PointerRouter* router = pointer::PointerRouter::current();
    ASSERT_NE(router, nullptr);
    ui::EventSystem* events = ui::EventSystem::current();
    ASSERT_NE(events, nullptr);
    int overUi = 0;
    for (const pointer::PointerHit& p : router->pointers()) {
        if (p.pointerId == ui::kMousePointerId) continue;
        overUi += events->isPointerOverGameObject(p.pointerId);
        EXPECT_EQ(router->isPointerOverUi(p.pointerId), p.position == glm::vec2(80, 60));
    }
    EXPECT_EQ(overUi, 1);
    // The mouse stands on finger 0: four distinct points, three of them off the UI.
    EXPECT_EQ(router->lastFrame().uiRaycasts, 4);
    EXPECT_EQ(router->lastFrame().colliderRaycasts, 3);
    for (Presses* c : f.crates) {
        EXPECT_EQ(c->log, "<D") << "one finger each";
        EXPECT_EQ(c->downFingers.size(), 1u);
    }
    std::vector<int> pressedBy;
    for (Presses* c : f.crates) pressedBy.push_back(c->downFingers.at(0));
    EXPECT_EQ(pressedBy, (std::vector<int>{0, 1, 3})) << "eventPointer() names the finger";

    for (int id = 0; id < 4; ++id) h.move(fingers[id] + glm::vec2(1, 0), id);
    h.step();
    EXPECT_EQ(router->lastFrame().uiRaycasts, 4);
    EXPECT_EQ(router->lastFrame().colliderRaycasts, 3);
    for (Presses* c : f.crates) EXPECT_EQ(c->log, "<Dg");
    // Finger 1 lifts off its crate; finger 3 slides off its crate and lifts.
    h.release(fingers[1] + glm::vec2(1, 0), 1);
    h.move({640, 700}, 3);
    h.step();
    h.release({640, 700}, 3);
    h.step();
    EXPECT_EQ(f.crates[1]->log, "<DgUB>");
    EXPECT_EQ(f.crates[2]->log, "<Dg>gU");
    EXPECT_EQ(f.crates[0]->log, "<Dggg") << "finger 0 still holds its crate";
}

TEST(PointerRouter, TwoFingersOnOneColliderAndACancelledPressEndWithoutAClick) {
    testing::Harness h;
    Field f;
    h.loadBuilt("Shared", [&](SceneBuilder& b) {
        addCamera(b, f);
        addCrate(b, f, {0, 0, 0});
    });
    Presses& crate = *f.crates[0];
    h.step();
    const glm::vec2 c = f.screenOf({0, 0, 0});
    h.press(c, 1);
    h.press(c + glm::vec2(10, 0), 2);
    h.step();
    EXPECT_EQ(crate.log, "<D<D") << "each finger enters and presses";
    h.release(c, 1);
    h.step();
    EXPECT_EQ(crate.log, "<D<DUB>g") << "finger 1 clicks and leaves; finger 2 still drags";
    crate.log.clear();
    h.input().injectFocusLost();
    h.step();
    EXPECT_EQ(crate.log, "U>") << "a cancelled touch ends its press without a click";
}

// A bare World with the router installed and a ray source of its own: an orthographic
// stand-in looking along +z, so screen pixels are world units. The mouse hovers; its
// button is touch 0, which takes the hover over without exit or enter.
TEST(PointerRouter, MouseHoverAndPressesOnABareWorld) {
    World world;
    InputState input;
    Input::setCurrent(&input);
    pointer::PointerRouter& router = pointer::install(world);
    router.setRaySource([](glm::vec2 s) {
        return std::optional<pointer::PointerRay>(pointer::PointerRay{{s.x, s.y, -10}, {0, 0, 1}});
    });
    GameObject& button = world.createObject(world.activeScene(), "Button");
    button.transform().setPosition({5, 5, 0});
    button.addComponent<BoxCollider2D>()->setSize({2, 2});
    Presses& clicks = *button.addComponent<Presses>();
    auto frame = [&] {
        input.beginFrame();
        world.step(0.02);
    };
    input.injectPointerMove({0, 0});
    frame();
    input.injectPointerMove({5, 5});
    frame();
    EXPECT_EQ(clicks.log, "<");
    input.injectPointerDown({5, 5});
    frame();
    frame();
    input.injectPointerUp({5.5f, 5});
    frame();
    EXPECT_EQ(clicks.log, "<DgUB");
    input.injectPointerDown({5, 5});
    frame();
    input.injectPointerMove({20, 20});
    frame();
    input.injectPointerUp({20, 20});
    frame();
    EXPECT_EQ(clicks.log, "<DgUBD>gU");
    Input::setCurrent(nullptr);
}

}  // namespace
}  // namespace platform
