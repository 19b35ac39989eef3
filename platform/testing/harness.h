#pragma once
// Headless harness for scene tests: a headless Engine with an in-memory preference
// store, a fixed clock and injected input. A test loads a scene, steps frames or
// seconds, taps at screen points and inspects objects by name or path.
//
//   platform::testing::Harness h({.buildList = app::buildList()});
//   h.load("Hub");
//   h.tap({640, 360});
//   h.stepSeconds(0.5);
//   EXPECT_EQ(h.prefs().getInt("Coins"), 200);

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/world.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

namespace platform::testing {

struct HarnessOptions {
    std::vector<SceneEntry> buildList;
    std::uint64_t seed = 1;
    glm::ivec2 screenSize{1280, 720};
    double frameDelta = 1.0 / 60.0;
    bool captureLog = true;  // keep log lines for logged(); they still reach stderr
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    InputState& input() { return engine_->input(); }
    PrefsStore& prefs() { return engine_->prefs(); }

    // Loads a scene at once, as the app does at start (no frame runs). False if unknown.
    bool load(int buildIndex);
    bool load(std::string_view sceneName);
    // An ad-hoc scene built by `build` (not in the build list), for module tests.
    Scene& loadBuilt(std::string name, std::function<void(SceneBuilder&)> build);

    void step(int frames = 1);
    // Steps whole frames until at least `seconds` of real time have passed.
    void stepSeconds(double seconds);
    // Steps until `pred` holds or `maxFrames` ran; true if it held.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 600);

    // Pointer input at screen pixels (bottom-left origin). A tap is press and release
    // between two frames: the press is reported in the first frame, the release in the
    // second (so UI clicks land in it); tap() steps both. press/move/release queue for
    // the next frame.
    void tap(glm::vec2 screen);
    void press(glm::vec2 screen, int id = 0);
    void move(glm::vec2 screen, int id = 0);
    void release(glm::vec2 screen, int id = 0);
    // Press at `from`, move over `frames` frames to `to`, release; steps those frames.
    void drag(glm::vec2 from, glm::vec2 to, int frames = 10);
    // Any mouse button (1 = right, 2 = middle) at screen pixels, queued for the next
    // frame; button 0 is the left button, the same as press/release with id 0.
    void mouseDown(int button, glm::vec2 screen);
    void mouseUp(int button, glm::vec2 screen);
    // Press and release of `button` between two frames, as tap() does; steps both.
    void click(int button, glm::vec2 screen);
    // Mouse wheel notches (> 0 away from the user), queued for the next frame. With
    // nothing touching, a turn is also reported as a two-finger pinch (see input.h).
    void wheel(float notches);
    // Key press and release in one frame; steps it.
    void key(Key key);

    // Lookups over the loaded scenes: by name or "Parent/Child" path.
    GameObject* find(std::string_view nameOrPath) const;
    template <class T>
    T* component(std::string_view nameOrPath) const {
        GameObject* g = find(nameOrPath);
        return g ? g->getComponent<T>() : nullptr;
    }
    std::string activeSceneName() const;

    // Log lines captured since construction (or clearLog()). Worker threads log too, so
    // these take the capture's lock.
    std::vector<std::string> logLines() const;
    bool logged(std::string_view substring) const;
    void clearLog();

private:
    struct LogCapture {
        mutable std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace platform::testing
