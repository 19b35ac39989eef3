/*
 * Declares the component that other objects reach through Instance. The scene data must be filled
 * in before awake, which checks it; the run-time state is then written by the game's own methods.
 * A game goes from StartGame to GameOver and perhaps through one ContinueGame, while private
 * coroutines do the timed work under handles that let a later call stop them.
 */
#pragma once
// The tap-smash game loop: set-up checks, pools, spawning, taps, score and lives,
// the power-ups, the difficulty curve and the end of a game.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"
#include "platform/tween/tween.h"
#include "tapsmash/flying_object.h"
#include "tapsmash/pool.h"

namespace platform::render {
class Camera;
}

namespace tapsmash {

class SmashGameManager : public platform::Component {
public:
    static inline platform::Ref<SmashGameManager> Instance;

    // Scene data.
    std::vector<Template> destroyableObjects;
    // Bit mask of the layers a tap can hit: layer 8 is 1 << 8 = 256.
    int destroyableObjectLayerMask = 0;
    float maxDistanceToRaycast = 200;
    float spawnBoxDistanceFromCamera = 15;
    float spawnBoxSize = 3;
    bool enableProgression = true;
    float minTimeBetweenObstacles = 0.5f;
    float maxTimeBetweenObstacles = 3;
    float progressionDuration = 1;
    bool useDefaultProgressionCurve = true;
    // Gets the elapsed share of progressionDuration, which can pass 1; its result is clamped to
    // 0..1. Used just when useDefaultProgressionCurve is off.
    std::function<float(float)> progressionCurve;
    std::vector<Template> powerUps;
    bool enablePowerUps = true;
    float minTimeBetweenPowerUps = 5;
    float maxTimeBetweenPowerUps = 10;
    platform::Ref<platform::render::Camera> mainCamera;
    // Both the starting count and the running one: LoseLives lowers it and ContinueGame adds one.
    int numberOfLives = 5;
    platform::Ref<Target> target;
    bool enableCameraShakeOnClick = true;
    float shakeDuration = 0.2f;
    float shakeStrength = 1;
    int shakeVibrato = 15;
    float shakeRandomness = 90;
    int numberOfDestroyableObjectsToInitialize = 3;
    int numberOfPowerUpsToInitialize = 1;

    // Run-time state, read by the flying objects and the UI.
    int score = 0;
    // Upper bound for the next obstacle wait; the progression loop moves it from
    // maxTimeBetweenObstacles to minTimeBetweenObstacles.
    float currentTimeBetweenObstacles = 3;
    bool isDoubleScoreOn = false;
    bool isSlowDownTimeOn = false;
    bool everythingSet = false;
    bool gameOver = false;
    bool continuedGame = false;
    bool tutorial = false;

    void StartGame(bool skipMenuTransition);
    void CloseTutorialAndStart();
    void AddScore(int points);
    void LoseLives(int count);
    void LoseOneLife() { LoseLives(1); }
    void GameOver();
    void ContinueGame();
    void RestartGameWithFade();
    void LoadStartScene();

    void HandleTap(platform::Transform& hit);
    void ActivatePowerUp(PowerUpKind kind, float duration);
    glm::vec3 RandomSpawnPoint();
    void SpawnObstacle();
    void SpawnPowerUp();

    bool loopsRunning() const;  // any of the spawn or progression loops

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    platform::Routine ObstacleSpawnLoop();
    platform::Routine PowerUpSpawnLoop();
    platform::Routine ProgressionLoop();
    platform::Routine SlowTimeTimer(float duration);
    platform::Routine DoubleScoreTimer(float duration);
    void InitPools();
    void cleanList(std::vector<Template>& list, const char* what);
    void stopLoops();
    void stopAll();
    void launch(const std::vector<Template>& list, bool powerUp);

    // One handle per routine, so a restart can stop the old one before storing the new.
    platform::RoutineHandle obstacleLoop_, powerUpLoop_, progressionLoop_, doubleScoreTimer_, slowDownTimer_;
    platform::tween::Tween shake_;
    bool duplicate_ = false;
};

}  // namespace tapsmash
