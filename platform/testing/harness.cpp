/*
 * Wraps one engine that advances only when a test steps it. Input calls queue events that later
 * frames consume, and the compound gestures step those frames themselves. Captured log lines sit
 * in a buffer shared with a process-wide log sink, which ties the order of construction and
 * teardown together.
 */
#include "platform/testing/harness.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/log.h"
#include "platform/runtime/modules.h"

namespace platform::testing {

namespace {

// Depth first, a parent before its children. An object about to be destroyed is not returned
// itself, but its children are still searched.
GameObject* findIn(GameObject& g, std::string_view name) {
    if (!g.destroyPending() && g.name() == name) return &g;
    Transform& t = g.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (GameObject* hit = findIn(t.child(i)->gameObject(), name)) return hit;
    return nullptr;
}

}  // namespace

Harness::Harness(HarnessOptions options) : log_(std::make_unique<LogCapture>()) {
    // The sink holds a plain pointer to the buffer, so it must be removed before log_ is freed;
    // the destructor does that.
    if (options.captureLog) {
        // Lines still reach stderr, so a failing test shows what the engine said.
        log::setSink([capture = log_.get()](log::Level level, std::string_view line) {
            {
                std::lock_guard lock(capture->mutex);
                capture->lines.emplace_back(line);
            }
            const char* tag = level == log::Level::Error  ? "error"
                              : level == log::Level::Warn ? "warn"
                                                          : "info";
            fmt::print(stderr, "[{}] {}\n", tag, line);
        });
    }
    EngineConfig config;
    config.headless = true;
    config.frameDelta = options.frameDelta;
    config.seed = options.seed;
    config.windowSize = options.screenSize;
    config.buildList = std::move(options.buildList);
    engine_ = std::make_unique<Engine>(std::move(config));
    installModules(*engine_);
}

Harness::~Harness() {
    // The engine goes first, so lines logged during its teardown still reach the sink, which is
    // removed while the buffer is alive.
    engine_.reset();
    log::setSink({});
}

bool Harness::load(int buildIndex) {
    return engine_->start(buildIndex);
}
bool Harness::load(std::string_view sceneName) {
    return engine_->start(sceneName);
}

Scene& Harness::loadBuilt(std::string name, std::function<void(SceneBuilder&)> build) {
    auto& loader = world().scenes();
    std::vector<SceneEntry> list = loader.buildList();
    // The new scene goes at the end, so the old size is its index: after three entries it is
    // number 3. Each call lengthens the loader's list.
    const int index = static_cast<int>(list.size());
    list.push_back({std::move(name), std::move(build)});
    loader.setBuildList(std::move(list));
    loader.loadNow(index);
    return world().activeScene();
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->step();
}

void Harness::stepSeconds(double seconds) {
    const double dt = engine_->config().frameDelta;
    // Rounds up to whole frames. The small subtraction keeps a division error from adding one: at
    // 1/60 s, 0.5 s stays 30 frames, while 0.51 s (30.6) becomes 31.
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-9));
    step(std::max(frames, 0));
}

bool Harness::stepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each frame, so a condition that already holds runs none; the last check
        // covers the final frame.
        if (pred()) return true;
        engine_->step();
    }
    return pred();
}

void Harness::tap(glm::vec2 screen) {
    input().injectPointerDown(screen);
    input().injectPointerUp(screen);
    step(2);
}

void Harness::press(glm::vec2 screen, int id) {
    input().injectPointerDown(screen, id);
}
void Harness::move(glm::vec2 screen, int id) {
    input().injectPointerMove(screen, id);
}
void Harness::release(glm::vec2 screen, int id) {
    input().injectPointerUp(screen, id);
}

void Harness::drag(glm::vec2 from, glm::vec2 to, int frames) {
    // At least one move, which also avoids dividing by zero. From x = 0 to 100 over 10 frames the
    // moves land at 10, 20 and so on to 100, exactly the target. Press and release take a frame
    // each, so 12 frames run.
    frames = std::max(frames, 1);
    press(from);
    step();
    for (int i = 1; i <= frames; ++i) {
        move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        step();
    }
    release(to);
    step();
}

void Harness::mouseDown(int button, glm::vec2 screen) {
    input().injectMouseButtonDown(button, screen);
}
void Harness::mouseUp(int button, glm::vec2 screen) {
    input().injectMouseButtonUp(button, screen);
}

void Harness::click(int button, glm::vec2 screen) {
    mouseDown(button, screen);
    mouseUp(button, screen);
    step(2);
}

void Harness::wheel(float notches) {
    input().injectWheel(notches);
}

void Harness::key(Key k) {
    input().injectKeyDown(k);
    input().injectKeyUp(k);
    step();
}

// Searches the active scene before the persistent one. A bare name matches at any depth, but the
// first part of a path must be a root: "/Canvas/Panel/Play" looks for a root "Canvas" and asks its
// transform for "Panel/Play".
GameObject* Harness::find(std::string_view nameOrPath) const {
    World& w = engine_->world();
    std::string_view path = nameOrPath;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    for (Scene* scene : {&w.activeScene(), &w.persistentScene()}) {
        for (GameObject* root : scene->rootObjects()) {
            if (root->destroyPending()) continue;
            if (slash == std::string_view::npos) {
                if (GameObject* hit = findIn(*root, path)) return hit;
                continue;
            }
            if (root->name() != path.substr(0, slash)) continue;
            // A root with the right name but no such child does not end the search; a later root
            // of the same name may have it.
            if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->gameObject();
        }
    }
    return nullptr;
}

std::string Harness::activeSceneName() const {
    return engine_->world().activeScene().name();
}

// The text must lie within a single line. With captureLog off nothing is stored, so this is false.
bool Harness::logged(std::string_view substring) const {
    std::lock_guard lock(log_->mutex);
    for (const auto& line : log_->lines)
        if (line.find(substring) != std::string::npos) return true;
    return false;
}

std::vector<std::string> Harness::logLines() const {
    std::lock_guard lock(log_->mutex);
    // Returns a copy made under the lock, so the caller can walk it while workers go on logging.
    return log_->lines;
}

void Harness::clearLog() {
    std::lock_guard lock(log_->mutex);
    log_->lines.clear();
}

}  // namespace platform::testing
