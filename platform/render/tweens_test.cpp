// Colour tweens of renderers: a mesh renderer's own material and a sprite's tint.
#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tweens.h"
#include "platform/testing/harness.h"

namespace {

namespace tw = platform::tween;
using platform::render::Material;

TEST(TweenRender, MaterialColourChangesTheRenderersCopyAndSpritesFade) {
    platform::testing::Harness h;
    platform::render::MeshRenderer* mesh = nullptr;
    platform::render::MeshRenderer* sibling = nullptr;
    platform::render::SpriteRenderer* sprite = nullptr;
    auto shared = Material::create(platform::render::ShaderKind::Unlit, {1, 1, 1, 1});
    h.loadBuilt("R", [&](platform::SceneBuilder& b) {
        mesh = &b.object("Mesh").add<platform::render::MeshRenderer>();
        sibling = &b.object("Sibling").add<platform::render::MeshRenderer>();
        sprite = &b.object("Sprite").add<platform::render::SpriteRenderer>();
    });
    // Both renderers point at one asset, so a tween that wrote through to it would show in the
    // final check of shared.
    mesh->sharedMaterial = shared;
    sibling->sharedMaterial = shared;
    // Unequal channels let the last check tell that the fade wrote alpha and nothing else.
    sprite->color = {1, 0.5f, 0.25f, 1};
    tw::color(*mesh, {0, 1, 0, 1}, 0.5f);
    tw::fade(*sibling, 0.5f, 0.5f);
    tw::fade(*sprite, 0.0f, 0.5f);
    // Fifteen frames of 1/60 s are half of the 0.5 s tweens: red falls from 1 to 0.5 and the
    // sprite's alpha does the same. This relies on the default easing being halfway at half time.
    h.step(15);
    EXPECT_NEAR(mesh->material().color().r, 0.5f, 1e-4f);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-4f);
    // The second half reaches the duration, where the end values must be met exactly, hence
    // EXPECT_EQ without a tolerance.
    h.step(15);
    EXPECT_EQ(mesh->material().color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(sibling->material().color(), glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(shared->color(), glm::vec4(1));  // the asset both share is left alone
    EXPECT_EQ(sprite->color, glm::vec4(1, 0.5f, 0.25f, 0));
}

}  // namespace
