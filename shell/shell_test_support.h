#pragma once
// Helpers of the shell's scene tests: the shell's build list and taps at UI objects.

#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "platform/scenes/scene_manager.h"
#include "platform/services/ads.h"
#include "platform/services/app_services.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "shell/constants.h"
#include "shell/scenes/scenes.h"
#include "shell/shared_constants.h"

namespace shell::testing {

// The rows of the app's build list that the shell provides, at their indices.
inline std::vector<platform::SceneEntry> shellBuildList() {
    return {
        {kBootScene, scenes::buildBootScene},
        {kHubScene, scenes::buildHubScene},
        {kMissionPickerScene, scenes::placeholderScene("Missions")},
        {kMissionGameplayScene, scenes::placeholderScene("Mission")},
        {kBaseBuildingScene, scenes::placeholderScene("Base Building")},
        {kRocketLaunchScene, scenes::placeholderScene("Rocket Launch")},
        {kTapSmashGameScene, scenes::placeholderScene("Tap Smash")},
        {kPlanetSelectionScene, scenes::placeholderScene("Planet Smash")},
    };
}

inline platform::services::ScriptedAdsBackend& scriptedAds() {
    auto* ads = dynamic_cast<platform::services::ScriptedAdsBackend*>(&platform::services::Ads::backend());
    EXPECT_NE(ads, nullptr) << "headless runs use the scripted ads backend";
    return *ads;
}

// Headless engines record every device-service call (links, quit, orientation...).
inline platform::services::RecordingAppServices& recordedServices() {
    auto* rec =
        dynamic_cast<platform::services::RecordingAppServices*>(&platform::services::AppServices::backend());
    EXPECT_NE(rec, nullptr) << "headless runs use the recording app services";
    return *rec;
}

// Screen position of the centre of a UI object (overlay canvases: world units are pixels).
inline glm::vec2 screenCenter(platform::testing::Harness& h, std::string_view path) {
    platform::GameObject* g = h.find(path);
    EXPECT_NE(g, nullptr) << path;
    if (!g) return {-1, -1};
    auto* rect = platform::ui::rectOf(*g);
    EXPECT_NE(rect, nullptr) << path << " has no RectTransform";
    if (!rect) return {-1, -1};
    glm::vec3 corners[4];
    rect->worldCorners(corners);
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

// A finger tap: down for one frame, lifted the next (the UI sees a press, then a release).
inline void tapObject(platform::testing::Harness& h, std::string_view path) {
    const glm::vec2 at = screenCenter(h, path);
    h.press(at, 1);
    h.step();
    h.release(at, 1);
    h.step();
}

}  // namespace shell::testing
