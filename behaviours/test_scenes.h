#pragma once
// Small pieces the behaviours' scene tests share: harness options, a main camera and
// sprites of a known size.

#include <memory>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/testing/harness.h"

namespace behaviours::testing {

inline platform::testing::HarnessOptions screenOf(int width, int height) {
    platform::testing::HarnessOptions o;
    o.screenSize = {width, height};
    return o;
}

// The main camera at `position`, looking along +Z.
inline platform::render::Camera& mainCamera(platform::SceneBuilder& b, glm::vec3 position = {0, 0, -10},
                                            bool orthographic = false, float orthographicSize = 5) {
    auto& camera =
        b.object("Main Camera").setTag(platform::kMainCameraTag).at(position).add<platform::render::Camera>();
    camera.orthographic = orthographic;
    camera.orthographicSize = orthographicSize;
    return camera;
}

// A sprite of `pixels` at 100 pixels per unit (so 200 x 200 pixels is 2 x 2 units).
inline std::shared_ptr<platform::render::Sprite> spriteOf(glm::ivec2 pixels, const char* name = "sprite") {
    auto texture = platform::render::Texture::fromPixels(
        pixels.x, pixels.y,
        std::vector<std::uint8_t>(static_cast<std::size_t>(pixels.x * pixels.y * 4), 255));
    return platform::render::Sprite::create(texture, name);
}

// Each component of a vector within `eps`.
inline void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// How many captured log lines hold `text` (a missing reference is logged once, not a frame).
inline int loggedTimes(const platform::testing::Harness& h, std::string_view text) {
    int n = 0;
    for (const auto& line : h.logLines()) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace behaviours::testing
