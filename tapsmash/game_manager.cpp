/*
 * Runs a tap-to-smash game from scene set-up to game over. awake checks the scene data and fills
 * the pools; StartGame then starts coroutines that spawn flying objects while another shortens the
 * gap between them. A mouse press becomes a camera ray in update, and HandleTap turns the hit into
 * points or a timed power-up. The gameOver flag ties this together: the spawn loops end on it,
 * update ignores taps, and GameOver and ContinueGame flip it along with the time scale.
 */
#include "tapsmash/game_manager.h"

#include <algorithm>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/singleton.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scenes/scene_manager.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "tapsmash/constants.h"
#include "tapsmash/prefs_store.h"
#include "tapsmash/scene_fader.h"
#include "tapsmash/sound_manager.h"
#include "tapsmash/ui_manager.h"

namespace tapsmash {

namespace log = platform::log;
using platform::Random;
using platform::Time;

// everythingSet starts true and the checks can only clear it, going on after a failure so that one
// run can log several problems. Camera and target are looked up in the scene before they count as
// failures.
void SmashGameManager::awake() {
    if (!platform::claimSingleton(Instance, *this,
                                  {platform::OnDuplicate::DestroyObject, platform::Lifetime::Scene},
                                  "tap-smash game manager")) {
        duplicate_ = true;
        return;
    }

    everythingSet = true;
    if (!mainCamera) {
        log::warn("tap-smash: no camera set; taking the main camera");
        mainCamera = platform::render::Camera::main();
        if (!mainCamera) {
            log::error("tap-smash: there is no main camera");
            everythingSet = false;
        }
    }
    cleanList(destroyableObjects, "destroyable object");
    if (destroyableObjects.empty()) {
        log::error("tap-smash: no destroyable object templates");
        everythingSet = false;
    }
    if (enablePowerUps) {
        cleanList(powerUps, "power-up");
        if (powerUps.empty()) {
            log::error("tap-smash: no power-up templates");
            everythingSet = false;
        }
    }
    if (numberOfLives <= 0) {
        log::warn("tap-smash: {} lives to start with", numberOfLives);
        everythingSet = false;
    }
    if (!target) {
        log::warn("tap-smash: no target set; searching the scene");
        target = platform::findObjectOfType<Target>();
        if (!target) {
            log::warn("tap-smash: the scene has no target");
            everythingSet = false;
        }
    }
    InitPools();
}

// Drops null pointers as well as templates that test false, and keeps the rest in order. The
// warning gives the slot as it was set: with {rock, null, slow} it names template 1.
void SmashGameManager::cleanList(std::vector<Template>& list, const char* what) {
    std::vector<Template> kept;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] && *list[i])
            kept.push_back(list[i]);
        else
            log::warn("tap-smash: {} template {} is empty; removed", what, i);
    }
    list = std::move(kept);
}

// Makes a pool manager when none is registered, then pre-fills a pool per template. If Instance is
// still null after the add, no pools are filled and launch reports it at the first spawn.
void SmashGameManager::InitPools() {
    if (!PoolManager::Instance) {
        auto& holder = gameObject().scene().createObject(SmashConstants::kPoolObjectName);
        holder.add<PoolManager>();
    }
    PoolManager* pools = PoolManager::Instance.get();
    if (!pools) return;
    for (const auto& t : destroyableObjects) pools->CreatePool(t, numberOfDestroyableObjectsToInitialize);
    // Filled even with power-ups off, so switching them on later needs no set-up.
    for (const auto& t : powerUps)
        if (t && *t) pools->CreatePool(t, numberOfPowerUpsToInitialize);
}

void SmashGameManager::start() {
    if (!everythingSet) GameOver();
}

// Refuses to run on a failed set-up. For a tutorial no loop is started; CloseTutorialAndStart
// calls this method again, which counts another game and so starts the loops.
void SmashGameManager::StartGame(bool skipMenuTransition) {
    if (!everythingSet) {
        log::error("tap-smash: the scene is not set up; no game starts");
        return;
    }
    // The count goes up before it is read: 0 stored games become 1 and select the tutorial, 1
    // becomes 2 and gives normal play.
    SmashPrefsStore::AddGamesPlayed(1);
    tutorial = SmashPrefsStore::GetGamesPlayed() == 1;
    SmashUIManager* ui = SmashUIManager::Instance.get();
    if (ui) ui->ShowTutorial(tutorial);

    // A restart or a second start never leaves an older loop running beside the new one.
    stopLoops();
    if (!tutorial) {
        obstacleLoop_ = startRoutine(ObstacleSpawnLoop());
        if (enablePowerUps) powerUpLoop_ = startRoutine(PowerUpSpawnLoop());
        if (enableProgression) progressionLoop_ = startRoutine(ProgressionLoop());
    }
    gameOver = false;
    continuedGame = false;
    score = 0;
    // The loops above have already run up to their first wait, so the first obstacle wait was
    // drawn from the bound as it stood before this line.
    currentTimeBetweenObstacles = maxTimeBetweenObstacles;
    if (ui) {
        ui->SetScoreText(0);
        ui->SetLivesText(numberOfLives);
    } else {
        log::error("tap-smash: no UI manager to show the score");
    }
    Time::setTimeScale(1);
    if (ui) {
        // ShowPanel is bypassed here, so currentPanel has to be set by hand along with the two
        // containers, or the UI manager would keep its former panel as the current one.
        if (skipMenuTransition) {
            ui->currentPanel = ui->gameHUDPanel;
            if (ui->mainMenuPanel.panelContainer)
                ui->mainMenuPanel.panelContainer->gameObject().setActive(false);
            if (ui->gameHUDPanel.panelContainer)
                ui->gameHUDPanel.panelContainer->gameObject().setActive(true);
        } else {
            ui->ShowPanel(ui->gameHUDPanel);
        }
    }
    if (auto* sound = SmashSoundManager::Instance.get())
        sound->PlayMusic(sound->gameBackgroundMusic);
    else
        log::warn("tap-smash: no sound manager for the game music");
}

void SmashGameManager::CloseTutorialAndStart() {
    tutorial = false;
    if (auto* ui = SmashUIManager::Instance.get()) ui->ShowTutorial(false);
    StartGame(false);
}

// The ray tests just the layers in the mask, so colliders on other layers neither block a tap nor
// receive it.
void SmashGameManager::update() {
    if (gameOver || !platform::Input::getMouseButtonDown(0)) return;
    platform::render::Camera* cam = mainCamera.get();
    if (!cam) return;
    const platform::render::Ray ray = cam->screenPointToRay(platform::Input::mousePosition());
    auto hit = platform::Physics::raycast(ray.origin, ray.direction, maxDistanceToRaycast,
                                          destroyableObjectLayerMask);
    if (hit && hit->transform) HandleTap(*hit->transform);
}

// Sorts the hit by tag, then by component. canBeClicked is tested before the reward, so a copy
// that was tapped and still waits to return to its pool cannot pay twice.
void SmashGameManager::HandleTap(platform::Transform& hit) {
    platform::GameObject& obj = hit.gameObject();
    SmashSoundManager* sound = SmashSoundManager::Instance.get();
    if (obj.compareTag(SmashConstants::kDestroyableTag)) {
        auto* d = obj.getComponent<DestroyableObject>();
        if (!d) {
            log::warn("tap-smash: {} is tagged destroyable but has no DestroyableObject", obj.name());
        } else if (d->canBeClicked) {
            AddScore(isDoubleScoreOn ? 2 : 1);
            d->OnTapped();
            if (sound) sound->PlayFx(sound->clickOnDestroyObjectSound);
        }
    } else if (obj.compareTag(SmashConstants::kPowerUpTag)) {
        auto* p = obj.getComponent<PowerUp>();
        if (!p) {
            log::warn("tap-smash: {} is tagged power-up but has no PowerUp", obj.name());
        } else if (p->canBeClicked) {
            ActivatePowerUp(p->powerUpType, p->powerUpDuration);
            p->OnTapped();
            if (sound) sound->PlayFx(sound->clickOnPowerUp);
        }
    }
    // Every hit shakes, spent ones too: the tap is felt even when it scores nothing.
    if (enableCameraShakeOnClick && mainCamera) {
        // A shake starts from the rotation it finds and returns to it; landing the last one
        // first keeps the camera's rest rotation, so later tap rays are not skewed.
        shake_.complete();
        shake_ = platform::tween::TweenShakeRotation(mainCamera->transform(), shakeDuration, shakeStrength,
                                                     shakeVibrato, shakeRandomness, true);
        // Unscaled time keeps the shake at its set length while the slow-down halves the time
        // scale.
        shake_.setUnscaled(true);
    }
}

// Viewport coordinates run from 0 to 1 across the screen, so -0.1 and 1.1 lie a tenth of a screen
// outside it. The integer range leaves out its upper end: side 1 puts the edge value on x (left or
// right), side 0 on y (bottom or top).
glm::vec3 SmashGameManager::RandomSpawnPoint() {
    const int side = Random::range(0, 2);
    const float edge = Random::range(0, 2) == 0 ? -0.1f : 1.1f;
    const float along = Random::range(0.0f, 1.0f);
    // With the defaults, distance 15 and size 3, the depth lies between 13.5 and 16.5.
    const float depth = Random::range(spawnBoxDistanceFromCamera - spawnBoxSize / 2,
                                      spawnBoxDistanceFromCamera + spawnBoxSize / 2);
    const glm::vec3 viewport = side == 1 ? glm::vec3(edge, along, depth) : glm::vec3(along, edge, depth);
    platform::render::Camera* cam = mainCamera.get();
    return cam ? cam->viewportToWorldPoint(viewport) : viewport;
}

// Sends a pooled copy of a random template towards the place where the target is now. When no copy
// can be had the call ends without a spawn, and the loops try again after their next wait.
void SmashGameManager::launch(const std::vector<Template>& list, bool powerUp) {
    if (list.empty()) return;
    PoolManager* pools = PoolManager::Instance.get();
    if (!pools) {
        log::error("tap-smash: no pool manager to spawn from");
        return;
    }
    const Template& t = list[static_cast<std::size_t>(Random::range(0, static_cast<int>(list.size())))];
    PoolableObject* copy = pools->GetPooledObject(t);
    if (!copy) return;
    FlyingObject* flying = powerUp ? static_cast<FlyingObject*>(copy->getComponent<PowerUp>())
                                   : static_cast<FlyingObject*>(copy->getComponent<DestroyableObject>());
    if (!flying) {
        log::warn("tap-smash: pooled copy {} has no {}", copy->gameObject().name(),
                  powerUp ? "PowerUp" : "DestroyableObject");
        return;
    }
    const glm::vec3 position = RandomSpawnPoint();
    const glm::quat rotation = Random::rotation();
    glm::vec3 direction(0);
    if (target) {
        // Normalizing a length near zero would give NaNs, so a spawn point on top of the target
        // keeps the zero direction.
        const glm::vec3 d = target->transform().position() - position;
        if (glm::length(d) > 0.00001f) direction = glm::normalize(d);
    }
    flying->Launch(position, rotation, direction);
}

void SmashGameManager::SpawnObstacle() {
    launch(destroyableObjects, false);
}
void SmashGameManager::SpawnPowerUp() {
    launch(powerUps, true);
}

// gameOver is tested on both sides of the wait, since the game can end while the loop sleeps: the
// second test drops the spawn, the first then ends the loop. The upper bound is read afresh each
// round, so the progression loop shortens later waits. Waiting in real time keeps the pace under
// the slow-down.
platform::Routine SmashGameManager::ObstacleSpawnLoop() {
    for (;;) {
        if (gameOver) co_return;
        co_await platform::waitRealtime(Random::range(minTimeBetweenObstacles, currentTimeBetweenObstacles));
        if (!gameOver) SpawnObstacle();
    }
}

platform::Routine SmashGameManager::PowerUpSpawnLoop() {
    for (;;) {
        if (gameOver) co_return;
        co_await platform::waitRealtime(Random::range(minTimeBetweenPowerUps, maxTimeBetweenPowerUps));
        if (!gameOver) SpawnPowerUp();
    }
}

// Moves the upper spawn bound from its maximum to its minimum. t grows with scaled time, so it
// stands still at time scale 0. Halfway, with the defaults, the bound is 3 + (0.5 - 3) * 0.5 =
// 1.75 seconds.
platform::Routine SmashGameManager::ProgressionLoop() {
    if (!useDefaultProgressionCurve && !progressionCurve)
        log::warn("tap-smash: no progression curve set; using the straight line");
    const auto apply = [this](float t) {
        // The clamp keeps the bound between its limits, since the last step can carry t past 1 and
        // a custom curve may return anything.
        const float blend = useDefaultProgressionCurve || !progressionCurve
                                ? platform::math::clamp01(t)
                                : platform::math::clamp01(progressionCurve(t));
        currentTimeBetweenObstacles =
            maxTimeBetweenObstacles + (minTimeBetweenObstacles - maxTimeBetweenObstacles) * blend;
    };
    float t = 0;
    for (;;) {
        // A curve with no length is over at once (and no division by zero).
        if (progressionDuration > 0)
            t += static_cast<float>(Time::deltaTime()) / progressionDuration;
        else
            t = std::max(t, 1.0f);
        apply(t);
        const bool reached = t >= 1;
        co_await platform::nextFrame();
        if (reached) {
            // The start of a game resets the bound after this loop's first step; a curve
            // that ended in that step must still leave the bound at its end value.
            apply(t);
            co_return;
        }
    }
}

// A second pick restarts the duration: 4 seconds picked again after 3 end at 7, not 8. The old
// timer has to be stopped first, or it would switch the effect off at 4.
void SmashGameManager::ActivatePowerUp(PowerUpKind kind, float duration) {
    switch (kind) {
        case PowerUpKind::SLOW_DOWN_TIME:
            stopRoutine(slowDownTimer_);
            slowDownTimer_ = startRoutine(SlowTimeTimer(duration));
            break;
        case PowerUpKind::DOUBLE_SCORE:
            stopRoutine(doubleScoreTimer_);
            doubleScoreTimer_ = startRoutine(DoubleScoreTimer(duration));
            break;
    }
}

// The wait is in real time because the routine itself halves the time scale; 4 scaled seconds
// would last 8.
platform::Routine SmashGameManager::SlowTimeTimer(float duration) {
    isSlowDownTimeOn = true;
    Time::setTimeScale(0.5);
    co_await platform::waitRealtime(duration);
    isSlowDownTimeOn = false;
    Time::setTimeScale(1);
}

platform::Routine SmashGameManager::DoubleScoreTimer(float duration) {
    isDoubleScoreOn = true;
    co_await platform::waitRealtime(duration);
    isDoubleScoreOn = false;
}

void SmashGameManager::AddScore(int points) {
    score += points;
    if (auto* ui = SmashUIManager::Instance.get())
        ui->SetScoreText(score);
    else
        log::error("tap-smash: no UI manager to show the score");
}

// Lives stop at 0 before GameOver and the display see them: 1 life less 99 gives 0.
void SmashGameManager::LoseLives(int count) {
    numberOfLives -= count;
    if (numberOfLives <= 0) {
        numberOfLives = 0;
        GameOver();
    }
    if (auto* ui = SmashUIManager::Instance.get())
        ui->SetLivesText(numberOfLives);
    else
        log::error("tap-smash: no UI manager to show the lives");
}

void SmashGameManager::stopLoops() {
    stopRoutine(obstacleLoop_);
    stopRoutine(powerUpLoop_);
    stopRoutine(progressionLoop_);
}

void SmashGameManager::stopAll() {
    stopLoops();
    stopRoutine(doubleScoreTimer_);
    stopRoutine(slowDownTimer_);
}

bool SmashGameManager::loopsRunning() const {
    return isRoutineRunning(obstacleLoop_) || isRoutineRunning(powerUpLoop_) ||
           isRoutineRunning(progressionLoop_);
}

// The old best is read before the save so that the panel can tell whether it was beaten; an equal
// score is no new best. Real-time waits go on at time scale 0, which is why the spawn loops test
// gameOver themselves.
void SmashGameManager::GameOver() {
    if (continuedGame) stopAll();
    Time::setTimeScale(0);
    gameOver = true;
    const int best = SmashPrefsStore::GetHighScore();
    const bool newBest = score > best;
    if (newBest) SmashPrefsStore::SetHighScore(score);
    if (auto* ui = SmashUIManager::Instance.get()) ui->ShowGameOver(score, newBest ? score : best, newBest);
    if (auto* sound = SmashSoundManager::Instance.get())
        sound->PlayFx(sound->gameOverSound);
    else
        log::warn("tap-smash: no sound manager for the game-over sound");
}

// Works once per game, because continuedGame stays set until StartGame clears it. The score is
// kept.
void SmashGameManager::ContinueGame() {
    if (continuedGame) return;
    gameOver = false;
    continuedGame = true;
    stopRoutine(doubleScoreTimer_);
    stopRoutine(slowDownTimer_);
    // The old loop may still be waiting out its interval and would then run beside the new one.
    // gameOver must be false by now, since a new loop that sees it true returns at once.
    stopRoutine(obstacleLoop_);
    obstacleLoop_ = startRoutine(ObstacleSpawnLoop());
    numberOfLives += 1;
    SmashUIManager* ui = SmashUIManager::Instance.get();
    if (ui) {
        ui->SetLivesText(numberOfLives);
        // Back to play: the game-over panel was shown over the HUD, so it goes.
        ui->HideGameOver();
        ui->ShowPanel(ui->gameHUDPanel);
    } else {
        log::error("tap-smash: no UI manager to show the lives");
    }
    // Objects close to the target would otherwise take the single new life as soon as time runs
    // again.
    if (PoolManager* pools = PoolManager::Instance.get())
        for (const auto& t : destroyableObjects) pools->DisableAllCopies(t);
    else
        log::error("tap-smash: no pool manager to clear the flying objects from");
    Time::setTimeScale(1);
}

void SmashGameManager::RestartGameWithFade() {
    if (auto* fader = SceneFader::Instance.get())
        fader->LoadSceneWithFade(SmashConstants::kGameScene, true);
    else
        platform::SceneManager::loadScene(SmashConstants::kGameScene);
}

void SmashGameManager::LoadStartScene() {
    platform::SceneManager::loadScene(SmashConstants::kStartScene);
}

}  // namespace tapsmash
