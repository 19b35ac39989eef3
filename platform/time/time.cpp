/*
 * Holds the per-frame clock step and the static accessors that read whichever Clock was last
 * passed to setClock, or an idle fallback when that pointer is null. Inside a fixed step,
 * deltaTime and time answer with the fixed clock's values, while the unscaled readings stay the
 * same.
 */
#include "platform/time/time.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace platform {
namespace {
Clock* gClock = nullptr;
Clock gFallback;  // so Time reads zeros instead of crashing when no world exists

Clock& clk() { return gClock ? *gClock : gFallback; }
}  // namespace

void Clock::advance(double realDelta) {
    if (!(realDelta >= 0)) realDelta = 0;  // also catches NaN
    // The cap comes before the scale: a 0.5 s stall counts as 0.1 s, so at time scale 0.5 `time`
    // gains 0.05 and `unscaledTime` gains 0.1.
    unscaledDeltaTime = std::min(realDelta, maximumDeltaTime);
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
    ++frameCount;
}

double Time::deltaTime() {
    const Clock& c = clk();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
double Time::unscaledDeltaTime() { return clk().unscaledDeltaTime; }
double Time::time() { return clk().inFixedStep ? clk().fixedTime : clk().time; }
double Time::unscaledTime() { return clk().unscaledTime; }
double Time::fixedDeltaTime() { return clk().fixedDeltaTime; }
double Time::fixedTime() { return clk().fixedTime; }
double Time::timeSinceLevelLoad() { return clk().time - clk().sceneLoadTime; }
std::int64_t Time::frameCount() { return clk().frameCount; }
double Time::timeScale() { return clk().timeScale; }
void Time::setTimeScale(double scale) {
    if (!(scale >= 0)) {
        log::warn("Time: time scale {} is not allowed; using 0", scale);
        scale = 0;
    }
    if (std::isinf(scale)) {
        // Endless time would never finish a frame's fixed steps.
        log::warn("Time: time scale {} is not allowed; keeping {}", scale, clk().timeScale);
        return;
    }
    clk().timeScale = scale;
}
void Time::setFixedDeltaTime(double seconds) {
    // Written as a negated comparison so that NaN is refused too; the previous step stays in
    // force.
    if (!(seconds > 0.0001)) {
        log::warn("Time: fixed delta {} is too small; keeping {}", seconds, clk().fixedDeltaTime);
        return;
    }
    clk().fixedDeltaTime = seconds;
}
double Time::maximumDeltaTime() { return clk().maximumDeltaTime; }
void Time::setClock(Clock* clock) { gClock = clock; }
Clock* Time::clock() { return gClock; }

}  // namespace platform
