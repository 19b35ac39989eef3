// The canvas follower and the safe-area anchors.
#include <gtest/gtest.h>

#include "behaviours/layout_followers.h"
#include "behaviours/test_scenes.h"
#include "platform/core/display.h"
#include "platform/ui/builder.h"
#include "platform/ui/rect_transform.h"

namespace behaviours {
namespace {

namespace pf = platform;
using pf::testing::Harness;

TEST(CanvasPositionFollower, TakesTheFollowedPositionOnlyEveryFrame) {
    Harness h;
    pf::Transform* slot = nullptr;
    pf::Transform* planet = nullptr;
    h.loadBuilt("Planets", [&](pf::SceneBuilder& b) {
        auto& canvas = pf::ui::canvas(b);
        slot = &pf::ui::uiObject(canvas.gameObject(), "Slot").transform();
        pf::ui::rect(slot->gameObject()).setAnchoredPosition({-200, 50});
        // Turned and scaled unlike the slot, so a follower that copied more than the position
        // would be caught below.
        auto& g = b.object("Planet").rotated({0, 30, 0}).scaled(3);
        g.add<CanvasPositionFollower>().canvasTransform = slot;
        planet = &g.transform();
        // This follower has no target and supplies the warning checked at the end, without
        // disturbing the planet.
        b.object("Loose").add<CanvasPositionFollower>();
    });
    h.step();
    EXPECT_EQ(planet->position(), slot->position());
    // Moved after the first match, so a follower that copied the position only once would now be
    // left behind.
    pf::ui::rect(slot->gameObject()).setAnchoredPosition({300, -20});
    h.step();
    EXPECT_EQ(planet->position(), slot->position());
    EXPECT_NEAR(planet->eulerAngles().y, 30, 1e-3f);
    EXPECT_EQ(planet->localScale(), glm::vec3(3));
    EXPECT_TRUE(h.logged("nothing to follow"));
}

struct SafeArea : ::testing::Test {
    // The display settings are static and outlast the harness, so they are put back here for the
    // tests that follow, even when a check fails.
    ~SafeArea() override {
        pf::Display::clearSafeArea();
        pf::Display::setSize({1280, 720});
    }
};

TEST_F(SafeArea, AnchorsCoverTheSafeRectangleAndFollowARotation) {
    Harness h(testing::screenOf(2400, 1080));
    pf::ui::RectTransform* hud = nullptr;
    h.loadBuilt("Hud", [&](pf::SceneBuilder& b) {
        auto& canvas = pf::ui::canvas(b);
        auto& panel = pf::ui::uiObject(canvas.gameObject(), "Hud");
        // Margins of 8 become offsets of (8, 8) and (-8, -8); being non-zero, they show whether
        // fitting the anchors disturbs them.
        hud = &pf::ui::rect(panel).fill({8, 8}, {8, 8});
        panel.add<SafeAreaAnchorUpdater>();
    });
    h.step();
    EXPECT_EQ(hud->anchorMin(), glm::vec2(0, 0)) << "no cut-outs: the whole screen";
    EXPECT_EQ(hud->anchorMax(), glm::vec2(1, 1));

    // A notched phone held sideways: the notch on the left, the gesture bar at the bottom.
    pf::Display::setSafeArea({{132, 63}, {2268 - 132, 1080 - 63}});
    // The area starts at (132, 63) and is 2136 x 1017, so it ends at (2268, 1080): the anchors run
    // from (0.055, 0.0583) to (0.945, 1).
    h.step();
    EXPECT_NEAR(hud->anchorMin().x, 132.f / 2400, 1e-6f);
    EXPECT_NEAR(hud->anchorMin().y, 63.f / 1080, 1e-6f);
    EXPECT_NEAR(hud->anchorMax().x, 2268.f / 2400, 1e-6f);
    EXPECT_NEAR(hud->anchorMax().y, 1, 1e-6f);
    EXPECT_EQ(hud->offsetMin(), glm::vec2(8, 8)) << "offsets stay";
    EXPECT_EQ(hud->offsetMax(), glm::vec2(-8, -8));

    // Turned upright: the notch at the top.
    pf::Display::setSize({1080, 2400});
    pf::Display::setSafeArea({{0, 63}, {1080, 2400 - 63 - 132}});
    // The height is now 2400 - 63 - 132 = 2205, which puts the top edge at 2268 and its anchor at
    // 0.945.
    h.step();
    EXPECT_NEAR(hud->anchorMin().y, 63.f / 2400, 1e-6f);
    EXPECT_NEAR(hud->anchorMax().y, (2400.f - 132) / 2400, 1e-6f);
    EXPECT_NEAR(hud->anchorMax().x, 1, 1e-6f);

    // A minimised window keeps the last anchors.
    const glm::vec2 min = hud->anchorMin();
    // Fractions of a zero-sized screen would mean dividing by zero, so the anchors have to stay as
    // they were.
    pf::Display::setSize({0, 0});
    h.step();
    EXPECT_EQ(hud->anchorMin(), min);
}

TEST(SafeAreaAnchorUpdater, AnObjectWithoutARectSaysSoOnce) {
    Harness h;
    h.loadBuilt("Hud", [](pf::SceneBuilder& b) { b.object("Plain").add<SafeAreaAnchorUpdater>(); });
    // Five frames make five failed updates, but warned_ lets only the first one log.
    h.step(5);
    EXPECT_EQ(testing::loggedTimes(h, "no RectTransform"), 1);
}

}  // namespace
}  // namespace behaviours
