/*
 * Builds a one-object scene whose component logs the frame count and time about once a second.
 */
#include "app/loop_demo.h"

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/time/time.h"

namespace app {

namespace {

class LoopProbe : public platform::Component {
protected:
    void update() override {
        if (platform::Time::time() >= nextReport_) {
            platform::log::info("loop demo: frame {} at {:.2f} s", platform::Time::frameCount(),
                                platform::Time::time());
            // Steps from the due time, not the current time, so a late frame does not shift later
            // reports.
            nextReport_ += 1.0;
        }
    }

private:
    double nextReport_ = 0;
};

}  // namespace

void buildLoopDemo(platform::SceneBuilder& scene) { scene.object("Loop Probe").add<LoopProbe>(); }

}  // namespace app
