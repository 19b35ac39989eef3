// Every curve at its ends and midpoint, with the midpoints worked out by hand from the
// curve definitions (not by calling the code under test).
#include <gtest/gtest.h>

#include <iterator>

#include "platform/tween/ease.h"

namespace {

using platform::tween::Ease;
using platform::tween::evaluate;

struct EaseCase {
    Ease ease;
    float half;
};

TEST(Ease, TableOfCurvesAtZeroHalfAndOne) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},          {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},        {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},      {Ease::InSine, 0.29289322f},  // 1 - cos(pi/4)
        {Ease::OutSine, 0.70710678f},                                // sin(pi/4)
        {Ease::InOutSine, 0.5f},       {Ease::InBack, -0.0876975f},  // 2.70158/8 - 1.70158/4
        {Ease::OutBack, 1.0876975f},   {Ease::InOutBack, 0.5f},
        {Ease::InElastic, -0.015625f},  // -2^-5 * sin(-5.75 * 2pi/3) = -1/32 * 0.5
        {Ease::OutElastic, 1.015625f}, {Ease::InOutElastic, 0.5f},
        {Ease::InBounce, 0.234375f},   // 1 - OutBounce(0.5)
        {Ease::OutBounce, 0.765625f},  // 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75
        {Ease::InOutBounce, 0.5f},
    };
    static_assert(std::size(cases) == platform::tween::kEaseCount, "every curve is in the table");
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::tween::easeName(c.ease));
        EXPECT_EQ(evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(evaluate(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_EQ(evaluate(c.ease, 1.0f), 1.0f);
        // Outside [0, 1] the progress is clamped, so a late frame never overshoots the end.
        EXPECT_EQ(evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(evaluate(c.ease, 1.5f), 1.0f);
    }
}

TEST(Ease, OutBounceTouchesDownAtEachBounceAndMonotoneCurvesRise) {
    // The first fall lands (reaches 1) at t = 1/2.75; between landings the curve dips below 1.
    EXPECT_NEAR(evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);
    EXPECT_LT(evaluate(Ease::OutBounce, 1.5f / 2.75f), 1.0f);
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutSine, Ease::OutCubic}) {
        float last = 0;
        for (int i = 1; i <= 100; ++i) {
            float v = evaluate(e, i / 100.0f);
            EXPECT_GE(v, last) << platform::tween::easeName(e) << " at " << i;
            last = v;
        }
    }
}

TEST(Ease, UnknownCurveValueIsLinear) {
    EXPECT_FLOAT_EQ(evaluate(static_cast<Ease>(999), 0.3f), 0.3f);
    EXPECT_STREQ(platform::tween::easeName(static_cast<Ease>(999)), "Unknown");
}

}  // namespace
