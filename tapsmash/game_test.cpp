// The game manager and flying objects, driven headless through a small test scene: a
// camera, a target trigger, rock and power-up templates.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/testing/harness.h"
#include "platform/time/time.h"
#include "tapsmash/constants.h"
#include "tapsmash/game_manager.h"
#include "tapsmash/prefs_store.h"
#include "tapsmash/sound_manager.h"

using namespace tapsmash;
using platform::Prefs;
using platform::Time;
using platform::testing::Harness;

namespace {

// Shared by the templates and the manager's raycast mask, so that taps can hit the flying objects.
constexpr int kFlyingLayer = 8;

// The lambda is kept in the prefab and runs after this function has returned, so it captures by
// value. Random scale is off so that copies keep scale 1 and a radius of 0.5, which the travel
// times below rely on.
Template flyingTemplate(std::string name, bool powerUp, PowerUpKind kind = PowerUpKind::SLOW_DOWN_TIME) {
    return std::make_shared<platform::Prefab>(platform::Prefab{
        std::move(name), [powerUp, kind](platform::GameObject& g) {
            g.setTag(powerUp ? SmashConstants::kPowerUpTag : SmashConstants::kDestroyableTag);
            g.setLayer(kFlyingLayer);
            g.add<platform::Rigidbody>();
            g.add<platform::SphereCollider>().setRadius(0.5f);
            g.add<PoolableObject>();
            if (powerUp) {
                auto& p = g.add<PowerUp>();
                p.powerUpType = kind;
                p.enableRandomScale = false;
            } else {
                auto& d = g.add<DestroyableObject>();
                d.enableRandomScale = false;
            }
        }});
}

Clip clip(std::string name) {
    return platform::AudioClip::create(std::move(name), 1, std::vector<float>(4410, 0.0f));
}

// The raw pointers are null until build runs and are replaced when a test builds again, so objects
// from an earlier build must not be used afterwards.
struct Game : ::testing::Test {
    Harness h;
    SmashGameManager* gm = nullptr;
    SmashSoundManager* sm = nullptr;
    platform::render::Camera* camera = nullptr;
    Template rock = flyingTemplate("Rock", false);
    Template slow = flyingTemplate("Slow", true, PowerUpKind::SLOW_DOWN_TIME);
    Template twice = flyingTemplate("Double", true, PowerUpKind::DOUBLE_SCORE);

    // One earlier game is the default because StartGame then counts 2 and starts the loops; 0
    // gives the tutorial. tweak runs inside the builder, after the defaults, so it can override
    // them before the manager's awake checks the scene.
    void build(int gamesPlayedBefore = 1, std::function<void(SmashGameManager&)> tweak = {}) {
        h.loadBuilt("Smash", [&](platform::SceneBuilder& b) {
            b.object("Prefs").add<SmashPrefsInitializer>();
            auto& cam = b.object("Main Camera").setTag(platform::kMainCameraTag).at({0, 0, -10});
            camera = &cam.add<platform::render::Camera>();
            auto& target = b.object("Target").at({0, 0, 5});
            target.add<platform::SphereCollider>().setRadius(1);
            target.add<Target>();
            gm = &b.object("Game Manager").add<SmashGameManager>();
            gm->destroyableObjects = {rock};
            gm->powerUps = {slow, twice};
            gm->destroyableObjectLayerMask = 1 << kFlyingLayer;
            gm->progressionDuration = 90;
            // A shake would turn the camera between working out a screen position and tapping it.
            gm->enableCameraShakeOnClick = false;
            if (tweak) tweak(*gm);

            auto& sound = b.object("Sound");
            auto& music = sound.child("Music").add<platform::AudioSource>();
            auto& fx = sound.child("Effects").add<platform::AudioSource>();
            music.playOnAwake = fx.playOnAwake = false;
            sm = &sound.add<SmashSoundManager>();
            sm->backgroundAudioSource = &music;
            sm->fxAudioSource = &fx;
            sm->gameOverSound = clip("game over");
            sm->explosionSound = clip("explosion");
            sm->clickOnDestroyObjectSound = clip("smash");
            sm->clickOnPowerUp = clip("power-up");
        });
        Prefs::setInt(SmashConstants::kGamesPlayedKey, gamesPlayedBefore);
        h.step();
    }

    // Launches a rock straight at the target from a point in view.
    DestroyableObject* launchRock(glm::vec3 from) {
        PoolableObject* copy = PoolManager::Instance->GetPooledObject(rock);
        auto* d = copy->getComponent<DestroyableObject>();
        // Equal bounds pin the random speed at 5 units a second. From the origin the target's
        // centre is 5 units away, and the spheres (radius 1 and 0.5) touch after 3.5 units, about
        // 0.7 seconds.
        d->minMovementSpeed = d->maxMovementSpeed = 5;
        d->Launch(from, glm::quat(1, 0, 0, 0), glm::normalize(glm::vec3(0, 0, 5) - from));
        return d;
    }
    glm::vec2 screenOf(const platform::Component& c) {
        return glm::vec2(camera->worldToScreenPoint(c.transform().position()));
    }
};

}  // namespace

TEST_F(Game, SetUpFillsThePools) {
    build();
    EXPECT_TRUE(gm->everythingSet);
    EXPECT_EQ(PoolManager::Instance->poolSize(rock), 3);
    EXPECT_EQ(PoolManager::Instance->poolSize(slow), 1);
    EXPECT_FALSE(gm->gameOver);
}

// Needs a scene that is broken from the start, so it builds its own instead of using the fixture.
// Both null templates are removed, the list ends up empty, and start turns the failed set-up into
// a game over.
TEST(GameSetUp, AFailedSetUpEndsTheGameAtOnceAndRefusesStarts) {
    Harness other;
    SmashGameManager* broken = nullptr;
    other.loadBuilt("Broken", [&](platform::SceneBuilder& b) {
        b.object("Prefs").add<SmashPrefsInitializer>();
        b.object("Cam").setTag(platform::kMainCameraTag).add<platform::render::Camera>();
        broken = &b.object("GM").add<SmashGameManager>();
        broken->destroyableObjects = {nullptr, nullptr};
        broken->enablePowerUps = false;
    });
    other.step();
    EXPECT_FALSE(broken->everythingSet);
    EXPECT_TRUE(broken->gameOver) << "the player sees the game-over panel, not a broken game";
    EXPECT_TRUE(other.logged("template 1 is empty"));
    broken->StartGame(false);
    EXPECT_FALSE(broken->loopsRunning()) << "no game starts on a broken scene";
}

// With 0 stored games the first start counts 1 and shows the tutorial; closing it starts again and
// counts 2.
TEST_F(Game, TheFirstGameIsTheTutorialAndClosingItCountsASecondGame) {
    build(0);
    gm->StartGame(false);
    EXPECT_TRUE(gm->tutorial);
    EXPECT_FALSE(gm->loopsRunning());
    // More than three times the longest obstacle wait, so a running loop would have spawned by
    // now.
    h.stepSeconds(10);
    EXPECT_EQ(PoolManager::Instance->GetPooledObject(rock)->active, false) << "nothing spawned";
    gm->CloseTutorialAndStart();
    EXPECT_EQ(SmashPrefsStore::GetGamesPlayed(), 2);
    EXPECT_TRUE(gm->loopsRunning());
}

// Bounds of exactly 1 second make the count predictable: one loop spawns at 1, 2 and 3 seconds,
// and a loop left over from an earlier start would push the total above 3.
TEST_F(Game, RestartingNeverLeavesTwoSpawnLoops) {
    build();
    for (int i = 0; i < 3; ++i) gm->StartGame(false);
    gm->enablePowerUps = false;
    gm->enableProgression = false;
    gm->minTimeBetweenObstacles = 1;
    gm->maxTimeBetweenObstacles = 1;
    // The loop's first wait is drawn before the start resets the bound.
    gm->currentTimeBetweenObstacles = 1;
    gm->StartGame(false);
    h.stepSeconds(3.01);
    int inFlight = 0;
    for (auto* d : platform::findObjectsOfType<DestroyableObject>()) inFlight += d->gameObject().activeSelf();
    EXPECT_EQ(inFlight, 3) << "one loop: one object a second";
}

TEST_F(Game, ReachingTheTargetCostsALifeOnlyForAnUntappedObjectWhileTheGameRuns) {
    build();
    gm->StartGame(false);
    gm->enablePowerUps = false;
    const int lives = gm->numberOfLives;

    DestroyableObject* untapped = launchRock({0, 0, 0});
    h.stepSeconds(1.5);
    EXPECT_EQ(gm->numberOfLives, lives - 1);
    EXPECT_TRUE(untapped->canBeClicked) << "still clickable while it disappears";

    DestroyableObject* tapped = launchRock({0, 0, 0});
    tapped->OnTapped();
    h.stepSeconds(1.5);
    EXPECT_EQ(gm->numberOfLives, lives - 1) << "a tapped object costs nothing";

    gm->GameOver();
    launchRock({0, 0, 0});
    h.stepSeconds(1.5);  // time scale 0: it cannot even move; and reach events are ignored
    EXPECT_EQ(gm->numberOfLives, lives - 1);
}

// Goes the whole way from a screen position through the raycast to the score. The second tap finds
// a copy that is spent but not yet gone; the double-score tap later adds 2 to the 1 already there.
TEST_F(Game, TapsRaycastScoreOnceAndDoubleScoreDoubles) {
    build();
    gm->StartGame(false);
    DestroyableObject* d = launchRock({2, 1, -2});
    h.step();
    const glm::vec2 at = screenOf(*d);
    h.tap(at);
    EXPECT_EQ(gm->score, 1);
    EXPECT_FALSE(d->canBeClicked);
    h.tap(screenOf(*d));
    EXPECT_EQ(gm->score, 1) << "a second tap on the same copy scores nothing";
    h.stepSeconds(0.6);
    EXPECT_FALSE(d->gameObject().activeSelf()) << "back in the pool after the delay";

    gm->ActivatePowerUp(PowerUpKind::DOUBLE_SCORE, 4);
    DestroyableObject* e = launchRock({-2, -1, -2});
    h.step();
    h.tap(screenOf(*e));
    EXPECT_EQ(gm->score, 3);
}

// Picked at 0 and again at 3 seconds, a 4-second slow-down must end at 7. The check at 6 rules out
// a timer that kept its first end at 4, and the one at 7.1 rules out durations that add up to 8.
TEST_F(Game, PowerUpsRunOnRealTimeAndASecondPickRestartsTheirDuration) {
    build();
    gm->StartGame(false);
    gm->ActivatePowerUp(PowerUpKind::SLOW_DOWN_TIME, 4);
    EXPECT_DOUBLE_EQ(Time::timeScale(), 0.5);
    h.stepSeconds(3);
    gm->ActivatePowerUp(PowerUpKind::SLOW_DOWN_TIME, 4);
    h.stepSeconds(3);
    EXPECT_TRUE(gm->isSlowDownTimeOn) << "restarted, not added to";
    h.stepSeconds(1.1);
    EXPECT_FALSE(gm->isSlowDownTimeOn);
    EXPECT_DOUBLE_EQ(Time::timeScale(), 1.0);
}

// The bound falls from 3 to 0.5 in 2 seconds, or 1.25 a second, so it is 1.75 after one; the
// tolerance of 0.05 allows for 0.04 seconds of frame rounding. The second at time scale 0 must not
// count, and the last 1.2 bring scaled time to 2.2, past the end.
TEST_F(Game, DifficultyCurveFallsOnScaledTimeAndEndsAtTheMinimum) {
    build(1, [](SmashGameManager& m) {
        m.progressionDuration = 2;
        m.enablePowerUps = false;
    });
    gm->StartGame(false);
    EXPECT_FLOAT_EQ(gm->currentTimeBetweenObstacles, 3);
    h.stepSeconds(1);
    EXPECT_NEAR(gm->currentTimeBetweenObstacles, 1.75f, 0.05f);
    Time::setTimeScale(0);
    h.stepSeconds(1);
    EXPECT_NEAR(gm->currentTimeBetweenObstacles, 1.75f, 0.05f) << "stands still at time scale 0";
    Time::setTimeScale(1);
    h.stepSeconds(1.2);
    EXPECT_FLOAT_EQ(gm->currentTimeBetweenObstacles, 0.5f);
}

// A score of 5 leaves the stored best of 5 alone. The continue keeps the score, so one more point
// makes 6, which the second loss saves.
TEST_F(Game, GameOverSavesTheBestOnlyWhenStrictlyGreaterAndContinueWorksOnce) {
    build();
    Prefs::setInt(SmashConstants::kBestScoreKey, 5);
    gm->StartGame(false);
    gm->AddScore(5);
    gm->LoseLives(99);
    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(gm->numberOfLives, 0);
    EXPECT_EQ(SmashPrefsStore::GetHighScore(), 5) << "equal is no new best";
    EXPECT_DOUBLE_EQ(Time::timeScale(), 0.0);

    gm->ContinueGame();
    EXPECT_FALSE(gm->gameOver);
    EXPECT_EQ(gm->numberOfLives, 1);
    EXPECT_DOUBLE_EQ(Time::timeScale(), 1.0);
    gm->AddScore(1);
    gm->LoseLives(1);
    EXPECT_EQ(SmashPrefsStore::GetHighScore(), 6);
    gm->ContinueGame();
    EXPECT_TRUE(gm->gameOver) << "one continue per game";
}

// Projects random points back into viewport space, where one coordinate must be -0.1 or 1.1. The
// default distance 15 and size 3 put the depth between 13.5 and 16.5; the small margins absorb
// float error from the round trip.
TEST_F(Game, SpawnPointsLieATenthOutsideAnEdgeAtTheSpawnDepth) {
    build();
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = gm->RandomSpawnPoint();
        const glm::vec3 v = camera->worldToViewportPoint(p);
        const bool xEdge = std::abs(v.x + 0.1f) < 1e-3f || std::abs(v.x - 1.1f) < 1e-3f;
        const bool yEdge = std::abs(v.y + 0.1f) < 1e-3f || std::abs(v.y - 1.1f) < 1e-3f;
        ASSERT_TRUE(xEdge || yEdge) << v.x << "," << v.y;
        ASSERT_GE(v.z, 13.5f - 1e-3f);
        ASSERT_LE(v.z, 16.5f + 1e-3f);
    }
}

// ---- launches

namespace {

// Serves both kinds of template by looking the component up through its base class. A build must
// have run first, as the pool manager comes from it.
FlyingObject* launchFrom(const Template& t, glm::vec3 from, float speed = 5) {
    PoolableObject* copy = PoolManager::Instance->GetPooledObject(t);
    auto* f = copy->getComponent<FlyingObject>();
    f->minMovementSpeed = f->maxMovementSpeed = speed;
    f->Launch(from, glm::quat(1, 0, 0, 0), glm::normalize(glm::vec3(0, 0, 5) - from));
    return f;
}

}  // namespace

// Predicts a launch by making the same draws on a copy of the generator. Values are compared
// exactly, so a draw added, dropped or moved in Launch would shift the later ones and fail the
// test.
TEST_F(Game, ALaunchDrawsScaleTumbleAndSpeedInThatOrderFromTheirRanges) {
    struct Case {
        bool randomScale, tumble;
    };
    build();
    auto* f = PoolManager::Instance->GetPooledObject(rock)->getComponent<FlyingObject>();
    f->transform().setLocalScale(glm::vec3(2));  // a launch without random scale keeps the wake-up scale
    // The first case leaves a random scale and a tumble behind, so the later ones show that the
    // scale goes back to 1 and that the tumble values stay as they were.
    for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "random scale " << c.randomScale << ", tumble " << c.tumble);
        f->enableRandomScale = c.randomScale;
        f->enableTumble = c.tumble;
        for (int i = 0; i < 20; ++i) {
            const glm::vec3 axisBefore = f->tumbleAxis();
            const float tumbleBefore = f->tumbleSpeed();
            // A copy, not a reference, and taken before Launch: it starts from the same state but
            // does not advance with the real generator.
            platform::Rng expected = platform::Random::rng();  // the same draws, made here
            const glm::quat pose = glm::angleAxis(0.3f * static_cast<float>(i), glm::vec3(0, 1, 0));
            f->Launch({1, 2, 3}, pose, {0, 0, 1});

            // A feature that is switched off uses no draw, so the next value in line then goes to
            // the feature after it.
            const float scale = c.randomScale ? expected.range(0.8f, 1.5f) : 1.0f;
            const glm::vec3 axis = c.tumble ? expected.insideUnitSphere() : axisBefore;
            const float tumble = c.tumble ? expected.range(50.0f, 120.0f) : tumbleBefore;
            const float speed = expected.range(1.0f, 3.0f);
            EXPECT_EQ(f->transform().localScale(), glm::vec3(scale));
            EXPECT_EQ(f->tumbleAxis(), axis);
            EXPECT_EQ(f->tumbleSpeed(), tumble);
            EXPECT_EQ(f->speed(), speed);
            EXPECT_GE(f->speed(), 1.0f);
            EXPECT_LE(f->speed(), 3.0f);
            EXPECT_LE(glm::length(f->tumbleAxis()), 1.0f + 1e-5f);
            EXPECT_EQ(f->transform().position(), glm::vec3(1, 2, 3));
            EXPECT_TRUE(f->canBeClicked);
            EXPECT_TRUE(f->gameObject().activeSelf());
        }
    }
}

// A tap schedules the copy's return to its pool. Here the pool is emptied and the copy launched
// again before that return is due, so the old return must be dropped or it would cut the new
// flight short.
TEST_F(Game, ARelaunchedCopyIsNotTakenBackByItsLastFlightsReturn) {
    struct Case {
        const char* what;
        bool shrink;
    };
    for (Case c : {Case{"delayed return", false}, Case{"shrinking away", true}}) {
        SCOPED_TRACE(c.what);
        build();  // no game runs: no spawn takes the copy meanwhile
        // At 0.1 units a second the copy stays far from the target, so reaching it cannot be what
        // ends the flight.
        auto* f = launchFrom(rock, {3, 3, -5}, 0.1f);
        f->enableDisparitionScaleEffect = c.shrink;
        f->enableRandomScale = false;
        f->OnTapped();
        h.stepSeconds(0.2);
        // A continue empties the pool while the return is pending; the copy flies again.
        PoolManager::Instance->DisableAllCopies(rock);
        auto* again = launchFrom(rock, {-3, 3, -5}, 0.1f);
        ASSERT_EQ(again, f) << "the first free copy";
        h.stepSeconds(1);
        EXPECT_TRUE(f->gameObject().activeSelf()) << "the old return must not end the new flight";
        EXPECT_EQ(f->transform().localScale(), glm::vec3(1)) << "nor shrink it";
        EXPECT_TRUE(f->canBeClicked);
        f->OnTapped();
        h.stepSeconds(0.6);
        EXPECT_FALSE(f->gameObject().activeSelf()) << "its own return still works";
    }
}

// ---- reaching the target

TEST_F(Game, ReachingTheTarget) {
    enum class Kind { Rock, PowerUp };
    struct Case {
        const char* what;
        Kind kind;
        bool tapped;
        bool afterGameOver;
        int lives;
        int livesAfter;
        const char* sound;  // the effect source's clip afterwards, "" for none
    };
    const Case cases[] = {
        {"an untapped object costs a life and explodes", Kind::Rock, false, false, 5, 4, "explosion"},
        {"a tapped object only explodes", Kind::Rock, true, false, 5, 5, "explosion"},
        {"a power-up costs nothing and makes no sound", Kind::PowerUp, false, false, 5, 5, ""},
        {"after the game is over nothing counts", Kind::Rock, false, true, 5, 5, "game over"},
        {"the last life: the explosion leaves the game-over sound", Kind::Rock, false, false, 1, 0,
         "game over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(1, [&](SmashGameManager& m) { m.numberOfLives = c.lives; });
        gm->StartGame(false);
        gm->enablePowerUps = false;
        if (c.afterGameOver) {
            gm->GameOver();
            Time::setTimeScale(1);  // let it fly; the ended game still ignores it
        }
        FlyingObject* f = launchFrom(c.kind == Kind::Rock ? rock : slow, {0, 0, 0});
        if (c.tapped) {
            // The rock arrives after about 0.7 seconds, so a delay of 3 keeps it from returning to
            // the pool first. OnTapped is called directly, so HandleTap's click sound does not
            // replace the clip under test.
            f->delayToDestroyIt = 3;  // still flying when it gets there
            f->OnTapped();
        }
        h.stepSeconds(1.5);
        EXPECT_EQ(gm->numberOfLives, c.livesAfter);
        EXPECT_EQ(gm->gameOver, c.afterGameOver || c.livesAfter == 0);
        // A source that has played nothing has no clip, which gives the empty name in the power-up
        // row. In the last-life row GameOver plays its sound during the hit, and the explosion
        // must not take its place.
        const auto& played = sm->fxAudioSource->clip;
        EXPECT_EQ(played ? played->name() : std::string(), c.sound);
        if (c.kind == Kind::PowerUp) {
            EXPECT_FALSE(gm->isSlowDownTimeOn) << "only a tap grants it";
        }
    }
}

// ---- power-ups, the curve and taps

TEST_F(Game, PowerUpTimersRunForTheirDurationInRealSecondsAndARepickRestartsIt) {
    struct Case {
        PowerUpKind kind;
        // Pointer to a bool member, so the same steps can check either power-up's flag.
        bool SmashGameManager::*flag;
        double scaleWhileOn;
    };
    for (Case c : {Case{PowerUpKind::SLOW_DOWN_TIME, &SmashGameManager::isSlowDownTimeOn, 0.5},
                   Case{PowerUpKind::DOUBLE_SCORE, &SmashGameManager::isDoubleScoreOn, 1.0}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        build();
        gm->StartGame(false);
        gm->ActivatePowerUp(c.kind, 4);
        EXPECT_TRUE(gm->*c.flag);
        EXPECT_DOUBLE_EQ(Time::timeScale(), c.scaleWhileOn);
        // The checks sit close around the end: on at 3.9 seconds, off at 4.05. Under the slow-down
        // a timer on scaled time would need 8 real seconds and still be on.
        h.stepSeconds(3.9);
        EXPECT_TRUE(gm->*c.flag) << "4 real seconds, whatever the time scale";
        h.stepSeconds(0.15);
        EXPECT_FALSE(gm->*c.flag);
        EXPECT_DOUBLE_EQ(Time::timeScale(), 1.0);

        gm->ActivatePowerUp(c.kind, 4);
        h.stepSeconds(3);
        gm->ActivatePowerUp(c.kind, 4);
        h.stepSeconds(3.9);
        EXPECT_TRUE(gm->*c.flag) << "the second pick runs its full duration";
        h.stepSeconds(0.15);
        EXPECT_FALSE(gm->*c.flag) << "restarted, not added to";
    }
}

// Speed 2 for one real second at time scale 0.5 covers 1 unit; without the slow-down it would be
// 2.
TEST_F(Game, UnderTheSlowDownObjectsFlyAtHalfSpeed) {
    build();
    gm->StartGame(false);
    FlyingObject* f = launchFrom(rock, {4, 4, -8}, 2);
    const glm::vec3 from = f->transform().position();
    gm->ActivatePowerUp(PowerUpKind::SLOW_DOWN_TIME, 4);
    h.stepSeconds(1);
    EXPECT_NEAR(glm::length(f->transform().position() - from), 1.0f, 0.05f);
}

// Zero and negative durations take the branch that sets t to 1 without dividing. StartGame resets
// the bound to 3 after that first step, so the second apply, a frame later, is what brings it to
// 0.5.
TEST_F(Game, ACurveOfNoLengthIsOverAtOnce) {
    for (float duration : {0.0f, -2.0f}) {
        SCOPED_TRACE(duration);
        build(1, [duration](SmashGameManager& m) {
            m.progressionDuration = duration;
            m.enablePowerUps = false;
        });
        gm->StartGame(false);
        h.step(2);
        EXPECT_FLOAT_EQ(gm->currentTimeBetweenObstacles, 0.5f);
        Time::setTimeScale(0);
        h.step(2);
        EXPECT_FLOAT_EQ(gm->currentTimeBetweenObstacles, 0.5f) << "also with no time passing";
    }
}

// Each later tap comes while the shake before it is still running. If a new shake took the tilted
// pose as its rest, the camera would end up turned; the last angle, measured against the stored
// rotation, shows that it does not.
TEST_F(Game, OverlappingShakesLeaveTheCameraAtItsRestRotation) {
    build(1, [](SmashGameManager& m) { m.enableCameraShakeOnClick = true; });
    gm->StartGame(false);
    const glm::quat rest = camera->transform().rotation();
    platform::Transform& hit = gm->target->transform();  // a hit without a tag still shakes
    for (int i = 0; i < 4; ++i) {
        gm->HandleTap(hit);
        h.step(4);  // well inside the 0.2 s shake
    }
    // Taken in the middle of the last shake; without it the test would also pass if the camera had
    // not moved.
    EXPECT_GT(glm::angle(camera->transform().rotation() * glm::inverse(rest)), 1e-3f) << "it did shake";
    h.stepSeconds(0.5);
    EXPECT_LT(glm::angle(camera->transform().rotation() * glm::inverse(rest)), 1e-4f);
}

// The first loop drew its wait between 1 and 3 seconds, from the default bound, so if left alone
// it would wake within 2.5 seconds of the continue and spawn an object too many. The new loop
// draws between 1 and 1 and spawns at 1, 2 and 3 seconds.
TEST_F(Game, ContinuingNeverLeavesTwoSpawnLoops) {
    build(1, [](SmashGameManager& m) {
        m.enablePowerUps = false;
        m.enableProgression = false;
        m.minTimeBetweenObstacles = m.maxTimeBetweenObstacles = 1;
    });
    gm->StartGame(false);
    h.stepSeconds(0.5);
    gm->GameOver();  // the first loop is still waiting out its second
    gm->ContinueGame();
    h.stepSeconds(3.01);
    int inFlight = 0;
    for (auto* d : platform::findObjectsOfType<DestroyableObject>()) inFlight += d->gameObject().activeSelf();
    EXPECT_EQ(inFlight, 3) << "one loop: one object a second";
}

// On scaled time the slow-down would let just 1.5 seconds pass in 3 real ones, giving one object
// instead of three.
TEST_F(Game, SpawnWaitsRunOnRealTimeUnderTheSlowDown) {
    struct Case {
        bool slowDown;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.slowDown);
        build(1, [](SmashGameManager& m) {
            m.enablePowerUps = false;
            m.enableProgression = false;
            m.minTimeBetweenObstacles = m.maxTimeBetweenObstacles = m.currentTimeBetweenObstacles = 1;
        });
        gm->StartGame(false);
        if (c.slowDown) gm->ActivatePowerUp(PowerUpKind::SLOW_DOWN_TIME, 10);
        h.stepSeconds(3.01);
        int inFlight = 0;
        for (auto* d : platform::findObjectsOfType<DestroyableObject>())
            inFlight += d->gameObject().activeSelf();
        EXPECT_EQ(inFlight, 3) << "one a real second, whatever the time scale";
    }
}
