#pragma once
// Game time. One Clock per World; Time is the static facade game code reads.

#include <cstdint>

namespace platform {

struct Clock {
    double deltaTime = 0;          // this frame's delta x time scale
    double unscaledDeltaTime = 0;  // this frame's delta, capped at maximumDeltaTime
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;       // real seconds since start
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;          // scaled seconds of fixed steps run so far
    double fixedAccumulator = 0;
    double timeScale = 1;
    double maximumDeltaTime = 0.1;  // a stall does not explode physics
    double sceneLoadTime = 0;       // time when the active scene was loaded
    std::int64_t frameCount = 0;
    bool inFixedStep = false;

    // Advances the clocks by one frame of `realDelta` seconds.
    void advance(double realDelta);
};

// Tolerance of time comparisons: with 1/60 s frames a 0.5 s wait resumes exactly
// 30 frames later, whatever the rounding of the summed deltas.
inline constexpr double kTimeEpsilon = 1e-9;

class Time {
public:
    // Inside fixedUpdate, deltaTime() is the fixed step, as game code expects.
    static double deltaTime();
    static double unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double fixedDeltaTime();
    static double fixedTime();
    static double timeSinceLevelLoad();
    static std::int64_t frameCount();
    static double timeScale();
    static void setTimeScale(double scale);  // negative values are clamped to 0
    static void setFixedDeltaTime(double seconds);
    static double maximumDeltaTime();

    // The clock the facade reads; the World sets it.
    static void setClock(Clock* clock);
    static Clock* clock();
};

}  // namespace platform
