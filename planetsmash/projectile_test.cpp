// A projectile's flight and its contact with a part, stepped with the fixed clock: the mover
// it adds, where it ends up, the 5 s end of a miss, the delayed steps of earlier flights, and
// the timings of the flash, the impact effect and the put-away.
#include <gtest/gtest.h>

#include "behaviours/movers.h"
#include "planetsmash/test_arena.h"
#include "platform/core/math.h"

using namespace planetsmash;
using planetsmash::testing::Arena;
using platform::GameObject;

namespace {

// Aims at `point` and launches projectile `n`.
void launchAt(Arena& a, glm::vec3 point, int n = 0) {
    a.selectProjectile(n);
    a.marker->transform().setPosition(point);
    a.fire->FireAtAim();
    ASSERT_TRUE(a.projectile(n).activeSelf());
}

constexpr glm::vec3 kMiss{0, 12, 5};  // far above the parts: nothing is touched on the way

}  // namespace

TEST(PlanetFlight, FliesStraightToTheMarkerAtTheSetSpeedAndStaysThere) {
    Arena a;
    a.fire->_Speed = 6;
    launchAt(a, kMiss);
    GameObject& p = a.projectile();
    const glm::vec3 from = p.transform().position();
    auto* mover = p.getComponent<behaviours::MoveTowardsTarget>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->speed, 6);
    a.h.step(30);
    EXPECT_NEAR(glm::length(p.transform().position() - from), 6 * 0.5f, 1e-3f);
    EXPECT_FALSE(p.getComponent<platform::Rigidbody>()->useGravity());
    a.h.stepSeconds(3.2);
    EXPECT_EQ(p.transform().position(), kMiss) << "lands exactly on the marker, no overshoot, no sag";
    a.h.step(10);
    EXPECT_EQ(p.transform().position(), kMiss);
}

TEST(PlanetFlight, AMissEndsFiveSecondsAfterTheLaunch) {
    Arena a;
    launchAt(a, kMiss);
    a.h.stepSeconds(4.95);
    EXPECT_TRUE(a.projectile().activeSelf());
    EXPECT_TRUE(a.fire->IsProjectileExist);
    a.h.step(4);
    EXPECT_FALSE(a.projectile().activeSelf());
    EXPECT_FALSE(a.fire->IsProjectileExist);
    // Put away at a launch point.
    const glm::vec3 at = a.projectile().transform().position();
    EXPECT_TRUE(glm::length(at - glm::vec3(-3, -2, -8)) < 1e-4f ||
                glm::length(at - glm::vec3(3, -2, -8)) < 1e-4f);
}

TEST(PlanetFlight, TheSecondSpeedOnlyAppliesToTheNextLaunchAndTheMoverIsAddedOnce) {
    Arena a;
    a.fire->_Speed = 4;
    launchAt(a, kMiss);
    a.fire->_Speed = 40;
    a.h.step(10);
    EXPECT_FLOAT_EQ(a.projectile().getComponent<behaviours::MoveTowardsTarget>()->speed, 4);
    a.h.stepSeconds(5.1);
    launchAt(a, kMiss);
    EXPECT_EQ(a.projectile().getComponents<behaviours::MoveTowardsTarget>().size(), 1u);
    EXPECT_FLOAT_EQ(a.projectile().getComponent<behaviours::MoveTowardsTarget>()->speed, 40);
}

TEST(PlanetFlight, AStaleEndOfFlightStepLeavesTheNextFlightAlone) {
    Arena a({.column = 3, .extra = 70});  // enough parts that one hit does not end the planet
    // Flight 1 hits the nearest part at once and is put away 3 s later.
    launchAt(a, {0, 0, -0.5f});
    a.h.stepUntil([&] { return !a.standing(a.column[0]); }, 120);
    a.h.stepUntil([&] { return !a.fire->IsProjectileExist; }, 400);
    // Flight 2 starts before flight 1's 5 s step is due (with the other projectile).
    launchAt(a, kMiss, 1);
    const double began = platform::Time::time();
    ASSERT_LT(began, 5.0);
    a.h.stepUntil([] { return platform::Time::time() > 5.1; });
    EXPECT_TRUE(a.fire->IsProjectileExist) << "flight 1's step does not end flight 2";
    a.h.stepUntil([&] { return !a.projectile(1).activeSelf(); }, 600);
    EXPECT_NEAR(platform::Time::time() - began, 5.0, 0.05) << "flight 2 runs its full 5 s";
    EXPECT_FALSE(a.fire->IsProjectileExist);
}

TEST(PlanetFlight, AStaleStepOfTheSameProjectileLeavesItsNextFlightAlone) {
    Arena a({.column = 3, .extra = 70});
    launchAt(a, {0, 0, -0.5f});
    a.h.stepUntil([&] { return !a.fire->IsProjectileExist; }, 400);  // hit, put away after 3 s
    launchAt(a, kMiss);                                              // the same object again
    const double began = platform::Time::time();
    a.h.stepUntil([&] { return !a.projectile().activeSelf(); }, 600);
    EXPECT_NEAR(platform::Time::time() - began, 5.0, 0.05);
}

TEST(PlanetContact, ThePartDissolvesIsBookedAndTheEffectsRunOnTime) {
    Arena a({.column = 3, .extra = 70});
    a.fire->_Speed = 200;  // the hit lands in the first physics step
    launchAt(a, {0, 0, -0.5f});
    ASSERT_TRUE(a.h.stepUntil([&] { return !a.standing(a.column[0]); }, 30));
    const double hit = platform::Time::time();
    EXPECT_TRUE(Arena::dissolving(*a.column[0]));
    EXPECT_FALSE(Arena::colliderOn(*a.column[0]));
    EXPECT_TRUE(a.standing(a.column[1])) << "only the part touched";
    EXPECT_TRUE(a.flash->activeSelf());
    EXPECT_TRUE(a.scatter->activeSelf());
    EXPECT_FALSE(a.projectile().childAt(0)->activeSelf()) << "the visual hides at the hit";
    GameObject& impact = *a.impacts[0];
    ASSERT_TRUE(impact.activeSelf());
    EXPECT_LT(glm::length(impact.transform().position() - a.projectile().transform().position()), 1e-3f);
    // Turned so its up axis is the normal the launch found (toward the camera).
    EXPECT_LT(glm::length(impact.transform().up() - glm::vec3(0, 0, -1)), 1e-4f);

    auto at = [&](double seconds) {
        a.h.stepUntil([&] { return platform::Time::time() - hit >= seconds - 1e-9; });
    };
    at(0.98);
    EXPECT_TRUE(a.flash->activeSelf());
    at(1.02);
    EXPECT_FALSE(a.flash->activeSelf()) << "the flash shows for 1 s";
    at(1.98);
    EXPECT_TRUE(impact.activeSelf());
    at(2.02);
    EXPECT_FALSE(impact.activeSelf()) << "the impact effect shows for 2 s";
    at(2.98);
    EXPECT_TRUE(a.projectile().activeSelf());
    EXPECT_TRUE(a.fire->IsProjectileExist);
    at(3.02);
    EXPECT_FALSE(a.projectile().activeSelf()) << "put away 3 s after the hit";
    EXPECT_FALSE(a.fire->IsProjectileExist);
    EXPECT_TRUE(a.scatter->activeSelf()) << "the scatter effect is hidden by its own timer, not here";
}

TEST(PlanetContact, AHitInTheFlightsLastSecondLeavesTheFlashOff) {
    Arena a({.column = 1, .extra = 70});
    // Slow enough that the part is reached 4.5 s after the launch.
    a.fire->_Speed = 1;
    launchAt(a, {0, 0, -0.5f});
    const glm::vec3 from = a.projectile().transform().position();
    a.fire->_Speed = 1;
    a.projectile().getComponent<behaviours::MoveTowardsTarget>()->speed =
        (glm::length(from - glm::vec3(0, 0, -0.5f)) - 0.25f) / 4.5f;
    ASSERT_TRUE(a.h.stepUntil([&] { return !a.standing(a.column[0]); }, 400));
    ASSERT_TRUE(a.flash->activeSelf());
    a.h.stepUntil([&] { return !a.projectile().activeSelf(); }, 120);  // the 5 s end of flight
    EXPECT_TRUE(a.flash->activeSelf()) << "still inside its second";
    a.h.stepSeconds(1.05);
    EXPECT_FALSE(a.flash->activeSelf());
}

TEST(PlanetContact, TouchingSomethingThatIsNotAPartIsIgnoredWithALogLine) {
    Arena a;
    auto& rock = platform::SceneManager::activeScene().createObject("Rock");
    rock.transform().setPosition({0, 6, 0});
    rock.addComponent<platform::BoxCollider>();
    a.fire->_Speed = 50;
    launchAt(a, {0, 6, 0});
    a.h.step(20);
    EXPECT_TRUE(a.h.logged("projectile touched 'Rock', which is not a planet part"));
    EXPECT_FALSE(a.flash->activeSelf());
    EXPECT_EQ(a.fire->PlannetParts.size(), 3u);
    EXPECT_TRUE(a.projectile().childAt(0)->activeSelf());
}
