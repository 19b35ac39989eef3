/*
 * Turns a text script into SDL input events and engine requests, at most one command per presented
 * frame. load parses the lines into commands_, and tick walks that list with next_ as its cursor.
 * Between commands tick holds back on three gates, tested in order: framesLeft_, waitUntil_ and
 * waitFor_. Waits are measured on clock_, a sum of the real seconds between ticks. A command that
 * cannot find its object sets failed_ and quits the engine, and main reads failed after the
 * engine's run returns to choose exit code 3.
 */
#include "app/autopilot.h"

#include <SDL.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/core/display.h"
#include "platform/files/files.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace app {

namespace {

constexpr double kWaitForLimit = 120;

// Checks the verb and its argument count, not whether an argument is a number or a known key. A
// new verb needs an entry here and a branch in tick, whose loop passes over a verb it has no
// branch for.
bool known(const std::string& verb, std::size_t args) {
    if (verb == "wait" || verb == "frames" || verb == "screenshot" || verb == "key" || verb == "clickon")
        return args == 1;
    if (verb == "dragobject") return args == 2;
    if (verb == "waitfor") return args == 1;
    if (verb == "click" || verb == "press" || verb == "release" || verb == "move") return args == 2;
    if (verb == "quit") return args == 0;
    return false;
}

SDL_Keycode keycode(const std::string& name) {
    if (name == "escape") return SDLK_ESCAPE;
    if (name == "space") return SDLK_SPACE;
    if (name == "return") return SDLK_RETURN;
    // SDL's keycodes for a-z and 0-9 equal their ASCII values, so the character itself is the
    // code: 'a' gives 97. Capitals are not matched.
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<SDL_Keycode>(name[0]);
    return SDLK_UNKNOWN;
}

}  // namespace

bool Autopilot::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        platform::log::error("autopilot: cannot read {}", file.string());
        return false;
    }
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        // The comment is cut before the words are split, so it may follow a command on its line,
        // and an object name cannot contain '#'.
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        Command c;
        c.line = lineNo;
        // Blank and comment-only lines are dropped but still counted, so c.line matches the file.
        if (!(words >> c.verb)) continue;
        if (c.verb == "clickon" || c.verb == "dragobject" || c.verb == "waitfor") {
            // Object names may hold spaces: the rest of the line is the path (two, split at '|').
            std::string rest;
            std::getline(words >> std::ws, rest);
            auto trim = [](std::string s) {
                while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
                while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
                return s;
            };
            // Only dragobject splits, and at the first bar: "Item A | Site B" gives "Item A" and
            // "Site B". Without a bar it ends up with one argument, which known refuses.
            const auto bar = c.verb == "dragobject" ? rest.find('|') : std::string::npos;
            if (bar != std::string::npos) {
                c.args.push_back(trim(rest.substr(0, bar)));
                c.args.push_back(trim(rest.substr(bar + 1)));
            } else if (!trim(rest).empty()) {
                c.args.push_back(trim(rest));
            }
        } else {
            for (std::string w; words >> w;) c.args.push_back(w);
        }
        if (!known(c.verb, c.args.size())) {
            platform::log::error("autopilot: {}:{}: cannot read \"{}\"", file.string(), lineNo, text);
            return false;
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

void Autopilot::pushMouse(platform::Engine& engine, unsigned type, float x, float y) {
    // Script points are drawable pixels, bottom-left origin; SDL events are window
    // points, top-left origin.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(engine.window(), &ww, &wh);
    const glm::ivec2 drawable = platform::Display::size();
    // Scales drawable pixels to window points, which differ on high-density displays. With a
    // 1280x720 window and a 2560x1440 drawable both factors are 0.5, and script point (640, 360)
    // becomes (320, 539): (1440 - 1 - 360) * 0.5 = 539.5, cut to 539. A drawable size of zero
    // gives factor 1 instead of a division by zero.
    const float sx = drawable.x > 0 ? static_cast<float>(ww) / static_cast<float>(drawable.x) : 1.0f;
    const float sy = drawable.y > 0 ? static_cast<float>(wh) / static_cast<float>(drawable.y) : 1.0f;
    const int wx = static_cast<int>(x * sx);
    const int wy = static_cast<int>((static_cast<float>(drawable.y) - 1.0f - y) * sy);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(engine.window());
        e.motion.x = wx;
        e.motion.y = wy;
    } else {
        e.button.windowID = SDL_GetWindowID(engine.window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = wx;
        e.button.y = wy;
    }
    SDL_PushEvent(&e);
}

void Autopilot::tick(platform::Engine& engine) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // The first tick only records the counter, so clock_ starts at 0 there and leaves out the time
    // since launch.
    if (lastTicks_ != 0)
        clock_ += static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTicks_ = now;

    // Falls through on the tick that reaches zero: a value of 2 skips one tick and runs the next
    // command on the second, while 1 runs it on the very next tick, just as 0 does.
    if (framesLeft_ > 0 && --framesLeft_ > 0) return;
    if (clock_ < waitUntil_) return;
    if (!waitFor_.empty()) {
        platform::GameObject* g = engine.world().find(waitFor_);
        // An object that exists but is inactive, itself or through a parent, counts as not shown
        // yet.
        if (!g || !g->activeInHierarchy()) {
            if (clock_ - waitForSince_ > kWaitForLimit) {
                platform::log::error("autopilot: \"{}\" did not show within {} s", waitFor_, kWaitForLimit);
                failed_ = true;
                engine.quit();
            }
            return;
        }
        waitFor_.clear();
        framesLeft_ = 2;  // let it settle (a button's first frame) before the next command
        return;
    }

    while (next_ < commands_.size()) {
        // next_ moves on before the command runs, so it already marks the place where dragobject
        // inserts its steps. Each branch below returns, which keeps it to one command a tick.
        const Command& c = commands_[next_++];
        auto num = [&](std::size_t i) {
            auto v = platform::files::parseDouble(c.args[i]);
            return v ? *v : 0.0;
        };
        if (c.verb == "wait") {
            // The deadline is absolute on clock_: a wait of 1.5 issued at 4.0 ends with the first
            // tick at or after 5.5.
            waitUntil_ = clock_ + num(0);
            return;
        }
        if (c.verb == "waitfor") {
            waitFor_ = c.args[0];
            waitForSince_ = clock_;
            return;
        }
        if (c.verb == "frames") {
            framesLeft_ = static_cast<long>(num(0));
            return;
        }
        if (c.verb == "click") {
            const float x = static_cast<float>(num(0)), y = static_cast<float>(num(1));
            pushMouse(engine, SDL_MOUSEMOTION, x, y);
            pushMouse(engine, SDL_MOUSEBUTTONDOWN, x, y);
            pushMouse(engine, SDL_MOUSEBUTTONUP, x, y);
            framesLeft_ = 2;  // let the click land before the next command
            return;
        }
        if (c.verb == "clickon") {
            platform::GameObject* g = engine.world().find(c.args[0]);
            // An object without a RectTransform gives null here and is reported like a missing
            // one.
            auto* rect = g ? dynamic_cast<platform::ui::RectTransform*>(&g->transform()) : nullptr;
            if (!rect) {
                platform::log::error("autopilot: line {}: no UI object \"{}\" on screen", c.line, c.args[0]);
                failed_ = true;
                engine.quit();
                return;
            }
            const glm::vec2 at = rect->localPointToScreenPoint(rect->rect().center(), nullptr);
            pushMouse(engine, SDL_MOUSEMOTION, at.x, at.y);
            pushMouse(engine, SDL_MOUSEBUTTONDOWN, at.x, at.y);
            pushMouse(engine, SDL_MOUSEBUTTONUP, at.x, at.y);
            framesLeft_ = 2;
            return;
        }
        if (c.verb == "dragobject") {
            glm::vec2 ends[2];
            glm::vec3 lift{0};  // the dragged object's centre above its position
            for (int i = 0; i < 2; ++i) {
                platform::GameObject* g = engine.world().find(c.args[static_cast<std::size_t>(i)]);
                const platform::render::Camera* camera = platform::render::Camera::main();
                if (!g || !camera) {
                    platform::log::error("autopilot: line {}: no scene object \"{}\" in view", c.line,
                                         c.args[static_cast<std::size_t>(i)]);
                    failed_ = true;
                    engine.quit();
                    return;
                }
                glm::vec3 at = g->transform().position();
                if (i == 0) {
                    // Example: a collider centre 1 above the position makes lift (0, 1, 0), and a
                    // second object at (5, 0, 0) then gives the end point (5, 1, 0). Sideways
                    // parts of lift affect the start only.
                    if (auto* collider = g->getComponent<platform::Collider>())
                        lift = collider->shapeCentre() - at;
                    at += lift;
                } else {
                    at += glm::vec3(0, lift.y, 0);  // so that the dragged centre comes to rest over it
                }
                ends[i] = glm::vec2(camera->worldToScreenPoint(at));
            }
            // The drag runs as the next commands: down, ten moves a frame apart, up.
            std::vector<Command> steps;
            auto step = [&](const char* verb, glm::vec2 at) {
                steps.push_back({verb, {std::to_string(at.x), std::to_string(at.y)}, c.line});
            };
            step("press", ends[0]);
            // From x 100 to 200 the moves land on 110, 120 and so on to 200, so the last one
            // already stands on the release point. Both ends were projected once, so the path does
            // not follow a camera or object that moves meanwhile.
            for (int i = 1; i <= 10; ++i)
                step("move", ends[0] + (ends[1] - ends[0]) * (static_cast<float>(i) / 10));
            step("release", ends[1]);
            // The insertion can reallocate commands_ and leave c dangling, so nothing may read c
            // after it.
            commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(next_), steps.begin(),
                             steps.end());
            return;
        }
        if (c.verb == "press" || c.verb == "release" || c.verb == "move") {
            const unsigned type = c.verb == "press"     ? SDL_MOUSEBUTTONDOWN
                                  : c.verb == "release" ? SDL_MOUSEBUTTONUP
                                                        : SDL_MOUSEMOTION;
            pushMouse(engine, type, static_cast<float>(num(0)), static_cast<float>(num(1)));
            framesLeft_ = 1;
            return;
        }
        if (c.verb == "key") {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = keycode(c.args[0]);
            e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
            SDL_PushEvent(&e);
            // SDL_PushEvent copied the key-down into the queue, so e can be reused for the key-up.
            e.type = SDL_KEYUP;
            e.key.state = SDL_RELEASED;
            SDL_PushEvent(&e);
            framesLeft_ = 2;
            return;
        }
        if (c.verb == "screenshot") {
            engine.requestScreenshot(c.args[0]);
            // The next command runs after one more presented frame, so a quit right after a
            // screenshot does not overtake it.
            framesLeft_ = 1;
            return;
        }
        if (c.verb == "quit") {
            engine.quit();
            return;
        }
    }
}

}  // namespace app
