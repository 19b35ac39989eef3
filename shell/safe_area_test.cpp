// The safe-area fitter keeps its panel's anchors on the safe rectangle, every frame.
#include <gtest/gtest.h>

#include "platform/core/display.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "shell/safe_area_fitter.h"
#include "shell/scenes/widgets.h"

namespace shell {
namespace {

using platform::testing::Harness;

// Display's size and safe area are static state that outlives a test, so the destructor puts them
// back to 1280x720 with no safe area. Without it the 0x0 screen set below could leak into whatever
// test runs next.
struct SafeAreaFixture : ::testing::Test {
    ~SafeAreaFixture() override {
        platform::Display::clearSafeArea();
        platform::Display::setSize({1280, 720});
    }
};

// Builds a one-panel scene and hands out the panel's rect. The pointer is filled in by the build
// callback and belongs to the scene inside `h`, so use it only while that harness lives. The
// offsets {10, 20} and {30, 40} are non-zero so that a fitter that reset them would be noticed.
platform::ui::RectTransform* fittedPanel(Harness& h) {
    platform::ui::RectTransform* out = nullptr;
    h.loadBuilt("Fit", [&](platform::SceneBuilder& s) {
        auto& canvas = scenes::kit::canvas(s);
        auto& panel = scenes::kit::node(s.scene(), "Panel", &canvas.gameObject());
        out = &scenes::kit::stretch(panel, {10, 20}, {30, 40});
        panel.add<SafeAreaFitter>();
    });
    return out;
}

// Expected anchors are the safe rectangle's near and far edges divided by the screen size. For
// "all sides" on 2000x1000, min.x is 100 / 2000 = 0.05 and max.x is (100 + 1700) / 2000 = 0.9.
TEST_F(SafeAreaFixture, AnchorsFollowTheSafeAreaAndOffsetsStay) {
    struct Case {
        const char* what;
        glm::ivec2 screen;
        platform::SafeArea safe;  // size 0: none set
        glm::vec2 min, max;
    };
    const Case cases[] = {
        {"no cut-outs", {2400, 1080}, {{0, 0}, {0, 0}}, {0, 0}, {1, 1}},
        {"left inset", {2400, 1080}, {{80, 0}, {2320, 1080}}, {80.f / 2400, 0}, {1, 1}},
        {"right inset", {2400, 1080}, {{0, 0}, {2300, 1080}}, {0, 0}, {2300.f / 2400, 1}},
        {"bottom inset", {1280, 720}, {{0, 48}, {1280, 672}}, {0, 48.f / 720}, {1, 1}},
        {"top inset", {1280, 720}, {{0, 0}, {1280, 690}}, {0, 0}, {1, 690.f / 720}},
        {"all sides", {2000, 1000}, {{100, 50}, {1700, 900}}, {0.05f, 0.05f}, {0.9f, 0.95f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h({.buildList = {}, .screenSize = c.screen});
        if (c.safe.size.x > 0)
            platform::Display::setSafeArea(c.safe);
        else
            platform::Display::clearSafeArea();
        platform::ui::RectTransform* panel = fittedPanel(h);
        ASSERT_NE(panel, nullptr);
        // Read before the first frame, while the fitter has not yet touched the rect.
        const glm::vec2 offMin = panel->offsetMin(), offMax = panel->offsetMax();
        h.step();
        EXPECT_NEAR(panel->anchorMin().x, c.min.x, 1e-6f);
        EXPECT_NEAR(panel->anchorMin().y, c.min.y, 1e-6f);
        EXPECT_NEAR(panel->anchorMax().x, c.max.x, 1e-6f);
        EXPECT_NEAR(panel->anchorMax().y, c.max.y, 1e-6f);
        EXPECT_EQ(panel->offsetMin(), offMin) << "offsets stay as the scene set them";
        EXPECT_EQ(panel->offsetMax(), offMax);
    }
}

TEST_F(SafeAreaFixture, FollowsChangesEveryFrameAndAZeroScreenChangesNothing) {
    Harness h({.buildList = {}, .screenSize = {2400, 1080}});
    platform::Display::setSafeArea({{80, 0}, {2320, 1080}});
    platform::ui::RectTransform* panel = fittedPanel(h);
    h.step();
    EXPECT_NEAR(panel->anchorMin().x, 80.f / 2400, 1e-6f);

    // A rotation-like change: the next frame follows it.
    platform::Display::setSafeArea({{0, 0}, {2300, 1080}});
    h.step();
    EXPECT_NEAR(panel->anchorMin().x, 0, 1e-6f);
    EXPECT_NEAR(panel->anchorMax().x, 2300.f / 2400, 1e-6f);

    // Minimised: 0x0. The anchors keep their last values; nothing divides by zero.
    const glm::vec2 min = panel->anchorMin(), max = panel->anchorMax();
    // Size and safe area both go to zero, so a division by the screen size would give 0 / 0.
    // Several frames are stepped because the fitter runs again on each one.
    platform::Display::setSize({0, 0});
    platform::Display::setSafeArea({{0, 0}, {0, 0}});
    h.step(3);
    EXPECT_EQ(panel->anchorMin(), min);
    EXPECT_EQ(panel->anchorMax(), max);
    EXPECT_FALSE(std::isnan(panel->anchorMin().x));
}

}  // namespace
}  // namespace shell
