// The touch camera and picking layer driven through the engine: injected fingers over a
// camera that looks down at three crates (two pickable) and a HUD button.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/picking/touch_camera.h"
#include "platform/render/camera.h"
#include "platform/testing/harness.h"
#include "platform/ui/builder.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"

namespace platform::picking {
namespace {

constexpr float kEps = 1e-3f;

// Builds a fresh scene for each test. The raw pointers refer to objects in the harness's world, so
// a test that destroys one must not use its pointer after the frame ends.
struct Picking : ::testing::Test {
    testing::Harness h;
    TouchCamera* layer = nullptr;
    render::Camera* camera = nullptr;
    Pickable* a = nullptr;
    Pickable* b = nullptr;
    GameObject* plain = nullptr;
    ui::Button* button = nullptr;
    int selecting = 0;
    int clicks = 0;

    Picking() {
        h.loadBuilt("Picking", [&](SceneBuilder& s) {
            // The view looks down at 45 degrees with its middle on the origin, about 16.97 units
            // away. That is inside the bounds set below, so the first frame does not move the
            // camera.
            GameObject& cam = s.object("Main Camera").setTag(kMainCameraTag).at({0, 12, -12});
            cam.transform().lookAt({0, 0, 0});
            camera = &cam.add<render::Camera>();
            layer = &cam.add<TouchCamera>();
            layer->panMin = {-10, -10};
            layer->panMax = {10, 10};
            layer->minDistance = 8;
            layer->maxDistance = 30;
            layer->onSelecting.add([this](Pickable&) { ++selecting; });
            a = crate(s, "Crate A", {0, 0.5f, 0}, true)->getComponent<Pickable>();
            b = crate(s, "Crate B", {4, 0.5f, 0}, true)->getComponent<Pickable>();
            plain = crate(s, "Plain Crate", {-4, 0.5f, 0}, false);
            // A HUD button in the top-left corner (a test moves it over crate A).
            auto& canvas = ui::canvas(s);
            GameObject& g = ui::uiObject(canvas.gameObject(), "Button");
            ui::rect(g).anchored({0, 1}, {0, 1}).sized({200, 120}).at({110, -70});
            g.add<ui::Image>();
            button = &g.add<ui::Button>();
            button->onClick.add([this] { ++clicks; });
        });
        // Runs the layer's first frame before a test reads the view.
        h.step();
    }

    static GameObject* crate(SceneBuilder& s, const char* name, glm::vec3 at, bool pickable) {
        GameObject& g = s.object(name).at(at);
        g.add<BoxCollider>();
        // Kinematic, so gravity does not move the crates and their positions can be compared
        // closely.
        g.add<Rigidbody>().setIsKinematic(true);
        if (pickable) g.add<Pickable>();
        return &g;
    }
    // Uses the camera's present pose, so a pixel found before a pan or zoom no longer shows the
    // same world point.
    glm::vec2 screenOf(glm::vec3 world) { return glm::vec2(camera->worldToScreenPoint(world)); }
    glm::vec2 screenOf(Component& c) { return screenOf(c.transform().position()); }
    // A finger down at `from`, moved to `to` over `frames` frames, held there.
    void dragTo(glm::vec2 from, glm::vec2 to, int frames = 10, int id = 1) {
        // The landing gets a frame of its own, so the layer records `from` as the start before any
        // movement.
        h.press(from, id);
        h.step();
        for (int i = 1; i <= frames; ++i) {
            // Worked out from the endpoints each time, so the last step lands on `to` without
            // accumulated error. The finger stays down until the test lifts it.
            h.move(from + (to - from) * (float(i) / float(frames)), id);
            h.step();
        }
    }
    void lift(glm::vec2 at, int id = 1) {
        h.release(at, id);
        h.step(2);
    }
    void tapAt(glm::vec2 at, int id = 1) {
        h.press(at, id);
        h.step();
        lift(at, id);
    }
};

TEST_F(Picking, AFingerOnAPickableSelectsItOnceAndDragsItOverItsLevelPlane) {
    const glm::vec2 from = screenOf(*a);
    // About 165 pixels of travel, far beyond the 12 pixel slop.
    const glm::vec2 to = from + glm::vec2(160, 40);
    // Where the finger touches the crate, relative to its centre.
    const render::Ray ray = camera->screenPointToRay(from);
    // Repeats the ray that the press will cast, to learn which point of the crate the finger
    // holds.
    const auto touched = Physics::raycast(ray.origin, ray.direction);
    ASSERT_TRUE(touched);
    const glm::vec3 offset = touched->point - a->transform().position();
    dragTo(from, to);
    EXPECT_EQ(layer->GetSelectedPickable(), a);
    EXPECT_EQ(layer->draggedPickable(), a);
    EXPECT_EQ(selecting, 1);
    // The touched point stays under the finger and the crate keeps its height.
    EXPECT_NEAR(a->transform().position().y, 0.5f, kEps);
    // Projecting the held point back to the screen should give the finger's position, within a
    // pixel.
    const glm::vec2 now = screenOf(a->transform().position() + offset);
    EXPECT_NEAR(now.x, to.x, 1.0f);
    EXPECT_NEAR(now.y, to.y, 1.0f);
    lift(to);
    EXPECT_EQ(layer->GetSelectedPickable(), a) << "letting go keeps the selection";
    EXPECT_EQ(layer->draggedPickable(), nullptr);

    // The crate has moved, so its pixel is looked up again.
    tapAt(screenOf(*a));
    EXPECT_EQ(selecting, 1) << "picking the selected crate again raises no event";
    tapAt(screenOf(*b));
    EXPECT_EQ(layer->GetSelectedPickable(), b) << "one selection: the new pick replaces the old";
    EXPECT_EQ(selecting, 2);
}

TEST_F(Picking, ATapOnEmptySpaceOrOnAnUnmarkedObjectDeselectsAPanDoesNot) {
    tapAt(screenOf(*a));
    ASSERT_EQ(layer->GetSelectedPickable(), a);
    const glm::vec2 empty = screenOf({0, 0, 6});
    // Ten steps of 12 pixels: the slop is passed by the second step at the latest, so lifting is
    // no longer a tap.
    dragTo(empty, empty + glm::vec2(0, 120));
    lift(empty + glm::vec2(0, 120));
    EXPECT_EQ(layer->GetSelectedPickable(), a) << "a pan is no tap";
    // This crate has a collider but no marker, so the finger stays free and its tap counts as one
    // on empty space.
    tapAt(screenOf(plain->transform().position()));
    EXPECT_EQ(layer->GetSelectedPickable(), nullptr);
    tapAt(screenOf(*a));
    // The pan moved the camera, so this pixel now shows a different ground point than when it was
    // computed.
    tapAt(empty);
    EXPECT_EQ(layer->GetSelectedPickable(), nullptr);
}

TEST_F(Picking, ADestroyedMarkerLeavesTheSelectionAndTheDrag) {
    const glm::vec2 from = screenOf(*a);
    dragTo(from, from + glm::vec2(60, 0), 4);
    ASSERT_EQ(layer->draggedPickable(), a);
    // Fetched while the marker is alive; the crate outlives it, the pointer `a` does not.
    GameObject& crateA = a->gameObject();
    destroy(*a);
    // No frame has run yet: the pending destruction alone makes the marker unusable.
    EXPECT_EQ(layer->GetSelectedPickable(), nullptr) << "gone from the destroy call on";
    h.move(from + glm::vec2(100, 0), 1);
    h.step();
    // Baselines are taken after one step, in which the drag finds its item gone and the finger
    // becomes ignored.
    const glm::vec3 left = crateA.transform().position();
    const glm::vec3 camBefore = camera->transform().position();
    for (int i = 1; i <= 5; ++i) {
        // Up to 260 pixels from the start, enough to pan visibly if the finger had turned free
        // instead of ignored.
        h.move(from + glm::vec2(60 + 40 * i, 0), 1);
        h.step();
    }
    EXPECT_NEAR(glm::length(crateA.transform().position() - left), 0, kEps) << "no longer dragged";
    EXPECT_NEAR(glm::length(camera->transform().position() - camBefore), 0, kEps) << "nor does it pan";
    lift(from);
    // Gone for good: a new finger on it picks nothing.
    tapAt(screenOf(crateA.transform().position()));
    EXPECT_EQ(layer->GetSelectedPickable(), nullptr);
}

TEST_F(Picking, DeselectPickableTakesOnlyTheSelectedOneAndEndsItsDrag) {
    const glm::vec2 from = screenOf(*a);
    dragTo(from, from + glm::vec2(40, 0), 4);
    // Neither failed call may disturb the drag of A, which the successful call then ends.
    EXPECT_FALSE(layer->DeselectPickable(b));
    EXPECT_FALSE(layer->DeselectPickable(nullptr));
    EXPECT_TRUE(layer->DeselectPickable(a));
    EXPECT_FALSE(layer->DeselectPickable(a));
    const glm::vec3 left = a->transform().position();
    // The finger is still down and travels far, yet the crate must stay where the deselection left
    // it.
    h.move(from + glm::vec2(200, 0), 1);
    h.step();
    EXPECT_NEAR(glm::length(a->transform().position() - left), 0, kEps);
    EXPECT_EQ(TouchCamera::active(), layer);
}

TEST_F(Picking, ASelectingListenerMayRefuseThePick) {
    // Destroying the marker inside the event makes it unusable, so select returns before storing
    // it and press leaves the finger free.
    layer->onSelecting.add([this](Pickable& p) { layer->DeselectPickable(&p), destroy(p); });
    GameObject& crateB = b->gameObject();
    const glm::vec2 from = screenOf(*b);
    dragTo(from, from + glm::vec2(80, 0), 4);
    EXPECT_EQ(layer->GetSelectedPickable(), nullptr);
    // Checked in world space, because the free finger may pan the camera meanwhile.
    EXPECT_NEAR(crateB.transform().position().x, 4, kEps) << "a refused pick is not dragged";
}

TEST_F(Picking, FingersThatComeDownOverTheUiNeitherPickNorPan) {
    // The button moves over crate A, so the press lands on both.
    ui::rect(button->gameObject()).anchored({0, 0}, {0, 0}).at(screenOf(*a));
    // Lets the button's new place take effect before fingers land on it.
    h.step();
    const glm::vec3 camBefore = camera->transform().position();
    const glm::vec2 at = screenOf(*a);
    tapAt(at);
    tapAt(at, 0);  // the mouse, too
    EXPECT_EQ(clicks, 2) << "the button still gets its clicks";
    EXPECT_EQ(layer->GetSelectedPickable(), nullptr);
    // Zero events shows that crate A was not picked even for a moment.
    EXPECT_EQ(selecting, 0);
    // Held and dragged from the button out over the world: still ignored.
    dragTo(at, at + glm::vec2(0, 250), 10);
    lift(at + glm::vec2(0, 250));
    // A finger keeps the ignored role after leaving the button, so the long drag moves neither the
    // camera nor the crate.
    EXPECT_NEAR(glm::length(camera->transform().position() - camBefore), 0, kEps);
    EXPECT_NEAR(a->transform().position().x, 0, kEps);
}

TEST_F(Picking, PanningKeepsTheGroundUnderTheFingerAndStopsAtTheBounds) {
    const glm::quat rotation = camera->transform().rotation();
    const glm::vec2 from = screenOf({0, 0, 5});
    const glm::vec3 grabbed{0, 0, 5};
    // Steps of 10 pixels: the first stays within the slop and is lost, the second passes it and
    // pans. The ground point so ends about 90 pixels to the left, inside the 86 pixel limit
    // checked below.
    dragTo(from, from + glm::vec2(-100, 0), 10);
    // The slop swallows the first pixels; after it the ground point follows the finger.
    const glm::vec2 under = screenOf(grabbed);
    EXPECT_NEAR(under.y, from.y, 2.0f);
    EXPECT_LT(under.x, from.x - 100 + layer->tapSlop + 2);
    EXPECT_GT(layer->focusPoint().x, 0.5f) << "dragging left moves the view right";
    lift(from + glm::vec2(-100, 0));
    // Far past the bounds, both ways.
    // (The sweeps stay clear of the HUD button in the top-left corner.)
    for (int sweep = 0; sweep < 6; ++sweep) {
        // Left and up on the screen pushes the view towards greater x and smaller z. Repeating it
        // runs into both bounds, where further sweeps change nothing.
        dragTo({640, 360}, {300, 560}, 8);
        lift({300, 560});
    }
    EXPECT_NEAR(layer->focusPoint().x, layer->panMax.x, kEps);
    // The y of panMin holds the z bound.
    EXPECT_NEAR(layer->focusPoint().z, layer->panMin.y, kEps);
    for (int sweep = 0; sweep < 6; ++sweep) {
        // The opposite diagonal, towards smaller x and greater z.
        dragTo({300, 560}, {1200, 100}, 8);
        lift({1200, 100});
    }
    EXPECT_NEAR(layer->focusPoint().x, layer->panMin.x, kEps);
    EXPECT_NEAR(layer->focusPoint().z, layer->panMax.y, kEps);
    const glm::quat after = camera->transform().rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(rotation, after)), 1.0f, 1e-5f) << "panning never turns the camera";
}

TEST_F(Picking, TwoFingersZoomWithinTheDistanceBoundsAndNeverPick) {
    const float start = layer->distance();
    const glm::vec2 c = screenOf(*a);
    // Spreading over crate A: closer, and A is not picked (two fingers landed together).
    h.press(c - glm::vec2(20, 0), 1);
    // Both fingers land before the next step, so the layer counts two landings in one frame and
    // lets neither pick.
    h.press(c + glm::vec2(20, 0), 2);
    h.step();
    // The gap grows from 40 to 440 pixels, a total ratio of 11. That would bring 16.97 down to
    // about 1.5, so the clamp at minDistance takes hold on the way.
    for (int i = 1; i <= 10; ++i) {
        h.move(c - glm::vec2(20 + 20 * i, 0), 1);
        h.move(c + glm::vec2(20 + 20 * i, 0), 2);
        h.step();
    }
    EXPECT_LT(layer->distance(), start - 1);
    EXPECT_GE(layer->distance(), layer->minDistance - kEps);
    EXPECT_EQ(layer->GetSelectedPickable(), nullptr);
    h.release(c - glm::vec2(220, 0), 1);
    h.release(c + glm::vec2(220, 0), 2);
    h.step(2);
    EXPECT_EQ(layer->GetSelectedPickable(), nullptr) << "a pinch ends without a tap";
    // Much more spreading stops at the nearest distance; pinching far out at the farthest.
    // Two fingers about the screen's middle row go from `from` to `to` pixels apart.
    auto pinch = [&](float from, float to) {
        h.press({640 - from / 2, 360}, 1);
        h.press({640 + from / 2, 360}, 2);
        // This frame records the starting gap; the move after it then applies the whole ratio in
        // one frame.
        h.step();
        h.move({640 - to / 2, 360}, 1);
        h.move({640 + to / 2, 360}, 2);
        h.step();
        h.release({640 - to / 2, 360}, 1);
        h.release({640 + to / 2, 360}, 2);
        h.step(2);
    };
    // A ratio of 13.5 reaches the near bound from anywhere in the allowed range, since 30 / 13.5
    // is about 2.2.
    for (int round = 0; round < 3; ++round) pinch(80, 1080);
    EXPECT_NEAR(layer->distance(), layer->minDistance, kEps);
    // The ratio is 20 / 1080, so a distance of 8 would become 432 and is clamped to 30.
    for (int round = 0; round < 4; ++round) pinch(1080, 20);
    EXPECT_NEAR(layer->distance(), layer->maxDistance, kEps);
}

TEST_F(Picking, TheMouseWheelZoomsThroughTheEmulatedPinch) {
    const float start = layer->distance();
    h.input().injectPointerMove({640, 300});
    h.step();
    h.input().injectWheel(2);
    // Several frames let the emulated pinch play out.
    h.step(8);
    EXPECT_LT(layer->distance(), start - 1) << "turned away from the user: closer";
    // The reverse turn is compared with the closer view, not with the starting one.
    const float near = layer->distance();
    h.input().injectWheel(-2);
    h.step(8);
    EXPECT_GT(layer->distance(), near + 1);
    // Over the HUD button the wheel leaves the view alone.
    const float before = layer->distance();
    h.input().injectPointerMove(glm::vec2(button->transform().position()));  // overlay units are pixels
    h.step();
    h.input().injectWheel(3);
    h.step(8);
    // Fingers that land over the button are ignored, so gestures never has the two free ones that
    // a zoom needs.
    EXPECT_NEAR(layer->distance(), before, kEps);
}

// Uses its own harness, because the fixture's camera already starts within its bounds.
TEST(PickingBounds, AViewOutsideTheBoundsIsBroughtInsideOnTheFirstFrame) {
    testing::Harness other;
    TouchCamera* far = nullptr;
    other.loadBuilt("Far", [&](SceneBuilder& s) {
        // The view's middle is at x = 50 and about 113 units away, while the default bounds end at
        // 20 and 60. Both clamps must therefore act, in the single step below.
        GameObject& cam = s.object("Camera").at({50, 80, -80});
        cam.transform().lookAt({50, 0, 0});
        cam.add<render::Camera>();
        far = &cam.add<TouchCamera>();
    });
    other.step();
    EXPECT_NEAR(far->focusPoint().x, far->panMax.x, kEps);
    EXPECT_NEAR(far->distance(), far->maxDistance, kEps);
}

}  // namespace
}  // namespace platform::picking
