// Headless render tests: camera maths, draw lists as the null renderer records them
// (visibility, ordering, materials), particles in scaled time, meshes and the overlay.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/display.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/null_renderer.h"
#include "platform/render/overlay.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality.h"
#include "platform/render/sprite_renderer.h"
#include "platform/testing/harness.h"
#include "platform/time/time.h"

namespace platform::render {
namespace {

using testing::Harness;

::testing::AssertionResult near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    // The distance is Euclidean over all three components and the limit is inclusive. A NaN in
    // either vector makes the comparison false, so it is reported as a mismatch and cannot pass by
    // accident.
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// GoogleTest builds a fresh fixture for each test, so the harness and its scene are not carried
// over. The camera and cube helpers are meant to run inside the loadBuilt callback; tests keep the
// address of the returned component for use after loading.
class RenderScene : public ::testing::Test {
protected:
    Harness h;
    NullRenderer* null() { return h.engine().backend<NullRenderer>(); }
    // Whatever its name, a camera made here gets the main camera tag, so a test that calls this
    // twice has two candidates for Camera::main(). The default position looks along +Z at the
    // origin from 10 units away.
    Camera& camera(SceneBuilder& s, const char* name = "Main Camera", glm::vec3 at = {0, 0, -10}) {
        auto& o = s.object(name).at(at);
        o.setTag(kMainCameraTag);
        return o.add<Camera>();
    }
    // Without a material argument each cube gets a new Standard material of its own. Tests about
    // batching or shared materials must therefore pass the same pointer in.
    MeshRenderer& cube(SceneBuilder& s, const char* name, glm::vec3 at,
                       std::shared_ptr<Material> m = nullptr) {
        auto& r = s.object(name).at(at).add<MeshRenderer>();
        r.mesh = Mesh::primitive(PrimitiveType::Cube);
        r.sharedMaterial = m ? std::move(m) : Material::create("Standard");
        return r;
    }
};

// ---------------------------------------------------------------- camera maths

struct RayCase {
    // Goes into SCOPED_TRACE, so a failing row can be told from the others.
    const char* what;
    bool ortho;
    glm::vec3 camPos, camEuler;
    // Viewport as x, y, width and height in fractions of the screen: {0.5, 0, 0.5, 1} is the right
    // half.
    glm::vec4 rect;
    // Pixels counted from the bottom-left corner, so y = 720 is the top edge.
    glm::vec2 screen;
    glm::vec3 wantOrigin;  // NaN x: not checked
    glm::vec3 wantDirection;
};

// One camera is loaded once and reconfigured for every row, then each pixel is checked in both
// directions: screen to ray, and screen to world and back.
TEST_F(RenderScene, ScreenPointsMapToRaysAndBack) {
    Camera* cam = nullptr;
    h.loadBuilt("T", [&](SceneBuilder& s) { cam = &camera(s); });
    // At depth 1 the top edge of the view is tan(30°), about 0.577, above the axis.
    const float t30 = std::tan(glm::radians(30.0f));  // half of the 60 degree default
    // About 1.778. The rows assume a 1280 by 720 screen, which puts the centre at pixel (640,
    // 360).
    const float aspect = 1280.0f / 720.0f;
    const float nan = std::nanf("");
    // Ray origins lie on the near plane, 0.3 in front of the camera: from z = -10 that is -9.7,
    // from x = 1 it is 1.3, and looking down from y = 5 it is 4.7. The orthographic half height is
    // 5, so the left edge is at -5 * 1.778, about -8.89. For the right-half viewport the centre
    // pixel is 640 + 320 = 960.
    const RayCase cases[] = {
        {"centre looks forward",
         false,
         {0, 0, -10},
         {0, 0, 0},
         {0, 0, 1, 1},
         {640, 360},
         {0, 0, -9.7f},
         {0, 0, 1}},
        {"top edge is half the fov up",
         false,
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 1, 1},
         {640, 720},
         {nan, 0, 0},
         glm::normalize(glm::vec3(0, t30, 1))},
        {"bottom-left corner",
         false,
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 1, 1},
         {0, 0},
         {nan, 0, 0},
         glm::normalize(glm::vec3(-t30 * aspect, -t30, 1))},
        {"yawed 90 looks along +x",
         false,
         {1, 2, 3},
         {0, 90, 0},
         {0, 0, 1, 1},
         {640, 360},
         {1.3f, 2, 3},
         {1, 0, 0}},
        {"pitched 90 looks down",
         false,
         {0, 5, 0},
         {90, 0, 0},
         {0, 0, 1, 1},
         {640, 360},
         {0, 4.7f, 0},
         {0, -1, 0}},
        {"ortho corner is offset, not angled",
         true,
         {0, 0, -10},
         {0, 0, 0},
         {0, 0, 1, 1},
         {0, 0},
         {-5 * aspect, -5, -9.7f},
         {0, 0, 1}},
        {"ortho top-right",
         true,
         {2, 0, -10},
         {0, 0, 0},
         {0, 0, 1, 1},
         {1280, 720},
         {2 + 5 * aspect, 5, -9.7f},
         {0, 0, 1}},
        {"right-half viewport: its centre",
         false,
         {0, 0, -10},
         {0, 0, 0},
         {0.5f, 0, 0.5f, 1},
         {960, 360},
         {0, 0, -9.7f},
         {0, 0, 1}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All four camera settings are written for every row because the camera still holds the
        // previous row's values. A row that skipped one would depend on the order of the table.
        cam->orthographic = c.ortho;
        cam->rect = c.rect;
        cam->transform().setPosition(c.camPos);
        cam->transform().setEulerAngles(c.camEuler);
        Ray r = cam->screenPointToRay(c.screen);
        EXPECT_TRUE(near(r.direction, c.wantDirection));
        // The rows with a NaN origin are the off-axis perspective ones, whose near-plane point is
        // not at the camera's x and y. Only their direction is checked here; the round trip below
        // still covers them.
        if (!std::isnan(c.wantOrigin.x)) {
            EXPECT_TRUE(near(r.origin, c.wantOrigin));
        }
        // Round trip: a point 7 units along the ray projects back onto the pixel.
        glm::vec3 world = cam->screenToWorldPoint({c.screen, 7});
        glm::vec3 back = cam->worldToScreenPoint(world);
        // The tolerance is wider than the default because x and y are pixels, with values up to
        // 1280, and have been through two projections. 0.02 is still far below one pixel.
        EXPECT_TRUE(near(back, {c.screen, 7}, 2e-2f));
        // screenToWorldPoint lies on the ray.
        glm::vec3 along = world - r.origin;
        // Normalizing removes the distance, so this compares direction only and holds at whatever
        // depth the point was taken.
        EXPECT_TRUE(near(glm::normalize(along), r.direction, 1e-3f));
    }
}

// The camera sits at the origin without rotation, so world coordinates are also view coordinates
// and the expected numbers can be read straight off the inputs.
TEST_F(RenderScene, WorldPointsProjectWithBottomLeftOrigin) {
    Camera* cam = nullptr;
    h.loadBuilt("T", [&](SceneBuilder& s) { cam = &camera(s, "Main Camera", {0, 0, 0}); });
    // Up and right of the view axis land up and right of the centre; behind has z < 0.
    glm::vec3 upRight = cam->worldToScreenPoint({1, 1, 5});
    EXPECT_GT(upRight.x, 640);
    EXPECT_GT(upRight.y, 360);
    // z is the depth along the view axis, not the distance to the point, which would be sqrt(1 + 1
    // + 25), about 5.196.
    EXPECT_NEAR(upRight.z, 5, 1e-4);
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -3}).z, 0);
    glm::vec3 vp = cam->worldToViewportPoint({0, 0, 5});
    // Viewport x and y run from 0 to 1 across the view, while z stays in world units.
    EXPECT_TRUE(near(vp, {0.5f, 0.5f, 5}));
    // viewportToWorldPoint: (0.5, 0.5, d) is d in front; (0, 0, d) is the view's corner at d.
    EXPECT_TRUE(near(cam->viewportToWorldPoint({0.5f, 0.5f, 3}), {0, 0, 3}));
    glm::vec3 corner = cam->viewportToWorldPoint({0, 0, 3});
    // The third argument is depth as well. At depth 3 the bottom edge is 3 * 0.577 = 1.73 below
    // the axis; a distance of 3 measured along the slanted corner ray would give only about 1.12.
    EXPECT_NEAR(corner.y, -3 * std::tan(glm::radians(30.0f)), 1e-3);
    // A scaled camera object does not squash the view.
    cam->transform().setLocalScale({3, 0.5f, 2});
    // If the object's z scale of 2 leaked into the view matrix, this point would land at z = 6
    // instead of 3.
    EXPECT_TRUE(near(cam->viewportToWorldPoint({0.5f, 0.5f, 3}), {0, 0, 3}));
    EXPECT_TRUE(near(cam->screenPointToRay(glm::vec2(640, 360)).direction, {0, 0, 1}));
}

// The untagged camera is created first and stays enabled throughout, so the null result below also
// proves that it is never used as a fallback.
TEST_F(RenderScene, MainCameraIsTheFirstEnabledTaggedOne) {
    Camera *a = nullptr, *b = nullptr, *untagged = nullptr;
    h.loadBuilt("T", [&](SceneBuilder& s) {
        untagged = &s.object("Other").add<Camera>();
        a = &camera(s, "A");
        b = &camera(s, "B");
        b->depth = -5;  // drawing order does not choose the main camera
    });
    EXPECT_EQ(Camera::main(), a);
    a->setEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    // The two cameras are taken out in different ways, A by disabling the component and B by
    // deactivating its object. Both must remove a camera from the search.
    b->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->setEnabled(true);
    // B is still inactive here, so A is found again by being re-enabled, with no reload or step in
    // between.
    EXPECT_EQ(Camera::main(), a);
    (void)untagged;
}

// ---------------------------------------------------------------- visibility

TEST_F(RenderScene, OnlyEnabledRenderersOnActiveObjectsInViewAreDrawn) {
    Camera* cam = nullptr;
    MeshRenderer *shown = nullptr, *disabled = nullptr, *inactive = nullptr, *behind = nullptr,
                 *layered = nullptr, *child = nullptr;
    h.loadBuilt("T", [&](SceneBuilder& s) {
        cam = &camera(s);
        shown = &cube(s, "Shown", {0, 0, 0});
        disabled = &cube(s, "Disabled", {1, 0, 0});
        inactive = &cube(s, "Inactive", {-1, 0, 0});
        // The camera is at z = -10 looking along +Z, so this cube is 10 units behind it.
        behind = &cube(s, "Behind", {0, 0, -20});
        layered = &cube(s, "Layered", {0, 1, 0});
        auto& parent = s.object("Parent").at({0, -1, 0});
        auto& c = parent.child("Child");
        child = &c.add<MeshRenderer>();
        child->mesh = Mesh::primitive(PrimitiveType::Sphere);
    });
    // The state changes are made after loading and before the step, because the draw list examined
    // below is recorded during the step.
    disabled->setEnabled(false);
    inactive->gameObject().setActive(false);
    layered->gameObject().setLayer(5);
    // Clears bit 5 and leaves the other layer bits set, so just the object moved to layer 5 is
    // masked out.
    cam->cullingMask = ~(1 << 5);
    h.step();
    auto names = null()->drawnNames();
    EXPECT_TRUE(null()->drew("Shown"));
    EXPECT_TRUE(null()->drew("Child"));
    for (const char* hidden : {"Disabled", "Inactive", "Behind", "Layered"})
        EXPECT_FALSE(null()->drew(hidden)) << hidden;
    // The exact count also catches a renderer that was drawn twice or one not named in the checks
    // above.
    EXPECT_EQ(names.size(), 2u);
    EXPECT_TRUE(shown->isVisible());
    // isVisible follows what the camera saw, not the enabled flag: this renderer is enabled on an
    // active object but lies outside the view.
    EXPECT_FALSE(behind->isVisible());

    // Deactivating a parent hides its children; re-enabling brings things back.
    child->gameObject().parentObject()->setActive(false);
    disabled->setEnabled(true);
    h.step();
    EXPECT_FALSE(null()->drew("Child"));
    EXPECT_TRUE(null()->drew("Disabled"));
    // Child's own renderer and object were never switched off; the inactive parent alone takes it
    // out.
    EXPECT_FALSE(child->isVisible());

    // A disabled camera draws nothing; a destroyed renderer is gone from the list.
    destroy(shown->gameObject());
    h.step();
    EXPECT_FALSE(null()->drew("Shown"));
    cam->setEnabled(false);
    h.step();
    // Sibling objects such as "Disabled" are still drawable here. The zero counts show that a
    // frame's record replaces the one before it and does not leave old draws behind.
    EXPECT_EQ(null()->cameraCount(), 0u);
    EXPECT_EQ(null()->drawCount(), 0);
}

TEST_F(RenderScene, CamerasDrawInDepthOrderEachWithItsOwnList) {
    Camera *front = nullptr, *back = nullptr;
    h.loadBuilt("T", [&](SceneBuilder& s) {
        front = &camera(s, "Front");
        front->depth = 1;
        // Turned half around at z = 10, this camera looks along -Z. Box at the origin is 10 units
        // in front of it and FarSide at z = 30 is 20 units behind it. It is created second but has
        // the lower depth, so creation order cannot explain the result.
        back = &s.object("Back").at({0, 0, 10}).rotated({0, 180, 0}).add<Camera>();
        back->depth = -1;
        back->rect = {0.7f, 0.7f, 0.3f, 0.3f};
        cube(s, "Box", {0, 0, 0});
        cube(s, "FarSide", {0, 0, 30});
    });
    h.step();
    auto cams = null()->cameras();
    // A fatal check, because both entries are indexed right after it.
    ASSERT_EQ(cams.size(), 2u);
    EXPECT_EQ(cams[0].camera.get(), back);
    EXPECT_EQ(cams[1].camera.get(), front);
    EXPECT_TRUE(null()->drew("FarSide", front));  // in front of the front camera
    EXPECT_FALSE(null()->drew("FarSide", back));  // behind the back camera
    EXPECT_TRUE(null()->drew("Box", back));
}

// ---------------------------------------------------------------- ordering and materials

TEST_F(RenderScene, OpaqueFirstThenTransparentBackToFront) {
    // Distances from the camera at z = -10 are 15 for GlassFar, 10 for GlassMid, 8 for LateOpaque
    // and 5 for GlassNear, which is the back-to-front order expected below. The objects are
    // created in a different order so that insertion order alone would fail.
    h.loadBuilt("T", [&](SceneBuilder& s) {
        camera(s);
        auto glass = Material::create("Transparent", {1, 1, 1, 0.5f});
        cube(s, "GlassNear", {0, 0, -5}, glass);
        cube(s, "Opaque1", {0, 0, 5});
        cube(s, "GlassFar", {0, 0, 5}, glass);
        cube(s, "GlassMid", {0, 0, 0}, glass);
        cube(s, "Opaque2", {0, 0, -5});
        // An opaque-looking material pushed into the transparent range sorts with them.
        auto late = Material::create("Standard");
        late->setRenderQueue(3000);
        cube(s, "LateOpaque", {0, 0, -2}, late);
        auto early = Material::create("Standard");
        early->setRenderQueue(RenderQueue::Background);
        cube(s, "Background", {0, 0, 1}, early);
        // Sprites: sorting order beats distance.
        auto tex = Texture::fromPixels(2, 2, std::vector<std::uint8_t>(16, 255));
        auto& top = s.object("SpriteOnTop").at({0, 0, 8}).add<SpriteRenderer>();
        top.sprite = Sprite::create(tex, "dot", 1);
        // This sprite is 18 units away and the other one 2 units. By distance it would be drawn
        // before the glass; the sorting order of 1 moves it to the very end.
        top.sortingOrder = 1;
        auto& under = s.object("SpriteUnder").at({0, 0, -8}).add<SpriteRenderer>();
        under.sprite = Sprite::create(tex, "dot", 1);
    });
    h.step();
    std::vector<std::string> want = {"Background", "Opaque1",   "Opaque2",     "GlassFar",   "GlassMid",
                                     "LateOpaque", "GlassNear", "SpriteUnder", "SpriteOnTop"};
    auto got = null()->drawnNames();
    // Opaque items group by material, so their relative order is not distance based.
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(got[0], "Background");
    // Either order of the two opaque cubes is accepted. They have separate materials, and the
    // grouping does not promise which material comes first.
    EXPECT_TRUE((got[1] == "Opaque1" && got[2] == "Opaque2") || (got[1] == "Opaque2" && got[2] == "Opaque1"));
    // The first three names were checked above, so the strict comparison starts at index 3, where
    // the transparent range begins.
    EXPECT_EQ(std::vector<std::string>(got.begin() + 3, got.end()),
              std::vector<std::string>(want.begin() + 3, want.end()));
}

// Both materials are created once outside the loop, since sharing goes by the material object.
// Cubes with equal but separate materials would not test the grouping.
TEST_F(RenderScene, EqualOpaqueItemsShareBatchesByMaterial) {
    auto red = Material::create("Standard", {1, 0, 0, 1});
    auto blue = Material::create("Standard", {0, 0, 1, 1});
    h.loadBuilt("T", [&](SceneBuilder& s) {
        camera(s).clearFlags = ClearFlags::SolidColor;  // no sky quad in the count
        // The integer division i / 5 is intended: it lays the cubes out in two rows of five. The
        // colours alternate with i, which gives five of each.
        for (int i = 0; i < 10; ++i) cube(s, "c", {float(i % 5) - 2, float(i / 5), 0}, i % 2 ? red : blue);
    });
    h.step();
    // Interleaved in creation, grouped when drawn: one call per material.
    EXPECT_EQ(null()->drawCount(), 10);
    // Ten recorded items become two calls, five red cubes in one and five blue cubes in the other.
    EXPECT_EQ(null()->lastFrame().drawCalls, 2);
}

TEST_F(RenderScene, TransparentMeshesDrawOneByOneTwoDGeometryMerges) {
    auto glass = Material::create("Transparent");
    auto fx = Material::create("Particles/Additive");
    h.loadBuilt("T", [&](SceneBuilder& s) {
        camera(s).clearFlags = ClearFlags::SolidColor;
        // The cubes lie at different depths, 10, 11 and 12 units from the camera, so their
        // relative order matters and they may not be merged.
        for (int i = 0; i < 3; ++i) cube(s, "g", {float(i), 0, float(i)}, glass);
        for (int i = 0; i < 3; ++i) {
            // The effects are 8, 7 and 6 units from the camera, nearer than any of the cubes.
            // Sorted back to front they follow one another with no cube in between, which lets
            // them share a call.
            auto& p = s.object("fx").at({float(i), 0, -float(i) - 2}).add<ParticleSystem>();
            p.sharedMaterial = fx;
            // Emits at once, so that each effect has particles to draw in the single step below.
            p.emit(5);
        }
    });
    h.step();
    // Six items are the three cubes and the three effects; the particles inside an effect are not
    // counted one by one.
    EXPECT_EQ(null()->drawCount(), 6);
    // Three glass cubes in their own calls (order matters), the three effects in one.
    EXPECT_EQ(null()->lastFrame().drawCalls, 4);
}

TEST(Materials, StatePropertiesChangeHowItDraws) {
    auto m = Material::create("Standard");
    EXPECT_FALSE(m->blends());
    EXPECT_TRUE(m->zWrite());
    EXPECT_EQ(m->renderQueue(), RenderQueue::Geometry);
    // The usual "fade" switch in scene code: blend ints, no depth write, a later queue.
    m->setInt("_SrcBlend", static_cast<int>(BlendMode::SrcAlpha));
    m->setInt("_DstBlend", static_cast<int>(BlendMode::OneMinusSrcAlpha));
    m->setInt("_ZWrite", 0);
    m->setRenderQueue(3000);
    // Blending now follows from the two factors alone: the shader is still the one from
    // "Standard".
    EXPECT_TRUE(m->blends());
    EXPECT_FALSE(m->zWrite());
    EXPECT_TRUE(m->transparentQueue());
    // Out-of-range factors never reach the GPU state.
    m->setInt("_SrcBlend", 42);
    // The rejected 42 leaves the factor set earlier in effect.
    EXPECT_EQ(m->srcBlend(), BlendMode::SrcAlpha);

    auto t = Material::create("Transparent");
    EXPECT_TRUE(t->blends());
    EXPECT_FALSE(t->zWrite());
    EXPECT_EQ(t->renderQueue(), RenderQueue::Transparent);
    // Switching shader takes the new shader's state, keeps the properties.
    t->setFloat("_Custom", 2.5f);
    // This replaces the blending state that came with the transparent shader, while the float set
    // just before must survive.
    t->setShader(Shader::get(ShaderKind::Lit));
    EXPECT_FALSE(t->blends());
    EXPECT_FLOAT_EQ(t->getFloat("_Custom"), 2.5f);
}

TEST(Materials, PropertiesByNameAndShaderLookup) {
    std::vector<std::string> lines;
    // setSink returns the sink it replaces. The lambda captures the local vector by reference, so
    // the old sink has to be put back before that vector goes out of scope.
    auto old =
        platform::log::setSink([&](platform::log::Level, std::string_view s) { lines.emplace_back(s); });
    auto m = Material::create("No/Such Shader");
    // Restored before the first check, so that a fatal failure below cannot leave a sink that
    // points at a dead vector.
    platform::log::setSink(old);
    // An unknown shader name still yields a usable material: it falls back to Unlit and logs one
    // line that contains the requested name.
    EXPECT_EQ(m->shader().kind, ShaderKind::Unlit);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("No/Such Shader"), std::string::npos);

    struct Lookup {
        const char* name;
        ShaderKind kind;
    };
    // The lookup maps a scene's shader name to one of the renderer's own kinds, so different names
    // can give the same kind: "Unlit/Color" and the fallback above are both Unlit.
    for (Lookup l : {Lookup{"Standard", ShaderKind::Lit},
                     {"Unlit/Color", ShaderKind::Unlit},
                     {"Transparent", ShaderKind::Transparent},
                     {"Dissolve", ShaderKind::Dissolve},
                     {"Sprites/Default", ShaderKind::Sprite},
                     {"Particles/Additive", ShaderKind::ParticleAdditive}})
        EXPECT_EQ(Shader::find(l.name)->kind, l.kind) << l.name;

    m->setColor("_Color", {0.1f, 0.2f, 0.3f, 1});
    // The material is still on the Unlit fallback. Properties are stored by name whether or not
    // the current shader is the one that uses them.
    m->setFloat("_DissolveAmount", 0.4f);
    m->setMainTextureScale({3, 1});
    m->setMainTextureOffset({0.5f, 0});
    EXPECT_EQ(m->color(), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(m->getFloat(Material::kDissolveAmount), 0.4f);
    EXPECT_EQ(m->getTextureScale("_MainTex"), glm::vec2(3, 1));
    EXPECT_EQ(m->getTextureOffset("_MainTex"), glm::vec2(0.5f, 0));
    EXPECT_FALSE(m->hasProperty("_Nope"));
    // Reading a property that was never set gives 0 and does not fail, so hasProperty is the way
    // to tell a missing value from a stored zero.
    EXPECT_FLOAT_EQ(m->getFloat("_Nope"), 0);
    m->enableKeyword("_EMISSION");
    // Enabled twice on purpose: keywords behave as a set, so the count stays at 1 and a single
    // disable removes it.
    m->enableKeyword("_EMISSION");
    EXPECT_TRUE(m->emission());
    EXPECT_EQ(m->keywords().size(), 1u);
    m->disableKeyword("_EMISSION");
    EXPECT_FALSE(m->isKeywordEnabled("_EMISSION"));
}

// Follows one shared material through three stages: edited in place, copied for one renderer by
// material(), and then replaced by a new shared one.
TEST_F(RenderScene, RendererMaterialIsItsOwnCopySharedOneIsShared) {
    auto shared = Material::create("Standard", {1, 1, 1, 1});
    MeshRenderer *a = nullptr, *b = nullptr;
    h.loadBuilt("T", [&](SceneBuilder& s) {
        camera(s);
        a = &cube(s, "A", {0, 0, 0}, shared);
        b = &cube(s, "B", {1, 0, 0}, shared);
    });
    // Editing the shared asset changes both.
    shared->setColor({0, 1, 0, 1});
    EXPECT_EQ(a->drawMaterial().color(), glm::vec4(0, 1, 0, 1));
    // material(): a copy for A only, kept from then on.
    Material& own = a->material();
    own.setColor({1, 0, 0, 1});
    // The address is compared, not the colour. A second call that made another copy would lose
    // edits made through references handed out earlier.
    EXPECT_EQ(&a->material(), &own);
    EXPECT_EQ(b->drawMaterial().color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(shared->color(), glm::vec4(0, 1, 0, 1));
    // After material() the renderer's sharedMaterial no longer points at the asset it was given,
    // so code that still needs the original must keep its own pointer.
    EXPECT_NE(a->sharedMaterial, shared);
    h.step();
    auto cams = null()->cameras();
    ASSERT_EQ(cams.size(), 1u);
    ASSERT_EQ(cams[0].draws.size(), 2u);
    // With its own copy, A no longer refers to the same material as B in the recorded draws, which
    // also rules out grouping the two by material.
    EXPECT_NE(cams[0].draws[0].material, cams[0].draws[1].material);
    // A new shared material replaces the copy; material() then copies that one.
    auto other = Material::create("Unlit", {0, 0, 1, 1});
    // The reference own is not used beyond this point, as it refers to the copy that is being
    // replaced.
    a->sharedMaterial = other;
    EXPECT_EQ(a->material().color(), glm::vec4(0, 0, 1, 1));
    // The copy has the new material's colour but not its address, so editing it leaves the new
    // shared asset alone.
    EXPECT_NE(&a->material(), other.get());
}

// ---------------------------------------------------------------- particles

class Particles : public RenderScene {
protected:
    // Points at a component of the loaded scene. It is set in SetUp, so it is valid in the test
    // bodies.
    ParticleSystem* ps = nullptr;
    // The quality level is static and outlives a test, and it caps the particle count, so it is
    // reset before the scene loads. A rate of 30 per second with a lifetime of 1 s settles at 30
    // live particles.
    void SetUp() override {
        QualitySettings::setQualityLevel(QualitySettings::kDefaultLevel);
        h.loadBuilt("T", [&](SceneBuilder& s) {
            camera(s);
            ps = &s.object("Sparks").add<ParticleSystem>();
            ps->rateOverTime = 30;
            ps->startLifetime = 1;
            ps->duration = 2;
        });
    }
    // Time scale and quality are shared by the whole test binary. Resetting them here and not in
    // the test bodies also covers a test that stops at a fatal failure.
    void TearDown() override {
        Time::setTimeScale(1);
        QualitySettings::setQualityLevel(QualitySettings::kDefaultLevel);
    }
};

TEST_F(Particles, RateAndLifetimeFollowScaledTime) {
    EXPECT_TRUE(ps->isPlaying());  // play on awake
    h.step(30);                    // 0.5 s at 30/s
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    h.step(60);  // steady state: a lifetime's worth alive
    // 90 frames are 1.5 s, longer than the lifetime of 1 s, so births and deaths balance at 30 * 1
    // = 30. Without the deaths there would be 45.
    EXPECT_NEAR(ps->particleCount(), 30, 1);

    // Half speed: half as many emitted per frame, each living twice the frames.
    ps->clear();
    Time::setTimeScale(0.5);
    h.step(30);
    // 30 frames at half speed are 0.25 s of scaled time, and 0.25 * 30 = 7.5. The tolerance of 1
    // accepts 7 or 8.
    EXPECT_NEAR(ps->particleCount(), 7.5, 1);
    // Frozen time: nothing moves, nothing is born or dies.
    Time::setTimeScale(0);
    int before = ps->particleCount();
    // Needs a live particle at index 0, which the check above has just made sure of.
    glm::vec3 p0 = ps->particles()[0].position;
    h.step(30);
    // Compared exactly, without a tolerance, because a zero time step must not change anything.
    EXPECT_EQ(ps->particleCount(), before);
    EXPECT_EQ(ps->particles()[0].position, p0);
    // Unscaled systems ignore the time scale.
    ps->useUnscaledTime = true;
    h.step(30);
    // The oldest particle was 0.25 s old when time froze. Another 0.5 s of unscaled time brings it
    // to 0.75 s, still under the lifetime of 1 s, so nothing dies and the new births must raise
    // the count.
    EXPECT_GT(ps->particleCount(), before);
}

TEST_F(Particles, BurstsOneShotsAndStopping) {
    // The system is already playing from its awake, so it is stopped and emptied first. The exact
    // count of 12 below would otherwise include earlier particles.
    ps->stop(true, StopBehavior::StopEmittingAndClear);
    ps->rateOverTime = 0;
    ps->looping = false;
    ps->duration = 1;
    // The first burst emits 12 at time 0. The second emits 5 at 0.5 s and runs twice, 0.1 s apart.
    ps->bursts = {{0, 12}, {0.5f, 5, 2, 0.1f}};
    ps->startLifetime = 0.3f;
    ps->play();
    h.step();
    EXPECT_EQ(ps->particleCount(), 12);  // the burst at 0 fires in the first frame
    h.step(36);                          // to 0.6 s: the first repeat at 0.5 s, the second at 0.6
    // The 12 particles from time 0 lived 0.3 s and are gone. The repeat due at 0.6 s falls close
    // to this frame, so the check asks just for the 5 born at 0.5 s.
    EXPECT_GE(ps->particleCount(), 5);
    // 1 + 36 + 30 = 67 frames, about 1.12 s. That is past the duration of 1 s, and the last burst,
    // born at about 0.6 s, has died by about 0.9 s.
    h.step(30);  // past the duration and every lifetime: a one-shot ends by itself
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    // stop() keeps live particles until they die; the clearing stop drops them.
    ps->looping = true;
    ps->rateOverTime = 100;
    // Long enough that nothing dies of age during the 20 frames below, so an unchanged count can
    // only mean that emission has stopped.
    ps->startLifetime = 5;
    ps->play();
    h.step(10);
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    int alive = ps->particleCount();
    EXPECT_GT(alive, 0);
    h.step(10);
    EXPECT_EQ(ps->particleCount(), alive);  // no new ones
    ps->stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, PlayOnAwakeEveryActivationAndTheBudget) {
    h.step(20);
    EXPECT_GT(ps->particleCount(), 0);
    // Deactivation must empty and stop the system at once: the checks follow without a step.
    ps->gameObject().setActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject().setActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // Activation restarts the system from zero; it does not resume where it left off.
    EXPECT_FLOAT_EQ(ps->time(), 0);
    h.step(5);
    EXPECT_GT(ps->particleCount(), 0);

    // The quality level caps live particles whatever the system asks for.
    ps->maxParticles = 100000;
    // Without continuous emission the counts below come from emit() alone.
    ps->rateOverTime = 0;
    QualitySettings::setQualityLevel("Very Low");
    ps->emit(10000);
    EXPECT_EQ(ps->particleCount(), QualitySettings::current().maxParticlesPerSystem);
    // Emptied before the level is raised, so that the second emit starts from zero under the new
    // limit.
    ps->clear();
    QualitySettings::setQualityLevel("Ultra");
    ps->emit(10000);
    // The request for 10000 is below the system's own limit of 100000, so reaching it in full
    // shows that Ultra's cap allows at least that many.
    EXPECT_EQ(ps->particleCount(), 10000);
    // All drawn in one batch.
    h.step();
    // A system is recorded as one draw item however many particles it holds; the particles are
    // counted separately in the frame statistics.
    EXPECT_EQ(null()->drawCount(), 1);
    EXPECT_EQ(null()->lastFrame().particles, ps->particleCount());
}

TEST_F(Particles, GravityAndSimulationSpace) {
    ps->stop(true, StopBehavior::StopEmittingAndClear);
    ps->rateOverTime = 0;
    // With no speed here and a zero shape radius below, the particle starts at rest exactly at the
    // emitter, so gravity is the only thing that can move it.
    ps->startSpeed = 0;
    ps->startLifetime = 10;
    ps->gravityModifier = 1;
    ps->shapeRadius = 0;
    ps->simulationSpace = SimulationSpace::World;
    ps->play();
    ps->emit(1);
    // Calls the system directly, without a harness step, so that the full second is taken in one
    // update. Velocity is updated before position, hence -9.81. Sixty steps of 1/60 s would give
    // about -4.99, and the exact integral is -4.905.
    ps->simulate(1.0f);
    // v = g t, x = sum of v dt (one step): 9.81 down.
    EXPECT_NEAR(ps->particles()[0].position.y, -9.81f, 1e-3);
    // World-space particles stay put when the emitter moves; local ones move with it.
    ps->transform().setPosition({5, 0, 0});
    EXPECT_NEAR(ps->particles()[0].position.x, 0, 1e-5);
    EXPECT_NEAR(ps->bounds().center.x, 0, 0.5);
    // The old particle is dropped before the space changes, because stored positions mean
    // something different in local space.
    ps->clear();
    ps->simulationSpace = SimulationSpace::Local;
    ps->gravityModifier = 0;
    ps->emit(1);
    ps->simulate(0.01f);
    // The particle stays near the local origin, so its world bounds are centred where the emitter
    // now stands, at x = 5.
    EXPECT_NEAR(ps->bounds().center.x, 5, 0.5);
}

// ---------------------------------------------------------------- meshes

TEST(Meshes, PrimitivesFaceOutwardWithSizesOfTheUsualEngine) {
    struct Case {
        PrimitiveType type;
        glm::vec3 size;
    };
    // Cylinder and capsule are two units tall. The plane is flat in Y and the quad in Z, so one of
    // their sizes is zero.
    const Case cases[] = {{PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
                          {PrimitiveType::Cylinder, {1, 2, 1}}, {PrimitiveType::Capsule, {1, 2, 1}},
                          {PrimitiveType::Plane, {10, 0, 10}},  {PrimitiveType::Quad, {1, 1, 0}}};
    for (const Case& c : cases) {
        auto m = Mesh::create(c.type);
        SCOPED_TRACE(m->name);
        std::string why;
        // Has to come first and be fatal: the triangle loop below indexes the vertex and normal
        // arrays without a range check.
        ASSERT_TRUE(m->validate(&why)) << why;
        EXPECT_TRUE(near(m->bounds().size(), c.size, 1e-3f));
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uv.size(), m->vertices.size());
        // Every triangle's winding (clockwise from the front) agrees with its normals,
        // so back-face culling keeps the outside.
        int wrong = 0;
        // Reading i + 1 and i + 2 is within bounds because validate() rejects an index count that
        // does not form whole triangles.
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            glm::vec3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                      cc = m->vertices[m->indices[i + 2]];
            // With +Z pointing forward, a clockwise winding gives a cross product towards the
            // viewer: for (0,0,0), (0,1,0), (1,0,0) it is (0, 0, -1), back at a viewer on the -Z
            // side.
            glm::vec3 face = glm::cross(b - a, cc - a);
            // The sum of the corner normals is not normalized, since just the sign of the dot
            // product is used.
            glm::vec3 n =
                m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]];
            // Zero counts as wrong as well, which also catches triangles without area.
            if (glm::dot(face, n) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        for (const glm::vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1, 1e-3);
    }
    // The quad faces a camera looking along +Z.
    EXPECT_TRUE(near(Mesh::quad()->normals[0], {0, 0, -1}));
}

TEST(Meshes, CustomDataIsCheckedAndNormalsFollowWinding) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.indices = {0, 1, 2};
    m.recalculateNormals();
    // Clockwise seen from -Z: the triangle faces -Z.
    EXPECT_TRUE(near(m.normals[0], {0, 0, -1}));
    std::string why;
    EXPECT_TRUE(m.validate(&why));
    // Index 3 is one past the last of the three vertices. The message must name the offending
    // index.
    m.indices = {0, 1, 3};
    EXPECT_FALSE(m.validate(&why));
    EXPECT_NE(why.find("index 3"), std::string::npos);
    // Two indices are both in range but do not make a triangle.
    m.indices = {0, 1};
    EXPECT_FALSE(m.validate());
    m.indices = {0, 1, 2};
    // One texture coordinate for three vertices is refused. An empty list is fine, as the first
    // validate() above shows, so the array is either absent or complete.
    m.uv = {{0, 0}};
    EXPECT_FALSE(m.validate());
    m.uv.clear();
    // Marked dirty after the direct edits and before the bounds are read. The corners span (0,0,0)
    // to (1,1,0), which puts the centre at (0.5, 0.5, 0).
    m.markDirty();
    EXPECT_TRUE(near(m.bounds().center, {0.5f, 0.5f, 0}));
}

TEST(Meshes, BoundsFollowTransforms) {
    // The second value holds half sizes, so this is a cube one unit wide.
    Bounds b{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    // The product applies from right to left: scale by 2, turn 45° about Y, then move 3 along x.
    // Swapping the factors would also rotate or scale the offset.
    glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(3, 0, 0)) *
                  glm::mat4_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0))) *
                  glm::scale(glm::mat4(1), glm::vec3(2));
    Bounds t = b.transformed(m);
    EXPECT_TRUE(near(t.center, {3, 0, 0}));
    // Scaling makes the half size 1. Turned 45°, the box needs cos 45° + sin 45° = 1.414 along x
    // to stay axis aligned, while y, the rotation axis, keeps 1.
    EXPECT_NEAR(t.extents.x, std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(t.extents.y, 1, 1e-4);
}

// ---------------------------------------------------------------- 2D kinds

TEST_F(RenderScene, SpritesSizePivotFlipAndCollections) {
    SpriteRenderer* sr = nullptr;
    SpriteCollection* set = nullptr;
    // Four bytes per pixel, all 255, so the buffer matches the 64 by 32 size exactly.
    auto tex = Texture::fromPixels(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
    h.loadBuilt("T", [&](SceneBuilder& s) {
        camera(s);
        auto& o = s.object("Bird").at({1, 2, 0});
        sr = &o.add<SpriteRenderer>();
        set = &o.add<SpriteCollection>();
    });
    // The rectangle is in pixels, the pivot is a fraction of that rectangle, and the number before
    // the name is pixels per unit. The two sprites cut the left and right halves out of one
    // texture.
    auto idle = std::make_shared<Sprite>(Sprite{tex, {0, 0, 32, 32}, {0.5f, 0}, {}, 32, "idle"});
    auto fly = std::make_shared<Sprite>(Sprite{tex, {32, 0, 32, 32}, {0.5f, 0.5f}, {}, 16, "fly"});
    set->sprites = {idle, fly};
    sr->sprite = idle;
    // 32 px at 32 px/unit = 1 unit, pivot at the bottom centre.
    Bounds b = sr->bounds();
    // The object stands at (1, 2). One unit of width around a pivot of 0.5 gives x from 0.5 to
    // 1.5, and a pivot of 0 in y gives 2 to 3.
    EXPECT_TRUE(near(b.min(), {0.5f, 2, 0}));
    EXPECT_TRUE(near(b.max(), {1.5f, 3, 0}));
    // 32 of the texture's 64 pixels across is 0.5, and 32 of 32 upwards is 1.
    EXPECT_EQ(idle->uv(), glm::vec4(0, 0, 0.5f, 1));

    EXPECT_TRUE(set->setSprite("fly"));
    EXPECT_EQ(sr->sprite, fly);
    // The same 32 pixels at 16 per unit cover 2 units.
    EXPECT_TRUE(near(sr->bounds().size(), {2, 2, 0}));
    // Cleared so that a match for "swim" can only come from the call that follows.
    h.clearLog();
    EXPECT_FALSE(set->setSprite("swim"));
    EXPECT_EQ(sr->sprite, fly);  // unknown: the current frame stays
    EXPECT_TRUE(h.logged("swim"));

    // flipX mirrors about the pivot: with a bottom-left pivot the quad moves left.
    sr->sprite = std::make_shared<Sprite>(Sprite{tex, {0, 0, 32, 32}, {0, 0}, {}, 32, "corner"});
    EXPECT_TRUE(near(sr->bounds().min(), {1, 2, 0}));
    sr->flipX = true;
    // The quad covered x from 1 to 2, to the right of its pivot at x = 1. Mirrored, it covers 0 to
    // 1.
    EXPECT_TRUE(near(sr->bounds().min(), {0, 2, 0}));
    h.step();
    EXPECT_TRUE(null()->drew("Bird"));
}

TEST_F(RenderScene, LinesWriteARibbonPerSegment) {
    LineRenderer* line = nullptr;
    Camera* cam = nullptr;
    h.loadBuilt("T", [&](SceneBuilder& s) {
        cam = &camera(s);
        line = &s.object("Beam").add<LineRenderer>();
    });
    // Three points form two segments of length 2. At six vertices per segment this gives the 12
    // expected below, and the total length of 4 is what tiling counts later.
    line->positions = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 0, 1, 1};
    DrawItem item;
    // collect() says whether there is anything to draw and fills in the vertex count. The caller
    // sizes its buffer from that count before writeVertices() fills it, as done here without a
    // frame being stepped.
    ASSERT_TRUE(line->collect(*cam, item));
    EXPECT_EQ(item.vertexCount, 12u);
    std::vector<DynVertex> v(item.vertexCount);
    ASSERT_EQ(line->writeVertices(*cam, v.data(), item.vertexCount), 12u);
    // Facing the camera (looking along +Z): the first end is 0.2 wide across Y.
    EXPECT_NEAR(glm::length(v[0].pos - v[1].pos), 0.2f, 1e-4);
    EXPECT_NEAR(std::abs(v[1].pos.y - v[0].pos.y), 0.2f, 1e-4);
    // Width and colour reach their end values at the last point, u runs 0..1 (stretch).
    EXPECT_NEAR(glm::length(v[8].pos - v[11].pos), 0.6f, 1e-4);
    // Vertices 0 to 5 belong to the first segment and 6 to 11 to the second, so index 0 is at the
    // start of the line and index 8 at its end.
    EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(v[8].color, glm::vec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(v[8].uv.x, 1);
    // Tiling counts world units.
    line->textureMode = LineTextureMode::Tile;
    line->writeVertices(*cam, v.data(), item.vertexCount);
    // The line is 2 + 2 = 4 units long, so u ends at 4 where stretching ended at 1.
    EXPECT_FLOAT_EQ(v[8].uv.x, 4);
    // A loop closes with one more segment; a single point draws nothing.
    line->loop = true;
    ASSERT_TRUE(line->collect(*cam, item));
    // Three segments of six vertices. The buffer above still holds 12, so the vertices are not
    // written again for the loop.
    EXPECT_EQ(item.vertexCount, 18u);
    line->setPositionCount(1);
    // The loop flag is still set, so a single point must not be closed onto itself.
    EXPECT_FALSE(line->collect(*cam, item));
    h.clearLog();
    // Index 4 does not exist in a line with one position: the call is logged, and the line is not
    // grown to fit.
    line->setPosition(4, {1, 1, 1});
    EXPECT_TRUE(h.logged("out of range"));
}

// ---------------------------------------------------------------- overlay

TEST_F(RenderScene, OverlayIsRecordedPerFrameAndCleared) {
    h.loadBuilt("T", [&](SceneBuilder& s) { camera(s); });
    auto tex = Texture::fromPixels(1, 1, {255, 0, 0, 255});
    // A 10 by 10 quad, with position, texture coordinate and colour per corner.
    OverlayVertex q[4] = {{{0, 0}, {0, 0}, glm::vec4(1)},
                          {{10, 0}, {1, 0}, glm::vec4(1)},
                          {{10, 10}, {1, 1}, glm::vec4(1)},
                          {{0, 10}, {0, 1}, glm::vec4(1)}};
    glm::vec4 clip{0, 0, 5, 5};
    overlay().addQuad(nullptr, q);
    overlay().addQuad(nullptr, q);  // same state: merged
    overlay().addQuad(tex.get(), q);
    overlay().addQuad(tex.get(), q, &clip);
    OverlayVertex tri[3] = {q[0], q[1], q[2]};
    // The texture and clip match the quad before it, so the triangle joins that batch even though
    // it is not a quad.
    overlay().addTriangles(tex.get(), tri, &clip);
    h.step();
    // The triangle does not raise the quad count.
    EXPECT_EQ(null()->overlayQuadCount(), 4u);
    ASSERT_EQ(null()->overlayBatches().size(), 3u);
    // A quad is stored as two triangles, six vertices, so the two merged quads make 12. The second
    // batch has 6 and the last 6 + 3 = 9, which adds up to the 27 checked below.
    EXPECT_EQ(null()->overlayBatches()[0].count, 12u);
    EXPECT_EQ(null()->overlayBatches()[2].count, 9u);
    EXPECT_TRUE(null()->overlayBatches()[2].clipped);
    // Submission order is kept: the first vertex of the last quad is q[0].
    EXPECT_EQ(null()->overlayVertices().size(), 27u);
    // The step consumes what was submitted, so overlay content has to be added again for every
    // frame in which it should appear.
    EXPECT_TRUE(overlay().empty());
    h.step();
    EXPECT_EQ(null()->overlayQuadCount(), 0u);
    EXPECT_EQ(whiteTexture().pixel(0, 0), glm::vec4(1));
}

TEST(Textures, BadPixelDataAndMissingFilesAreLoggedWithSafeResults) {
    std::vector<std::string> lines;
    auto old =
        platform::log::setSink([&](platform::log::Level, std::string_view s) { lines.emplace_back(s); });
    // Too few bytes for the size: never read past them; the texture shows magenta.
    auto t = Texture::fromPixels(4, 4, std::vector<std::uint8_t>(10, 0));
    // 4 * 4 pixels at 4 bytes are 64, so the texture has its full size although just 10 bytes were
    // given.
    EXPECT_EQ(t->pixels().size(), 64u);
    EXPECT_EQ(t->pixel(3, 3), glm::vec4(1, 0, 1, 1));
    auto missing = Texture::fromFile("/nonexistent/sprite.png");
    // The sink refers to the local vector, so the previous one is restored before the test can
    // end.
    platform::log::setSink(old);
    EXPECT_EQ(missing, nullptr);
    // One line for the short pixel data and one for the missing file.
    EXPECT_EQ(lines.size(), 2u);
    // Reads outside the texture clamp to its edge.
    auto g = Texture::fromPixels(2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
    EXPECT_EQ(g->pixel(-5, 0), glm::vec4(0, 0, 0, 1));
    // x = 9 clamps to column 1 and y = 9 to the only row, which is the white pixel; x = -5 above
    // clamps to the black one.
    EXPECT_EQ(g->pixel(9, 9), glm::vec4(1));
    auto before = g->revision();
    g->markDirty();
    // Only a change is required, not a particular next value.
    EXPECT_NE(g->revision(), before);
}

// ---------------------------------------------------------------- settings

TEST(RenderSettingsTest, FogFactorPerMode) {
    RenderSettings rs;
    // The factor is 0 for no fog and 1 for full fog.
    EXPECT_EQ(rs.fogFactor(100), 0);  // fog off
    rs.fog = true;
    struct Case {
        FogMode mode;
        float distance, want;
    };
    rs.fogStartDistance = 10;
    rs.fogEndDistance = 30;
    rs.fogDensity = 0.1f;
    // Linear fog at 20 is (20 - 10) / (30 - 10) = 0.5, clamped to 0 before the start and 1 past
    // the end. At density 0.1 and distance 10 the product is 1, so both exponential modes agree;
    // at 5 it is 0.5, which squares to 0.25 and tells them apart.
    for (Case c : {Case{FogMode::Linear, 5, 0},
                   {FogMode::Linear, 20, 0.5f},
                   {FogMode::Linear, 50, 1},
                   {FogMode::Exponential, 10, 1 - std::exp(-1.0f)},
                   {FogMode::ExponentialSquared, 10, 1 - std::exp(-1.0f)},
                   {FogMode::ExponentialSquared, 5, 1 - std::exp(-0.25f)}}) {
        rs.fogMode = c.mode;
        EXPECT_NEAR(rs.fogFactor(c.distance), c.want, 1e-4)
            << static_cast<int>(c.mode) << " at " << c.distance;
    }
}

TEST(QualityLevels, NamedLevelsChangeRealCosts) {
    const auto& levels = QualitySettings::levels();
    ASSERT_GE(levels.size(), 6u);
    // Starts at 1 because each level is compared with the one below it.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        // Going up never gets cheaper, and each step costs more somewhere.
        const auto &a = levels[i - 1], &b = levels[i];
        EXPECT_GE(b.msaaSamples, a.msaaSamples);
        EXPECT_GE(b.resolutionScale, a.resolutionScale);
        EXPECT_GE(b.maxParticlesPerSystem, a.maxParticlesPerSystem);
        // The lighting flag is compared for a difference in either direction, so a switch between
        // neighbouring levels counts as the step's change.
        EXPECT_TRUE(b.msaaSamples > a.msaaSamples || b.resolutionScale > a.resolutionScale ||
                    b.maxParticlesPerSystem > a.maxParticlesPerSystem ||
                    b.perPixelLighting != a.perPixelLighting)
            << a.name << " vs " << b.name;
    }
    QualitySettings::setQualityLevel(99);
    // A level number past the end is clamped to the highest level.
    EXPECT_EQ(QualitySettings::qualityLevel(), static_cast<int>(levels.size()) - 1);
    EXPECT_FALSE(QualitySettings::setQualityLevel(std::string("Cinematic")));
    // An unknown name returns false and leaves the level as it was.
    EXPECT_EQ(QualitySettings::qualityLevel(), static_cast<int>(levels.size()) - 1);
    EXPECT_TRUE(QualitySettings::setQualityLevel(std::string("Low")));
    EXPECT_EQ(QualitySettings::current().name, "Low");
    // This test has no fixture to clean up after it, so it puts the shared level back itself.
    QualitySettings::setQualityLevel(QualitySettings::kDefaultLevel);
}

TEST_F(RenderScene, DissolveRunsInScaledTimeThenHides) {
    MeshRenderer* part = nullptr;
    DissolveEffect* fx = nullptr;
    auto planet = Material::create("Standard", {0.8f, 0.3f, 0.2f, 1});
    h.loadBuilt("T", [&](SceneBuilder& s) {
        camera(s);
        part = &cube(s, "Part", {0, 0, 0}, planet);
        fx = &part->gameObject().add<DissolveEffect>();
        fx->duration = 1;
        // Uses the same material as Part, so it would dissolve too if the effect edited the shared
        // material and not a copy.
        cube(s, "Sibling", {1, 0, 0}, planet);
    });
    fx->StartDissolve();
    // The switch happens inside StartDissolve itself, before any frame is stepped.
    EXPECT_EQ(part->drawMaterial().shader().kind, ShaderKind::Dissolve);
    EXPECT_EQ(part->drawMaterial().color(), planet->color());
    EXPECT_EQ(planet->shader().kind, ShaderKind::Lit);  // the shared planet material is untouched
    h.step(30);
    // 30 frames are half of the 1 s duration. The tolerance of 0.02 leaves room for one frame,
    // 1/60 or about 0.017.
    EXPECT_NEAR(fx->amount(), 0.5f, 0.02f);
    EXPECT_NEAR(part->drawMaterial().getFloat("_DissolveAmount"), fx->amount(), 1e-6);
    // One frame more than the remaining half second, so that rounding in the summed time steps
    // cannot leave the effect just short of its end.
    h.step(31);
    EXPECT_FALSE(fx->isDissolving());
    // The effect ends by disabling the renderer, which keeps Part out of the next recorded frame
    // while its object still exists.
    EXPECT_FALSE(part->enabled());
    h.step();
    EXPECT_FALSE(null()->drew("Part"));
    EXPECT_TRUE(null()->drew("Sibling"));
}

}  // namespace
}  // namespace platform::render
