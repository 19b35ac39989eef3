// Gains of a sound at a point: inverse-distance roll-off between the two distances, a
// balance toward the ear on the sound's side.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/spatial.h"

namespace platform::audio {
namespace {

// Each row goes through the whole calculation. For the one at (-4, 0, 10), the offset is 4 to the
// left, the roll-off is 2 / 4 = 0.5 and side is -1, so left gets 0.5 and right 0.5 * 0.3 = 0.15.
TEST(SpatialGains, RollOffAndPanFollowDistanceAndSide) {
    const float far = 1 - kPanDepth;  // the far ear of a sound hard to one side
    struct Case {
        const char* what;
        // World position, not an offset: z = 14 is 4 units from the listener at z = 10.
        glm::vec3 at;
        float minDistance, maxDistance;
        float left, right;
    };
    // The listener at (0, 0, 10) with its right along +x.
    const Case cases[] = {
        {"at the listener", {0, 0, 10}, 1, 500, 1, 1},
        {"ahead, inside the minimum", {0, 0, 10.5f}, 1, 500, 1, 1},
        {"ahead at 4 x the minimum", {0, 0, 14}, 1, 500, 0.25f, 0.25f},
        {"behind at 4 x the minimum", {0, 0, 6}, 1, 500, 0.25f, 0.25f},
        {"right at the minimum", {2, 0, 10}, 2, 500, far, 1},
        {"left at twice the minimum", {-4, 0, 10}, 2, 500, 0.5f, 0.5f * far},
        {"half right, ahead",
         {3, 0, 13},
         1,
         500,
         (1 - kPanDepth * std::sqrt(0.5f)) / std::sqrt(18.0f),
         1 / std::sqrt(18.0f)},
        {"beyond the maximum: the fade has stopped", {0, 0, 1010}, 1, 100, 0.01f, 0.01f},
        {"a maximum below the minimum is the minimum: no fade", {0, 0, 30}, 5, 1, 1, 1},
        {"a minimum of 0 counts as a millimetre", {0, 0, 11}, 0, 500, 1e-3f, 1e-3f},
        {"above: in both ears", {0, 8, 10}, 2, 500, 0.25f, 0.25f},
        {"a NaN place is silent", {std::nanf(""), 0, 0}, 1, 500, 0, 0},
        {"a NaN distance is silent", {0, 0, 12}, std::nanf(""), 500, 0, 0},
    };
    const ListenerPose listener{{0, 0, 10}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StereoGains g = spatialGains(c.at, listener, c.minDistance, c.maxDistance);
        // The smallest non-zero gain expected is 1e-3, so this tolerance is still within 1% of it.
        EXPECT_NEAR(g.left, c.left, 1e-5f);
        EXPECT_NEAR(g.right, c.right, 1e-5f);
    }
}

// The door is 5 units away, so the roll-off is 0.2: facing gives 0.06 left and 0.2 right, and
// negating the right vector exchanges them.
TEST(SpatialGains, TurningTheListenerSwapsTheEars) {
    const glm::vec3 door{5, 0, 0};
    const StereoGains facing = spatialGains(door, {{0, 0, 0}, {1, 0, 0}}, 1, 500);
    const StereoGains turned = spatialGains(door, {{0, 0, 0}, {-1, 0, 0}}, 1, 500);
    // Without this, equal gains in both ears would also pass the swap checks.
    EXPECT_LT(facing.left, facing.right);
    EXPECT_FLOAT_EQ(turned.left, facing.right);
    EXPECT_FLOAT_EQ(turned.right, facing.left);
    // One NaN component is enough for silence, and the early return gives literal zeros, so exact
    // comparison works.
    const StereoGains badPose = spatialGains(door, {{0, std::nanf(""), 0}, {1, 0, 0}}, 1, 500);
    EXPECT_EQ(badPose.left, 0.f);
    EXPECT_EQ(badPose.right, 0.f);
}

}  // namespace
}  // namespace platform::audio
