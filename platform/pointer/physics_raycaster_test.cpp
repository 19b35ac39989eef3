// UI pointer events on 3D objects through a camera's PhysicsRaycaster.
#include <string>

#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "platform/pointer/physics_raycaster.h"
#include "platform/pointer/pointer_router.h"
#include "platform/render/camera.h"
#include "platform/testing/harness.h"
#include "platform/ui/builder.h"
#include "platform/ui/image.h"

namespace platform {
namespace {

// Writes a letter for every UI event its object takes: < enter, > exit, d down, u up,
// c click, b begin-drag, g drag, e end-drag.
class UiEvents : public Component,
                 public ui::PointerEnterHandler,
                 public ui::PointerExitHandler,
                 public ui::PointerDownHandler,
                 public ui::PointerUpHandler,
                 public ui::PointerClickHandler,
                 public ui::BeginDragHandler,
                 public ui::DragHandler,
                 public ui::EndDragHandler {
public:
    std::string log;
    const render::Camera* camera = nullptr;  // the event camera at the last down
    void onPointerEnter(ui::PointerEventData&) override { log += '<'; }
    void onPointerExit(ui::PointerEventData&) override { log += '>'; }
    void onPointerDown(ui::PointerEventData& e) override {
        log += 'd';
        camera = e.pressEventCamera();
    }
    void onPointerUp(ui::PointerEventData&) override { log += 'u'; }
    void onPointerClick(ui::PointerEventData&) override { log += 'c'; }
    void onBeginDrag(ui::PointerEventData&) override { log += 'b'; }
    void onDrag(ui::PointerEventData&) override {
        if (log.empty() || log.back() != 'g') log += 'g';  // one letter for a run of drags
    }
    void onEndDrag(ui::PointerEventData&) override { log += 'e'; }
};

class MousePresses : public Component {
public:
    std::string log;
    void onMouseDown() override { log += 'D'; }
    void onMouseUp() override { log += 'U'; }
};

struct Yard {
    testing::Harness h;
    render::Camera* camera = nullptr;
    pointer::PhysicsRaycaster* raycaster = nullptr;
    UiEvents* crates[2] = {};
    GameObject* cover = nullptr;
    explicit Yard(bool withRaycaster, bool withCanvas = true) {
        h.loadBuilt("Yard", [&](SceneBuilder& b) {
            GameObject& cam = b.object("Main Camera").setTag(kMainCameraTag).at({0, 0, -10});
            camera = &cam.add<render::Camera>();
            if (withRaycaster) raycaster = &cam.add<pointer::PhysicsRaycaster>();
            for (int i = 0; i < 2; ++i) {
                // The collider is on a child: the events go up to the crate that handles them.
                GameObject& crate = b.object(i == 0 ? "Left" : "Right").at({i == 0 ? -3.f : 3.f, 0, 0});
                crate.child("Shape").add<BoxCollider>().setSize({2, 2, 2});
                crates[i] = &crate.add<UiEvents>();
            }
            crates[0]->gameObject().childAt(0)->add<MousePresses>();
            if (!withCanvas) return;
            ui::Canvas& canvas = ui::canvas(b);
            cover = &ui::uiObject(canvas.gameObject(), "Cover");
            ui::rect(*cover).fill();
            cover->add<ui::Image>();
            cover->setActive(false);
        });
        h.step();
    }
    glm::vec2 screenOf(int crate) const {
        return glm::vec2(camera->worldToScreenPoint(crates[crate]->transform().position()));
    }
};

TEST(PhysicsRaycaster, CollidersUnderItsCameraTakeTheUiEvents) {
    Yard y(true);
    const glm::vec2 at = y.screenOf(0);
    y.h.move(at);  // the mouse hovers
    y.h.step();
    y.h.tap(at);
    y.h.drag(at, at + glm::vec2(60, 30), 6);
    y.h.move({5, 5});
    y.h.step();
    // A drag released over the object it began on also clicks it (the event system's rule).
    EXPECT_EQ(y.crates[0]->log, "<ducdbguce>") << "hover, click, drag, leave";
    EXPECT_EQ(y.crates[0]->camera, y.camera);
    EXPECT_EQ(y.crates[1]->log, "");
    // The colliders' own press events are delivered as well.
    EXPECT_EQ(y.crates[0]->gameObject().childAt(0)->getComponent<MousePresses>()->log, "DUDU");

    // A collider under the pointer is not UI.
    y.h.press(y.screenOf(1), 1);
    y.h.step();
    EXPECT_FALSE(ui::EventSystem::current()->isPointerOverGameObject(1));
    EXPECT_FALSE(pointer::PointerRouter::current()->isPointerOverUi(1));
    y.h.release(y.screenOf(1), 1);
    y.h.step();
}

TEST(PhysicsRaycaster, UiFirstThenNothingWithoutARaycasterOrOutsideItsMask) {
    struct Case {
        const char* what;
        bool raycaster;
        bool canvas;
        bool cover;
        int eventMask;
        bool reaches;
    };
    const Case cases[] = {
        {"through the raycaster", true, true, false, -1, true},
        {"in a scene without a canvas", true, false, false, -1, true},
        {"a UI panel over it takes the press", true, true, true, -1, false},
        {"no raycaster", false, true, false, -1, false},
        {"its layer out of the mask", true, true, false, ~1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Yard y(c.raycaster, c.canvas);
        if (y.raycaster) y.raycaster->eventMask = c.eventMask;
        if (y.cover) y.cover->setActive(c.cover);
        y.h.step();
        y.h.tap(y.screenOf(0));
        EXPECT_EQ(y.crates[0]->log.find('c') != std::string::npos, c.reaches) << y.crates[0]->log;
    }
    Yard off(true);
    off.raycaster->setEnabled(false);
    off.h.tap(off.screenOf(0));
    EXPECT_EQ(off.crates[0]->log, "") << "a disabled raycaster casts nothing";
}

TEST(PhysicsRaycaster, EachFingerDragsItsOwnObjectWithOneRayAPointer) {
    Yard y(true);
    glm::vec2 fingers[2] = {y.screenOf(0), y.screenOf(1)};
    for (int i = 0; i < 2; ++i) y.h.press(fingers[i], i);
    y.h.step();
    for (int frame = 0; frame < 5; ++frame) {
        for (int i = 0; i < 2; ++i) {
            fingers[i] += glm::vec2(i == 0 ? -8.f : 8.f, 4);
            y.h.move(fingers[i], i);
        }
        y.h.step();
    }
    // Two fingers and the mouse (standing on finger 0): two points, two rays.
    EXPECT_EQ(pointer::PointerRouter::current()->lastFrame().raycasterRaycasts, 2);
    for (int i = 0; i < 2; ++i) y.h.release(fingers[i], i);
    y.h.step();
    for (UiEvents* crate : y.crates) EXPECT_NE(crate->log.find("dbguce"), std::string::npos) << crate->log;
}

}  // namespace
}  // namespace platform
