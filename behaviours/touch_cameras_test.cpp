// The drag-pan and plane touch cameras under injected fingers, on a 1280 x 720 screen.
#include <gtest/gtest.h>

#include <cmath>

#include "behaviours/test_scenes.h"
#include "behaviours/touch_cameras.h"
#include "platform/core/math.h"

namespace behaviours {
namespace {

namespace pf = platform;
namespace render = platform::render;
using pf::testing::Harness;
using testing::expectNear;
using testing::mainCamera;

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// ---- OrthoDragPanCamera ----

TEST(OrthoDragPanCamera, KeepsThePressedWorldPointUnderThePointer) {
    Harness h;
    render::Camera* camera = nullptr;
    h.loadBuilt("Map", [&](pf::SceneBuilder& b) {
        camera = &mainCamera(b, {3, 1, -10}, true, 5);
        b.object("Panner").add<OrthoDragPanCamera>();
    });
    h.step();
    const glm::vec3 start = camera->transform().position();

    h.press({640, 360});
    h.step(10);
    EXPECT_EQ(camera->transform().position(), start) << "a press without movement pans nothing";
    h.release({640, 360});
    h.step();

    // 100 pixels right: the view is 10 units over 720 pixels, so the camera goes left by 100 x 10 / 720.
    const glm::vec3 grabbed = camera->screenToWorldPoint({600, 300, 0});
    h.drag({600, 300}, {700, 300}, 8);
    // An orthographic size of 5 is half the view height, hence 10 units over 720 pixels and a
    // shift of about 1.39 units.
    expectNear(camera->transform().position(), start - glm::vec3(100 * 10.f / 720, 0, 0), 1e-3f);
    // The point was taken before the drag and is projected through the moved camera, so it has to
    // appear where the pointer ended.
    const glm::vec3 under = camera->worldToScreenPoint(grabbed);
    EXPECT_NEAR(under.x, 700, 0.01f);
    EXPECT_NEAR(under.y, 300, 0.01f);
}

TEST(OrthoDragPanCamera, WithoutAMainCameraItSaysSoOnce) {
    Harness h;
    h.loadBuilt("Map", [](pf::SceneBuilder& b) { b.object("Panner").add<OrthoDragPanCamera>(); });
    // The drag spans several frames, each of which finds no camera, yet only one line may be
    // logged.
    h.drag({600, 300}, {700, 300}, 4);
    EXPECT_EQ(testing::loggedTimes(h, "no main camera to pan"), 1);
}

// ---- PlaneTouchCamera ----

// A camera 10 above the ground plane looking straight down (screen right = +X, screen up = +Z).
struct Board {
    Harness h;
    render::Camera* camera = nullptr;
    PlaneTouchCamera* touch = nullptr;
    // A pitch of 90 degrees looks down at the plane; tests pass -90 to look up, so that every ray
    // misses it.
    explicit Board(bool rotate = false, glm::vec3 cameraEuler = {90, 0, 0}) {
        h.loadBuilt("Board", [&](pf::SceneBuilder& b) {
            camera = &mainCamera(b, {0, 10, 0});
            camera->transform().setEulerAngles(cameraEuler);
            // Left at the origin without rotation, the object gives the plane y = 0 with normal
            // (0, 1, 0), which is what groundUnder() assumes.
            touch = &b.object("Ground").add<PlaneTouchCamera>();
            touch->Rotate = rotate;
        });
        h.step();
    }
    glm::vec3 position() const { return camera->transform().position(); }
    // The ground point under a screen position (y = 0 plane).
    glm::vec3 groundUnder(glm::vec2 screen) const {
        // Finds the crossing with y = 0 on its own instead of asking the component, so an error in
        // planeHit() can't hide itself. From 10 up with a straight-down ray, t = -10 / -1 = 10. It
        // doesn't reject crossings behind the camera, so it is only meaningful while looking down.
        render::Ray r = camera->screenPointToRay(screen);
        return r.getPoint(-r.origin.y / r.direction.y);
    }
};

TEST(PlaneTouchCamera, OneFingerKeepsItsGroundPointUnderIt) {
    Board b;
    const glm::vec2 from{500, 300};
    const glm::vec3 grabbed = b.groundUnder(from);
    b.h.press(from);
    b.h.step();
    for (int i = 1; i <= 10; ++i) {
        const glm::vec2 at = from + glm::vec2(20, 12) * static_cast<float>(i);
        b.h.move(at);
        b.h.step();
        // Compared with the point of the original press on each of the ten steps, not with the
        // previous step, so small errors that add up would show.
        expectNear(b.groundUnder(at), grabbed, 1e-3f);
    }
    EXPECT_NEAR(b.position().y, 10, 1e-4f) << "panning stays on its height";
    EXPECT_EQ(b.touch->planeNormal(), glm::vec3(0, 1, 0));
}

TEST(PlaneTouchCamera, StationaryFingersAndMissedRaysMoveNothing) {
    {
        Board b;
        b.h.press({500, 300});
        b.h.step(10);
        EXPECT_EQ(b.position(), glm::vec3(0, 10, 0)) << "a held finger that does not move";
    }
    // Both paths run with missed rays. The pan gets a zero delta, and the four pinch points are
    // all the zero point, so the previous spread is 0 and the zoom is skipped before any division.
    Board away(false, {-90, 0, 0});  // looking up, away from the plane
    away.h.press({500, 300});
    away.h.step();
    for (int i = 1; i <= 5; ++i) {
        away.h.move({500.f + 30 * i, 300});
        away.h.press({700, 400.f + 10 * i}, 1);
        away.h.step();
    }
    EXPECT_EQ(away.position(), glm::vec3(0, 10, 0));
}

TEST(PlaneTouchCamera, PinchStepsOfNoChangeOrNoRatioAreSkipped) {
    struct Case {
        const char* what;
        glm::vec2 a0, b0, a1, b1;  // the two fingers' press and next positions
    };
    // The first finger stays put in each case, so panning adds nothing and any movement would come
    // from the pinch. The second case goes from 10 to 300 pixels, a ratio of 30; the last has a
    // previous spread of 0 and so no ratio at all.
    const Case cases[] = {
        {"fingers keep still: zoom 1", {500, 300}, {800, 300}, {500, 300}, {800, 300}},
        {"ratio above 10", {500, 300}, {510, 300}, {500, 300}, {800, 300}},
        {"fingers meet: ratio 0", {500, 300}, {800, 300}, {500, 300}, {500, 300}},
        // The desktop's emulated pinch: both fingers begin on the press point.
        {"both began on one point", {640, 360}, {640, 360}, {640, 360}, {640, 360}},
        {"then move apart", {640, 360}, {640, 360}, {640, 360}, {700, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rotation is switched on so that the cases also show that a skipped step doesn't twist
        // the camera.
        Board b(true);
        b.h.press(c.a0, 0);
        b.h.press(c.b0, 1);
        b.h.step();
        b.h.move(c.a1, 0);
        b.h.move(c.b1, 1);
        b.h.step();
        EXPECT_TRUE(finite(b.position()));
        EXPECT_EQ(b.position(), glm::vec3(0, 10, 0));
        EXPECT_LT(pf::math::angle(b.camera->transform().rotation(), pf::math::euler(90, 0, 0)), 1e-3f);
    }
}

TEST(PlaneTouchCamera, SpreadingMovesTowardTheFirstFingersPointByTheRatio) {
    Board b;
    b.h.press({640, 360}, 0);
    b.h.press({840, 360}, 1);
    b.h.step();
    // The spread goes from 200 to 400 pixels, so the height becomes 10 / 2 = 5.
    b.h.move({1040, 360}, 1);  // spread doubles
    b.h.step();
    // Finger 0 sits on the point under the camera: the camera halves its height above it.
    expectNear(b.position(), {0, 5, 0}, 1e-3f);
    // From 400 back to 200 pixels is a ratio of 0.5, and 5 / 0.5 = 10. Both spreads are cast from
    // the lowered camera, so the height cancels out of the ratio and the pinch reverses exactly.
    b.h.move({840, 360}, 1);  // back to the first spread (measured from the lowered camera)
    b.h.step();
    expectNear(b.position(), {0, 10, 0}, 1e-3f);
}

TEST(PlaneTouchCamera, TwistTurnsTheCameraSoTheSecondFingerKeepsItsPoint) {
    for (bool rotate : {false, true}) {
        SCOPED_TRACE(rotate);
        Board b(rotate);
        const glm::vec2 centre{640, 360};
        const float radius = 200;
        // The first finger is at the screen centre, directly under the camera, so the pivot of the
        // twist lies on the camera's own vertical axis.
        b.h.press(centre, 0);
        b.h.press(centre + glm::vec2(radius, 0), 1);
        b.h.step();
        const glm::vec3 grabbed = b.groundUnder(centre + glm::vec2(radius, 0));
        float degrees = 0;
        for (int i = 0; i < 10; ++i) {
            degrees += 3;  // counter-clockwise on the screen
            const float a = degrees * pf::math::kDeg2Rad;
            // The second finger keeps a constant distance from the first, which holds the zoom
            // ratio at 1 and leaves only the twist to act.
            const glm::vec2 at = centre + radius * glm::vec2(std::cos(a), std::sin(a));
            b.h.move(centre, 0);
            b.h.move(at, 1);
            b.h.step();
            // Without rotation the ground point is expected to slip from under the finger, so it
            // is checked only when the camera turns.
            if (rotate) expectNear(b.groundUnder(at), grabbed, 2e-3f);
        }
        const float turned = pf::math::angle(b.camera->transform().rotation(), pf::math::euler(90, 0, 0));
        // Ten steps of 3 degrees add up to 30; the tolerance leaves room for rounding over the ten
        // separate rotations.
        EXPECT_NEAR(turned, rotate ? 30 : 0, 0.05f);
        // Turning about a vertical line through the camera changes its heading but not its place,
        // so the position is the same with and without rotation.
        expectNear(b.position(), {0, 10, 0}, 1e-3f);
    }
}

TEST(PlaneTouchCamera, TwistSignFollowsTheNormal) {
    struct Case {
        const char* what;
        glm::vec3 now, before, normal;
        float degrees;
    };
    // In the first case (1, 0, 0) x (0, 0, -1) = (0, 1, 0), which lies along the normal, so the
    // angle is +90. Reversing either the second vector or the normal flips the sign, and reversing
    // both restores it. The last vector's squared length, 1e-14, is under the 1e-10 limit.
    const Case cases[] = {
        {"cross product along the normal is positive", {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 90},
        {"against it is negative", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -90},
        {"the other side of the plane flips it", {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 90},
        {"no turn", {2, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0},
        {"a zero vector gives no angle", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0},
        {"a nearly zero one too", {1, 0, 0}, {1e-7f, 0, 0}, {0, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(twistDegrees(c.now, c.before, c.normal), c.degrees, 1e-3f);
    }
}

}  // namespace
}  // namespace behaviours
