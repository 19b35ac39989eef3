// UI colours and alphas driven by animation curves through the registered properties.
#include <gtest/gtest.h>

#include "platform/anim/animation.h"
#include "platform/testing/harness.h"
#include "platform/ui/anim_properties.h"
#include "platform/ui/builder.h"
#include "platform/ui/image.h"

using namespace platform;

// Plays one clip that drives two targets, then checks them halfway and at the end. Thirty steps
// reach the middle of the curves, so the image alpha going from 1 to 0 reads 0.5 and the group
// alpha going from 1 to 0.5 reads 0.75.
TEST(UiProperties, AnimationFadesAnImageAndACanvasGroup) {
    platform::testing::Harness h;  // the engine registers the UI properties
    ui::Image* image = nullptr;
    ui::CanvasGroup* group = nullptr;
    Animation* anim = nullptr;
    h.loadBuilt("Fade", [&](SceneBuilder& b) {
        ui::Canvas& canvas = ui::canvas(b);
        GameObject& panel = ui::uiObject(canvas.gameObject(), "Panel");
        group = panel.addComponent<ui::CanvasGroup>();
        GameObject& pic = ui::uiObject(panel, "Picture");
        image = pic.addComponent<ui::Image>();
        image->color = {1, 0.5f, 0.25f, 1};
        auto clip = std::make_shared<AnimationClip>("FadeOut");
        // The Animation sits on the panel, so the picture is addressed by its name below that
        // object.
        clip->alpha("Picture", "Image.color", {{0, 1}, {1, 0}})
            .floatProperty("", "CanvasGroup.alpha", AnimationCurve::linear({{0, 1}, {1, 0.5f}}));
        anim = panel.addComponent<Animation>();
        anim->addClip(clip);
    });
    anim->play("FadeOut");
    h.step(30);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4);
    // The curve drives the alpha channel alone, so green must keep the value set while building.
    EXPECT_FLOAT_EQ(image->color.g, 0.5f);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-4);
    h.step(30);
    EXPECT_NEAR(image->color.a, 0.f, 1e-4);
    EXPECT_FALSE(h.logged("no colour property"));
}
