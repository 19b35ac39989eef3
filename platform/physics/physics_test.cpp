// Physics behaviour through the public components, on a bare World stepped at the
// fixed delta (one physics step per frame).
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_scene.h"

namespace platform {
namespace {

// Handed to world.step by steps() and walk(), so 50 calls make one simulated second. Expected
// values below are worked out from it (10 * 0.02, 100.02, 125 frames for 2.5 s), so a new value
// here means redoing those numbers.
constexpr double kStep = 0.02;

// Counts every contact callback its object receives.
class Recorder : public Component {
public:
    // The counters run from creation and are never reset, so tests compare totals over the
    // object's whole life. A count of 1 for enter means the contact began exactly once.
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    // Written by both enter callbacks but not by stay or exit, so it names the object of the
    // contact that began last.
    std::string lastOther;
    // Stays zero when an enter arrives without contact points.
    glm::vec3 lastNormal{0};
    glm::vec3 lastRelativeVelocity{0};
    // Kept as an address so that tests can tell whether the reported transform is the collider's
    // own or that of the body above it.
    Transform* lastTransform = nullptr;
    int collisionEvents() const { return collisionEnter + collisionStay + collisionExit; }
    int triggerEvents() const { return triggerEnter + triggerStay + triggerExit; }

    // Copies what the tests need while the Collision is at hand. The first contact is read only
    // after the count check, because contacts()[0] on an empty list would be out of bounds.
    void onCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        lastOther = c.collider()->gameObject().name();
        if (c.contactCount() > 0) lastNormal = c.contacts()[0].normal;
        lastRelativeVelocity = c.relativeVelocity();
        lastTransform = &c.transform();
    }
    void onCollisionStay(const Collision&) override { ++collisionStay; }
    void onCollisionExit(const Collision&) override { ++collisionExit; }
    void onTriggerEnter(Collider& c) override {
        ++triggerEnter;
        lastOther = c.gameObject().name();
    }
    void onTriggerStay(Collider&) override { ++triggerStay; }
    void onTriggerExit(Collider&) override { ++triggerExit; }
};

// GoogleTest builds a new fixture for every test, so each starts with a World of its own and no
// objects. Rows of a case table share that one World, so they either destroy their objects or
// stand far enough apart not to touch.
class PhysicsTest : public ::testing::Test {
protected:
    World world;
    // Sets the position before the caller adds a collider or body, so those components start out
    // at the right place rather than at the origin.
    GameObject& make(const std::string& name, glm::vec3 at = glm::vec3(0)) {
        GameObject& g = world.createObject(world.activeScene(), name);
        g.transform().setPosition(at);
        return g;
    }
    // The size is in full edge lengths: a box of height 1 at y = -0.5 has its top at 0, which is
    // how the floors below are placed. Returns the collider so that calls such as setIsTrigger can
    // be chained.
    BoxCollider& box(GameObject& g, glm::vec3 size = glm::vec3(1)) {
        auto* c = g.addComponent<BoxCollider>();
        c->setSize(size);
        return *c;
    }
    // Call it once per object: adding a second Rigidbody yields nullptr, which would be
    // dereferenced here.
    Rigidbody& body(GameObject& g, bool kinematic = false, bool gravity = true) {
        auto* b = g.addComponent<Rigidbody>();
        b->setIsKinematic(kinematic);
        b->setUseGravity(gravity);
        return *b;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(kStep);
    }
};

// ---- forces ---------------------------------------------------------------------------

TEST_F(PhysicsTest, ForceModesGiveTheVelocityOfTheirDefinitionAfterOneStep) {
    // One row pushes a fresh ball with a force of 10 in the given mode and mass.
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // velocity along x after one 0.02 s step, for a push of 10
    };
    // Force and Impulse divide by the mass, Acceleration and VelocityChange ignore it. Force and
    // Acceleration are also scaled by the step. With mass 4 that gives 0.05, 0.2, 2.5 and 10 for
    // Force, Acceleration, Impulse and VelocityChange.
    const Case cases[] = {
        {ForceMode::Force, 1, 10 * 0.02f},
        {ForceMode::Force, 4, 10 / 4.f * 0.02f},
        {ForceMode::Acceleration, 1, 10 * 0.02f},
        {ForceMode::Acceleration, 4, 10 * 0.02f},
        {ForceMode::Impulse, 1, 10},
        {ForceMode::Impulse, 4, 10 / 4.f},
        {ForceMode::VelocityChange, 1, 10},
        {ForceMode::VelocityChange, 4, 10},
    };
    for (const Case& c : cases) {
        GameObject& g = make("Ball");
        g.addComponent<SphereCollider>();
        // Neither kinematic nor under gravity, so the push is the one thing that sets the ball
        // moving.
        Rigidbody& rb = body(g, false, false);
        rb.setMass(c.mass);
        rb.setAngularDrag(0);
        rb.addForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << "mode " << int(c.mode) << " mass " << c.mass;
        // A force acts for one step only.
        steps(1);
        // Had a Force push of mass 1 stayed applied, the velocity would have grown from 0.2 to 0.4
        // here.
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << "mode " << int(c.mode) << " second step";
        // The next row makes its ball at the same origin, so this one is removed and a step run
        // first to keep the two from touching.
        destroy(g);
        steps(1);
    }
}

// Tries the linear, the angular and the explosion call. The explosion centre lies 1 unit away with
// a radius of 10, so a dynamic body would be pushed. Position and velocity are compared exactly,
// which allows no drift at all.
TEST_F(PhysicsTest, ForcesOnAKinematicBodyDoNothing) {
    GameObject& g = make("Platform");
    box(g);
    Rigidbody& rb = body(g, true);
    rb.addForce({100, 0, 0}, ForceMode::Impulse);
    rb.addTorque({0, 100, 0}, ForceMode::VelocityChange);
    rb.addExplosionForce(100, {-1, 0, 0}, 10, 0, ForceMode::Impulse);
    steps(3);
    EXPECT_EQ(g.transform().position(), glm::vec3(0));
    EXPECT_EQ(rb.velocity(), glm::vec3(0));
}

// Two different centres matter. The strength is power * (1 - distance / radius), measured from the
// given centre. The direction runs from that centre lowered by the upwards value. A body 1 unit
// away with radius 4 gets 10 * 0.75 = 7.5.
TEST_F(PhysicsTest, ExplosionFallsOffLinearlyAndPushesAwayFromTheLoweredCentre) {
    struct Case {
        glm::vec3 at;
        float upwards;
        glm::vec3 expected;  // velocity: power 10, radius 4, impulse on mass 1
    };
    // The rows at the centre tell the two centres apart: with upwards 1 the distance is 0, so the
    // strength is the full 10, and the direction from (0,-1,0) is straight up. A body at (0,-1,0)
    // sits on the lowered centre, has no direction and gets nothing.
    const Case cases[] = {
        {{1, 0, 0}, 0, {10 * 0.75f, 0, 0}},                             // inside
        {{2, 0, 0}, 0, {10 * 0.5f, 0, 0}},  {{4, 0, 0}, 0, {0, 0, 0}},  // at the radius
        {{6, 0, 0}, 0, {0, 0, 0}},                                      // outside
        {{0, 0, 0}, 0, {0, 0, 0}},                                      // at the centre: no direction
        {{0, 0, 0}, 1, {0, 10, 0}},                                     // at the centre with a lift
        {{0, 0, 0}, -2, {0, -10, 0}},                                   // a negative lift presses down
        {{0, -1, 0}, 1, {0, 0, 0}},                                     // at the lowered centre
    };
    for (const Case& c : cases) {
        // Crate and explosion are shifted by the same 50 along z, so the shift cancels out and the
        // rows can be read relative to a centre at the origin.
        GameObject& g = make("Crate", c.at + glm::vec3(0, 0, 50));
        box(g);
        Rigidbody& rb = body(g, false, false);
        rb.addExplosionForce(10, glm::vec3(0, 0, 50), 4, c.upwards, ForceMode::Impulse);
        // Read before any step: an impulse shows in velocity() as soon as it is added.
        glm::vec3 v = rb.velocity();
        // When body and lowered centre coincide the direction has zero length, and normalizing it
        // would divide zero by zero.
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
        EXPECT_NEAR(glm::length(v - c.expected), 0, 1e-4f)
            << "at " << c.at.x << "," << c.at.y << " upwards " << c.upwards;
        destroy(g);
        steps(1);
    }
}

TEST_F(PhysicsTest, ExplosionUpwardsModifierLiftsBodies) {
    GameObject& g = make("Crate", {2, 0, 0});
    box(g);
    Rigidbody& rb = body(g, false, false);
    // The distance to the given centre is 2, so the strength is 10 * (1 - 2/4) = 5. The direction
    // runs from (0,-2,0) to (2,0,0), 45 degrees upwards. The length stays 5 because the lift turns
    // the push without adding to it.
    rb.addExplosionForce(10, glm::vec3(0), 4, 2, ForceMode::Impulse);
    EXPECT_GT(rb.velocity().y, 0);
    EXPECT_NEAR(glm::length(rb.velocity()), 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, GravityAndFreezeConstraints) {
    GameObject& a = make("Falls", {0, 10, 0});
    a.addComponent<SphereCollider>();
    Rigidbody& ra = body(a);
    GameObject& b = make("Frozen", {5, 10, 0});
    b.addComponent<SphereCollider>();
    Rigidbody& rb = body(b);
    // Gravity stays on for this body, so the constraint alone holds it up.
    rb.setConstraints(kFreezePositionY);
    steps(50);  // 1 s
    // Stepping updates the velocity before the position, so the fall is a little longer than the
    // formula's 4.905: 9.81 * 0.02 * 0.02 * (1 + 2 + ... + 50) is about 5.0. The tolerance of 0.15
    // covers that difference.
    EXPECT_NEAR(a.transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(ra.velocity().y, -9.81f, 0.01f);
    EXPECT_FLOAT_EQ(b.transform().position().y, 10);
}

// A second component of either kind is refused with nullptr instead of replacing the first. A body
// and a controller may share one object, as the third line shows.
TEST_F(PhysicsTest, AnObjectHasAtMostOneBodyAndOneController) {
    GameObject& g = make("Thing");
    EXPECT_NE(g.addComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(g.addComponent<Rigidbody>(), nullptr);
    EXPECT_NE(g.addComponent<CharacterController>(), nullptr);
    EXPECT_EQ(g.addComponent<CharacterController>(), nullptr);
}

TEST_F(PhysicsTest, WritingTheTransformTeleportsTheBody) {
    GameObject& g = make("Ball", {0, 0, 0});
    g.addComponent<SphereCollider>();
    Rigidbody& rb = body(g, false, false);
    rb.setVelocity({1, 0, 0});
    steps(1);
    // Written between two steps: rb.position() has to give the new place at once, without waiting
    // for the next sync into Bullet.
    g.transform().setPosition({100, 0, 0});
    EXPECT_EQ(rb.position(), glm::vec3(100, 0, 0)) << "the body reads where it was put";
    steps(1);
    // The step after the teleport still moves the ball by 1 * 0.02, so it ends at 100.02 and not
    // at 100.
    EXPECT_NEAR(g.transform().position().x, 100.02f, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f) << "a teleport keeps the velocity";
    // The old place is empty, the new one is not.
    EXPECT_FALSE(Physics::checkSphere({0.02f, 0, 0}, 0.1f));
    // Together with the check before it this shows that the collision object itself moved, not
    // just the transform.
    EXPECT_TRUE(Physics::checkSphere({100.02f, 0, 0}, 0.1f));
}

// Covers both ways a pose reaches Bullet: a dynamic body is given a NaN and a static collider an
// infinity. Each must keep its last finite pose in the world, where queries go on finding it.
TEST_F(PhysicsTest, ANonFinitePoseLeavesTheBodyWhereItWas) {
    GameObject& g = make("Ball", {1, 2, 3});
    g.addComponent<SphereCollider>();
    Rigidbody& rb = body(g, false, false);
    GameObject& wall = make("Wall", {0, 0, 10});
    box(wall);
    steps(1);
    g.transform().setPosition({std::nanf(""), 0, 0});
    wall.transform().setPosition({0, std::numeric_limits<float>::infinity(), 10});
    steps(3);
    // A NaN that leaked into the simulation would show up here, since it compares unequal to zero.
    EXPECT_EQ(rb.velocity(), glm::vec3(0));
    EXPECT_TRUE(Physics::checkSphere({1, 2, 3}, 0.1f)) << "the body stayed";
    EXPECT_TRUE(Physics::checkSphere({0, 0, 10}, 0.1f)) << "the wall stayed";
    // The refused pose must not leave the body stuck: the next finite one is taken over as usual.
    g.transform().setPosition({5, 5, 5});
    steps(1);
    EXPECT_TRUE(Physics::checkSphere({5, 5, 5}, 0.1f)) << "a finite pose works again";
}

TEST_F(PhysicsTest, KinematicMovePushesDynamicBodiesAndTogglingKinematicWorks) {
    GameObject& floor = make("Floor", {0, -0.5f, 0});
    box(floor, {20, 1, 20});
    GameObject& pusher = make("Pusher", {-2, 0.5f, 0});
    box(pusher);
    Rigidbody& kp = body(pusher, true);
    GameObject& crate = make("Crate", {0, 0.5f, 0});
    box(crate);
    Rigidbody& rc = body(crate);
    // Lets the crate come to rest on the floor before the pusher starts.
    steps(5);
    for (int i = 0; i < 60; ++i) {
        // The target is built from the current position, so one step has to follow each call for
        // the next 0.05 to add up. 60 moves carry the pusher from -2 to 1.
        kp.movePosition(kp.position() + glm::vec3(0.05f, 0, 0));
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f);
    // The pusher's front face ends at 1.5 and the crate is half a unit deep on that side, so a
    // crate that is pushed and not passed through has its centre near 2 or beyond.
    EXPECT_GT(crate.transform().position().x, 1.5f) << "pushed ahead of the pusher";

    // Kinematic -> dynamic: it falls; dynamic -> kinematic: it stops.
    rc.setIsKinematic(true);
    // With the body kinematic the written pose stays put for ten steps although gravity is still
    // enabled on it.
    crate.transform().setPosition({0, 5, 0});
    steps(10);
    EXPECT_FLOAT_EQ(crate.transform().position().y, 5);
    rc.setIsKinematic(false);
    steps(10);
    // Ten steps of free fall cover 9.81 * 0.0004 * 55, about 0.22, so the crate should be near
    // 4.78.
    EXPECT_LT(crate.transform().position().y, 4.9f);
}

// A rebound reaches the drop height times the bounciness squared. For 1 against 0 the average is
// 0.5, so the ball should rise to 2.5 * 0.25, about 0.6. A product would give 0 and a maximum 2.5,
// and both fall outside that row's range.
TEST_F(PhysicsTest, MaterialsOfAPairAverage) {
    struct Case {
        float ball, floor;
        float minPeak, maxPeak;  // rebound height after a drop from 3 (ball bottom at 2.5)
    };
    const Case cases[] = {{1, 1, 2.0f, 2.6f}, {1, 0, 0.3f, 1.0f}, {0, 0, 0.0f, 0.05f}};
    int row = 0;
    for (const Case& c : cases) {
        // Rows stay in the World side by side: 30 units apart with floors 10 wide, so no ball
        // meets another row's floor.
        glm::vec3 o(30.0f * row++, 0, 0);
        GameObject& floor = make("Floor", o + glm::vec3(0, -0.5f, 0));
        box(floor, {10, 1, 10}).setMaterial({0.6f, c.floor});
        GameObject& ball = make("Ball", o + glm::vec3(0, 3, 0));
        ball.addComponent<SphereCollider>()->setMaterial({0.6f, c.ball});
        body(ball);
        float peak = 0;
        bool landed = false;
        for (int i = 0; i < 150; ++i) {
            steps(1);
            // Height of the ball's lowest point, taking off its radius of 0.5.
            float y = ball.transform().position().y - 0.5f;
            // The peak counts only from the landing on, otherwise the start of the drop at 2.5
            // would win. The landing sample itself counts too; being under 0.05, it still fits the
            // limit of the row without any bounce.
            if (!landed && y < 0.05f) landed = true;
            if (landed) peak = std::max(peak, y);
        }
        EXPECT_TRUE(landed);
        EXPECT_GE(peak, c.minPeak) << c.ball << " on " << c.floor;
        EXPECT_LE(peak, c.maxPeak) << c.ball << " on " << c.floor;
    }
}

// ---- events ---------------------------------------------------------------------------

enum class Kind {
    // Static means a collider without a body, while the kinematic and dynamic kinds carry one. The
    // trigger kinds differ from the solid ones just in the collider's trigger flag.
    StaticSolid,
    StaticTrigger,
    KinematicSolid,
    KinematicTrigger,
    DynamicSolid,
    DynamicTrigger
};

// The table follows two rules. Two solid colliders raise collision events when at least one has a
// dynamic body. A pair with a trigger in it raises trigger events when at least one side has a
// body of either sort, so a static trigger never reports a static collider.
TEST_F(PhysicsTest, EventMatrix) {
    struct Case {
        Kind a, b;
        bool collision, trigger;
    };
    using K = Kind;
    const Case cases[] = {
        {K::StaticSolid, K::StaticSolid, false, false},
        {K::StaticSolid, K::KinematicSolid, false, false},
        {K::StaticSolid, K::DynamicSolid, true, false},
        {K::KinematicSolid, K::KinematicSolid, false, false},
        {K::KinematicSolid, K::DynamicSolid, true, false},
        {K::DynamicSolid, K::DynamicSolid, true, false},
        {K::StaticTrigger, K::StaticSolid, false, false},
        {K::StaticTrigger, K::StaticTrigger, false, false},
        {K::StaticTrigger, K::KinematicSolid, false, true},
        {K::StaticTrigger, K::KinematicTrigger, false, true},
        {K::StaticTrigger, K::DynamicSolid, false, true},
        {K::KinematicTrigger, K::StaticSolid, false, true},
        {K::KinematicTrigger, K::KinematicSolid, false, true},
        {K::DynamicTrigger, K::StaticSolid, false, true},
        {K::DynamicTrigger, K::DynamicSolid, false, true},
    };
    // Builds one side of a pair. The recorder is attached before the first step runs, so it can't
    // miss the enter event. Dynamic bodies get no gravity, so the pair doesn't fall away.
    auto build = [&](Kind k, const std::string& name, glm::vec3 at) -> Recorder& {
        GameObject& g = make(name, at);
        BoxCollider& c = box(g);
        c.setIsTrigger(k == K::StaticTrigger || k == K::KinematicTrigger || k == K::DynamicTrigger);
        if (k == K::KinematicSolid || k == K::KinematicTrigger) body(g, true);
        if (k == K::DynamicSolid || k == K::DynamicTrigger) body(g, false, false);
        return *g.addComponent<Recorder>();
    };
    int row = 0;
    for (const Case& c : cases) {
        glm::vec3 base(0, 0, 10.0f * row++);
        Recorder& a = build(c.a, "A", base);
        Recorder& b = build(c.b, "B", base + glm::vec3(0, 0.9f, 0));  // overlapping by 0.1
        // The first step starts the contact and later ones may continue it. Running three shows
        // that enter comes once and is not repeated.
        steps(3);
        for (Recorder* r : {&a, &b}) {
            SCOPED_TRACE("case " + std::to_string(row - 1) + (r == &a ? " side A" : " side B"));
            EXPECT_EQ(r->collisionEnter, c.collision ? 1 : 0);
            EXPECT_EQ(r->triggerEnter, c.trigger ? 1 : 0);
            // Where no event of a kind is expected, stay and exit have to be silent as well. Where
            // one is expected, the number of stays is left open.
            if (!c.collision) {
                EXPECT_EQ(r->collisionEvents(), 0);
            }
            if (!c.trigger) {
                EXPECT_EQ(r->triggerEvents(), 0);
            }
        }
        if (c.trigger) {
            EXPECT_GE(a.triggerStay, 1) << "case " << row - 1;
        }
        // Destroyed while the pair may still be touching, with A left alive to hear about it. Two
        // further steps give a late exit event the chance to show up.
        destroy(b.gameObject());
        steps(2);
        EXPECT_EQ(a.triggerExit + a.collisionExit, 0) << "destroying ends contacts silently";
        destroy(a.gameObject());
        steps(1);
    }
}

// The mover travels from -5 to 5 in steps of 0.1. With half sizes of 1 and 0.25 the boxes overlap
// between about -1.25 and 1.25, some 25 steps, so the zone can't be jumped over, and it must be
// entered and left exactly once.
TEST_F(PhysicsTest, KinematicBodyMovedThroughAStaticTriggerEntersAndExits) {
    GameObject& zone = make("Zone", {0, 0, 0});
    box(zone, {2, 2, 2}).setIsTrigger(true);
    Recorder& zr = *zone.addComponent<Recorder>();
    GameObject& mover = make("Mover", {-5, 0, 0});
    box(mover, glm::vec3(0.5f));
    Rigidbody& rb = body(mover, true);
    Recorder& mr = *mover.addComponent<Recorder>();
    for (int i = 0; i < 100; ++i) {
        rb.movePosition(rb.position() + glm::vec3(0.1f, 0, 0));
        steps(1);
    }
    EXPECT_EQ(zr.triggerEnter, 1);
    EXPECT_EQ(zr.triggerExit, 1);
    EXPECT_EQ(mr.triggerEnter, 1);
    EXPECT_EQ(mr.triggerExit, 1);
    EXPECT_EQ(zr.lastOther, "Mover");
    EXPECT_EQ(zr.collisionEvents() + mr.collisionEvents(), 0);
}

TEST_F(PhysicsTest, DisablingAColliderOrDestroyingAnObjectEndsContactsSilently) {
    GameObject& zone = make("Zone");
    BoxCollider& zc = box(zone, {4, 4, 4});
    zc.setIsTrigger(true);
    Recorder& zr = *zone.addComponent<Recorder>();
    GameObject& ball = make("Ball", {0, 0, 0});
    ball.addComponent<SphereCollider>();
    body(ball, false, false);
    Recorder& br = *ball.addComponent<Recorder>();
    steps(2);
    // The silence checked below would prove nothing if the contact had never begun, so the test
    // stops here in that case.
    ASSERT_EQ(zr.triggerEnter, 1);
    zc.setEnabled(false);
    steps(3);
    EXPECT_EQ(zr.triggerExit + br.triggerExit, 0);
    // Both sides have to have heard the same number of stays; a contact ended for one side only
    // would make them differ.
    EXPECT_EQ(zr.triggerStay, br.triggerStay);
    int stays = zr.triggerStay;
    steps(2);
    EXPECT_EQ(zr.triggerStay, stays) << "no stay while disabled";
    zc.setEnabled(true);
    steps(1);
    // The ball never moved, so this second enter comes from the collider's return alone: disabling
    // had dropped the pair instead of pausing it.
    EXPECT_EQ(zr.triggerEnter, 2) << "re-enabling starts the contact again";

    // Deactivating an object ends its contacts silently too.
    ball.setActive(false);
    steps(2);
    // The ball was inside the zone when it was switched off, so an exit sent on deactivation would
    // be counted here.
    EXPECT_EQ(zr.triggerExit, 0);

    // A solid contact: destroying one side gives the other no exit.
    GameObject& floor = make("Floor", {0, -20.5f, 0});
    box(floor, {10, 1, 10});
    Recorder& fr = *floor.addComponent<Recorder>();
    // The crate's underside is at -19.9 and the floor's top at -20. The gap of 0.1 is closed
    // within the ten steps, which cover about 0.22 of free fall.
    GameObject& crate = make("Crate", {0, -19.4f, 0});
    box(crate);
    body(crate);
    steps(10);
    ASSERT_EQ(fr.collisionEnter, 1);
    destroy(crate);
    steps(3);
    EXPECT_EQ(fr.collisionExit, 0);
}

// The ball's underside drops 2.5 units, so it lands at about the square root of 2 * 9.81 * 2.5, or
// 7 units per second, after roughly 0.7 s. The 60 steps leave time to settle, and a single enter
// shows that contact isn't lost and regained.
TEST_F(PhysicsTest, CollisionReportsTheOtherSideContactNormalAndVelocity) {
    GameObject& floor = make("Floor", {0, -0.5f, 0});
    box(floor, {10, 1, 10});
    Recorder& fr = *floor.addComponent<Recorder>();
    GameObject& ball = make("Ball", {0, 3, 0});
    ball.addComponent<SphereCollider>();
    body(ball);
    Recorder& br = *ball.addComponent<Recorder>();
    steps(60);
    ASSERT_EQ(br.collisionEnter, 1);
    EXPECT_EQ(br.lastOther, "Floor");
    EXPECT_EQ(fr.lastOther, "Ball");
    EXPECT_GT(br.lastNormal.y, 0.99f) << "the ball's normal points from the floor to it";
    // Each side is given the contact from its own point of view, so the two normals point in
    // opposite directions.
    EXPECT_LT(fr.lastNormal.y, -0.99f);
    EXPECT_GT(glm::length(br.lastRelativeVelocity), 5.0f);
    // The floor has no body, so the reported transform is that of the collider's own object.
    EXPECT_EQ(br.lastTransform, &floor.transform());
    EXPECT_GT(br.collisionStay, 0);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f) << "rests on the floor";
}

TEST_F(PhysicsTest, EventsReachEveryComponentOnBothObjectsAndTheBodyObject) {
    GameObject& floor = make("Floor", {0, -0.5f, 0});
    box(floor, {10, 1, 10});
    Recorder& floorRec = *floor.addComponent<Recorder>();
    GameObject& root = make("Root", {0, 2, 0});
    // The root has a body but no collider. Its shape comes from the box on the child, so the tests
    // below show how events are routed when collider and body sit on different objects.
    body(root);
    Recorder& rootRec = *root.addComponent<Recorder>();
    GameObject& part = root.child("Part");
    box(part);
    Recorder& partRec1 = *part.addComponent<Recorder>();
    Recorder& partRec2 = *part.addComponent<Recorder>();
    partRec2.setEnabled(false);  // a disabled component still hears of contacts
    steps(60);
    // Contacts of a child's collider also reach the components on the object that holds the body.
    EXPECT_EQ(rootRec.collisionEnter, 1);
    // Seen from the floor: the other object is the part, its transform the body's.
    EXPECT_EQ(floorRec.lastOther, "Part");
    // The collider named is the part, yet the transform is that of the body's object, so code that
    // reacts to a hit can move the whole thing.
    EXPECT_EQ(floorRec.lastTransform, &root.transform());
    EXPECT_EQ(partRec1.collisionEnter, 1);
    EXPECT_EQ(partRec2.collisionEnter, 1);
    // The child's collider moved with the body.
    EXPECT_NEAR(part.transform().position().y, 0.5f, 0.05f);
}

// Disables other colliders from inside contact callbacks, then reads contacts.
class Disabler : public Component {
public:
    // Borrowed pointers to colliders owned by other objects. The list is emptied after one use, so
    // the colliders are disabled a single time.
    std::vector<Collider*> victims;
    int contactsSeen = 0;
    bool sane = true;
    // The order is the point here: the other colliders are disabled first and the contacts asked
    // for afterwards. As contact points are copied out of Bullet's manifolds on demand, this shows
    // that ending other contacts during delivery leaves the ones being reported readable.
    void onCollisionStay(const Collision& c) override {
        for (Collider* v : victims) v->setEnabled(false);
        victims.clear();
        for (const ContactPoint& p : c.contacts()) {
            ++contactsSeen;
            // Stays false once a single contact has been bad. A stale contact would tend to show
            // as a normal that isn't of unit length or as a missing collider.
            sane &= std::abs(glm::length(p.normal) - 1) < 1e-3f && p.thisCollider && p.otherCollider;
        }
    }
};

TEST_F(PhysicsTest, CallbacksMayEndOtherContactsWhileEventsAreDelivered) {
    GameObject& floor = make("Floor", {0, -0.5f, 0});
    box(floor, {20, 1, 20});
    std::vector<Disabler*> disablers;
    std::vector<Collider*> colliders;
    for (int i = 0; i < 6; ++i) {
        // Each crate starts 0.05 deep in the floor and so touches it from the first step. Centres
        // 2 apart leave a gap of 1 between unit boxes, so each crate touches nothing but the
        // floor.
        GameObject& g = make("Crate" + std::to_string(i), {i * 2.0f - 5, 0.45f, 0});
        colliders.push_back(&box(g));
        body(g);
        disablers.push_back(g.addComponent<Disabler>());
    }
    // The contacts have to be under way first, because the disabling hangs on the stay callback
    // and not on enter. The victim lists are still empty during these steps.
    steps(3);
    // The first crate's stay disables the others' colliders (and so frees their contacts).
    disablers[0]->victims.assign(colliders.begin() + 1, colliders.end());
    steps(2);
    for (Disabler* d : disablers) EXPECT_TRUE(d->sane);
    // Guards against a hollow pass: without any contact read, sane would simply keep its initial
    // true.
    EXPECT_GT(disablers[0]->contactsSeen, 0);
    for (std::size_t i = 1; i < colliders.size(); ++i) EXPECT_FALSE(colliders[i]->enabled());
}

TEST_F(PhysicsTest, ObjectsKeptAcrossLoadsTakeTheirBodiesAlong) {
    GameObject& floor = make("Floor", {0, -0.5f, 0});
    box(floor, {20, 1, 20});
    // Moved before the first step, while the crate below is moved after one. Both orders must lead
    // to the same physics world.
    dontDestroyOnLoad(floor);
    GameObject& crate = make("Crate", {0, 2, 0});
    box(crate);
    body(crate);
    // Gives the crate a step in its first scene, so the move that follows has to carry over a body
    // that has already been simulated and is falling.
    steps(1);
    dontDestroyOnLoad(crate);
    steps(100);
    // Each scene has a physics world of its own, so a crate left behind in the old one would fall
    // past the floor and be far below after two seconds.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "lands on the floor in the same world";
}

// ---- queries --------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastCases) {
    GameObject& wall = make("Wall", {0, 0, 100});
    // The depth of 2 and the centre shifted by 1 make the box span z = 100 to 102, which puts the
    // hit at a round 100.
    box(wall, {10, 10, 0.0f + 2.0f}).setCenter({0, 0, 1});  // front face at z = 100
    GameObject& zone = make("Zone", {0, 0, 50});
    // Its front face is at 49, nearer than the masked box at 69 and the wall at 100. The nearest
    // collider that passes the filters must win in each row.
    box(zone, {10, 10, 2}).setIsTrigger(true);
    GameObject& masked = make("Masked", {0, 0, 70});
    masked.setLayer(5);
    box(masked, {10, 10, 2});
    GameObject& around = make("Around", {0, 0, 0});
    // The rays of the table start inside this sphere. They must not report it, or it would hide
    // the others.
    around.addComponent<SphereCollider>()->setRadius(3);

    struct Case {
        const char* what;
        float maxDistance;
        int mask;
        bool triggers;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // All layer bits set except bit 5.
    const int noLayer5 = ~(1 << 5);
    const Case cases[] = {
        {"starting inside the sphere skips it; layer 5 masked out", 101, noLayer5, false, "Wall", 100},
        {"layer 5 included", 101, kAllLayers, false, "Masked", 69},
        {"triggers included", 101, kAllLayers, true, "Zone", 49},
        {"max distance short of the wall", 99, noLayer5, false, nullptr, 0},
        {"only layer 5", 101, 1 << 5, false, "Masked", 69},
        {"empty mask", 1000, 0, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        // Stops the test on a miss, since the lines below dereference the hit.
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->collider->gameObject().name(), c.expected) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit->normal.z, -1, 1e-4f) << c.what;
        // The ray starts at z = 0 and runs along +z, so the z of the hit point equals the
        // distance.
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f) << c.what;
    }
    // A ray from outside does hit the sphere.
    auto outside = Physics::raycast({0, 0, -10}, {0, 0, 1});
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->collider->gameObject().name(), "Around");
    // From z = -10 to the near side of the sphere at z = -3.
    EXPECT_NEAR(outside->distance, 7, 1e-3f);
    // A zero direction, a non-positive length or a NaN hits nothing.
    const float nan = std::nanf("");
    EXPECT_FALSE(Physics::raycast({0, 0, -10}, {0, 0, 0}));
    EXPECT_FALSE(Physics::raycast({0, 0, -10}, {0, 0, 1}, 0));
    EXPECT_FALSE(Physics::raycast({nan, 0, -10}, {0, 0, 1}));
    EXPECT_FALSE(Physics::raycast({0, 0, -10}, {0, nan, 1}));
    EXPECT_FALSE(Physics::sphereCast({nan, 0, -10}, 1, {0, 0, 1}));
    EXPECT_FALSE(Physics::checkSphere({0, nan, 0}, 1));
}

TEST_F(PhysicsTest, QueriesGivenNoMaskSkipTheIgnoreRaycastLayer) {
    // A 3D and a 2D crate on the ignore-raycast layer in front of their kin on layer 0.
    GameObject& hidden = make("Hidden", {0, 0, 5});
    hidden.setLayer(kIgnoreRaycastLayer);
    box(hidden);
    box(make("Seen", {0, 0, 10}));
    GameObject& flat = make("Flat", {20, 0, 0});
    flat.setLayer(kIgnoreRaycastLayer);
    flat.addComponent<BoxCollider2D>();
    struct Query {
        const char* what;
        // With `defaulted` set the mask argument is ignored and the query is called without one.
        std::function<std::string(int mask, bool defaulted)> first;  // the name found, or ""
    };
    // Turns a missing collider into an empty name, so overlapPoint2D can pass its result straight
    // in.
    auto name = [](const Collider* c) { return c ? c->gameObject().name() : std::string(); };
    const Query queries[] = {
        {"raycast",
         [&](int m, bool d) {
             // The variant with a mask has to spell out the distance too, as it comes before the
             // mask. 50 reaches past both crates, so the distance doesn't affect the result.
             auto h =
                 d ? Physics::raycast({0, 0, 0}, {0, 0, 1}) : Physics::raycast({0, 0, 0}, {0, 0, 1}, 50, m);
             return h ? name(h->collider) : "";
         }},
        {"raycastAll",
         [&](int m, bool d) {
             auto h = d ? Physics::raycastAll({0, 0, 0}, {0, 0, 1})
                        : Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 50, m);
             return h.empty() ? "" : name(h[0].collider);
         }},
        {"sphereCast",
         [&](int m, bool d) {
             auto h = d ? Physics::sphereCast({0, 0, 0}, 0.2f, {0, 0, 1})
                        : Physics::sphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 50, m);
             return h ? name(h->collider) : "";
         }},
        {"overlapSphere",
         [&](int m, bool d) {
             auto h = d ? Physics::overlapSphere({0, 0, 5}, 1) : Physics::overlapSphere({0, 0, 5}, 1, m);
             return h.empty() ? "" : name(h[0]);
         }},
        {"checkSphere",
         [&](int m, bool d) {
             // This query gives just a yes or no, so a hit is reported under the name of the one
             // crate within reach of the sphere.
             return (d ? Physics::checkSphere({0, 0, 5}, 1) : Physics::checkSphere({0, 0, 5}, 1, m))
                        ? "Hidden"
                        : "";
         }},
        {"overlapPoint2D",
         [&](int m, bool d) {
             return name(d ? Physics::overlapPoint2D({20, 0}) : Physics::overlapPoint2D({20, 0}, m));
         }},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.what);
        // The 0 is a placeholder that the defaulted calls ignore. Used as a mask it would match no
        // layer.
        const std::string defaulted = q.first(0, true), all = q.first(kAllLayers, false);
        // Casts carry on to the crate behind and give "Seen", while the overlap queries find
        // nothing and give an empty name. Both count as having skipped the hidden layer.
        EXPECT_NE(defaulted, "Hidden");
        EXPECT_NE(defaulted, "Flat");
        EXPECT_TRUE(all == "Hidden" || all == "Flat") << "all layers: " << all;
        EXPECT_EQ(q.first(kDefaultRaycastLayers, false), defaulted) << "the default is the named mask";
    }
    // The loop would also accept an empty name from a raycast, so this pins down that the ray goes
    // through the hidden crate and hits the one behind it.
    EXPECT_EQ(name(Physics::raycast({0, 0, 0}, {0, 0, 1})->collider), "Seen");
}

TEST_F(PhysicsTest, RaycastAllIsSortedAndHitTransformsAreBodies) {
    // Made from the farthest to the nearest, so results in creation order would fail the sorting
    // check.
    for (int i = 3; i >= 1; --i)
        make("Box" + std::to_string(i), {0, 0, 10.0f * i}).addComponent<BoxCollider>();
    GameObject& ship = make("Ship", {0, 0, 5});
    body(ship, true);
    GameObject& hull = ship.child("Hull");
    box(hull);
    auto hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1});
    // Hull, Box1, Box2 and Box3, with front faces at 4.5, 9.5, 19.5 and 29.5.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Hull");
    EXPECT_EQ(hits[0].transform, &ship.transform()) << "a body's part reports the body's object";
    EXPECT_EQ(hits[0].rigidbody, ship.getComponent<Rigidbody>());
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    EXPECT_EQ(hits[1].collider->gameObject().name(), "Box1");
    // A collider without a body above it reports its own transform and no rigidbody.
    EXPECT_EQ(hits[1].transform, &hits[1].collider->transform());
    EXPECT_EQ(hits[1].rigidbody, nullptr);
}

TEST_F(PhysicsTest, SphereCastAndOverlaps) {
    GameObject& wall = make("Wall", {0, 0, 20});
    box(wall, {10, 10, 2});  // front face at z = 19
    GameObject& start = make("Start", {0, 0, 0});
    box(start, {1, 1, 1});
    GameObject& zone = make("Zone", {0, 0, 10});
    box(zone, {10, 10, 1}).setIsTrigger(true);

    // The sphere starts out overlapping the Start box and passes through the trigger, so neither
    // may be reported by default.
    auto hit = Physics::sphereCast({0, 0, 0}, 1, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Wall") << "skips what it starts in, and triggers";
    // The distance is how far the sphere's centre travels: the face at 19 less the radius of 1.
    // The hit point lies on the face itself, at 19.
    EXPECT_NEAR(hit->distance, 18, 1e-2f);
    EXPECT_NEAR(hit->point.z, 19, 1e-2f);
    auto withTriggers = Physics::sphereCast({0, 0, 0}, 1, {0, 0, 1}, kInfinity, kAllLayers, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->collider->gameObject().name(), "Zone");
    // Half a unit short of the 18 the centre has to travel. Measured to the sphere's front
    // instead, the cast would wrongly reach the wall.
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 1, {0, 0, 1}, 17.5f));

    // The sphere reaches z = 10.2 and so overlaps the zone, which begins at 9.5. The same call
    // with triggers included finds it.
    auto near = Physics::overlapSphere({0, 0, 9}, 1.2f);
    EXPECT_TRUE(near.empty()) << "the trigger is skipped";
    near = Physics::overlapSphere({0, 0, 9}, 1.2f, kAllLayers, true);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject().name(), "Zone");
    auto both = Physics::overlapSphere({0, 0, 1}, 1.0f);
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0]->gameObject().name(), "Start");
    // 18.5 + 0.6 gets past the wall's face at 19. The sphere at 17 ends at 17.6 and touches
    // neither the wall nor the zone.
    EXPECT_TRUE(Physics::checkSphere({0, 0, 18.5f}, 0.6f));
    EXPECT_FALSE(Physics::checkSphere({0, 0, 17}, 0.6f));
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirObjectAndAncestors) {
    GameObject& planet = make("Planet");
    GameObject& part = planet.child("Part");
    part.transform().setLocalPosition({0, 0, 10});
    box(part);
    // No step has run yet: a query has to bring newly added colliders into the world by itself.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    // Only the parent is turned. The child's local pose stays as it was, so the collider has to
    // follow changes made higher up in the hierarchy.
    planet.transform().setRotation(math::euler(0, 90, 0));  // the part swings to +x
    steps(1);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    auto hit = Physics::raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Part");
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    // Scale re-sizes the shape.
    part.transform().setLocalScale(glm::vec3(3));
    // Scaled by 3, the half size grows from 0.5 to 1.5 and the face moves from 9.5 to 8.5. No step
    // comes between the write and the query.
    hit = Physics::raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.5f, 1e-3f);
}

// Queries skip their sync while nothing has moved; whatever does move (by code between two
// queries of one frame, or by the simulation carrying a body's trigger) is seen at once.
TEST_F(PhysicsTest, QueriesSeeEveryMoveSinceTheLastQuery) {
    GameObject& crate = make("Crate", {0, 0, 10});
    box(crate);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1})) << "nothing moved: the same answer";
    crate.transform().setPosition({10, 0, 0});  // no step in between
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    auto hit = Physics::raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    // The crate's near face, half a unit before its centre at 10.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);

    // A falling body carries a trigger on a child object; the trigger's own collision
    // object follows it.
    GameObject& ball = make("Ball", {30, 10, 0});
    ball.addComponent<SphereCollider>();
    body(ball);
    GameObject& aura = ball.child("Aura");
    aura.addComponent<SphereCollider>()->setIsTrigger(true);
    steps(50);
    // One second of falling takes the ball from 10 to about 5. The expected place is read from the
    // child's transform, so the check compares the trigger's collision object with the object it
    // belongs to.
    const glm::vec3 at = aura.transform().position();
    ASSERT_LT(at.y, 7.0f) << "it fell";
    // Triggers have to be asked for, though here the ball's own solid sphere lies around the same
    // point. The check at the old place is the one that would find a trigger left behind.
    EXPECT_TRUE(Physics::checkSphere(at, 0.05f, kAllLayers, true));
    EXPECT_FALSE(Physics::checkSphere({30, 10, 0}, 0.05f, kAllLayers, true)) << "nothing left behind";
}

TEST_F(PhysicsTest, ScalingABodysObjectResizesItsShape) {
    GameObject& g = make("Pickup", {0, 0, 10});
    box(g);
    body(g, true);
    auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    g.transform().setLocalScale(glm::vec3(0.2f));
    steps(1);
    hit = Physics::raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // At a scale of 0.2 the half size is 0.1, so the face moves from 9.5 back to 9.9.
    EXPECT_NEAR(hit->distance, 9.9f, 1e-3f);
}

TEST_F(PhysicsTest, LayerMatrixKeepsIgnoredBodiesApart) {
    GameObject& floor = make("Floor", {0, -0.5f, 0});
    floor.setLayer(8);
    box(floor, {10, 1, 10});
    GameObject& ghost = make("Ghost", {0, 1, 0});
    ghost.setLayer(9);
    box(ghost);
    body(ghost);
    GameObject& crate = make("Crate", {3, 1, 0});
    box(crate);
    body(crate);
    Physics::ignoreLayerCollision(8, 9);
    // Asked with the layers the other way round: the setting holds for the pair, whatever the
    // order.
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(9, 8));
    steps(100);
    // Two seconds of free fall from y = 1 end near -19, so -5 leaves a wide margin.
    EXPECT_LT(ghost.transform().position().y, -5) << "falls through";
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "other layers still collide";
    // The ghost is long gone from this column, so the hit is the floor on layer 8. The matrix
    // decides which objects collide, while a query goes by its mask.
    EXPECT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0})) << "queries ignore the matrix";
    Physics::ignoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::getIgnoreLayerCollision(8, 9));
}

TEST_F(PhysicsTest, MeshCollidersStaticAndConvex) {
    auto quad = std::make_shared<CollisionMesh>();
    quad->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Three indices per triangle, two triangles sharing the diagonal from corner 0 to corner 2.
    // The ray below at x = 1, z = 1 falls right on that shared edge and must not slip through.
    quad->indices = {0, 1, 2, 0, 2, 3};
    GameObject& ground = make("Ground");
    ground.addComponent<MeshCollider>()->setSharedMesh(quad);
    auto hit = Physics::raycast({1, 5, 1}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5, 1e-3f);

    auto tetra = std::make_shared<CollisionMesh>();
    tetra->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    tetra->indices = {0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3};
    GameObject& rock = make("Rock", {0, 3, 0});
    auto* mc = rock.addComponent<MeshCollider>();
    mc->setSharedMesh(tetra);
    // Makes the moving mesh a convex hull, since Bullet's BVH triangle meshes are meant for static
    // objects. The ground stays a triangle mesh, so the test also covers hull against mesh.
    mc->setConvex(true);
    body(rock);
    steps(100);
    // The lowest corners of the tetrahedron are at local y = 0, so the object's own position comes
    // to rest at the height of the ground.
    EXPECT_NEAR(rock.transform().position().y, 0.0f, 0.1f) << "the hull rests on the triangle mesh";
    // An offset of 0.1 along each axis is inside the tetrahedron, whose slanted face is where the
    // three offsets add up to 1.
    EXPECT_TRUE(mc->containsPoint(rock.transform().position() + glm::vec3(0.1f)));
}

TEST_F(PhysicsTest, PointTests2D) {
    GameObject& branch = make("Branch", {2, 1, 0});
    branch.addComponent<BoxCollider2D>()->setSize({4, 1});
    GameObject& coin = make("Coin", {-3, 0, 0});
    coin.addComponent<CircleCollider2D>()->setRadius(1);
    coin.setLayer(4);
    struct Case {
        glm::vec2 p;
        const char* expected;
    };
    // The branch covers x 0 to 4 and y 0.5 to 1.5. The point (-3.5, 0.5) is 0.71 from the coin's
    // centre and hits. (-3.9, 0.9) is 1.27 away and misses although it lies in the square around
    // the circle.
    const Case cases[] = {
        {{0.5f, 1.2f}, "Branch"}, {{4.5f, 1}, nullptr}, {{-3.5f, 0.5f}, "Coin"}, {{-3.9f, 0.9f}, nullptr}};
    for (const Case& c : cases) {
        Collider* hit = Physics::overlapPoint2D(c.p);
        if (!c.expected) {
            EXPECT_EQ(hit, nullptr) << c.p.x << "," << c.p.y;
        } else {
            ASSERT_NE(hit, nullptr) << c.p.x << "," << c.p.y;
            EXPECT_EQ(hit->gameObject().name(), c.expected);
        }
    }
    EXPECT_EQ(Physics::overlapPoint2D({-3, 0}, ~(1 << 4)), nullptr);
    // The coin's edge is at x = -2, half a unit from this circle's centre, so a radius of 0.6
    // reaches it. The branch begins at x = 0, out of reach.
    ASSERT_NE(Physics::overlapCircle2D({-1.5f, 0}, 0.6f), nullptr);
    // Thin boxes on z = 0 are also seen by rays from a camera.
    auto hit = Physics::raycast({2, 1, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Branch");
}

// ---- character controller --------------------------------------------------------------

class ControllerTest : public PhysicsTest {
protected:
    // Height 2 around a centre at y = 1 makes the capsule span 0 to 2 above the object. Position y
    // is therefore the height of the feet, and a wall stops the player half a unit away, at the
    // radius.
    CharacterController& player(glm::vec3 at) {
        GameObject& g = make("Player", at);
        auto* cc = g.addComponent<CharacterController>();
        cc->setHeight(2);
        cc->setRadius(0.5f);
        cc->setCenter({0, 1, 0});  // the object's origin at the feet
        return *cc;
    }
    // Here y is the height of the walking surface; the box of height 1 is centred half a unit
    // lower.
    void floorAt(float y, glm::vec3 centre = glm::vec3(0), glm::vec3 size = {40, 1, 40}) {
        box(make("Floor", centre + glm::vec3(0, y - 0.5f, 0)), size);
    }
    // Steps first and moves second, so the last move isn't followed by a step. The speed is per
    // second: 125 frames at 2 units/s cover 125 * 0.02 * 2 = 5 units. simpleMove brings in gravity
    // itself, so a speed of zero still lets the player settle.
    void walk(CharacterController& cc, glm::vec3 speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            world.step(kStep);
            cc.simpleMove(speed);
        }
    }
};

TEST_F(ControllerTest, Cases) {
    struct Case {
        const char* what;
        float stepHeight;  // a block at x >= 2 (0 = none)
        bool wall;         // a wall at x = 3
        bool ledge;        // the floor ends at x = 2
        // For the ledge row expectY is an upper bound, for the others the height itself. Obstacles
        // stop the player one radius early: 2 - 0.5 = 1.5 at the high step and 3 - 0.5 = 2.5 at
        // the wall.
        float expectX, expectY;
        bool grounded;
    };
    const Case cases[] = {
        {"grounded on a floor, walks freely", 0, false, false, 5.0f, 0.0f, true},
        {"walks up a step", 0.2f, false, false, 5.0f, 0.2f, true},
        {"a step above stepOffset stops it", 0.6f, false, false, 1.5f, 0.0f, true},
        {"stops at a wall", 0, true, false, 2.5f, 0.0f, true},
        {"falls off a ledge", 0, false, true, 5.0f, -1.0f, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows lie 100 apart along z, more than the 40 a floor measures, so floors and obstacles
        // of earlier rows may stay.
        glm::vec3 o(0, 0, 100.0f * row++);
        if (c.ledge)
            floorAt(0, o + glm::vec3(-9, 0, 0), {22, 1, 10});
        else
            floorAt(0, o);
        if (c.stepHeight > 0)
            box(make("Step", o + glm::vec3(7, c.stepHeight / 2, 0)), {10, c.stepHeight, 10});
        if (c.wall) box(make("Wall", o + glm::vec3(3.5f, 2, 0)), {1, 4, 10});
        CharacterController& cc = player(o + glm::vec3(0, 0.01f, 0));
        // The player starts 0.01 above the floor. Five frames without speed let it settle, so the
        // grounded check doesn't depend on the walk.
        walk(cc, {0, 0, 0}, 5);
        EXPECT_TRUE(cc.isGrounded());
        walk(cc, {2, 0, 0}, 125);  // 2.5 s at 2 units/s
        glm::vec3 p = cc.transform().position() - o;
        if (c.ledge) {
            EXPECT_LT(p.y, c.expectY);
        } else {
            EXPECT_NEAR(p.y, c.expectY, 0.03f);
        }
        EXPECT_NEAR(p.x, c.expectX, 0.06f);
        EXPECT_EQ(cc.isGrounded(), c.grounded);
        // The flags are those of the last move, in which the player was still pressing against the
        // wall.
        if (c.wall) {
            EXPECT_TRUE(cc.collisionFlags() & kCollidedSides);
        }
        destroy(cc.gameObject());
        steps(1);
    }
}

TEST_F(ControllerTest, KinematicCollidersBlockDynamicBodiesDoNot) {
    struct Case {
        bool kinematic;
        bool blocked;
    };
    const Case cases[] = {{true, true}, {false, false}};
    int row = 0;
    for (const Case& c : cases) {
        glm::vec3 o(0, 0, 50.0f * row++);
        floorAt(0, o);
        GameObject& wall = make("Wall", o + glm::vec3(3, 1, 0));
        box(wall, {1, 2, 6});
        // Without gravity the dynamic wall stays where it is, so both rows offer the same
        // obstacle.
        body(wall, c.kinematic, false);
        CharacterController& cc = player(o + glm::vec3(0, 0.01f, 0));
        walk(cc, {0, 0, 0}, 2);
        walk(cc, {2, 0, 0}, 100);  // 2 s at 2 units/s
        float x = cc.transform().position().x - o.x;
        if (c.blocked) {
            // The wall's face is at 2.5, less the radius of 0.5. An unblocked walk covers 100 *
            // 0.02 * 2 = 4 units, past the 3.5 asked for in the other row.
            EXPECT_NEAR(x, 2.0f, 0.06f) << "stops at the kinematic wall";
        } else {
            EXPECT_GT(x, 3.5f) << "walks through a dynamic body";
        }
        destroy(cc.gameObject());
        destroy(wall);
        steps(1);
    }
}

TEST_F(ControllerTest, WalksUpSlopesUnderTheLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{20, true}, {35, true}, {60, false}};
    int row = 0;
    for (const Case& c : cases) {
        glm::vec3 o(0, 0, 50.0f * row++);
        floorAt(0, o);
        // A ramp rising along +x from x = 2, hinged at its lower edge.
        GameObject& ramp = make("Ramp", o);
        float rad = c.degrees * math::kDeg2Rad;
        // Half the ramp's length of 10, turned by the angle, gives the way from the hinge to the
        // centre. Taking off 0.25, half the thickness, brings the upper surface down to about
        // floor level at x = 2, so its edge doesn't act as a step.
        ramp.transform().setPosition(o + glm::vec3(2 + 5 * std::cos(rad), 5 * std::sin(rad) - 0.25f, 0));
        ramp.transform().setRotation(math::euler(0, 0, c.degrees));
        box(ramp, {10, 0.5f, 6});
        CharacterController& cc = player(o + glm::vec3(0, 0.01f, 0));
        walk(cc, {0, 0, 0}, 2);
        walk(cc, {2, 0, 0}, 100);
        float y = cc.transform().position().y;
        if (c.climbs) {
            EXPECT_GT(y, 0.5f) << c.degrees << " degrees";
        } else {
            // Leaves room for a slight rise where the round bottom of the capsule meets the steep
            // face, but not for a climb.
            EXPECT_LT(y, 0.35f) << c.degrees << " degrees";
        }
        destroy(cc.gameObject());
        destroy(ramp);
        steps(1);
    }
}

TEST_F(ControllerTest, SlidesAlongWallsAndReportsVelocity) {
    floorAt(0);
    box(make("Wall", {2.5f, 2, 0}), {1, 4, 40});
    CharacterController& cc = player({0, 0.01f, 0});
    walk(cc, {0, 0, 0}, 3);
    walk(cc, {2, 0, 2}, 50);  // diagonally into the wall
    glm::vec3 p = cc.transform().position();
    // The wall's face is at x = 2, less the radius. Sideways the player is free to cover up to 2
    // units in the 50 frames.
    EXPECT_NEAR(p.x, 1.5f, 0.06f);
    EXPECT_GT(p.z, 1.5f) << "slid along the wall";
    // velocity() gives the motion achieved and not the one asked for: the part into the wall is
    // gone, the part along it remains.
    EXPECT_NEAR(cc.velocity().x, 0, 0.1f);
    EXPECT_GT(cc.velocity().z, 1.0f);
}

TEST_F(ControllerTest, ResizesTeleportsAndFiresTriggers) {
    floorAt(0);
    GameObject& zone = make("Zone", {3, 1, 0});
    // Just 0.2 thick, from x = 2.9 to 3.1, so a long move neither starts nor ends inside it.
    box(zone, {0.2f, 2, 4}).setIsTrigger(true);
    Recorder& zr = *zone.addComponent<Recorder>();
    CharacterController& cc = player({0, 0.01f, 0});
    Recorder& pr = *cc.gameObject().addComponent<Recorder>();
    walk(cc, {0, 0, 0}, 2);
    // One move carries the capsule right through the thin trigger.
    world.step(kStep);
    // Ends at x = 6, clear of the zone, so a test for overlap at the end position would find
    // nothing. Triggers swept through by a move count as touched for a step, which gives the
    // enter, and the next step gives the exit.
    cc.move({6, 0, 0});
    steps(3);
    EXPECT_EQ(zr.triggerEnter, 1);
    EXPECT_EQ(pr.triggerEnter, 1);
    EXPECT_EQ(zr.lastOther, "Player");
    EXPECT_EQ(zr.triggerExit, 1);

    // A low ceiling stops a tall capsule, not a crouched one.
    box(make("Ceiling", {10, 1.9f + 0.5f, 0}), {2, 1, 4});
    cc.transform().setPosition({8, 0.01f, 0});  // a teleport, not swept through anything
    walk(cc, {0, 0, 0}, 2);
    EXPECT_NEAR(cc.transform().position().x, 8, 1e-4f);
    // The ceiling's underside is at 1.9 and its near edge at x = 9. An unhindered walk would cover
    // 1 unit and reach 9, while the capsule of height 2 is held up before that.
    walk(cc, {2, 0, 0}, 25);
    EXPECT_LT(cc.transform().position().x, 9.0f);
    cc.setHeight(1.2f);
    // The centre goes down to half the new height. Left at 1, the shorter capsule would span 0.4
    // to 1.6 and the feet would no longer be at the object's origin.
    cc.setCenter({0, 0.6f, 0});
    walk(cc, {2, 0, 0}, 50);
    // About 8.5 plus the 2 units of this walk, which puts the player under the ceiling.
    EXPECT_GT(cc.transform().position().x, 10.0f);
}

// A controller that shows which Bullet shape it has now.
class ProbedController : public CharacterController {
public:
    // Tests compare the returned address and do not look into the shape.
    const btCollisionShape* currentShape() const { return shape(); }
};

TEST_F(ControllerTest, WritingAnUnchangedSizeKeepsTheCapsule) {
    // A crouch blend writes height and centre every frame, mostly unchanged: only a real
    // change re-makes the capsule in Bullet.
    floorAt(0);
    auto& cc = *make("Player", {0, 0.01f, 0}).addComponent<ProbedController>();
    cc.setHeight(2);
    cc.setCenter({0, 1, 0});
    // A step makes sure the sizes set above have been applied before the shape is noted for
    // comparison.
    steps(1);
    const btCollisionShape* standing = cc.currentShape();
    ASSERT_NE(standing, nullptr);
    for (int i = 0; i < 3; ++i) {
        cc.setHeight(2);
        // The radius wasn't set before, so this line counts as unchanged only as long as 0.5 is
        // also the default.
        cc.setRadius(0.5f);
        cc.setCenter({0, 1, 0});
        steps(1);
        EXPECT_EQ(cc.currentShape(), standing) << "frame " << i;
    }
    cc.setHeight(1.2f);
    steps(1);
    EXPECT_NE(cc.currentShape(), standing);
    // The new capsule must also have the new size: its bounds are as tall as the height just set.
    EXPECT_NEAR(cc.boundsMax().y - cc.boundsMin().y, 1.2f, 0.05f);
}

// ---- determinism -------------------------------------------------------------------------

std::uint64_t runPile() {
    // Local to the function, so each run starts from an empty World and nothing carries over from
    // the one before.
    World world;
    GameObject& floor = world.createObject(world.activeScene(), "Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>()->setSize({40, 1, 40});
    // Kept in creation order, which is also the order of hashing. The pointers are used only while
    // the World above is alive.
    std::vector<Transform*> bodies;
    // 4 layers of 5 by 5 make 100 bodies. Spacing of 1.1, a shift of 0.05 per layer and differing
    // turns let the pile drop and tumble, so the result depends on a great many contacts.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            for (int z = 0; z < 5; ++z) {
                GameObject& g = world.createObject(world.activeScene(), "B");
                g.transform().setPosition({x * 1.1f + 0.05f * y, 0.6f + y * 1.1f, z * 1.1f});
                g.transform().setRotation(math::euler(0, 7.0f * (x + z), 0));
                // Boxes and spheres alternate like a chessboard in all three directions, so each
                // body starts next to the other kind.
                if ((x + y + z) % 2)
                    g.addComponent<SphereCollider>();
                else
                    g.addComponent<BoxCollider>();
                g.addComponent<Rigidbody>();
                bodies.push_back(&g.transform());
            }
    for (int i = 0; i < 1000; ++i) world.step(kStep);
    // FNV-1a over the bits of every position and rotation.
    std::uint64_t h = 1469598103934665603ull;
    // Hashes the bit pattern and not the value, so a difference in the last bit or in the sign of
    // a zero changes the result. memcpy is the well-defined way to get at those bits.
    auto mix = [&](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        // Takes the bytes from the lowest up by shifting, so the order doesn't depend on how
        // memory is laid out. The product wraps around at 64 bits, which unsigned arithmetic
        // defines.
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
    };
    for (Transform* t : bodies) {
        glm::vec3 p = t->position();
        glm::quat q = t->rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
    }
    return h;
}

// Compares two runs within one process and no stored hash, so the value itself may differ between
// platforms or builds. Any state that outlives a World and affects the simulation would make the
// second run differ.
TEST(PhysicsDeterminism, SameSceneSameInputsGiveBitIdenticalState) {
    std::uint64_t a = runPile();
    std::uint64_t b = runPile();
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace platform
