// The desktop app: opens the window and runs the build list from scene 0 (or the
// scene named by --scene).
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/autopilot.h"
#include "app/build_list.h"
#include "platform/audio/synth.h"
#include "platform/engine/engine.h"
#include "platform/files/files.h"
#include "platform/log.h"
#include "platform/runtime/modules.h"

namespace {

struct Options {
    std::string scene;  // name or index; empty: scene 0
    glm::ivec2 window{1280, 720};
    std::string script;
    std::optional<std::uint64_t> seed;
};

void usage() {
    std::fputs(
        "usage: spacehub [--scene NAME|INDEX] [--window WxH] [--script FILE] [--seed N]\n"
        "  --scene   start at this scene of the build list instead of the boot splash\n"
        "  --window  window size in pixels, e.g. 1280x720\n"
        "  --script  drive the app from an autopilot script (window tests)\n"
        "  --seed    seed of the engine's random numbers\n",
        stderr);
}

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") return std::nullopt;
        auto v = value();
        if (!v) {
            std::fprintf(stderr, "spacehub: %s needs a value\n", a.c_str());
            return std::nullopt;
        }
        if (a == "--scene") {
            o.scene = *v;
        } else if (a == "--window") {
            int w = 0, h = 0;
            char x = 0;
            if (std::sscanf(v->c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 ||
                h < 64 || w > 16384 || h > 16384) {
                std::fprintf(stderr, "spacehub: --window wants WxH, e.g. 1280x720 (got \"%s\")\n",
                             v->c_str());
                return std::nullopt;
            }
            o.window = {w, h};
        } else if (a == "--script") {
            o.script = *v;
        } else if (a == "--seed") {
            auto n = platform::files::parseInt(*v);
            if (!n || *n < 0) {
                std::fprintf(stderr, "spacehub: --seed wants a whole number\n");
                return std::nullopt;
            }
            o.seed = static_cast<std::uint64_t>(*n);
        } else {
            std::fprintf(stderr, "spacehub: unknown option %s\n", a.c_str());
            return std::nullopt;
        }
    }
    return o;
}

int run(const Options& opts, std::chrono::steady_clock::time_point launched) {
    const Options* options = &opts;
    platform::EngineConfig config;
    config.headless = false;
    config.windowSize = options->window;
    config.buildList = app::buildList();
    config.seed = options->seed ? *options->seed : std::random_device{}();
    config.prefsFile = platform::files::dataFolder() / "prefs.db";

    platform::Engine engine(std::move(config));
    if (!engine.ok()) {
        std::fprintf(stderr, "spacehub: %s\n", engine.error().c_str());
        return 1;
    }
    platform::installModules(engine);

    bool started = false;
    if (options->scene.empty()) {
        started = engine.start(0);
    } else if (auto index = platform::files::parseInt(options->scene)) {
        started = engine.start(*index);
    } else {
        started = engine.start(options->scene);
    }
    if (!started) {
        std::fprintf(stderr, "spacehub: no scene \"%s\" in the build list\n", options->scene.c_str());
        return 2;
    }

    app::Autopilot autopilot;
    if (!options->script.empty() && !autopilot.load(options->script)) return 2;
    engine.framePresented().add([&] {
        if (engine.framesPresented() == 1) {
            const auto ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched)
                    .count();
            platform::log::info("first frame presented {:.0f} ms after launch", ms);
        }
        if (!options->script.empty()) autopilot.tick(engine);
    });
    const int code = engine.run();
    return autopilot.failed() ? 3 : code;
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    auto options = parse(argc, argv);
    if (!options) {
        usage();
        return 2;
    }
    // Synthesizing a sound takes a while (a music bed is tens of milliseconds): the clips
    // the boot scene and the hub ask for first are made beside the window's set-up, so the
    // first frame does not wait for them. Every other clip is made when a scene first asks
    // for it, so the app holds only the sounds it has used.
    std::thread prefetch([] {
        namespace sound = platform::audio::sound;
        const auto& library = platform::audio::sounds();
        for (auto name :
             {sound::menuMusic, sound::click, sound::levelFail, sound::levelComplete, sound::missionsMusic})
            (void)library.get(name);
    });
    const int code = run(*options, launched);
    prefetch.join();
    // Everything SDL opened (its D-Bus connection included) is closed before exit.
    SDL_Quit();
    return code;
}
