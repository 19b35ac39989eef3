#pragma once
// The loading-screen layer: loads a scene by name behind a full-screen overlay.
//
// loadScene(name): the overlay fades in (unscaled time, so it runs at time scale 0),
// the scene loads in the background (SceneManager::loadSceneAsync) once the overlay is
// opaque, and the overlay fades out once the new scene is active. While the overlay is
// up it takes every pointer event, so nothing under it can be pressed. A second request
// while one runs is ignored with a log line; an unknown name is an error line and no
// load. The layer lives in the world, outside every scene, so it survives the load.

#include <string>
#include <string_view>

namespace platform::services {

class LoadingScreen {
public:
    enum class Phase { Idle, FadingIn, Loading, FadingOut };

    // Seconds of each fade (real time).
    static constexpr double kFadeSeconds = 0.35;

    // False when the request was ignored (one already runs, or the name is unknown).
    static bool loadScene(std::string_view sceneName);

    static Phase phase();
    static bool busy() { return phase() != Phase::Idle; }
    // Overlay opacity 0..1.
    static float alpha();
    // The running load's progress 0..1 (0 before it starts, 1 once the scene is active).
    static float progress();
    // The scene being loaded, empty when idle.
    static std::string target();
};

}  // namespace platform::services
