// The hover highlight through real pointer hover, and the transparent material set-up.
#include <gtest/gtest.h>

#include "behaviours/constants.h"
#include "behaviours/materials.h"
#include "behaviours/test_scenes.h"
#include "platform/physics/physics.h"
#include "platform/pointer/physics_raycaster.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/ui/builder.h"
#include "platform/ui/image.h"

namespace behaviours {
namespace {

namespace pf = platform;
namespace render = platform::render;
using pf::testing::Harness;

// Puts one 200 x 200 card with the highlight on a canvas. Colour and mode are set before the scene
// loads, because start() captures the colour on the first step; the material is shared with the
// component, so tests read its writes directly.
struct Hover {
    Harness h;
    std::shared_ptr<render::Material> material = render::Material::create(render::ShaderKind::Transparent);
    explicit Hover(float mode) {
        material->setColor({0.2f, 0.4f, 0.6f, 0.9f});
        material->setFloat(kRenderingModeProperty, mode);
        h.loadBuilt("Menu", [&](pf::SceneBuilder& b) {
            auto& canvas = pf::ui::canvas(b);
            auto& card = pf::ui::uiObject(canvas.gameObject(), "Card");
            pf::ui::rect(card).sized({200, 200});
            card.add<pf::ui::Image>();
            card.add<HoverAlphaHighlight>().material = material;
        });
        h.step();
    }
    // The step after the move lets the pointer handlers run before the caller reads the alpha.
    // (640, 360) has to hit the card and (50, 50) has to miss it.
    void over(bool inside) {
        h.move(inside ? glm::vec2(640, 360) : glm::vec2(50, 50));
        h.step();
    }
    float alpha() const { return material->color().a; }
};

TEST(HoverAlphaHighlight, DimsOnlyFadingMaterialsAndAlwaysRestoresOnExit) {
    struct Case {
        float mode;
        float alphaWhileOver;
    };
    // Mode 2 alone dims; 2.001 shows that the handler compares exactly instead of rounding. For
    // the other modes the enter handler returns before writing, so the alpha stays at the 1
    // written by start().
    const Case cases[] = {{2, 0.5f}, {0, 1}, {3, 1}, {2.001f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Hover s(c.mode);
        EXPECT_EQ(s.alpha(), 1) << "the first frame writes the deselected alpha";
        s.over(true);
        EXPECT_EQ(s.alpha(), c.alphaWhileOver);
        s.material->setColor({1, 1, 1, 0.3f});  // someone else's change
        s.over(false);
        // start() kept (0.2, 0.4, 0.6) with alpha 1 in place of 0.9, and the exit handler writes
        // that whole colour, so the white with alpha 0.3 set in between is lost.
        EXPECT_EQ(s.material->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1))
            << "the first frame's colour comes back";
    }
}

TEST(HoverAlphaHighlight, DimsA3DObjectUnderACameraThatCastsUiEvents) {
    Harness h;
    auto glass = render::Material::create(render::ShaderKind::Transparent, {0.3f, 0.6f, 1, 1});
    glass->setFloat(kRenderingModeProperty, 2);
    h.loadBuilt("Planets", [&](pf::SceneBuilder& b) {
        // The raycaster on the camera is what lets the sphere's collider receive pointer enter and
        // exit; there is no canvas in this scene.
        testing::mainCamera(b).gameObject().add<pf::pointer::PhysicsRaycaster>();
        auto& planet = b.object("Planet");
        planet.add<pf::SphereCollider>().setRadius(1);
        planet.add<HoverAlphaHighlight>().material = glass;
    });
    h.step();
    h.move({640, 360});
    h.step();
    EXPECT_EQ(glass->color().a, 0.5f);
    h.move({40, 40});
    h.step();
    EXPECT_EQ(glass->color().a, 1);
}

TEST(HoverAlphaHighlight, WithoutAMaterialItUsesItsRenderersOwnCopy) {
    Harness h;
    auto shared = render::Material::create(render::ShaderKind::Transparent, {1, 0, 0, 0.5f});
    render::MeshRenderer* renderer = nullptr;
    h.loadBuilt("Planets", [&](pf::SceneBuilder& b) {
        auto& g = b.object("Planet");
        renderer = &g.add<render::MeshRenderer>();
        renderer->sharedMaterial = shared;
        g.add<HoverAlphaHighlight>();
        // Bare has neither a material nor a renderer, so target() logs and returns null; sharing
        // the scene lets one step cover both cases.
        b.object("Bare").add<HoverAlphaHighlight>();
    });
    h.step();
    // start() writes the default deselected alpha of 1 to the copy that material() returns, while
    // the shared material keeps its 0.5.
    EXPECT_EQ(renderer->material().color().a, 1);
    EXPECT_EQ(shared->color().a, 0.5f) << "the asset is untouched";
    EXPECT_TRUE(h.logged("no material and no renderer"));
}

TEST(TransparentMaterialSetter, MakesTheRenderersOwnCopyBlendAndLeavesSiblingsAlone) {
    Harness h;
    auto glass = render::Material::create(render::ShaderKind::Lit, {0.5f, 0.8f, 1, 0.4f});
    render::MeshRenderer* clear = nullptr;
    render::MeshRenderer* solid = nullptr;
    h.loadBuilt("Base", [&](pf::SceneBuilder& b) {
        // Window and Wall start from the same asset, so a write to the shared material instead of
        // the copy would show up on Wall's side.
        for (const char* n : {"Window", "Wall"}) {
            auto& r = b.object(n).add<render::MeshRenderer>();
            r.mesh = render::Mesh::cube();
            r.sharedMaterial = glass;
            (std::string(n) == "Window" ? clear : solid) = &r;
        }
        clear->gameObject().add<TransparentMaterialSetter>();
        b.object("Bare").add<TransparentMaterialSetter>();
    });
    h.step();
    const render::Material& m = clear->drawMaterial();
    EXPECT_EQ(m.getFloat(kRenderingModeProperty), 3);
    EXPECT_EQ(m.srcBlend(), render::BlendMode::SrcAlpha);
    EXPECT_EQ(m.dstBlend(), render::BlendMode::OneMinusSrcAlpha);
    EXPECT_FALSE(m.zWrite());
    EXPECT_FALSE(m.isKeywordEnabled(kAlphaTestKeyword));
    EXPECT_TRUE(m.isKeywordEnabled(kAlphaBlendKeyword));
    EXPECT_FALSE(m.isKeywordEnabled(kAlphaPremultiplyKeyword));
    EXPECT_EQ(m.renderQueue(), render::RenderQueue::Transparent);
    EXPECT_TRUE(m.transparentQueue());

    EXPECT_EQ(solid->sharedMaterial, glass) << "the sibling keeps the asset";
    EXPECT_FALSE(glass->blends());
    EXPECT_TRUE(glass->zWrite());
    EXPECT_EQ(glass->renderQueue(), render::RenderQueue::Geometry);
    EXPECT_TRUE(h.logged("no renderer on the object"));
}

}  // namespace
}  // namespace behaviours
