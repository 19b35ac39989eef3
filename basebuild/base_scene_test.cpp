// The whole base built headless, as a player builds it: each part chosen from the tray
// (the locked ones unlocked by a video first), its instruction typed and confirmed, the
// part dragged by finger from the delivery pad onto its site, where it docks; after the
// thirteenth the fireworks and the complete panel.
#include <gtest/gtest.h>

#include "basebuild/base_build_level_manager.h"
#include "basebuild/build_intro_typewriter.h"
#include "basebuild/build_item_rotator.h"
#include "basebuild/scenes/base_parts.h"
#include "basebuild/test_support.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/picking/pickable.h"
#include "platform/picking/touch_camera.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace basebuild {
namespace {

using platform::GameObject;
using Manager = BaseBuildLevelManager;

constexpr float kEps = 1e-3f;

struct BuildTheBase : testing::SceneTest {
    Manager* manager = nullptr;
    platform::render::Camera* camera = nullptr;

    glm::vec2 screenOf(glm::vec3 world) { return glm::vec2(camera->worldToScreenPoint(world)); }
    std::string buttonPath(int k) {
        return "HUD/Start Build/Items Panel/Grid/Item " + std::to_string(k + 1) + " " +
               scenes::baseParts()[static_cast<std::size_t>(k)].name + "/Button";
    }

    // Drags item k from where it stands to its site with one finger. Returns whether its
    // ring turned blue (the approach slot saw it) before it was placed.
    bool dragHome(int k) {
        GameObject& item = *manager->Items[static_cast<std::size_t>(k)];
        const glm::vec3 site = manager->BuildingPositions[static_cast<std::size_t>(k)]->position();
        const glm::vec2 from = screenOf(item.getComponent<platform::BoxCollider>()->shapeCentre());
        const platform::render::Ray ray = camera->screenPointToRay(from);
        const auto hit = platform::Physics::raycast(ray.origin, ray.direction);
        EXPECT_TRUE(hit) << k;
        if (!hit) return false;
        // The finger holds the touched point; it ends where that point is over the site.
        const glm::vec3 grab = hit->point - item.transform().position();
        const glm::vec2 to = screenOf(glm::vec3(site.x, 0, site.z) + grab);
        auto* ring =
            item.transform().find(kHighlightColliderName)->getComponent<platform::render::Renderer>();
        bool blue = false;
        h.press(from, 1);
        h.step();
        constexpr int kSteps = 40;
        for (int i = 1; i <= kSteps; ++i) {
            h.move(from + (to - from) * (static_cast<float>(i) / kSteps), 1);
            h.step();
            if (ring->gameObject().activeInHierarchy() && ring->material().color() == glm::vec4(0, 0, 1, 1))
                blue = true;
        }
        h.release(to, 1);
        h.step(3);
        return blue;
    }
};

TEST_F(BuildTheBase, AllThirteenPartsDockInTurnAndTheFireworksAndTheCompletePanelFollow) {
    ASSERT_TRUE(h.load(kBaseBuildingScene));
    h.step();
    manager = Manager::Instance.get();
    ASSERT_NE(manager, nullptr);
    h.stepSeconds(Manager::kIntroSeconds);
    ASSERT_TRUE(manager->StartBuild->activeInHierarchy());
    h.step();  // the building view draws again once the intro camera has gone
    camera = platform::render::Camera::main();
    ASSERT_NE(camera, nullptr);

    for (int k = 0; k < 13; ++k) {
        SCOPED_TRACE("item " + std::to_string(k));
        GameObject& item = *manager->Items[static_cast<std::size_t>(k)];
        if (k >= 2 && k <= 10 && k % 2 == 0) {
            // Locked: the first press asks for the video; its reward frees the part.
            tapUi(buttonPath(k));
            h.step(2);
            ASSERT_FALSE(manager->UnlockAds[static_cast<std::size_t>(k / 2 - 1)]->activeSelf());
            ASSERT_FALSE(item.activeSelf());
        }
        tapUi(buttonPath(k));
        ASSERT_TRUE(item.activeSelf());
        ASSERT_TRUE(BuildItemRotator::itemFlag(k));
        auto* typewriter = BuildIntroTypewriter::Instance.get();
        ASSERT_NE(typewriter, nullptr);
        ASSERT_TRUE(h.stepUntil([&] { return typewriter->OkButton->activeSelf(); }));
        tapUi("HUD/Start Build/Build Panel/OK");
        ASSERT_TRUE(manager->RotateButton->activeSelf());

        const bool sawApproach = dragHome(k);
        EXPECT_TRUE(sawApproach) << "the ring turns blue as the part nears its site";
        const platform::Transform& site = *manager->BuildingPositions[static_cast<std::size_t>(k)];
        EXPECT_NEAR(glm::length(item.transform().position() - site.position()), 0, kEps) << "docked in place";
        EXPECT_NEAR(std::abs(glm::dot(item.transform().rotation(), site.rotation())), 1, 1e-5f);
        EXPECT_EQ(item.getComponent<platform::picking::Pickable>(), nullptr) << "no longer draggable";
        EXPECT_EQ(h.prefs().getInt(kBuildProgressKey), k + 1);
        EXPECT_FALSE(BuildItemRotator::UpdateOn) << "the dock stopped the rotate button";
        EXPECT_FALSE(manager->RotateButton->activeSelf());
        EXPECT_TRUE(manager->ItemsPanel->activeSelf()) << "the tray is back";
        // The docking clamps are now part of the part.
        EXPECT_EQ(h.find(std::string("Site ") + std::to_string(k + 1) + " " +
                         scenes::baseParts()[static_cast<std::size_t>(k)].name + "/Docking Clamps"),
                  nullptr);
        if (k < 12) {
            EXPECT_FALSE(manager->FireWorks->activeSelf());
        }
    }

    // The last part lit the fireworks; eight seconds later they end, at nine the panel shows.
    EXPECT_TRUE(manager->FireWorks->activeSelf());
    EXPECT_TRUE(manager->LevelCompleteCamera->activeSelf());
    h.stepSeconds(Manager::kFireworksSeconds);
    EXPECT_FALSE(manager->FireWorks->activeSelf());
    EXPECT_FALSE(manager->Complete->activeSelf());
    h.stepSeconds(Manager::kCompletePanelSeconds - Manager::kFireworksSeconds);
    EXPECT_TRUE(manager->Complete->activeSelf());
    EXPECT_FALSE(manager->ItemsPanel->activeSelf());
    EXPECT_EQ(ads().count("showRewardedVideo"), 5) << "one video for each locked part";
}

}  // namespace
}  // namespace basebuild
