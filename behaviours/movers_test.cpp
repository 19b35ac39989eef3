// Movers and followers in headless scenes stepped at 60 frames a second: where each one
// puts its object, frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "behaviours/constants.h"
#include "behaviours/movers.h"
#include "behaviours/test_scenes.h"
#include "platform/anim/animator.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/testing/harness.h"

namespace behaviours {
namespace {

namespace pf = platform;
using pf::testing::Harness;
using testing::expectNear;

// Each mover starts at the origin and steps at 1/60 s. Speed 100 covers about 1.67 units a frame,
// so the distance 5 to (0, 3, 4) is used up in about three frames and the rest must hold the
// position. Speed -6 over 10 frames moves 0.1 a frame the other way, to x = -1.
TEST(MoveTowardsTarget, LandsExactlyOnTheTargetAndNeverOvershoots) {
    struct Case {
        const char* what;
        glm::vec3 target;
        float speed;
        int frames;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"one unit at one unit a second lands on the 60th frame", {1, 0, 0}, 1, 60, {1, 0, 0}},
        {"half way after half the time", {1, 0, 0}, 1, 30, {0.5f, 0, 0}},
        {"closer than one step lands at once", {0.01f, 0, 0}, 1, 1, {0.01f, 0, 0}},
        {"fast movers stop on the target", {0, 3, 4}, 100, 5, {0, 3, 4}},
        {"a negative speed moves away", {1, 0, 0}, -6, 10, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        MoveTowardsTarget* mover = nullptr;
        h.loadBuilt("Movers", [&](pf::SceneBuilder& b) {
            auto& target = b.object("Target").at(c.target);
            mover = &b.object("Mover").add<MoveTowardsTarget>();
            mover->speed = c.speed;
            mover->target = &target.transform();
        });
        float farthest = 0;
        const float distance = glm::length(c.target);
        for (int i = 0; i < c.frames; ++i) {
            h.step();
            // Progress is the position projected on the direction to the target: at (0, 3, 4) it
            // is 25 / 5 = 5. Taking the maximum over the frames catches an overshoot that a later
            // frame would have corrected.
            farthest = std::max(farthest, glm::dot(mover->transform().position(), c.target) / distance);
        }
        expectNear(mover->transform().position(), c.expected);
        EXPECT_LE(farthest, distance + 1e-6f) << "went past the target";
    }
}

TEST(MoveTowardsTarget, AddedAtRunTimeWaitsForItsTarget) {
    Harness h;
    h.loadBuilt("Run time", [](pf::SceneBuilder& b) {
        b.object("Projectile");
        b.object("Planet").at({0, 0, 2});
    });
    pf::GameObject* shot = h.find("Projectile");
    auto* mover = shot->addComponent<MoveTowardsTarget>();
    ASSERT_NE(mover, nullptr);
    h.step(10);
    EXPECT_EQ(shot->transform().position(), glm::vec3(0)) << "no target: stays put";
    mover->speed = 6;
    mover->target = &h.find("Planet")->transform();
    h.step(10);
    // Ten frames at 6 units a second cover 1 unit, half of the 2 to the planet.
    expectNear(shot->transform().position(), {0, 0, 1});
    // A destroyed target goes at the end of the frame; from then on the mover stands.
    pf::destroy(*h.find("Planet"));
    h.step();
    // Recorded after the frame that destroys the planet, since the mover may still have taken a
    // step in it.
    const glm::vec3 stopped = shot->transform().position();
    h.step(30);
    EXPECT_EQ(shot->transform().position(), stopped);
}

TEST(UpAxisSpinner, TurnsAboutTheWorldUpAxisAtItsRate) {
    Harness h;
    pf::Transform* spinner = nullptr;
    h.loadBuilt("Spin", [&](pf::SceneBuilder& b) {
        // Tilted, under a tilted parent: the turn is about world up, not its own up.
        auto& parent = b.object("Stand").rotated({0, 0, 20});
        auto& planet = parent.child("Planet").rotated({30, 0, 0});
        planet.add<UpAxisSpinner>().speed = 90;
        spinner = &planet.transform();
    });
    const glm::quat before = spinner->rotation();
    h.step(60);
    // 60 frames at 90 degrees a second make 90 degrees. A turn about a world axis multiplies from
    // the left; on the right it would turn about the object's own tilted axis.
    const glm::quat expected = pf::math::angleAxis(90, pf::math::kUp) * before;
    EXPECT_LT(pf::math::angle(spinner->rotation(), expected), 0.05f);
}

TEST(PlayerChaser, RunsAtItsSpeedInItsOwnAxesAndStopsOnThePlayer) {
    struct Case {
        const char* what;
        float yaw;  // degrees about up
        glm::vec3 player;
        glm::vec3 perSecond;  // the first frame's move, times 60
    };
    const Case cases[] = {
        {"straight at the player", 0, {10, 0, 0}, {5, 0, 0}},
        // The world direction is applied as a local one: turned 90 degrees about up, local +X
        // is world -Z.
        {"a turned chaser runs a turned way", 90, {10, 0, 0}, {0, 0, -5}},
        {"standing on the player", 0, {0, 0, 0}, {0, 0, 0}},
        {"closer than the threshold", 0, {5e-6f, 0, 0}, {0, 0, 0}},
        {"just past the threshold runs at full speed", 0, {2e-5f, 0, 0}, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        pf::Transform* chaser = nullptr;
        h.loadBuilt("Chase", [&](pf::SceneBuilder& b) {
            auto& player = b.object("Player").at(c.player);
            auto& g = b.object("Chaser").rotated({0, c.yaw, 0});
            g.add<PlayerChaser>().player = &player.transform();
            chaser = &g.transform();
        });
        h.step();
        // The chaser starts at the origin, so its position is the first frame's move: 5 / 60 =
        // 0.083 units, scaled by 60 back to a speed. The scaling enlarges rounding errors too,
        // hence the explicit tolerance. The step does not shrink with the distance, so the case at
        // 2e-5 expects the full 5.
        expectNear(chaser->position() * 60.f, c.perSecond, 1e-3f);
    }
    // Without a player, update() returns before it touches the transform, so five frames leave the
    // chaser at the origin.
    Harness h;
    h.loadBuilt("Chase", [&](pf::SceneBuilder& b) { b.object("Chaser").add<PlayerChaser>(); });
    h.step(5);
    EXPECT_EQ(h.find("Chaser")->transform().position(), glm::vec3(0));
    EXPECT_TRUE(h.logged("no player to chase"));
}

// At 0.02 s a frame, one h.step() closes the gap once, so the expected positions are a single
// application of the factor.
pf::testing::HarnessOptions oneStepAFrame() {
    pf::testing::HarnessOptions o;
    o.frameDelta = 0.02;  // one physics step a frame
    return o;
}

TEST(SmoothFollow, ClosesTheGapByTheClampedFactorAndKeepsTheFirstOffset) {
    struct Case {
        const char* what;
        float smoothing;
        float expectedX;  // after one physics step of 0.02 s
    };
    // The follower stands at x = 0 and its goal is 10 + 2 = 12. Smoothing 5 gives a factor of 5 x
    // 0.02 = 0.1, so it moves 1.2; 500 gives 10, clamped to 1; -5 gives -0.1, clamped to 0.
    const Case cases[] = {
        {"5 per second closes a tenth", 5, 10 + 2 + (0 - 12) * 0.9f},
        {"a factor above 1 is clamped: lands on the offset", 500, 12},
        {"a negative factor is clamped to 0: stays", -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(oneStepAFrame());
        pf::Transform* target = nullptr;
        pf::Transform* follower = nullptr;
        h.loadBuilt("Follow", [&](pf::SceneBuilder& b) {
            target = &b.object("Target").at({-2, 0, 0}).transform();
            auto& g = b.object("Camera");
            g.add<SmoothFollow>().smoothing = c.smoothing;
            g.getComponent<SmoothFollow>()->target = target;
            follower = &g.transform();
        });
        h.step();  // first frame: offset (2, 0, 0) measured, then the first step (target unmoved)
        // The jump comes after the offset has been measured; before it, the goal equals the
        // follower's position and the first step moves nothing.
        target->setPosition({10, 0, 0});
        target->setRotation(pf::math::angleAxis(90, pf::math::kUp));  // turning changes nothing
        h.step();
        EXPECT_NEAR(follower->position().x, c.expectedX, 1e-4f);
    }
}

TEST(SmoothFollow, WithoutATargetItStaysAndSaysSoOnce) {
    Harness h;
    h.loadBuilt("Follow", [](pf::SceneBuilder& b) { b.object("Camera").at({1, 2, 3}).add<SmoothFollow>(); });
    // fixedUpdate() meets the empty target many times in 30 frames; its warned_ flag keeps the log
    // at one line.
    h.step(30);
    EXPECT_EQ(h.find("Camera")->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(testing::loggedTimes(h, "no target to follow"), 1);
}

TEST(ObjectReparenter, KeepsTheWorldPoseAndAcceptsNoParent) {
    Harness h;
    ObjectReparenter* reparenter = nullptr;
    h.loadBuilt("Reparent", [&](pf::SceneBuilder& b) {
        // Hand's scale is uniform, so the rotated Box can keep its world scale as a child; a
        // non-uniform parent scale would shear it.
        auto& hand = b.object("Hand").at({1, 2, 3}).rotated({0, 45, 0}).scaled(2);
        auto& box = b.object("Box").at({4, 0, 0}).rotated({10, 20, 30}).scaled({1, 2, 3});
        reparenter = &b.object("Reparenter").add<ObjectReparenter>();
        reparenter->objectToMove = &box.transform();
        reparenter->newParent = &hand.transform();
    });
    pf::Transform& box = h.find("Box")->transform();
    const glm::vec3 position = box.position();
    const glm::quat rotation = box.rotation();
    const glm::vec3 scale = box.lossyScale();
    reparenter->Reparent();
    EXPECT_EQ(box.parent(), &h.find("Hand")->transform());
    expectNear(box.position(), position);
    EXPECT_LT(pf::math::angle(box.rotation(), rotation), 0.01f);
    expectNear(box.lossyScale(), scale, 1e-3f);

    // An empty parent reference passes null to setParent(), which makes the box a root.
    reparenter->newParent.reset();
    reparenter->Reparent();
    EXPECT_EQ(box.parent(), nullptr);
    expectNear(box.position(), position);

    reparenter->objectToMove.reset();
    reparenter->Reparent();
    EXPECT_TRUE(h.logged("nothing to move"));
}

// ---- AlienMove ----

std::shared_ptr<pf::AnimatorController> walkingController() {
    // A single state is enough, as the tests look only at the walking bool that setWalking()
    // writes.
    auto c = std::make_shared<pf::AnimatorController>();
    c->addBool(kWalkingParameter);
    c->addState("Idle", nullptr);
    return c;
}

struct Wanderer {
    Harness h;
    AlienMove* alien = nullptr;
    pf::Animator* animator = nullptr;
    Wanderer(glm::vec3 a, glm::vec3 b, bool withAnimator = true) {
        h.loadBuilt("Wander", [&](pf::SceneBuilder& sb) {
            auto& g = sb.object("Alien");
            if (withAnimator) {
                animator = &g.add<pf::Animator>();
                animator->controller = walkingController();
            }
            alien = &g.add<AlienMove>();
            alien->m_TopLeftBound = a;
            alien->m_BottomRightBound = b;
            // Equal limits pin the drawn times, so a cycle is 60 frames of walking and 30 of
            // standing, 90 in all.
            alien->m_MinMoveTime = alien->m_MaxMoveTime = 1;  // 60 frames a leg
            alien->m_MinWaitTime = alien->m_MaxWaitTime = 0.5f;
            alien->m_Animator = animator;
        });
    }
    glm::vec3 position() const { return alien->transform().position(); }
    float facing() const { return alien->transform().localScale().x; }
};

TEST(AlienMove, SeededLegsWalkTheirDrawnTargetsOneFrameShortAndFaceTheWay) {
    const glm::vec3 a{-4, 0, -2}, b{4, 3, 2};
    Wanderer w(a, b);
    // The same draws, in the same order (x, y, z, move time, wait time), from a generator
    // seeded as the harness seeds the engine's.
    pf::Rng rng(1);
    glm::vec3 previousTarget{0};
    glm::vec3 from{0};
    for (int leg = 0; leg < 3; ++leg) {
        SCOPED_TRACE(leg);
        // Braces evaluate their arguments from left to right, which fixes the draw order x, y, z;
        // a parenthesised call would leave it open.
        glm::vec3 target{rng.range(a.x, b.x), rng.range(a.y, b.y), rng.range(a.z, b.z)};
        // The results are not needed, but the calls keep this generator level with the component's
        // before the next target is drawn.
        rng.range(1.f, 1.f);
        rng.range(0.5f, 0.5f);
        // Frame 0 of a leg places it at its start; frame k at k/60 of the way.
        w.h.step();
        EXPECT_EQ(w.facing(), target.x >= previousTarget.x ? 1.f : -1.f);
        EXPECT_TRUE(w.animator->getBool(kWalkingParameter));
        expectNear(w.position(), from);
        w.h.step(30);
        expectNear(w.position(), from + (target - from) * (30.f / 60.f), 1e-3f);
        w.h.step(29);
        const glm::vec3 lastOfLeg = from + (target - from) * (59.f / 60.f);
        expectNear(w.position(), lastOfLeg, 1e-3f);
        EXPECT_TRUE(w.animator->getBool(kWalkingParameter));
        w.h.step();  // elapsed reaches the move time: the leg stops one frame short
        EXPECT_FALSE(w.animator->getBool(kWalkingParameter));
        expectNear(w.position(), lastOfLeg, 1e-3f);
        w.h.step(29);  // standing for the wait; the next leg starts on the 30th frame after
        EXPECT_FALSE(w.animator->getBool(kWalkingParameter));
        expectNear(w.position(), lastOfLeg, 1e-3f);
        // The next leg walks from where this one stopped, while its facing is judged against this
        // leg's target, so the two are tracked apart.
        previousTarget = target;
        from = w.position();
    }
}

TEST(AlienMove, EqualCornersWalkOnTheSpotFacingAhead) {
    Wanderer w({2, 0, 1}, {2, 0, 1});
    for (int i = 0; i < 300; ++i) {
        w.h.step();
        // Frame 90 opens the second leg. From there the target equals the previous one, so these
        // frames test that a tie faces +1.
        if (i >= 90) {
            ASSERT_EQ(w.facing(), 1.f) << "frame " << i;
        }
    }
    // From the origin toward (2, 0, 1), leg after leg, always one frame short.
    EXPECT_GT(w.position().x, 1.9f);
    // Each finished leg leaves 1/60 of the gap: 2 becomes 0.033, then 0.00056, so x comes close to
    // 2 without reaching it.
    EXPECT_LT(w.position().x, 2.f);
}

TEST(AlienMove, WithoutAnAnimatorItStillWalksAndSaysSoOnce) {
    Wanderer w({0, 0, 0}, {0, 0, 5}, false);
    w.h.step(40);
    // After 40 frames the alien is 39/60 of the way, so this needs a first z target above about
    // 1.54, which the seeded generator decides.
    EXPECT_GT(w.position().z, 1.f);
    EXPECT_EQ(testing::loggedTimes(w.h, "no animator"), 1);
}

}  // namespace
}  // namespace behaviours
