// The real game scene, headless: a whole game from the menu through the tutorial,
// smashing objects by tapping where they are on screen, to game over with the best
// score saved; the game-over panel's best score; a continue.
#include <gtest/gtest.h>

#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/testing/harness.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tapsmash/constants.h"
#include "tapsmash/game_manager.h"
#include "tapsmash/prefs_store.h"
#include "tapsmash/scenes/scenes.h"
#include "tapsmash/ui_manager.h"

using namespace tapsmash;
using platform::testing::Harness;

namespace {

// Finds where to tap for a UI element. It uses EXPECT because the fatal ASSERT macros need a
// function returning void; after a failed check it returns (0, 0) and the test runs on, already
// marked as failed.
glm::vec2 centreOf(Harness& h, std::string_view path) {
    platform::GameObject* g = h.find(path);
    EXPECT_NE(g, nullptr) << path;
    if (!g) return {};
    auto* rect = dynamic_cast<platform::ui::RectTransform*>(&g->transform());
    EXPECT_NE(rect, nullptr) << path;
    return rect ? rect->localPointToScreenPoint(rect->rect().center(), nullptr) : glm::vec2{};
}

bool shown(Harness& h, std::string_view path) {
    // Checks the whole parent chain, so an active child of a hidden panel does not count as shown.
    // A path that finds nothing gives false as well.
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
    // The cap of 14,400 frames turns a game that does not end into a failed assertion below
    // instead of a hang.
    while (!gm->gameOver && frames < 60 * 240) {
        // Smash the first ten objects that come into view; let everything after through.
        if (gm->score < 10) {
            for (auto* d : platform::findObjectsOfType<DestroyableObject>()) {
                if (!d->canBeClicked) continue;
                const glm::vec3 v = camera->worldToViewportPoint(d->transform().position());
                // Viewport coordinates run from 0 to 1 across the screen, so the 0.05 margin
                // leaves out objects at the very edge: x = 0.03 is skipped, x = 0.5 is tapped. A z
                // of 0 or less is not in front of the camera, where a projected point would
                // mislead.
                if (v.x < 0.05f || v.x > 0.95f || v.y < 0.05f || v.y > 0.95f || v.z <= 0) continue;
                h.tap(glm::vec2(camera->worldToScreenPoint(d->transform().position())));
                // At most one object is tapped per frame. The list is fetched again after the next
                // step, so the loop does not go on through objects that the tap may have changed.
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

namespace {

struct GameScene {
    Harness h{{.buildList = {{SmashConstants::kGameScene, scenes::buildGameScene}}, .seed = 3}};
    SmashGameManager* gm = nullptr;

    // A loaded game scene past its tutorial, a game started on the HUD.
    void start(int best = 0) {
        ASSERT_TRUE(h.load(SmashConstants::kGameScene));
        h.step(2);
        // Written straight to Prefs, past the store's checks and after the scene's first frames,
        // so these values are the ones in force when the game starts: not a first game, and a
        // known best score to beat.
        platform::Prefs::setInt(SmashConstants::kGamesPlayedKey, 5);
        platform::Prefs::setInt(SmashConstants::kBestScoreKey, best);
        gm = SmashGameManager::Instance.get();
        gm->StartGame(true);
        h.step();
    }
    std::string text(std::string_view path) {
        auto* t = h.component<platform::ui::Text>(path);
        // The placeholder makes a missing text element fail the comparison with a readable value
        // instead of dereferencing null.
        return t ? t->text() : "(none)";
    }
    int inFlight(bool powerUps) {
        int n = 0;
        // The cast result is compared with the argument, so true counts only power-ups and false
        // everything else that flies. Hidden copies waiting in a pool are left out by
        // activeSelf(); each match adds 1 through the bool.
        for (auto* f : platform::findObjectsOfType<FlyingObject>())
            n += (dynamic_cast<PowerUp*>(f) != nullptr) == powerUps && f->gameObject().activeSelf();
        return n;
    }
};

}  // namespace

TEST(TapSmashScene, TheGameOverPanelShowsANewBestOnlyForAStrictlyGreaterScore) {
    struct Case {
        int score;
        int shownBest;
        bool marker;
    };
    // The scores sit just below, at and just above the stored best of 5. Equalling it gives no
    // marker; 6 becomes the best, both on the panel and in the store.
    for (Case c : {Case{4, 5, false}, Case{5, 5, false}, Case{6, 6, true}}) {
        SCOPED_TRACE(c.score);
        GameScene s;
        s.start(5);
        s.gm->AddScore(c.score);
        // Far more lives than a game has, so one call ends it; the count stops at 0 instead of
        // going negative.
        s.gm->LoseLives(99);
        EXPECT_TRUE(shown(s.h, "Canvas/Game Over"));
        EXPECT_EQ(s.text("Canvas/Game Over/Panel/Score"), std::to_string(c.score));
        EXPECT_EQ(s.text("Canvas/Game Over/Panel/Best"), std::to_string(c.shownBest));
        EXPECT_EQ(shown(s.h, "Canvas/Game Over/Panel/New Best"), c.marker);
        EXPECT_EQ(SmashPrefsStore::GetHighScore(), c.shownBest);
        EXPECT_EQ(s.text("Canvas/Game HUD/Lives"), "Lives: 0") << "never below 0";
    }
}

TEST(TapSmashScene, AContinueResumesOnceOnTheHudWithTheFlyingObjectsCleared) {
    GameScene s;
    s.start();
    SmashGameManager* gm = s.gm;
    for (int i = 0; i < 3; ++i) gm->SpawnObstacle();
    gm->SpawnPowerUp();
    // The 4 s given here are shorter than the 5 s stepped after the continue, so a timer still
    // running would have cleared the flag by then.
    gm->ActivatePowerUp(PowerUpKind::DOUBLE_SCORE, 4);
    gm->LoseLives(99);
    ASSERT_TRUE(gm->gameOver);
    // Game over itself leaves the three objects in flight. It is ContinueGame() that clears them.
    ASSERT_EQ(s.inFlight(false), 3);

    gm->ContinueGame();
    s.h.step();
    EXPECT_FALSE(gm->gameOver);
    EXPECT_EQ(gm->numberOfLives, 1);
    EXPECT_EQ(s.text("Canvas/Game HUD/Lives"), "Lives: 1");
    EXPECT_FALSE(shown(s.h, "Canvas/Game Over")) << "the game-over panel goes";
    EXPECT_TRUE(shown(s.h, "Canvas/Game HUD"));
    EXPECT_EQ(s.inFlight(false), 0) << "objects to smash go back to their pools";
    EXPECT_EQ(s.inFlight(true), 1) << "power-ups in flight stay";
    EXPECT_EQ(platform::Time::timeScale(), 1.0);
    // Called while the continued game is running: a second grant would show up as 2 lives.
    gm->ContinueGame();
    EXPECT_EQ(gm->numberOfLives, 1) << "one continue per game";

    gm->numberOfLives = 50;  // outlive what flies in meanwhile
    s.h.stepSeconds(5);
    EXPECT_TRUE(gm->isDoubleScoreOn) << "its timer was stopped, its flag kept";
    // 99 is more than the 50 lives set above, so the game ends here whatever was lost during the 5
    // seconds.
    gm->LoseLives(99);
    EXPECT_TRUE(gm->gameOver);
    EXPECT_FALSE(gm->loopsRunning()) << "the end of a continued game stops its loops";
    // The continue stays used up after the second game over too, so the game remains over.
    gm->ContinueGame();
    EXPECT_TRUE(gm->gameOver);
}
