// The drag behaviours under injected drags on a 1280 x 720 screen (UI canvas units are
// pixels at that size).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "behaviours/draggers.h"
#include "behaviours/test_scenes.h"
#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "platform/pointer/physics_raycaster.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/ui/builder.h"
#include "platform/ui/image.h"

namespace behaviours {
namespace {

namespace pf = platform;
namespace render = platform::render;
namespace ui = platform::ui;
using pf::testing::Harness;
using testing::expectNear;
using testing::mainCamera;

// A board panel with two cards; the first can be dragged (with a marker dot) and tethered.
struct Board {
    // Owns the scene, so the raw pointers below are usable only while this Board lives.
    Harness h;
    pf::GameObject* card = nullptr;
    pf::GameObject* dot = nullptr;
    DraggableUIElement* draggable = nullptr;
    DragTetherLine* tether = nullptr;
    Board() {
        h.loadBuilt("Board", [&](pf::SceneBuilder& b) {
            auto& canvas = ui::canvas(b);
            auto& board = ui::uiObject(canvas.gameObject(), "Board");
            ui::rect(board).sized({800, 500});
            card = &ui::uiObject(board, "Card");
            ui::rect(*card).sized({100, 100}).at({-200, 0});
            card->add<ui::Image>();
            dot = &ui::uiObject(*card, "Dot");
            // Starts hidden, so finding it active later shows that a drag event turned it on.
            dot->setActive(false);
            draggable = &card->add<DraggableUIElement>();
            draggable->dot = dot;
            tether = &card->add<DragTetherLine>();
            // Added after Card, so it starts as sibling 1 above Card's 0; the drag must swap them.
            ui::uiObject(board, "Other Card").add<ui::Image>();
        });
        h.step();
    }
    // The canvas maps one unit to one pixel at this screen size, so the world position can be
    // compared directly with pointer coordinates.
    glm::vec2 cardScreen() const { return glm::vec2(card->transform().position()); }
};

TEST(DraggableUIElement, ThePivotJumpsUnderThePointerAboveItsSiblings) {
    Board b;
    EXPECT_EQ(b.card->transform().siblingIndex(), 0);
    const glm::vec2 grab = b.cardScreen() + glm::vec2(30, 20);  // away from the pivot
    b.h.press(grab);
    b.h.step();
    // With the pivot at P, the press is at P + (30, 20) and the first move goes to P + (42, 20).
    // The pivot must land there, so 12 pixels of pointer travel move the card by (42, 20); keeping
    // the grab point would move it by (12, 0) only.
    const glm::vec2 path[] = {grab + glm::vec2(12, 0), grab + glm::vec2(100, 50), {900, 200}};
    for (glm::vec2 at : path) {
        b.h.move(at);
        b.h.step();
        EXPECT_EQ(b.cardScreen(), at) << "no grab offset is kept";
        EXPECT_TRUE(b.dot->activeSelf());
    }
    EXPECT_EQ(b.card->transform().siblingIndex(), 1) << "drawn above the other card";
    EXPECT_EQ(b.card->transform().localPosition().z, 0);
    b.h.release({900, 200});
    b.h.step();
    EXPECT_FALSE(b.dot->activeSelf());
    EXPECT_EQ(b.cardScreen(), glm::vec2(900, 200));
}

TEST(DraggableUIElement, WithoutACanvasOrAParentRectItStaysAndSaysSo) {
    Harness h;
    h.loadBuilt("Loose", [](pf::SceneBuilder& b) {
        auto& root = ui::uiObject(b.scene(), "Root");
        ui::uiObject(root, "Card").add<DraggableUIElement>();
        // Here the canvas is missing too, but the rectangle is tested first and decides the
        // message.
        b.object("Plain").child("Card3D").add<DraggableUIElement>();
    });
    h.step();
    ui::PointerEventData e;
    e.position = {300, 300};
    auto* noCanvas = h.component<DraggableUIElement>("Root/Card");
    noCanvas->onDrag(e);
    EXPECT_EQ(noCanvas->transform().localPosition(), glm::vec3(0));
    EXPECT_TRUE(h.logged("no canvas above the object"));
    h.component<DraggableUIElement>("Plain/Card3D")->onDrag(e);
    EXPECT_TRUE(h.logged("the object has no RectTransform"));
}

TEST(DragTetherLine, EachDragGetsANewGreenLineToTheParentGoneAtItsEnd) {
    Board b;
    const glm::vec3 parent = b.card->transform().parent()->position();
    std::weak_ptr<render::Material> previousMaterial;
    render::LineRenderer* previousLine = nullptr;
    // The second pass shows that the end of a drag resets the flag, without which onDrag would
    // return early and draw no new line.
    for (int drag = 0; drag < 2; ++drag) {
        SCOPED_TRACE(drag);
        // Read again in each pass, since the first drag leaves the card at its old place plus
        // (100, 50).
        const glm::vec2 from = b.cardScreen();
        b.h.press(from);
        b.h.step();
        render::LineRenderer* line = nullptr;
        for (int i = 1; i <= 5; ++i) {
            b.h.move(from + glm::vec2(20.f * i, 10.f * i));
            b.h.step();
            // Looked up on the object, not through the tether, so a second line left beside it
            // would show in the count below.
            line = b.card->getComponent<render::LineRenderer>();
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(b.card->getComponents<render::LineRenderer>().size(), 1u) << "one line a drag";
            EXPECT_EQ(line->positionCount(), 2);
            expectNear(line->getPosition(0), b.card->transform().position(), 1e-3f);
            expectNear(line->getPosition(1), parent, 1e-3f);
        }
        EXPECT_NE(line, previousLine);
        EXPECT_EQ(line->startColor, glm::vec4(0, 1, 0, 1));
        EXPECT_EQ(line->endColor, glm::vec4(0, 1, 0, 1));
        EXPECT_EQ(line->startWidth, 0.1f);
        EXPECT_EQ(line->endWidth, 0.1f);
        EXPECT_EQ(line->drawMaterial().shader().kind, render::ShaderKind::Sprite);
        // A weak pointer does not keep the material alive, so it expires once the last owner is
        // gone; a shared pointer here would itself be an owner.
        std::weak_ptr<render::Material> material = line->sharedMaterial;
        b.h.release(from + glm::vec2(100, 50));
        b.h.step();
        EXPECT_EQ(b.card->getComponent<render::LineRenderer>(), nullptr);
        EXPECT_EQ(b.tether->line(), nullptr);
        EXPECT_TRUE(material.expired()) << "the drag's material goes with its line";
        // Kept for comparing addresses only: the line it points to has been destroyed and must not
        // be read.
        previousLine = line;
    }
}

TEST(DragTetherLine, TethersA3DObjectDraggedUnderACameraThatCastsUiEvents) {
    Harness h;
    render::Camera* camera = nullptr;
    pf::Transform* ball = nullptr;
    h.loadBuilt("Yard", [&](pf::SceneBuilder& b) {
        camera = &mainCamera(b, {0, 0, -10});
        // This raycaster lets UI drag events reach colliders; DragTetherLine needs those, while
        // MouseDragObject takes the collider's own press events.
        camera->gameObject().add<pf::pointer::PhysicsRaycaster>();
        auto& anchor = b.object("Anchor").at({0, 2, 0});
        // The anchor at height 2 and the local offset of -2 put the ball at the world origin, 10
        // units in front of the camera.
        auto& g = anchor.child("Ball").at({0, -2, 0});
        g.add<pf::SphereCollider>().setRadius(0.5f);
        g.add<MouseDragObject>();
        g.add<DragTetherLine>();
        ball = &g.transform();
    });
    h.step();
    const glm::vec2 from(camera->worldToScreenPoint(ball->position()));
    h.press(from);
    h.step();
    for (int i = 1; i <= 6; ++i) {
        h.move(from + glm::vec2(15.f * i, -5.f * i));
        h.step();
    }
    auto* line = ball->gameObject().getComponent<render::LineRenderer>();
    ASSERT_NE(line, nullptr) << "UI drag events reached the ball";
    expectNear(line->getPosition(0), ball->position(), 1e-3f);
    expectNear(line->getPosition(1), {0, 2, 0}, 1e-3f);
    EXPECT_GT(ball->position().x, 0.5f) << "dragged by its collider's press events meanwhile";
    h.release(from + glm::vec2(90, -30));
    h.step();
    EXPECT_EQ(ball->gameObject().getComponent<render::LineRenderer>(), nullptr);
}

TEST(DragTetherLine, WithoutAParentThereIsNoLine) {
    Harness h;
    h.loadBuilt("Loose", [](pf::SceneBuilder& b) { b.object("Balloon").add<DragTetherLine>(); });
    ui::PointerEventData e;
    h.component<DragTetherLine>("Balloon")->onDrag(e);
    h.step();
    EXPECT_EQ(h.component<render::LineRenderer>("Balloon"), nullptr);
    EXPECT_TRUE(h.logged("no parent to tether to"));
}

// A crate in front of a perspective camera, with a collider the pointer can press.
struct Crate {
    Harness h;
    render::Camera* camera = nullptr;
    pf::Transform* crate = nullptr;
    template <class T>
    explicit Crate(glm::vec3 at, T*& component, glm::vec3 euler = {0, 0, 0}) {
        h.loadBuilt("Yard", [&](pf::SceneBuilder& b) {
            camera = &mainCamera(b, {0, 0, -10});
            auto& g = b.object("Crate").at(at).rotated(euler);
            g.add<pf::BoxCollider>().setSize({2, 2, 2});
            // A constructor template's argument cannot be written at the call, so T is deduced
            // from the pointer the caller passes, which is filled in here.
            component = &g.add<T>();
            crate = &g.transform();
        });
        h.step();
    }
    glm::vec2 screenOf(glm::vec3 p) const { return glm::vec2(camera->worldToScreenPoint(p)); }
};

TEST(MouseDragObject, KeepsItsDepthAndTheGrabbedPointUnderThePointer) {
    MouseDragObject* drag = nullptr;
    // Seen from (0, 0, -10) the crate is about 15.17 units away but only 15 deep along the view;
    // the depth is what must stay constant while the distance changes.
    Crate c({2, 1, 5}, drag);
    const float depth = c.camera->worldToScreenPoint(c.crate->position()).z;
    const glm::vec2 grab = c.screenOf(c.crate->position()) + glm::vec2(25, -15);
    // The same sum as in onMouseDown, taken before the press, so position - offset later gives the
    // world point that was grabbed.
    const glm::vec3 offset = c.crate->position() - c.camera->screenToWorldPoint(glm::vec3(grab, depth));
    c.h.press(grab);
    c.h.step();
    EXPECT_TRUE(drag->dragging());
    for (int i = 1; i <= 8; ++i) {
        const glm::vec2 at = grab + glm::vec2(-60.f * i, 25.f * i);
        c.h.move(at);
        c.h.step();
        EXPECT_NEAR(c.camera->worldToScreenPoint(c.crate->position()).z, depth, 1e-3f)
            << "never nearer or farther";
        const glm::vec2 grabbed = c.screenOf(c.crate->position() - offset);
        EXPECT_NEAR(grabbed.x, at.x, 0.05f);
        EXPECT_NEAR(grabbed.y, at.y, 0.05f);
    }
    // The eighth move ended at grab + (-480, 200), so the release adds no movement of its own.
    c.h.release(grab + glm::vec2(-480, 200));
    c.h.step();
    EXPECT_FALSE(drag->dragging());
    const glm::vec3 dropped = c.crate->position();
    c.h.move({100, 100});
    c.h.step(3);
    EXPECT_EQ(c.crate->position(), dropped);
}

TEST(MouseDragObject, EachFingerDragsWhatItPressed) {
    Harness h;
    render::Camera* camera = nullptr;
    pf::Transform* crates[2] = {};
    h.loadBuilt("Yard", [&](pf::SceneBuilder& b) {
        camera = &mainCamera(b, {0, 0, -10});
        for (int i = 0; i < 2; ++i) {
            auto& g = b.object(i == 0 ? "Left" : "Right").at({i == 0 ? -3.f : 3.f, 0, 5});
            g.add<pf::BoxCollider>().setSize({2, 2, 2});
            g.add<MouseDragObject>();
            crates[i] = &g.transform();
        }
    });
    h.step();
    glm::vec2 fingers[2];
    for (int i = 0; i < 2; ++i) {
        // Pressing on the projected centre makes the offset nearly zero, so each crate's own
        // screen position can be compared with its finger at the end.
        fingers[i] = glm::vec2(camera->worldToScreenPoint(crates[i]->position()));
        h.press(fingers[i], i);
    }
    h.step();
    // Different moves tell the fingers apart: after ten frames they have gone (-100, 80) and (60,
    // -120), which a single shared pointer position could not match.
    const glm::vec2 moves[2] = {{-10, 8}, {6, -12}};
    for (int frame = 0; frame < 10; ++frame) {
        for (int i = 0; i < 2; ++i) {
            fingers[i] += moves[i];
            h.move(fingers[i], i);
        }
        h.step();
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const glm::vec2 at = glm::vec2(camera->worldToScreenPoint(crates[i]->position()));
        EXPECT_NEAR(at.x, fingers[i].x, 0.05f);
        EXPECT_NEAR(at.y, fingers[i].y, 0.05f);
    }
}

TEST(DragRotate, TurnsAboutTheViewsAxesWhateverItsOwnOrientation) {
    struct Case {
        const char* what;
        glm::vec2 drag;  // pixels, over three frames (0.1 axis unit a pixel)
        glm::vec3 axis;
        // Axis units times the default rotSpeed of 30, with the sign used by onMouseDrag: 30
        // pixels give 3 units and -90 degrees, 15 pixels give 1.5 units and 45 degrees.
        float degrees;
    };
    const Case cases[] = {
        {"right spins it about the screen's vertical", {30, 0}, {0, 1, 0}, -90},
        {"up tips it about the screen's horizontal", {0, 15}, {1, 0, 0}, 45},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DragRotate* rotate = nullptr;
        // The tilted start makes the object's own axes differ from the view's, so a turn about
        // local axes would fail.
        Crate c({0, 0, 5}, rotate, {30, 45, 10});
        const glm::quat before = c.crate->rotation();
        c.h.drag({640, 360}, glm::vec2(640, 360) + k.drag, 3);
        const glm::quat expected = pf::math::angleAxis(k.degrees, k.axis) * before;
        // Two directions fix an orientation completely, and unlike quaternion components they do
        // not change when all four signs flip.
        expectNear(c.crate->forward(), expected * pf::math::kForward, 1e-4f);
        expectNear(c.crate->up(), expected * pf::math::kUp, 1e-4f);
        expectNear(c.crate->position(), {0, 0, 5}, 1e-5f);
    }
}

TEST(DragRotate, AnObjectAtTheCameraHasNoAxesAndDoesNotTurn) {
    DragRotate* rotate = nullptr;
    Crate c({0, 0, -10}, rotate);
    c.h.move({700, 400});
    c.h.step();
    // Called directly: with the crate's centre at the camera, v is zero and so are both cross
    // products.
    rotate->onMouseDrag();
    const glm::quat q = c.crate->rotation();
    // Dividing by the zero length of such an axis would give NaN, which these checks would catch.
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    EXPECT_LT(pf::math::angle(q, glm::quat(1, 0, 0, 0)), 1e-3f);
}

}  // namespace
}  // namespace behaviours
