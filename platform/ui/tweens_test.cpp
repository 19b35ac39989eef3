// UI colour, alpha and anchor tweens on a real canvas, stepped headless.
#include <gtest/gtest.h>

#include "platform/testing/harness.h"
#include "platform/time/time.h"
#include "platform/ui/builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/tweens.h"

namespace {

using platform::SceneBuilder;
using platform::testing::Harness;
namespace tw = platform::tween;
namespace ui = platform::ui;

// Gives each test a fresh scene with a stretched panel that carries a group and an image, and a
// text child.
class TweenUiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadBuilt("UI", [this](SceneBuilder& b) {
            ui::Canvas& c = ui::canvas(b);
            auto& panelObj = ui::uiObject(c.gameObject(), "Panel");
            panel = &ui::rect(panelObj);
            panel->fill();
            group = &panelObj.add<ui::CanvasGroup>();
            image = &panelObj.add<ui::Image>();
            auto& label = ui::uiObject(panelObj, "Label");
            text = &label.add<ui::Text>();
        });
    }
    Harness h;
    // These point at components that belong to the scene in the harness, so they are usable only
    // after SetUp has built it and until the component is destroyed.
    ui::RectTransform* panel = nullptr;
    ui::CanvasGroup* group = nullptr;
    ui::Image* image = nullptr;
    ui::Text* text = nullptr;
};

TEST_F(TweenUiFixture, ColourAndAlphaTweensOfGraphicsAndGroups) {
    image->color = {1, 0, 0, 1};
    tw::color(*image, {0, 0, 1, 0.5f}, 0.5f);
    tw::fade(*text, 0.0f, 0.5f);
    tw::fade(*group, 0.25f, 0.5f);
    // Taken before the first step, so it holds the colour the fade must preserve.
    const glm::vec3 textRgb = glm::vec3(text->color);
    // Fifteen steps are half of the 0.5 second tweens, so values sit midway: image alpha 1 to 0.5
    // gives 0.75, group alpha 1 to 0.25 gives 0.625.
    h.step(15);
    EXPECT_NEAR(image->color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.a, 0.75f, 1e-4f);
    EXPECT_NEAR(text->color.a, 0.5f, 1e-4f);
    EXPECT_EQ(glm::vec3(text->color), textRgb);  // a fade leaves the colour alone
    EXPECT_NEAR(group->alpha, 0.625f, 1e-4f);
    h.step(15);
    // The end values are compared exactly, because a finished tween must land on its target
    // without rounding error.
    EXPECT_EQ(image->color, glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(text->color.a, 0.0f);
    EXPECT_EQ(group->alpha, 0.25f);
}

TEST_F(TweenUiFixture, PanelSlideSequenceOnUnscaledTimeWhilePaused) {
    // A panel leaves upwards (anchors to (0,1)-(1,2)) and the finish step then runs, as a
    // menu switch does, while the game is paused.
    platform::Time::setTimeScale(0);
    int finished = 0;
    auto seq = tw::NewTweenSequence();
    // The two anchor tweens run side by side for the first second; the last one starts after both.
    seq.append(tw::TweenRectVectorSecond(*panel, {1, 2}, 1.0f).setEase(tw::Ease::OutBounce))
        .join(tw::TweenRectVectorFirst(*panel, {0, 1}, 1.0f).setEase(tw::Ease::OutBounce).onComplete([&] {
            ++finished;
            panel->setAnchors({1, 0}, {2, 1});  // jump to the right-hand side
        }))
        .append(tw::anchors(*panel, {0, 0}, {1, 1}, 1.0f).setEase(tw::Ease::OutBounce));
    // With the time scale at 0, the sequence advances only because it runs on unscaled time.
    tw::SetTweenUnscaled(seq);
    h.step(30);
    // The panel starts at (0,0)-(1,1), so halfway through both y values have risen by the same
    // eased amount.
    EXPECT_NEAR(panel->anchorMin().y, platform::tween::evaluate(tw::Ease::OutBounce, 0.5f), 1e-4f);
    EXPECT_NEAR(panel->anchorMax().y, 1 + platform::tween::evaluate(tw::Ease::OutBounce, 0.5f), 1e-4f);
    h.step(30);
    EXPECT_EQ(finished, 1);
    // The callback's jump is still in place at the end of the first second, not overwritten by the
    // joined tweens.
    EXPECT_EQ(panel->anchorMin(), glm::vec2(1, 0));
    h.step(30);
    // The last member read its start where the finish step put the panel.
    EXPECT_NEAR(panel->anchorMin().x, 1 - platform::tween::evaluate(tw::Ease::OutBounce, 0.5f), 1e-4f);
    h.step(30);
    EXPECT_EQ(panel->anchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(panel->anchorMax(), glm::vec2(1, 1));
    EXPECT_FALSE(seq.active());
}

TEST_F(TweenUiFixture, AnchoredPositionAndAFadeWhoseImageIsDestroyed) {
    tw::anchoredPosition(*panel, {100, -50}, 0.5f);
    int completed = 0;
    tw::TweenImageFade(*image, 0.0f, 1.0f).setUnscaled().onComplete([&] { ++completed; });
    // The 30 steps cover the 0.5 second move with one to spare, while the one second fade is only
    // about half done.
    h.step(1 + 30);
    EXPECT_EQ(panel->anchoredPosition(), glm::vec2(100, -50));
    platform::destroy(*image);
    // Enough steps for the fade to have finished had its image survived. It must instead drop out
    // without calling onComplete and leave no active tween behind.
    h.step(60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tw::activeCount(), 0);
}

}  // namespace
