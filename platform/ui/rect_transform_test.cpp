/*
 * Checks rectangle layout inside a parent, conversion between screen and local points, and
 * safe-area anchors against positions worked out by hand. The fixture tests build small object
 * trees in a World of their own, several under a 400 x 200 parent centred on the world origin, so
 * expected corners read as plain offsets from the centre. The last test writes the static Display
 * record, lets fitToSafeArea read it back through Screen, and puts a plain state back when it
 * ends.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/world.h"
#include "platform/ui/screen.h"

namespace platform::ui {
namespace {

// gtest builds a new fixture for each test, so rectangles from one test can't disturb the layout
// of another. The references handed out belong to objects in `world` and end with it.
struct RectFixture : ::testing::Test {
    World world;
    RectTransform& make(const char* name, RectTransform* parent = nullptr) {
        GameObject& g =
            world.createObject(world.activeScene(), name, parent, std::make_unique<RectTransform>());
        // rectOf gives null for a plain Transform; the dereference holds because the object was
        // just created with a RectTransform.
        return *rectOf(g);
    }
    // Parent: 400 x 200, pivot at its centre, at the world origin.
    RectTransform& parent() {
        RectTransform& p = make("Parent");
        // Anchors and pivot keep their 0.5 defaults and there is no parent rectangle, so sizeDelta
        // is the whole size and the corners land at (-200, -100) and (200, 100).
        p.setSizeDelta({400, 200});
        return p;
    }
};

// Compares only bottom-left (0) and top-right (2), which is enough for an unrotated rectangle; a
// turned one would need the other corners too.
void expectCorners(const RectTransform& r, glm::vec2 min, glm::vec2 max, const char* what) {
    glm::vec3 c[4];
    r.worldCorners(c);
    EXPECT_NEAR(c[0].x, min.x, 1e-3) << what;
    EXPECT_NEAR(c[0].y, min.y, 1e-3) << what;
    EXPECT_NEAR(c[2].x, max.x, 1e-3) << what;
    EXPECT_NEAR(c[2].y, max.y, 1e-3) << what;
}

TEST_F(RectFixture, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        glm::vec2 min, max;  // expected world corners (parent spans -200..200 x -100..100)
    };
    // Expected corners come from min = anchor reference + anchoredPosition - size * pivot. Full
    // stretch: 400 - 20 = 380 by 200 - 40 = 160 around the centre, so 190 and 80 each way.
    // Off-centre pivot: the reference is (0, -100) and x runs from -0.25 * 80 = -20 to 60.
    const Case cases[] = {
        {"centred point anchor", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {-50, -25}, {50, 25}},
        {"bottom-left corner, pivot bl",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {-190, -80},
         {-90, -30}},
        {"full stretch with insets", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {-190, -80}, {190, 80}},
        {"top-right, pivot tr", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {145, 45}, {195, 95}},
        {"horizontal stretch, pivot top",
         {0, .5f},
         {1, .5f},
         {.5f, 1},
         {0, 10},
         {0, 30},
         {-200, -20},
         {200, 10}},
        {"middle half, pivot bl", {.25f, .25f}, {.75f, .75f}, {0, 0}, {0, 0}, {0, 0}, {-100, -50}, {100, 50}},
        {"point anchor, off-centre pivot",
         {.5f, 0},
         {.5f, 0},
         {.25f, 0},
         {0, 0},
         {80, 40},
         {-20, -100},
         {60, -60}},
    };
    RectTransform& p = parent();
    for (const Case& c : cases) {
        RectTransform& r = make(c.what, &p);
        r.setAnchors(c.anchorMin, c.anchorMax);
        r.setPivot(c.pivot);
        r.setSizeDelta(c.sizeDelta);
        r.setAnchoredPosition(c.anchoredPosition);
        expectCorners(r, c.min, c.max, c.what);
        // Compared exactly: layout writes the local position, and that write must not come back as
        // a slightly rounded anchoredPosition.
        EXPECT_EQ(r.anchoredPosition(), c.anchoredPosition) << c.what;
    }
}

TEST_F(RectFixture, SettingAnchorsKeepsOffsetsSoZeroOffsetsCoverTheAnchors) {
    RectTransform& p = parent();
    RectTransform& r = make("Panel", &p);
    r.fill();
    EXPECT_EQ(r.offsetMin(), glm::vec2(0, 0));
    EXPECT_EQ(r.offsetMax(), glm::vec2(0, 0));
    // With zero offsets the corners sit on the anchors: x from -200 + 0.1 * 400 = -160 to 160, y
    // from the bottom edge at -100 to the middle at 0.
    r.setAnchors({0.1f, 0}, {0.9f, 0.5f});
    EXPECT_EQ(r.offsetMin(), glm::vec2(0, 0));
    EXPECT_EQ(r.offsetMax(), glm::vec2(0, 0));
    expectCorners(r, {-160, -100}, {160, 0}, "re-anchored");

    // Offsets set by the scene survive re-anchoring too.
    r.setOffsetMin({8, 4});
    r.setOffsetMax({-8, -4});
    r.setAnchors({0, 0}, {1, 1});
    EXPECT_NEAR(r.offsetMin().x, 8, 1e-4);
    EXPECT_NEAR(r.offsetMax().y, -4, 1e-4);
    expectCorners(r, {-192, -96}, {192, 96}, "inset after re-anchoring");
}

TEST_F(RectFixture, OffsetSettersMoveOneCornerOnly) {
    RectTransform& p = parent();
    RectTransform& r = make("Box", &p);
    r.setSizeDelta({100, 100});
    // The size becomes 130 x 70, so with a centred pivot anchoredPosition has to move to (-15, 15)
    // for the other corner to hold still.
    r.setOffsetMin({-80, -20});  // lower-left corner moves, upper-right stays at (50, 50)
    expectCorners(r, {-80, -20}, {50, 50}, "offsetMin");
    r.setOffsetMax({90, 60});
    expectCorners(r, {-80, -20}, {90, 60}, "offsetMax");
}

TEST_F(RectFixture, ChildrenFollowWhenTheParentResizes) {
    RectTransform& p = parent();
    RectTransform& stretched = make("Stretched", &p);
    stretched.fill({10, 10}, {10, 10});
    RectTransform& corner = make("Corner", &stretched);
    corner.setAnchors({1, 1}, {1, 1});
    corner.setPivot({1, 1});
    corner.setSizeDelta({20, 20});
    corner.setAnchoredPosition({0, 0});

    // Resized after the tree is built, so the new layout has to travel down two levels: the
    // child's corner goes to 400 - 10 = 390, and the grandchild pinned there follows.
    p.setSizeDelta({800, 400});
    expectCorners(stretched, {-390, -190}, {390, 190}, "stretched after resize");
    expectCorners(corner, {370, 170}, {390, 190}, "grandchild keeps its corner");
}

TEST_F(RectFixture, WritingTheLocalPositionMovesTheAnchoredPosition) {
    RectTransform& p = parent();
    RectTransform& r = make("Dragged", &p);
    r.setAnchors({0, 0}, {0, 0});
    r.setLocalPosition({-150, -50, 0});
    // Anchor reference is the parent's lower-left corner (-200, -100).
    EXPECT_NEAR(r.anchoredPosition().x, 50, 1e-4);
    EXPECT_NEAR(r.anchoredPosition().y, 50, 1e-4);
    // The parent's left edge moves from -200 to -300 while the stored 50 stays, giving -300 + 50 =
    // -250.
    p.setSizeDelta({600, 200});
    EXPECT_NEAR(r.localPosition().x, -250, 1e-4) << "keeps its distance from the moved anchor";
}

TEST_F(RectFixture, ScreenPointsAndLocalPointsRoundTrip) {
    // An overlay-style root: world units are pixels.
    RectTransform& root = make("Root");
    root.setSizeDelta({1280, 720});
    // Half of 1280 x 720 puts the root's lower-left corner at the world origin, and the child's
    // pivot at (640 + 100, 360 + 50) = (740, 410).
    root.setPosition({640, 360, 0});
    RectTransform& r = make("Turned", &root);
    r.setSizeDelta({200, 100});
    r.setAnchoredPosition({100, 50});
    r.setLocalEulerAngles({0, 0, 90});
    r.setLocalScale({2, 2, 1});

    glm::vec2 local;
    ASSERT_TRUE(r.screenPointToLocalPoint({740, 410}, nullptr, local));  // its pivot
    EXPECT_NEAR(local.x, 0, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    // Local +X points up the screen after the quarter turn, scaled by 2.
    ASSERT_TRUE(r.screenPointToLocalPoint({740, 430}, nullptr, local));
    EXPECT_NEAR(local.x, 10, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    // (30, -20) scales to (60, -40) and turns to (40, 60), so the screen point is (780, 470)
    // before the way back.
    glm::vec2 back = r.localPointToScreenPoint({30, -20}, nullptr);
    ASSERT_TRUE(r.screenPointToLocalPoint(back, nullptr, local));
    EXPECT_NEAR(local.x, 30, 1e-3);
    EXPECT_NEAR(local.y, -20, 1e-3);

    // The turn sends local +Y to screen -X, so each pixel to the right lowers local y by 0.5, and
    // the half height of 50 is used up after 100 pixels.
    EXPECT_TRUE(r.containsScreenPoint({740 + 99, 410}, nullptr));    // local y -49.5
    EXPECT_FALSE(r.containsScreenPoint({740 + 101, 410}, nullptr));  // local y -50.5: outside
    EXPECT_TRUE(r.containsScreenPoint({740, 410 + 199}, nullptr));   // local x 99.5
}

TEST(SafeAreaAnchors, SafeRectOverScreenGivesAnchors) {
    struct Case {
        const char* what;
        Rect safe;
        glm::vec2 screen;
        glm::vec2 min, max;
    };
    // The max anchors use the far edge, not the size: for the portrait row 102 + 2376 = 2478 out
    // of 2532.
    const Case cases[] = {
        {"no cut-outs", {0, 0, 1280, 720}, {1280, 720}, {0, 0}, {1, 1}},
        {"80 px inset at the left", {80, 0, 2320, 1080}, {2400, 1080}, {80.f / 2400, 0}, {1, 1}},
        {"portrait notch and home bar",
         {0, 102, 1170, 2376},
         {1170, 2532},
         {0, 102.f / 2532},
         {1, 2478.f / 2532}},
        {"inset on both sides", {132, 0, 2268, 1170}, {2532, 1170}, {132.f / 2532, 0}, {2400.f / 2532, 1}},
    };
    for (const Case& c : cases) {
        auto a = safeAreaAnchors(c.safe, c.screen);
        ASSERT_TRUE(a.has_value()) << c.what;
        EXPECT_NEAR(a->min.x, c.min.x, 1e-6) << c.what;
        EXPECT_NEAR(a->min.y, c.min.y, 1e-6) << c.what;
        EXPECT_NEAR(a->max.x, c.max.x, 1e-6) << c.what;
        EXPECT_NEAR(a->max.y, c.max.y, 1e-6) << c.what;
    }
    EXPECT_FALSE(safeAreaAnchors({0, 0, 0, 0}, {0, 0}).has_value()) << "a 0x0 screen changes nothing";
    EXPECT_FALSE(safeAreaAnchors({0, 0, 10, 10}, {100, 0}).has_value()) << "no height, no anchors";
}

TEST_F(RectFixture, FittingToTheSafeAreaFollowsARotation) {
    RectTransform& root = make("Canvas");
    root.setSizeDelta({2400, 1080});
    RectTransform& panel = make("Panel", &root);
    panel.fill();
    Display::setSize({2400, 1080});
    Display::setSafeArea({{80, 0}, {2320, 1080}});
    ASSERT_TRUE(fitToSafeArea(panel));
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_NEAR(panel.anchorMin().x, 80.f / 2400, 1e-6);
    EXPECT_EQ(panel.offsetMin(), glm::vec2(0, 0)) << "offsets are left as the scene set them";

    Display::setSize({1080, 2400});
    // The safe area now starts at the origin and stops 100 pixels short of the top, so only the
    // upper anchor leaves the screen edge.
    Display::setSafeArea({{0, 0}, {1080, 2300}});
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait)
        << "a landscape-to-portrait resize is a rotation";
    ASSERT_TRUE(fitToSafeArea(panel));
    EXPECT_EQ(panel.anchorMin(), glm::vec2(0, 0));
    EXPECT_NEAR(panel.anchorMax().y, 2300.f / 2400, 1e-6);

    Display::setSize({0, 0});
    glm::vec2 before = panel.anchorMax();
    EXPECT_FALSE(fitToSafeArea(panel));
    EXPECT_EQ(panel.anchorMax(), before);

    // Display is reached through static calls, so its values outlive this test; clear the override
    // and set an ordinary size for whatever runs next.
    Display::clearSafeArea();
    Display::setSize({1280, 720});
}

}  // namespace
}  // namespace platform::ui
