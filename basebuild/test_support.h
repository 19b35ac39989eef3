#pragma once
// Helpers of the basebuild tests: a build list with both scenes at their indices and a
// stand-in hub, a fixture that resets the class-level flags, and taps on UI objects (the
// shell's test helpers).

#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "basebuild/build_item_rotator.h"
#include "basebuild/constants.h"
#include "basebuild/rocket_launch_manager.h"
#include "basebuild/scenes/scenes.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/ads.h"
#include "platform/services/app_services.h"
#include "platform/testing/harness.h"
#include "shell/shared_constants.h"
#include "shell/shell_test_support.h"

namespace basebuild::testing {

// Boot and hub stand-ins at 0 and 1 (home leads there), base building at 4, rockets at 5.
inline std::vector<platform::SceneEntry> buildList() {
    auto empty = [](platform::SceneBuilder&) {};
    return {
        {shell::kBootScene, empty},
        {shell::kHubScene, empty},
        {"Unused2", empty},
        {"Unused3", empty},
        {kBaseBuildingScene, scenes::buildBaseBuildingScene},
        {kRocketLaunchScene, scenes::buildRocketLaunchScene},
    };
}

inline void resetClassFlags() {
    for (int n = 1; n <= RocketLaunchManager::kRockets; ++n) RocketLaunchManager::rocketFlag(n) = false;
    for (int k = 0; k < BuildItemRotator::kItems; ++k) BuildItemRotator::itemFlag(k) = false;
    BuildItemRotator::UpdateOn = false;
}

struct SceneTest : ::testing::Test {
    platform::testing::Harness h{{.buildList = buildList()}};

    SceneTest() {
        resetClassFlags();
        // A scene opened straight away needs the ads layer started, as the boot does.
        platform::services::Ads::initializeAds();
    }

    platform::services::ScriptedAdsBackend& ads() {
        auto* a = dynamic_cast<platform::services::ScriptedAdsBackend*>(&platform::services::Ads::backend());
        EXPECT_NE(a, nullptr) << "headless runs use the scripted ads backend";
        return *a;
    }
    platform::services::RecordingAppServices& device() {
        auto* r = platform::services::AppServices::recording();
        EXPECT_NE(r, nullptr) << "headless runs record the device services";
        return *r;
    }

    // A finger tap on a UI object: down one frame, up the next.
    void tapUi(std::string_view path) { shell::testing::tapObject(h, path); }
    bool shown(std::string_view path) {
        platform::GameObject* g = h.find(path);
        return g && g->activeInHierarchy();
    }
};

}  // namespace basebuild::testing
