// Stand-in scenes for hub modes whose own subsystem has not landed: the mode's title over
// the backdrop and a home button, so every hub button leads somewhere and back.
#include "platform/scenes/scene_manager.h"
#include "shell/safe_area_fitter.h"
#include "shell/scenes/scenes.h"
#include "shell/scenes/widgets.h"
#include "shell/shared_constants.h"

namespace shell::scenes {

using namespace kit;
namespace ui = platform::ui;

std::function<void(platform::SceneBuilder&)> placeholderScene(std::string title) {
    return [title](platform::SceneBuilder& scene) {
        ui::Canvas& canvasComp = canvas(scene);
        platform::GameObject& root = canvasComp.gameObject();
        backdrop(root);
        platform::GameObject& safe = node(scene.scene(), "SafeArea", &root);
        stretch(safe);
        safe.add<SafeAreaFitter>();

        auto& heading =
            label(safe, "Title", title, size::kTitle, color::kText, ui::TextAnchor::MiddleCenter, true);
        place(heading.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {900, 80});
        auto& note =
            label(safe, "Note", "This mode is being built. Check back soon!", size::kBody, color::kMuted);
        place(note.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {900, 40});
        auto& home = button(safe, "HomeButton", "Home", Style::Primary,
                            [] { platform::SceneManager::loadScene(kHomeScene); });
        place(home.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -90}, {260, 80});
    };
}

}  // namespace shell::scenes
