#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the eased progress.
// Every curve gives 0 at t = 0 and 1 at t = 1; the back and elastic curves overshoot
// in between.

namespace platform::tween {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased progress for linear progress `t`. Values of t outside [0, 1] are clamped; an
// unknown curve value is treated as Linear.
float evaluate(Ease ease, float t);

// The curve's name ("OutBounce"), for log lines.
const char* easeName(Ease ease);

}  // namespace platform::tween
