/*
 * Drives one application instance from construction to teardown, either behind an SDL window with
 * OpenGL or headless on a fixed time step. run() repeats step(), which measures real time, drains
 * SDL events, sends one frame through the world's systems and presents it; a headless step is just
 * the frame. While paused, frame() replaces the world's own step with a reduced pass over the
 * systems. Preference writes are committed at frame end and again at focus loss, backgrounding,
 * quit and shutdown. If the window fails to open, ok_ turns false and the world is not created, so
 * start(), step() and run() check it first.
 */
#include "platform/engine/engine.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/assert.h"
#include "platform/core/display.h"
#include "platform/core/system_order.h"
#include "platform/log.h"

namespace platform {

namespace {

Engine* gEngine = nullptr;

// Input's frame begins before anything else reads it, paused frames included.
class InputSystem : public System {
public:
    explicit InputSystem(InputState& input) : input_(input) {}
    void beginFrame() override { input_.beginFrame(); }

private:
    InputState& input_;
};

// Writes of a frame reach the file in one transaction at its end.
class PrefsCommitSystem : public System {
public:
    explicit PrefsCommitSystem(PrefsStore& prefs) : prefs_(prefs) {}
    void endFrame() override {
        // This also runs in paused frames, so what an overlay writes during a pause is saved too.
        if (prefs_.dirty()) prefs_.commit();
    }

private:
    PrefsStore& prefs_;
};

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    // Prefs and Input each hold one current object, set below, so a second engine would take them
    // over from the first.
    PLATFORM_ASSERT(!gEngine, "only one Engine may exist at a time; destroy the first before making another");
    gEngine = this;

    // The window comes first. A failure returns before the world and the store exist, which is why
    // the destructor and quit() test those pointers.
    if (!config_.headless && !openWindow()) {
        ok_ = false;
        return;
    }
    if (config_.headless) Display::setSize(config_.windowSize);

    world_ = std::make_unique<World>();
    // Seeding happens before a scene can load, so random draws made during loading already follow
    // the seed.
    world_->rng().seed(config_.seed);
    world_->scenes().setBuildList(config_.buildList);

    prefs_ = config_.prefsFile.empty() ? PrefsStore::openInMemory() : PrefsStore::openFile(config_.prefsFile);
    Prefs::setCurrent(prefs_.get());
    Input::setCurrent(&input_);

    inputSystem_ = std::make_unique<InputSystem>(input_);
    prefsSystem_ = std::make_unique<PrefsCommitSystem>(*prefs_);
    // The world gets references while the engine keeps ownership, so both systems must be removed
    // from the world before they are destroyed.
    world_->addSystem(*inputSystem_, systemOrder::kInput);
    world_->addSystem(*prefsSystem_, systemOrder::kPrefsCommit);
}

Engine::~Engine() {
    if (world_) {
        // Shutdown runs while the store, the input state and the backends still exist, because
        // onDestroy callbacks may use them.
        world_->shutdown();
        // Backends go in reverse order of their creation.
        while (!backends_.empty()) {
            world_->removeSystem(*backends_.back());
            backends_.pop_back();
        }
        world_->removeSystem(*inputSystem_);
        world_->removeSystem(*prefsSystem_);
    }
    // This commit waits for the world's shutdown so that values written in onDestroy callbacks
    // still reach the file; no frame end follows to save them.
    if (prefs_) commitPrefs("shutdown");
    // Cleared only when it is still this engine's store, so one installed by other code stays
    // current.
    if (Prefs::current() == prefs_.get()) Prefs::setCurrent(nullptr);
    if (Input::current() == &input_) Input::setCurrent(nullptr);
    world_.reset();
    prefs_.reset();
    // The backends are already destroyed, so a GL renderer goes while its context still exists.
    // The context then goes before its window.
    if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    if (window_) SDL_DestroyWindow(window_);
    if (!config_.headless) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    gEngine = nullptr;
}

// Failures store their text in error_ and return without undoing earlier steps; the destructor
// releases whatever window_ and glContext_ hold by then.
bool Engine::openWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = fmt::format("cannot start the video system: {}", SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // A touch on a real touch screen must not also arrive as a mouse click; the input
    // adapter handles both, but keep SDL from making touches out of the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config_.windowSize.x, config_.windowSize.y,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = fmt::format("cannot open a {}x{} window: {}", config_.windowSize.x, config_.windowSize.y,
                             SDL_GetError());
        return false;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(window_);
    if (!ctx) {
        error_ = fmt::format("this system has no OpenGL 3.3 core profile: {}", SDL_GetError());
        return false;
    }
    // Stored before the version check, so the destructor also frees a context that is rejected
    // below.
    glContext_ = ctx;
    // The version is major times ten plus minor: 3.3 gives 33, and a 2.1 context gives 21 and is
    // reported as "2.1". The call needs a current context, which SDL_GL_CreateContext has just
    // made.
    const int version = epoxy_gl_version();
    if (version < 33) {
        error_ = fmt::format("OpenGL 3.3 core profile needed, got {}.{}", version / 10, version % 10);
        return false;
    }
    // An interval of -1 asks for adaptive vsync, where a late frame is shown at once. Drivers
    // without it return an error, and plain vsync is used instead.
    if (config_.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!config_.vsync) SDL_GL_SetSwapInterval(0);

    int w = 0, h = 0;
    // The drawable is measured in pixels and can exceed the window size: 1280x720 on a display
    // scaled by two may give 2560x1440.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    Display::setSize({w, h});
    log::info("window {}x{}, OpenGL {} ({})", w, h, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Without this mark the first step() would measure its delta from counter value zero.
    lastTicks_ = SDL_GetPerformanceCounter();
    return true;
}

glm::ivec2 Engine::windowSize() const {
    return Display::size();
}

bool Engine::start(int buildIndex) {
    if (!ok_) return false;
    return world_->scenes().loadNow(buildIndex);
}

bool Engine::start(std::string_view sceneName) {
    if (!ok_) return false;
    const int index = world_->scenes().indexOf(sceneName);
    if (index < 0) {
        log::error("no scene named \"{}\" in the build list", sceneName);
        return false;
    }
    return start(index);
}

// Empties SDL's queue before the frame runs, so fresh input and pause changes apply to that frame.
// Focus and background are separate pause reasons, so regaining focus does not lift a background
// pause.
void Engine::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: {
                        int w = 0, h = 0;
                        SDL_GL_GetDrawableSize(window_, &w, &h);
                        // One resize can raise both events; the comparison lets just the first
                        // change the display. A zero size, as a minimised window may report, keeps
                        // the last usable one.
                        if (w > 0 && h > 0 && glm::ivec2(w, h) != Display::size()) Display::setSize({w, h});
                        break;
                    }
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focusGained_ = true;
                        resume("focus");
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A window that never had focus (a bare X server, a test) is not
                        // "backgrounded"; pausing it would freeze the app for good.
                        if (focusGained_) {
                            pause("focus");
                            commitPrefs("focus lost");
                        }
                        break;
                    default:
                        break;
                }
                input_.handleSdlEvent(e, Display::size());
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                pause("background");
                // A backgrounded app can be killed without another event, so the save cannot wait
                // for a later frame.
                commitPrefs("backgrounded");
                input_.handleSdlEvent(e, Display::size());
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                resume("background");
                break;
            default:
                input_.handleSdlEvent(e, Display::size());
                break;
        }
    }
}

// The pause state is read once at the start, so a pause requested during the world's step takes
// effect in the next frame.
void Engine::frame(double realDelta) {
    if (!paused()) {
        world_->step(realDelta);
        return;
    }
    // Paused: the game is frozen (no clock, no update), overlays still run and draw.
    world_->forEachSystem([&](System& s) { s.beginFrame(); });
    // Each pass covers all systems before the next begins, so input has started its frame before
    // any overlay reads it.
    world_->forEachSystem([&](System& s) { s.pausedFrame(realDelta); });
    world_->forEachSystem([&](System& s) { s.endFrame(); });
    world_->forEachSystem([&](System& s) { s.render(); });
}

void Engine::step() {
    if (!ok_) return;
    if (config_.headless) {
        frame(config_.frameDelta);
        return;
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double realDelta =
        static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    // The mark moves before polling and drawing, so their cost counts in the next delta and no
    // time is lost between frames.
    lastTicks_ = now;
    pollEvents();
    frame(realDelta);
    present();
}

// Pictures are read before the swap because the back buffer's contents are undefined after it. A
// failed write is logged and dropped, not retried.
void Engine::present() {
    for (const auto& file : screenshots_) {
        glm::ivec2 size{};
        std::vector<std::uint8_t> rgba = readPixels(size);
        if (rgba.empty() || !stbi_write_png(file.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4))
            log::error("could not write screenshot {}", file.string());
        else
            log::info("screenshot written: {}", file.string());
    }
    screenshots_.clear();
    SDL_GL_SwapWindow(window_);
    ++framesPresented_;
    framePresented_.invoke();
}

int Engine::run() {
    if (!ok_) return 1;
    const double minFrame = 1.0 / 60.0;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto elapsed = [freq](std::uint64_t since) {
        return static_cast<double>(SDL_GetPerformanceCounter() - since) / freq;
    };
    // How late a sleep wakes here (timer slack, scheduling), learnt as the frames go: a
    // sleep asks for what is left minus this, and only the last sliver is spun.
    double oversleep = 0.0002;
    constexpr double kSpin = 0.0002;  // seconds left that are spun rather than slept
    while (!quitRequested_) {
        const std::uint64_t begin = SDL_GetPerformanceCounter();
        step();
        // Vsync normally holds the pace; the limiter covers displays faster than
        // 60 Hz and drivers that ignore the swap interval. It sleeps the frame's rest
        // away and spins at most kSpin plus what a sleep overshot.
        for (double left = minFrame - elapsed(begin); left > 0; left = minFrame - elapsed(begin)) {
            // Looping without sleeping is the spin. It also keeps the sleep request below
            // positive.
            if (left <= kSpin + oversleep) continue;
            // For a frame that took 10 ms, 6.67 ms are left and the first request is 6.27 ms. If
            // the sleep wakes 0.3 ms late, about 0.1 ms remains and is spun away.
            const double ask = left - oversleep - kSpin;
            const std::uint64_t slept = SDL_GetPerformanceCounter();
            std::this_thread::sleep_for(std::chrono::duration<double>(ask));
            const double late = std::max(0.0, elapsed(slept) - ask);
            // Each sleep moves the estimate an eighth of the way: 0.2 ms and a lateness of 0.3 ms
            // give 0.2125 ms. The upper bound keeps one 10 ms stall from making later frames spin
            // for long.
            oversleep = std::clamp(0.875 * oversleep + 0.125 * late, 0.00005, 0.001);
        }
    }
    // Catches writes made after the last frame end, for instance by a framePresented listener.
    commitPrefs("quit");
    return 0;
}

void Engine::quit() {
    if (!quitRequested_) log::info("quit requested");
    quitRequested_ = true;
    if (prefs_) commitPrefs("quit");
}

// A reason is held once however often it is given, so one resume() clears it. Listeners hear only
// the change from running to paused.
void Engine::pause(std::string_view reason) {
    if (std::find(pauseReasons_.begin(), pauseReasons_.end(), reason) != pauseReasons_.end()) return;
    const bool was = paused();
    pauseReasons_.emplace_back(reason);
    if (!was) {
        log::info("paused ({})", reason);
        pausedChanged_.invoke(true);
    }
}

// An unknown reason is ignored, so gaining focus at startup, with nothing paused, has no effect.
// Listeners are told once the last reason is gone.
void Engine::resume(std::string_view reason) {
    auto it = std::find(pauseReasons_.begin(), pauseReasons_.end(), reason);
    if (it == pauseReasons_.end()) return;
    pauseReasons_.erase(it);
    if (!paused()) {
        log::info("resumed ({})", reason);
        pausedChanged_.invoke(false);
    }
}

void Engine::commitPrefs(const char* why) {
    if (prefs_ && prefs_->dirty()) {
        prefs_->commit();
        log::info("preferences committed ({})", why);
    }
}

void Engine::requestScreenshot(std::filesystem::path pngFile) {
    if (config_.headless) {
        log::warn("screenshot {} skipped: headless runs draw nothing", pngFile.string());
        return;
    }
    // Only queued here; present() reads the picture once the frame is drawn, and several requests
    // in one frame get the same image.
    screenshots_.push_back(std::move(pngFile));
}

std::vector<std::uint8_t> Engine::readPixels(glm::ivec2& size) const {
    size = {0, 0};
    if (config_.headless || !window_) return {};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return {};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    // Rendering may have left another framebuffer bound, so the window's own back buffer is
    // selected explicitly.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rules out row padding. With an alignment of 8, a width of 5 would take 24 bytes a row
    // instead of 20 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run bottom-up; images run top-down.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swapping half the rows is enough: with five rows, 0 trades with 4, 1 with 3, and the middle
    // one stays.
    for (int y = 0; y < h / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(h - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    size = {w, h};
    return rgba;
}

void Engine::addBackend(std::unique_ptr<System> backend, int order) {
    if (!backend) return;
    world_->addSystem(*backend, order);
    // Moving the pointer leaves the object where it is, so the reference the world has just
    // received stays valid.
    backends_.push_back(std::move(backend));
}

}  // namespace platform
