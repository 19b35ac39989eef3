// Transform hierarchy, the math conventions (left-handed, ZXY Euler degrees) and the
// engine RNG and noise.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/testing/harness.h"

using namespace platform;
using platform::testing::Harness;

namespace {

// The tolerance applies to each component separately, and a failure prints both vectors.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

// The parent sits at x = 10, turned by yaw 90 and scaled by 2, with the child one unit along its
// local +Z. Offset, turn and scale all differ from the identity, so leaving one out changes the
// child's world pose.
struct Hierarchy : ::testing::Test {
    Harness h;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    void SetUp() override {
        h.loadBuilt("S", [this](SceneBuilder& b) {
            parent = &b.object("Parent").at({10, 0, 0}).rotated({0, 90, 0}).scaled(2);
            child = &parent->child("Child").at({0, 0, 1});
        });
    }
};

}  // namespace

TEST_F(Hierarchy, WorldPoseComposesParentsAndEulerAxesAreLeftHanded) {
    // Yaw 90 turns +Z (forward) to +X (right) in a left-handed world.
    expectNear(math::euler({0, 90, 0}) * math::kForward, math::kRight);
    // The local offset (0, 0, 1) is scaled to 2, turned from +Z to +X and added to 10, which gives
    // x = 12.
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});
    expectNear(child->transform().lossyScale(), {2, 2, 2});
    // The way back undoes each step: 12 - 10 = 2 along +X, turned to +Z and halved to 1.
    expectNear(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // Angles come back within one turn: -30 reads as 330 and 370 as 10. Degrees get a wider
    // tolerance than positions.
    expectNear(math::eulerAngles(math::euler({-30, 370, 0})), {330, 10, 0}, 1e-3f);
}

TEST_F(Hierarchy, ReparentingKeepsOrDropsTheWorldPose) {
    Transform& c = child->transform();
    c.setParent(nullptr, true);
    expectNear(c.position(), {12, 0, 0});
    // Without a parent the local scale has to take over the 2 that the parent used to supply.
    expectNear(c.localScale(), {2, 2, 2});
    c.setParent(&parent->transform(), false);
    expectNear(c.localPosition(), {12, 0, 0});
    // Local (12, 0, 0) is scaled to 24 and yaw 90 turns +X to -Z, so z is -24 next to the parent's
    // x of 10.
    expectNear(c.position(), {10, 0, -24});  // local pose kept, so the world pose moves
}

TEST_F(Hierarchy, SiblingOrderChildByIndexAndPaths) {
    Transform& p = parent->transform();
    GameObject& second = h.world().activeScene().createObject("Second", &p);
    GameObject& third = h.world().activeScene().createObject("Third", &p);
    EXPECT_EQ(second.transform().siblingIndex(), 1);
    // The order goes from Child, Second, Third to Third, Child, Second. An index past the end
    // gives null.
    third.transform().setAsFirstSibling();
    EXPECT_EQ(p.child(0), &third.transform());
    EXPECT_EQ(p.child(1), &child->transform());
    EXPECT_EQ(p.child(9), nullptr);
    EXPECT_EQ(p.find("Second"), &second.transform());
    EXPECT_TRUE(second.transform().isChildOf(p));
    EXPECT_EQ(&second.transform().root(), &p);
}

TEST_F(Hierarchy, LookAtRotateAroundAndTranslateInEitherSpace) {
    Transform& t = child->transform();
    t.setParent(nullptr);
    // Position and rotation are set outright, so the steps below do not depend on the pose left by
    // the unparenting.
    t.setPosition({0, 0, 0});
    t.setRotation(glm::quat(1, 0, 0, 0));
    t.lookAt(glm::vec3(5, 0, 0));
    expectNear(t.forward(), {1, 0, 0});
    t.translate({0, 0, 2});  // self space: along forward
    expectNear(t.position(), {2, 0, 0});
    // The transform faces +X by now, so the same vector moves it along z only because world space
    // is asked for.
    t.translate({0, 0, 2}, Space::World);
    expectNear(t.position(), {2, 0, 2});
    t.setPosition({1, 0, 0});
    // A quarter turn about up carries +X to -Z, so the point at x = 1 ends at z = -1.
    t.rotateAround({0, 0, 0}, math::kUp, 90);
    expectNear(t.position(), {0, 0, -1});
    // A move bumps the version so that physics and caches see it.
    const auto v = t.version();
    t.setPosition({3, 3, 3});
    EXPECT_NE(t.version(), v);
}

TEST(MathHelpers, ScalarHelpersMatchTheUsualEngineDefinitions) {
    EXPECT_FLOAT_EQ(math::repeat(7.5f, 3.0f), 1.5f);
    // Negative input wraps up into the range: -0.5 + 3 = 2.5, not -0.5 as a plain remainder would
    // give.
    EXPECT_FLOAT_EQ(math::repeat(-0.5f, 3.0f), 2.5f);
    // The value climbs to 3 and turns back, so an input of 4 is one past the turn and gives 2.
    EXPECT_FLOAT_EQ(math::pingPong(4.0f, 3.0f), 2.0f);
    // The short way from 350 to 10 passes through 0, hence +20 and not -340.
    EXPECT_FLOAT_EQ(math::deltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(math::moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // Only 1 is left to go, so a step of 3 stops at the target instead of passing it.
    EXPECT_FLOAT_EQ(math::moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(math::inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(math::clamp01(1.5f), 1.0f);
    EXPECT_NEAR(math::angle(math::euler({0, 0, 0}), math::euler({0, 45, 0})), 45.0f, 1e-3f);
}

// Swapping the two directions flips the sign, a half turn is reported as +180, and the length of a
// vector does not change the angle.
TEST(MathHelpers, SignedAngleAboutAnAxis) {
    struct Case {
        glm::vec3 from, to;
        float degrees;
    };
    const glm::vec3 up = math::kUp;
    const Case cases[] = {
        {math::kForward, math::kRight, 90},  // clockwise seen from above
        {math::kRight, math::kForward, -90},
        {math::kForward, -math::kForward, 180},
        {math::kForward, 2.0f * math::kForward, 0},
        {glm::vec3(0), math::kRight, 0},  // a zero vector has no direction
        {math::kRight, glm::vec3(0), 0},
        {glm::vec3(0), glm::vec3(0), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(math::signedAngle(c.from, c.to, up), c.degrees, 1e-3f)
            << "(" << c.from.x << "," << c.from.z << ") to (" << c.to.x << "," << c.to.z << ")";
}

TEST(EngineRandom, RangesAndDeterminism) {
    // Both generators share a seed and must make the same calls in the same order. The draws from
    // b whose results are dropped keep it level with a; leaving one out would shift the next
    // compared integer.
    Rng a(42), b(42);
    bool sawMax = false, sawMin = false;
    for (int i = 0; i < 5000; ++i) {
        const int v = a.range(0, 3);
        EXPECT_EQ(v, b.range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "integer max is exclusive";
        const float f = a.range(1.0f, 2.0f);
        b.range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        sawMin |= v == 0;
        sawMax |= v == 2;
        // The small margin allows for rounding in the length of a point close to the surface.
        ASSERT_LE(glm::length(a.insideUnitSphere()), 1.0f + 1e-6f);
        b.insideUnitSphere();
        ASSERT_NEAR(glm::length(a.rotation()), 1.0f, 1e-5f);
        b.rotation();
    }
    // The range check alone would pass for a generator stuck on one value, so both ends, 0 and 2,
    // must have turned up.
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(a.range(5, 5), 5) << "an empty range gives its min";
}

TEST(EngineRandom, PerlinNoiseIsSmoothAndInRange) {
    // The walk goes from x = 0 to 9.99 in steps of 0.01 and crosses several integer lattice lines,
    // where a fault in the blending between cells would show as a jump.
    float prev = perlinNoise(0.0f, 0.5f);
    for (int i = 1; i < 1000; ++i) {
        const float v = perlinNoise(i * 0.01f, 0.5f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_LT(std::abs(v - prev), 0.05f) << "neighbouring samples stay close";
        prev = v;
    }
    // Exact equality is meant here: the same point must give the same value on a repeated call.
    EXPECT_EQ(perlinNoise(3.7f, 1.2f), perlinNoise(3.7f, 1.2f));
}
