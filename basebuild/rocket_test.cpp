// The rocket-launch scene driven headless: choosing rockets, holding and shaking the chosen
// one, the lift-off, the pushes, home and restart, and the +200 video.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "basebuild/rocket_launch_manager.h"
#include "basebuild/rocket_shaker.h"
#include "basebuild/scenes/launch_view.h"
#include "basebuild/test_support.h"
#include "basebuild/upward_launchers.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/time/time.h"
#include "shell/shared_constants.h"

namespace basebuild {
namespace {

using platform::GameObject;
using platform::Rigidbody;

// Slack for float positions, and for velocities that should still be zero; expectNear() has a
// wider one for velocities after a push.
constexpr float kEps = 1e-4f;

float lengthOf(glm::vec3 v) {
    return std::sqrt(glm::dot(v, v));
}

// The whole rocket scene, loaded as the hub opens it.
struct RocketScene : testing::SceneTest {
    RocketLaunchManager* manager = nullptr;
    RocketShaker* shaker = nullptr;

    // Run this before any other helper that uses manager or shaker, since both pointers are null
    // until then. A failing ASSERT leaves this function but not the test that called it, so the
    // test would carry on with what was set so far.
    void open() {
        ASSERT_TRUE(h.load(kRocketLaunchScene));
        h.step();
        manager = RocketLaunchManager::instance.get();
        shaker = RocketShaker::Instance.get();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(shaker, nullptr);
        ASSERT_EQ(manager->RocketGrid.size(), 5u);
    }
    // Starts at 2 because rocket 1 needs no unlocking. The tests call it before open(), so the
    // scene finds the keys already set when it loads.
    void unlockAll() {
        for (int n = 2; n <= 5; ++n) h.prefs().setInt(rocketUnlockKey(n), kUnlockedByReward);
    }
    // Rockets count from 1 and the grid from 0, so rocket 5 is entry 4.
    GameObject& rocket(int n) { return *manager->RocketGrid[static_cast<std::size_t>(n - 1)]; }
    // Distance from the pad as a vector in the rocket's local space, the same space in which the
    // shaker read its rest position.
    glm::vec3 offPad(int n) { return rocket(n).transform().localPosition() - shaker->restPosition(); }
    // Goes through the card's button as a player would. The flag check fails for a locked rocket,
    // so unlock it first, by unlockAll() or by a watched video.
    void choose(int n) {
        tapUi("Panels/Rocket Selection/Card/Rocket " + std::to_string(n) + "/Button");
        ASSERT_TRUE(RocketLaunchManager::rocketFlag(n));
    }
    // The chosen rocket's launch button, as the player presses it.
    void launch(int n) {
        // The button has to be visible, which needs choose(n) beforehand. The tap then finds it by
        // its own name under the HUD.
        GameObject* button = manager->LaunchButtons[static_cast<std::size_t>(n - 1)].get();
        ASSERT_TRUE(button && button->activeInHierarchy());
        tapUi("HUD/" + button->name());
    }
};

TEST_F(RocketScene, OpensOnTheSelectionCardInPortraitWithNoRocketShown) {
    open();
    EXPECT_TRUE(manager->RocketSelectionPanel->activeInHierarchy());
    EXPECT_EQ(device().orientation(), platform::services::ScreenOrientation::Portrait);
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(rocket(n).activeSelf()) << n;
    // Nothing unlocked yet: rockets 2 to 5 wear their overlays.
    for (auto& overlay : manager->UnlockAds) EXPECT_TRUE(overlay->activeSelf());
}

// ---- the choice ----

struct ChoiceCase {
    int rocket;
    bool locked;
};

class RocketChoice : public RocketScene, public ::testing::WithParamInterface<ChoiceCase> {};

// Calls the manager's methods directly instead of tapping. A tap on a locked rocket also reaches
// the unlock button, which would hide the no-internet panel again and spoil the check for the
// locked cases.
TEST_P(RocketChoice, ExclusiveFlagAndItsViewsOrOnlyTheNoInternetPanel) {
    const ChoiceCase c = GetParam();
    if (!c.locked) unlockAll();
    open();
    // Every other rocket flagged before: a choice clears them, a refusal keeps them.
    for (int n = 1; n <= 5; ++n) RocketLaunchManager::rocketFlag(n) = n != c.rocket;
    switch (c.rocket) {
        case 1:
            manager->Rocket_One();
            break;
        case 2:
            manager->Rocket_Two();
            break;
        case 3:
            manager->Rocket_Three();
            break;
        case 4:
            manager->Rocket_Four();
            break;
        default:
            manager->Rocket_Five();
            break;
    }

    EXPECT_EQ(manager->NoInternet->activeSelf(), c.locked);
    EXPECT_EQ(manager->RocketSelectionPanel->activeSelf(), c.locked);
    for (int n = 1; n <= 5; ++n) {
        const bool chosen = !c.locked && n == c.rocket;
        const std::size_t i = static_cast<std::size_t>(n - 1);
        // For {3, false} the flags 1, 2, 4 and 5 start set and end clear, while 3 ends set. For
        // {3, true} nothing changes: 1, 2, 4 and 5 stay set and 3 stays clear.
        EXPECT_EQ(RocketLaunchManager::rocketFlag(n), c.locked ? n != c.rocket : chosen) << n;
        EXPECT_EQ(manager->RocketGrid[i]->activeSelf(), chosen) << n;
        EXPECT_EQ(manager->RocketHints[i]->activeSelf(), chosen) << n;
        EXPECT_EQ(manager->LaunchButtons[i]->activeSelf(), chosen) << n;
    }
}

// Nine cases: all five rockets unlocked, and rockets 2 to 5 locked as well. Rocket 1 has no locked
// case.
INSTANTIATE_TEST_SUITE_P(EveryRocket, RocketChoice,
                         ::testing::Values(ChoiceCase{1, false}, ChoiceCase{2, false}, ChoiceCase{3, false},
                                           ChoiceCase{4, false}, ChoiceCase{5, false}, ChoiceCase{2, true},
                                           ChoiceCase{3, true}, ChoiceCase{4, true}, ChoiceCase{5, true}),
                         [](const auto& info) {
                             // The suffix keeps the names apart, as in rocket3_locked and
                             // rocket3_unlocked; gtest needs unique names made of letters, digits
                             // and underscores.
                             return "rocket" + std::to_string(info.param.rocket) +
                                    (info.param.locked ? "_locked" : "_unlocked");
                         });

TEST_F(RocketScene, TappingALockedRocketOnlineShowsThePanelThenHidesItForTheOneVideo) {
    open();
    ads().showSeconds = 2;  // the video stays up a while
    tapUi("Panels/Rocket Selection/Card/Rocket 3/Button");
    // The choice showed the panel, then the unlock button asked for the video and hid it.
    EXPECT_FALSE(manager->NoInternet->activeSelf());
    EXPECT_EQ(ads().count("showRewardedVideo"), 1);
    // The video is still running, so the rocket must not be chosen yet.
    EXPECT_FALSE(RocketLaunchManager::Rocket3);
    // Three seconds outlast the two-second video, so the reward has arrived by now.
    h.stepSeconds(3);
    // The overlays start with rocket 2, so rocket n has entry n - 2 and rocket 3 has entry 1.
    EXPECT_FALSE(manager->UnlockAds[1]->activeSelf()) << "the reward took the overlay away";
    EXPECT_EQ(h.prefs().getInt(rocketUnlockKey(3)), kUnlockedByReward);
    choose(3);
    EXPECT_TRUE(rocket(3).activeSelf());
    EXPECT_EQ(ads().count("showRewardedVideo"), 1) << "an unlocked rocket asks for no video";
}

TEST_F(RocketScene, TappingALockedRocketOfflineLeavesTheNoInternetPanelUp) {
    open();
    // With no connection the unlock button asks for no video, so nothing hides the panel until OK
    // is tapped.
    device().reachable = false;
    tapUi("Panels/Rocket Selection/Card/Rocket 2/Button");
    EXPECT_TRUE(manager->NoInternet->activeInHierarchy());
    EXPECT_EQ(ads().count("showRewardedVideo"), 0);
    tapUi("Panels/No Internet/Card/OK");
    EXPECT_FALSE(manager->NoInternet->activeSelf());
}

// ---- holding and shaking ----

TEST_F(RocketScene, BeforeTheLaunchTheChosenRocketIsPutBackOnItsPadEveryFrame) {
    unlockAll();
    open();
    choose(4);
    // Far enough off the pad that one frame without the hold would fail the check.
    rocket(4).transform().setLocalPosition({3, 7, -2});
    h.step();
    EXPECT_LT(lengthOf(offPad(4)), kEps);
    // Exact comparison is fine here: before the launch the value is assigned afresh each frame,
    // never counted down.
    EXPECT_EQ(shaker->shakeDuration, RocketShaker::kShakeSeconds);
}

// The two fields depend on each other: frames is 5 s times 60, divided by decreaseFactor, which
// gives 300 for factor 1 and 150 for factor 2. A change to the shaker's kShakeSeconds has to be
// carried over to the cases.
struct ShakeCase {
    float decreaseFactor;
    int frames;  // frames of shaking at 60 per second
};

class RocketShake : public RocketScene, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(RocketShake, StaysWithinTheShakeRadiusAndStopsWhenTheTimeRunsOut) {
    open();
    choose(1);
    shaker->decreaseFactor = GetParam().decreaseFactor;
    shaker->LaunchAnyWay();  // the shake alone, without the lift-off impulse
    glm::vec3 last = rocket(1).transform().localPosition();
    int moved = 0;
    // The 60 extra frames run past the end of the shake; a rocket that still jittered there would
    // push the count of moves too high.
    for (int f = 0; f < GetParam().frames + 60; ++f) {
        h.step();
        const glm::vec3 now = rocket(1).transform().localPosition();
        // Holds after the shake as well, because the rocket stays at its last random offset.
        EXPECT_LE(lengthOf(now - shaker->restPosition()), shaker->shakeAmount + kEps);
        if (lengthOf(now - last) > kEps) ++moved;  // physics may round the pose it writes back
        last = now;
    }
    // One frame of slack: taking the frame time off 5 s some 300 times in floats can leave a tiny
    // remainder, which allows one more shaking frame.
    EXPECT_NEAR(moved, GetParam().frames, 1);
    EXPECT_LE(shaker->shakeDuration, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Factors, RocketShake, ::testing::Values(ShakeCase{1, 300}, ShakeCase{2, 150}),
                         [](const auto& info) {
                             // The cast drops the decimals, so the names stay unique only while
                             // the factors differ in their whole part.
                             return "factor" + std::to_string(int(info.param.decreaseFactor));
                         });

// ---- the launch as the player sees it ----

TEST_F(RocketScene, TheLaunchShakesOnThePadThenClimbsAwayInViewUnderADarkeningSky) {
    open();
    choose(1);
    auto* camera = platform::render::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Read before the launch, as the sky at the end is measured against it.
    const glm::vec4 skyBefore = camera->backgroundColor;
    launch(1);
    auto* exhaust = rocket(1).transform().find("Exhaust")->getComponent<platform::render::ParticleSystem>();
    EXPECT_TRUE(exhaust->isPlaying()) << "the engine lights with the button";
    EXPECT_FALSE(manager->LaunchButtons[0]->activeSelf());

    // 4.9 s lies between the impulse and the end of the 5 s shake. In that gap the body has been
    // pushed, but the shaker still writes the position on every frame.
    h.stepSeconds(4.9);  // the impulse came at 4.5 s, but the shaker still holds the rocket
    EXPECT_LE(lengthOf(offPad(1)), shaker->shakeAmount + kEps);
    // Brings the clock to 7 s, two seconds after the shaker let go.
    h.stepSeconds(2.1);
    EXPECT_GT(offPad(1).y, 15.0f) << "seven seconds after the launch the rocket is well up";
    auto inView = [&] {
        const glm::vec3 v =
            camera->worldToViewportPoint(rocket(1).transform().position() + glm::vec3(0, 4, 0));
        return v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
    };
    EXPECT_TRUE(inView());
    // Now at 11 s, still ahead of the Select_R button that comes at 12 s.
    h.stepSeconds(4);
    EXPECT_GT(offPad(1).y, 80.0f);
    EXPECT_TRUE(inView()) << "the camera follows the climb";
    const glm::vec4 skyAfter = camera->backgroundColor;
    // The sum of red, green and blue stands for brightness, which must have dropped below half.
    EXPECT_LT(skyAfter.r + skyAfter.g + skyAfter.b, 0.5f * (skyBefore.r + skyBefore.g + skyBefore.b));
}

TEST_F(RocketScene, ChooseAgainAppearsTwelveSecondsAfterTheLaunchAndRestarts) {
    open();
    choose(1);
    launch(1);
    // Checked on both sides of the 12 s mark: hidden at 11.9 s, shown at 12.0 s.
    h.stepSeconds(11.9);
    EXPECT_FALSE(manager->Select_R->activeSelf());
    h.stepSeconds(0.1);
    ASSERT_TRUE(manager->Select_R->activeSelf());
    tapUi("HUD/Select_R");
    h.step();
    EXPECT_EQ(h.activeSceneName(), kRocketLaunchScene);
    // The scene name is the same before and after, so a new manager is what proves the reload. The
    // old pointer is compared here, not followed.
    EXPECT_NE(RocketLaunchManager::instance.get(), manager) << "the scene was loaded again";
}

// ---- home, restart and the flags ----

TEST_F(RocketScene, HomeShowsTheLoadingPanelForEightSecondsThenLoadsTheHub) {
    open();
    manager->PausePanel->setActive(true);
    tapUi("Panels/Pause Panel/Card/Home");
    EXPECT_TRUE(manager->LoadingPanel->activeSelf());
    EXPECT_FALSE(manager->PausePanel->activeSelf());
    // Stops just short of the eight seconds to show that the hub doesn't load early; the next
    // tenth completes the wait, and one more step lets the load take effect.
    h.stepSeconds(7.9);
    EXPECT_EQ(h.activeSceneName(), kRocketLaunchScene);
    h.stepSeconds(0.1);
    h.step();
    EXPECT_EQ(h.activeSceneName(), shell::kHomeScene);
}

TEST_F(RocketScene, RestartReloadsAtOnceAndTheChosenRocketIsStillHeldOnItsPad) {
    unlockAll();
    open();
    choose(2);
    manager->Restart();
    // Has to be read before the next step, in which the new scene replaces the one this manager
    // belongs to.
    EXPECT_TRUE(manager->LoadingPanel->activeSelf());
    h.step();
    ASSERT_EQ(h.activeSceneName(), kRocketLaunchScene);
    h.step();
    // Both pointers still refer to the old scene, and rocket() and offPad() use them, so they are
    // fetched again before either helper is called.
    manager = RocketLaunchManager::instance.get();
    shaker = RocketShaker::Instance.get();
    // The flags are static, so they outlive the scene and the choice carries over, although the
    // card is showing again.
    EXPECT_TRUE(RocketLaunchManager::Rocket2);
    for (int n : {1, 3, 4, 5}) EXPECT_FALSE(RocketLaunchManager::rocketFlag(n));
    EXPECT_TRUE(manager->RocketSelectionPanel->activeSelf()) << "the new scene starts on the card";
    rocket(2).transform().setLocalPosition({0, 9, 0});
    h.step();
    EXPECT_LT(lengthOf(offPad(2)), kEps) << "the new shaker holds the rocket chosen last";
}

TEST_F(RocketScene, PauseOpensThePanelWithoutStoppingTimeAndResumeClosesIt) {
    open();
    tapUi("HUD/Pause");
    EXPECT_TRUE(manager->PausePanel->activeSelf());
    EXPECT_EQ(platform::Time::timeScale(), 1.0);
    // Pausing leaves the scale at 1, so a check after Resume would prove nothing by itself.
    // Setting 0.5 first shows that Resume really writes 1.
    platform::Time::setTimeScale(0.5);
    tapUi("Panels/Pause Panel/Card/Resume");
    EXPECT_FALSE(manager->PausePanel->activeSelf());
    EXPECT_EQ(platform::Time::timeScale(), 1.0);
}

// ---- the +200 video ----

TEST_F(RocketScene, AWatchedVideoAddsTwoHundredCoinsSaturatingAndNothingWithoutReward) {
    open();
    h.prefs().setInt(shell::kCoinsKey, 40);
    tapUi("HUD/Watch Video");
    h.step(2);
    EXPECT_EQ(h.prefs().getInt(shell::kCoinsKey), 240);

    // The video still plays but grants nothing, so the balance has to stay at 240.
    ads().grantReward = false;
    tapUi("HUD/Watch Video");
    h.stepSeconds(1.5);
    EXPECT_EQ(h.prefs().getInt(shell::kCoinsKey), 240);

    ads().grantReward = true;
    // Just 50 below the largest int: adding 200 would overflow, so the expected result is the
    // maximum itself.
    h.prefs().setInt(shell::kCoinsKey, std::numeric_limits<int>::max() - 50);
    tapUi("HUD/Watch Video");
    h.step(2);
    EXPECT_EQ(h.prefs().getInt(shell::kCoinsKey), std::numeric_limits<int>::max());
}

TEST_F(RocketScene, CoinsOfAVideoThatEndsAfterTheSceneIsGoneStillArrive) {
    open();
    // The video has to outlast the scene: Restart() follows at once, and the reward comes a second
    // later, when the manager that asked for it is gone.
    ads().showSeconds = 1;
    manager->WatchVideo();
    manager->Restart();
    h.stepSeconds(2.5);
    // No coins were stored beforehand, so the balance equals one video's reward.
    EXPECT_EQ(h.prefs().getInt(shell::kCoinsKey), kVideoCoins);
}

// ---- the pushes, on a bare stand of five bodies ----

struct PushTest : testing::SceneTest {
    RocketLaunchManager* manager = nullptr;
    RocketShaker* shaker = nullptr;
    // Filled by build() in rocket order, and left empty when it is called without bodies;
    // velocity() must not be used then.
    std::vector<Rigidbody*> bodies;

    // Five weightless bodies of mass 1 under a stand; the manager and shaker objects tilted
    // so that their up axes differ from the world's and from each other.
    void build(int rockets = 5, bool withBodies = true) {
        h.loadBuilt("Pushes", [&](platform::SceneBuilder& s) {
            GameObject& stand = s.object("Stand").at({0, 2, 0});
            auto& m = s.object("Manager").rotated({0, 0, 30}).add<RocketLaunchManager>();
            auto& sh = s.object("Shaker").rotated({20, 0, 0}).add<RocketShaker>();
            for (int n = 1; n <= rockets; ++n) {
                // Apart, so that the bodies never touch each other.
                GameObject& r = stand.child("Rocket " + std::to_string(n)).at({3.0f * n, 0, 0});
                if (withBodies) {
                    r.add<platform::SphereCollider>();
                    auto& b = r.add<Rigidbody>();
                    b.setUseGravity(false);
                    bodies.push_back(&b);
                }
                m.RocketGrid.push_back(&r);
                sh.RocketTransform.push_back(&r.transform());
            }
            manager = &m;
            shaker = &sh;
        });
        // One frame, so that the shaker has been enabled and has looked for its fifth rocket
        // before a test goes on.
        h.step();
    }
    glm::vec3 velocity(int n) { return bodies[static_cast<std::size_t>(n - 1)]->velocity(); }
};

// Compares by component, so a failure names the axis that is off.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class LaunchImpulseAxes : public PushTest, public ::testing::WithParamInterface<int> {};

TEST_P(LaunchImpulseAxes, RocketsOneAndFiveGoWorldUpTheOthersAlongTheShakersUp) {
    const int n = GetParam();
    build();
    RocketLaunchManager::rocketFlag(n) = true;
    // Drops the lines logged while building, so the check at the end sees just what
    // LaunchImpulse() wrote.
    h.clearLog();
    shaker->LaunchImpulse();
    h.step();
    const glm::vec3 axis = n == 1 || n == 5 ? glm::vec3(0, 1, 0) : shaker->transform().up();
    // The push shows in the velocity, since the shaker, not launched yet, keeps putting the
    // flagged rocket back in place. With mass 1 an impulse of 100 gives a speed of 100.
    expectNear(velocity(n), axis * RocketShaker::kLaunchImpulse);
    for (int other = 1; other <= 5; ++other)
        if (other != n) expectNear(velocity(other), glm::vec3(0));
    EXPECT_EQ(h.logged(kLaunchLogText), n == 1);
}

INSTANTIATE_TEST_SUITE_P(EachRocket, LaunchImpulseAxes, ::testing::Values(1, 2, 3, 4, 5));

TEST_F(PushTest, LaunchSelectedRocketPushesEveryFlaggedRocketAlongTheManagersUp) {
    build();
    // Two flags at once, which the choice buttons never leave behind, show that the push goes to
    // every flagged rocket and not just to the first one found.
    RocketLaunchManager::Rocket2 = RocketLaunchManager::Rocket4 = true;
    manager->LaunchSelectedRocket();
    h.step();
    const glm::vec3 up = manager->transform().up();
    // A 30 degree turn about z gives up.x a size of 0.5, so its square is 0.25. Squaring makes the
    // direction of the tilt irrelevant.
    EXPECT_GT(up.x * up.x, 0.1f) << "the fixture tilts the manager";
    expectNear(velocity(2), up * RocketLaunchManager::kLaunchImpulse);
    expectNear(velocity(4), up * RocketLaunchManager::kLaunchImpulse);
    expectNear(velocity(1), glm::vec3(0));
}

// The calls come at 0 s and 1 s, so the impulses are due at 4.5 s and 5.5 s. The checks fall at
// 4.45 s (none), 4.55 s (one), 5.4 s (still one) and 5.5 s (both). A second call that restarted
// the first timer would fail at 4.55 s.
TEST_F(PushTest, EachAddUpwardForceGivesItsOwnImpulseFourAndAHalfSecondsLater) {
    build(1);
    auto& launcher = bodies[0]->gameObject().add<DelayedUpwardLaunch>();
    h.step();
    launcher.AddUpwardForce();
    h.stepSeconds(1);
    launcher.AddUpwardForce();
    h.stepSeconds(3.45);
    EXPECT_NEAR(velocity(1).y, 0, kEps);
    h.stepSeconds(0.1);
    EXPECT_NEAR(velocity(1).y, launcher.forceMagnitude, 1e-3f);
    h.stepSeconds(0.85);
    EXPECT_NEAR(velocity(1).y, launcher.forceMagnitude, 1e-3f);
    h.stepSeconds(0.1);
    EXPECT_NEAR(velocity(1).y, 2 * launcher.forceMagnitude, 1e-3f);
}

TEST_F(PushTest, PushUpIsAForceOverOnePhysicsStep) {
    build(1);
    auto& pusher = bodies[0]->gameObject().add<RigidbodyPusher>();
    h.step();
    pusher.PushUp();
    // Three steps instead of one: a force applied again on each step would give three times the
    // expected speed.
    h.step(3);
    // Force x step / mass, once.
    EXPECT_NEAR(velocity(1).y, pusher.forceMagnitude * platform::Time::fixedDeltaTime(), 1e-3f);
}

TEST_F(RocketScene, HideAllRocketsHidesEveryRocketAndEveryHint) {
    unlockAll();
    open();
    choose(3);
    ASSERT_TRUE(rocket(3).activeSelf());
    manager->HideAllRockets();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(rocket(n).activeSelf()) << n;
        EXPECT_FALSE(manager->RocketHints[static_cast<std::size_t>(n - 1)]->activeSelf()) << n;
    }
    // Entry 2 is the button of rocket 3, the one chosen above.
    EXPECT_TRUE(manager->LaunchButtons[2]->activeSelf()) << "launch buttons are not among them";
}

TEST_F(PushTest, ShortArraysAndBodilessRocketsAreSkippedWithALogLine) {
    // Three rockets without bodies cover both gaps at once: the lists end before rocket 5, and the
    // entries that exist have nothing to push.
    build(3, false);
    EXPECT_TRUE(h.logged("no fifth rocket"));
    RocketLaunchManager::Rocket1 = true;
    manager->LaunchSelectedRocket();
    shaker->LaunchImpulse();
    EXPECT_TRUE(h.logged("has no rigid body"));
    // Rocket 5 would use overlay entry 5 - 2 = 3 and grid entry 5 - 1 = 4, the numbers expected in
    // the log. Its flag is set all the same.
    manager->Rocket_Five();  // no overlay, no grid entry: logged, nothing else
    EXPECT_TRUE(h.logged("UnlockAds has no entry 3"));
    EXPECT_TRUE(h.logged("RocketGrid has no entry 4"));
    EXPECT_TRUE(RocketLaunchManager::Rocket5);
    // Runs update() with rockets 1 and 5 flagged; without a rest position the shaker returns
    // before touching either.
    h.step(2);
}

}  // namespace
}  // namespace basebuild
