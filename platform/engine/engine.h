#pragma once
// The engine: one World, the input state, the preference store and the window, run
// either as the desktop app (SDL window, OpenGL 3.3 core, vsync + 60 fps cap) or headless
// (no window, a fixed clock: every step() is exactly `frameDelta` seconds).
//
// The engine knows no module above it. Modules plug in as Systems: world-owned ones
// install themselves on first use (`world.ensureSystem<T>(order)`); backends that need
// the window (the renderer, the audio device) are added by the composition root,
// platform/runtime (`installModules(engine)`), which the app and the test harness call
// right after constructing the engine. System orders: core/system_order.h.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/event.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

struct SDL_Window;

namespace platform {

struct EngineConfig {
    bool headless = true;
    double frameDelta = 1.0 / 60.0;    // headless: the fixed step; app: the frame cap
    std::uint64_t seed = 0x5eedULL;    // the engine RNG every random source derives from
    std::filesystem::path prefsFile;   // empty: an in-memory store
    glm::ivec2 windowSize{1280, 720};  // the window, or the headless surface
    std::string title = "Space Hub";
    std::vector<SceneEntry> buildList;
    bool vsync = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // False when the app could not open its window or GL context; `error()` says why.
    [[nodiscard]] bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    bool headless() const { return config_.headless; }
    const EngineConfig& config() const { return config_; }
    World& world() { return *world_; }
    InputState& input() { return input_; }
    PrefsStore& prefs() { return *prefs_; }
    SDL_Window* window() { return window_; }  // null headless
    glm::ivec2 windowSize() const;

    // Loads scene `index` at once (before the first frame). False for an unknown index.
    bool start(int buildIndex);
    bool start(std::string_view sceneName);

    // One frame: headless of exactly frameDelta; in the app, of the real time since the
    // last frame. Polls SDL events in the app.
    void step();
    // The app's main loop: steps until quit, capped at 60 frames per second.
    int run();
    // Ends run() after the current frame; the preference store is committed.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // Pause as a backgrounded phone app: no game update, time frozen, audio paused;
    // overlays still draw and take input (System::pausedFrame). Reasons nest.
    void pause(std::string_view reason);
    void resume(std::string_view reason);
    bool paused() const { return !pauseReasons_.empty(); }
    Event<bool>& pausedChanged() { return pausedChanged_; }  // true on pause

    // App: writes the next presented frame to a PNG (read before the buffer swap).
    // Headless there is no picture: logs and does nothing.
    void requestScreenshot(std::filesystem::path pngFile);
    // App: the current back buffer as tightly packed RGBA rows, top row first.
    std::vector<std::uint8_t> readPixels(glm::ivec2& size) const;

    // A system the engine owns and registers at `order` (core/system_order.h): the
    // composition root adds the renderer, the audio device and the services' link here,
    // once the window and GL context exist. Removed and destroyed at shutdown, after the
    // world's objects and in reverse order of their adding.
    void addBackend(std::unique_ptr<System> backend, int order);
    template <class T>
    T* backend() {
        for (auto& b : backends_)
            if (auto* p = dynamic_cast<T*>(b.get())) return p;
        return nullptr;
    }

    std::int64_t framesPresented() const { return framesPresented_; }
    Event<>& framePresented() { return framePresented_; }  // app: after each buffer swap

private:
    bool openWindow();
    void pollEvents();
    void frame(double realDelta);
    void present();
    void commitPrefs(const char* why);

    EngineConfig config_;
    bool ok_ = true;
    std::string error_;
    std::unique_ptr<World> world_;
    InputState input_;
    std::unique_ptr<PrefsStore> prefs_;
    std::vector<std::unique_ptr<System>> backends_;
    std::unique_ptr<System> inputSystem_;
    std::unique_ptr<System> prefsSystem_;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    bool quitRequested_ = false;
    bool focusGained_ = false;
    std::vector<std::string> pauseReasons_;
    Event<bool> pausedChanged_;
    Event<> framePresented_;
    std::int64_t framesPresented_ = 0;
    std::uint64_t lastTicks_ = 0;
    std::vector<std::filesystem::path> screenshots_;
};

}  // namespace platform
