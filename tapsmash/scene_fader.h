#pragma once
// Loads tap-smash scenes behind a full-screen colour overlay: fades in, loads, and after
// every load fades a fresh overlay out. It can start the next game by itself once the
// new scene is there (the restart after a game over).

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"
#include "tapsmash/flying_object.h"

namespace platform {
class Scene;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace platform

namespace tapsmash {

// The overlay: a UI image template that stretches itself over a canvas.
class FadeOverlayImage : public platform::Component {
public:
    platform::Ref<platform::ui::Image> imageUI;
    platform::Ref<platform::ui::RectTransform> rectransfromReference;

    void AttachToCanvas(glm::vec4 color, platform::Transform& parent);
    void Show();
    void Hide();

protected:
    void awake() override;
};

class SceneFader : public platform::Component {
public:
    static inline platform::Ref<SceneFader> Instance;

    bool enableFade = false;
    platform::Prefab fadeImage;
    glm::vec4 fadeImageColor{1, 1, 1, 1};
    float fadeDuration = 1.5f;
    Ease fadeEaseType = Ease::Linear;

    // Run-time.
    platform::Ref<FadeOverlayImage> overlay;
    bool playAutomatically = false;

    void LoadSceneWithFade(const std::string& sceneName, bool autoPlay);
    void OnSceneLoaded(platform::Scene& scene);

protected:
    void awake() override;
    void onEnable() override;

private:
    bool registered_ = false;
    bool refused_ = false;
};

}  // namespace tapsmash
