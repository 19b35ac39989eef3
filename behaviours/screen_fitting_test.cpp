// The screen-fitting components on screens of several shapes.
#include <gtest/gtest.h>

#include <set>

#include "behaviours/screen_fitting.h"
#include "behaviours/test_scenes.h"
#include "platform/render/sprite_renderer.h"

namespace behaviours {
namespace {

namespace pf = platform;
namespace render = platform::render;
using pf::testing::Harness;
using testing::mainCamera;
using testing::screenOf;
using testing::spriteOf;

// The expected size is 5 x target aspect / screen aspect on a screen narrower than the target,
// which keeps the visible width. On a screen as wide or wider, and for a target or a screen side
// that is not positive, the size must stay 5.
TEST(CameraAspectFitter, WidensTheViewOnlyOnNarrowerScreens) {
    struct Case {
        const char* what;
        glm::ivec2 screen;
        float targetAspect;
        float expectedSize;  // from 5
    };
    // On 1600 x 1200 the aspect is 1.333, or 0.75 of 1.778, so the size becomes 5 / 0.75 = 6.667
    // and the view is 2 x 6.667 x 1.333 = 17.78 units wide, just as it is at size 5 on 16:9.
    // Portrait 0.5625 needs 5 x 1.778 / 0.5625 = 15.8.
    const Case cases[] = {
        {"16:9 kept on 4:3", {1600, 1200}, 16.f / 9.f, 5 / 0.75f},
        {"16:9 kept on portrait 9:16", {720, 1280}, 16.f / 9.f, 5 * (16.f / 9.f) / (720.f / 1280.f)},
        {"2:1 is wider than 16:9", {2000, 1000}, 16.f / 9.f, 5},
        {"the same aspect", {1280, 720}, 16.f / 9.f, 5},
        {"no target", {1600, 1200}, 0, 5},
        {"a negative target", {1600, 1200}, -1, 5},
        {"a screen of no width", {0, 720}, 16.f / 9.f, 5},
        {"a screen of no height", {1280, 0}, 16.f / 9.f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(screenOf(c.screen.x, c.screen.y));
        render::Camera* camera = nullptr;
        h.loadBuilt("Hud", [&](pf::SceneBuilder& b) {
            camera = &mainCamera(b, {0, 0, -10}, true, 5);
            camera->gameObject().add<CameraAspectFitter>().targetAspect = c.targetAspect;
        });
        // A fitter that rescaled its own result on each frame would have reached 5 / 0.75 / 0.75 /
        // 0.75 = 11.85 by now in the 4:3 row.
        h.step(3);  // acts once, on the first frame
        EXPECT_NEAR(camera->orthographicSize, c.expectedSize, 1e-3f);
    }
}

TEST(SpriteScreenFiller, CoversTheViewFromTheSpritesOwnSizeEveryFrame) {
    struct Case {
        const char* what;
        glm::ivec2 screen;
        glm::ivec2 spritePixels;  // at 100 pixels per unit
        float expectedScale;      // camera of orthographic size 5: a view 10 units high
    };
    // The 4 x 1 unit sprite shows why the sprite's shape counts as well as the screen's: matching
    // the width would give 17.78 / 4 = 4.44 and cover only 4.44 of the 10 units of height.
    const Case cases[] = {
        // Screen aspect 1.778 >= 1: the width matches, (10 x 1.778) / 2 = 8.889.
        {"square sprite on 16:9", {1920, 1080}, {200, 200}, 10 * (1920.f / 1080.f) / 2},
        // Portrait 0.5625 < 1: the height matches, 10 / 2 = 5.
        {"square sprite on portrait", {1080, 1920}, {200, 200}, 5},
        // A 4:1 sprite is wider than the screen: its height matches, 10 / (2 x 0.5).
        {"wide sprite on 16:9", {1920, 1080}, {400, 100}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(screenOf(c.screen.x, c.screen.y));
        pf::Transform* background = nullptr;
        h.loadBuilt("Menu", [&](pf::SceneBuilder& b) {
            mainCamera(b, {0, 0, -10}, true, 5);
            auto& g = b.object("Background");
            g.add<render::SpriteRenderer>().sprite = spriteOf(c.spritePixels);
            g.add<SpriteScreenFiller>();
            background = &g.transform();
        });
        h.step();
        EXPECT_NEAR(background->localScale().x, c.expectedScale, 1e-3f);
        h.step(120);  // a scale taken from the drawn bounds would grow every frame
        EXPECT_NEAR(background->localScale().x, c.expectedScale, 1e-3f);
        // The scale is uniform: z has to follow x and not keep its initial 1.
        EXPECT_EQ(background->localScale().x, background->localScale().z);
    }
}

// Neither object can give a size to divide by: one sprite has no height and the other object has
// no renderer.
TEST(SpriteScreenFiller, SkipsWhatItCannotMeasure) {
    Harness h;
    h.loadBuilt("Menu", [&](pf::SceneBuilder& b) {
        mainCamera(b, {0, 0, -10}, true, 5);
        auto& flat = b.object("Flat");
        auto& s = flat.add<render::SpriteRenderer>();
        s.sprite = spriteOf({4, 4});
        // Only the rect is flattened, so the renderer and the sprite are both present and the zero
        // height is the one reason to skip the object.
        s.sprite->rect = {0, 0, 4, 0};
        flat.add<SpriteScreenFiller>();
        b.object("No renderer").add<SpriteScreenFiller>();
    });
    h.step(5);
    // Compared without a tolerance, because a skipped object's scale must not be written at all.
    EXPECT_EQ(h.find("Flat")->transform().localScale(), glm::vec3(1));
    EXPECT_TRUE(h.logged("no sprite renderer on the object"));
}

// The first part repeats the start with 30 seeds and collects the names shown. With an even choice
// among three, a given sprite would be absent from all 30 with a chance of (2/3)^30, about 5 in a
// million, so a missing name points to the choice and not to bad luck.
TEST(BackGroundChanger, ShowsOneOfItsSpritesChosenEvenly) {
    std::vector<std::shared_ptr<render::Sprite>> sprites = {
        spriteOf({2, 2}, "Nebula"), spriteOf({2, 2}, "Dust"), spriteOf({2, 2}, "Stars")};
    std::set<std::string> shown;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        pf::testing::HarnessOptions o;
        o.seed = seed;
        Harness h(o);
        render::SpriteRenderer* image = nullptr;
        h.loadBuilt("Menu", [&](pf::SceneBuilder& b) {
            auto& g = b.object("Background");
            image = &g.add<render::SpriteRenderer>();
            auto& changer = g.add<BackGroundChanger>();
            changer.sprites = sprites;
            changer.image = image;
        });
        h.step();
        // ASSERT and not EXPECT, because the next line dereferences the sprite.
        ASSERT_TRUE(image->sprite);
        shown.insert(image->sprite->name);
    }
    EXPECT_EQ(shown.size(), 3u) << "every background turns up over 30 starts";

    // The edge cases share one scene: a list of one leaves no choice, an empty list must leave the
    // renderer's sprite null, and a changer without an image has nowhere to show its pick.
    Harness h;
    h.loadBuilt("Menu", [&](pf::SceneBuilder& b) {
        auto& one = b.object("One");
        auto& changer = one.add<BackGroundChanger>();
        changer.sprites = {sprites[1]};
        changer.image = &one.add<render::SpriteRenderer>();
        auto& none = b.object("None");
        none.add<BackGroundChanger>().image = &none.add<render::SpriteRenderer>();
        b.object("Nowhere").add<BackGroundChanger>().sprites = sprites;
    });
    h.step();
    EXPECT_EQ(h.component<render::SpriteRenderer>("One")->sprite, sprites[1]);
    EXPECT_EQ(h.component<render::SpriteRenderer>("None")->sprite, nullptr);
    EXPECT_TRUE(h.logged("no sprites to choose from"));
    EXPECT_TRUE(h.logged("no sprite renderer to show the background"));
}

}  // namespace
}  // namespace behaviours
