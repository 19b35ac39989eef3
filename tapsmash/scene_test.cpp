// A whole game on the real scene, headless: play from the menu through the tutorial,
// smash objects by tapping where they are on screen, let the rest through, and reach
// game over with the best score saved.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/testing/harness.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"
#include "tapsmash/constants.h"
#include "tapsmash/game_manager.h"
#include "tapsmash/prefs_store.h"
#include "tapsmash/scenes/scenes.h"
#include "tapsmash/ui_manager.h"

using namespace tapsmash;
using platform::testing::Harness;

namespace {

glm::vec2 centreOf(Harness& h, std::string_view path) {
    platform::GameObject* g = h.find(path);
    EXPECT_NE(g, nullptr) << path;
    if (!g) return {};
    auto* rect = dynamic_cast<platform::ui::RectTransform*>(&g->transform());
    EXPECT_NE(rect, nullptr) << path;
    return rect ? rect->localPointToScreenPoint(rect->rect().center(), nullptr) : glm::vec2{};
}

bool shown(Harness& h, std::string_view path) {
    platform::GameObject* g = h.find(path);
    return g && g->activeInHierarchy();
}

}  // namespace

TEST(TapSmashScene, AWholeGameFromTheMenuToANewBest) {
    Harness h({.buildList = {{SmashConstants::kGameScene, scenes::buildGameScene}}, .seed = 7});
    ASSERT_TRUE(h.load(SmashConstants::kGameScene));
    h.step(2);
    SmashGameManager* gm = SmashGameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->everythingSet);
    EXPECT_TRUE(shown(h, "Canvas/Main Menu"));

    h.tap(centreOf(h, "Canvas/Main Menu/Play"));
    EXPECT_TRUE(gm->tutorial) << "the very first game is the tutorial";
    h.stepSeconds(2.5);  // the menu slides out and the HUD in, on unscaled time
    ASSERT_TRUE(shown(h, "Canvas/Game HUD/Tutorial"));
    EXPECT_FALSE(shown(h, "Canvas/Main Menu"));
    h.tap(centreOf(h, "Canvas/Game HUD/Tutorial/Got It"));
    EXPECT_FALSE(gm->tutorial);
    EXPECT_FALSE(shown(h, "Canvas/Game HUD/Tutorial"));
    EXPECT_EQ(SmashPrefsStore::GetGamesPlayed(), 2);

    platform::render::Camera* camera = gm->mainCamera.get();
    ASSERT_NE(camera, nullptr);
    int frames = 0;
    while (!gm->gameOver && frames < 60 * 240) {
        // Smash the first ten objects that come into view; let everything after through.
        if (gm->score < 10) {
            for (auto* d : platform::findObjectsOfType<DestroyableObject>()) {
                if (!d->canBeClicked) continue;
                const glm::vec3 v = camera->worldToViewportPoint(d->transform().position());
                if (v.x < 0.05f || v.x > 0.95f || v.y < 0.05f || v.y > 0.95f || v.z <= 0) continue;
                h.tap(glm::vec2(camera->worldToScreenPoint(d->transform().position())));
                break;
            }
        }
        h.step();
        ++frames;
    }
    ASSERT_TRUE(gm->gameOver) << "the game ends when the lives run out";
    EXPECT_GE(gm->score, 10);
    EXPECT_EQ(gm->numberOfLives, 0);
    EXPECT_EQ(SmashPrefsStore::GetHighScore(), gm->score);
    EXPECT_TRUE(shown(h, "Canvas/Game Over"));
    EXPECT_TRUE(shown(h, "Canvas/Game Over/Panel/New Best"));
    EXPECT_EQ(platform::Time::timeScale(), 0.0);
    EXPECT_FALSE(h.prefs().dirty()) << "the best score is on disk already";
}
