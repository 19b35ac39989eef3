#include "tapsmash/scene_fader.h"

#include <string>

#include "platform/core/bind.h"
#include "platform/core/scene.h"
#include "platform/core/singleton.h"
#include "platform/core/lookup.h"
#include "platform/log.h"
#include "platform/scenes/scene_manager.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tapsmash/game_manager.h"

namespace tapsmash {

namespace log = platform::log;
namespace tween = platform::tween;

namespace {

// A restart asks the next scene's game to start by itself. The fader that asked goes
// with its scene, so the request is handed to the new scene's fader here. It holds only
// for the load it was made for: that scene, in that world, applied at the end of the
// frame that asked (or of the next one, when asked between frames). So it can neither
// leak into a later load (after a refused one, say) nor start a game twice.
struct AutoPlayRequest {
    bool pending = false;
    std::string scene;
    std::int64_t frame = -1;
    const platform::World* world = nullptr;

    bool matches(const platform::Scene& loaded) const {
        const std::int64_t late = platform::Time::frameCount() - frame;
        return pending && world == &platform::currentWorld() && loaded.name() == scene && late >= 0 &&
               late <= 1;
    }
};
AutoPlayRequest gAutoPlay;

tween::Tween fadeAlpha(platform::ui::Image& image, float end, float duration, Ease ease) {
    platform::Ref<platform::ui::Image> ref(&image);
    tween::Tween t = tween::to(std::function<float()>([ref] { return ref ? ref->color.a : 0.0f; }),
                               std::function<void(float)>([ref](float a) {
                                   if (ref) ref->color.a = a;
                               }),
                               end, duration);
    t.setTarget(image).setEase(ease).setUnscaled(true);
    return t;
}

}  // namespace

void FadeOverlayImage::awake() {
    imageUI = getComponent<platform::ui::Image>();
    rectransfromReference = dynamic_cast<platform::ui::RectTransform*>(&transform());
}

void FadeOverlayImage::AttachToCanvas(glm::vec4 color, platform::Transform& parent) {
    if (imageUI) imageUI->color = color;
    transform().setParent(&parent, true);
    transform().setLocalScale(glm::vec3(1));
    transform().setAsLastSibling();
    if (auto* rect = rectransfromReference.get()) {
        rect->setAnchoredPosition({0, 0});
        rect->setLocalPosition({0, 0, 0});
        rect->setAnchors({0, 0}, {1, 1});
        rect->setOffsetMin({0, 0});
        rect->setOffsetMax({0, 0});
    }
}

void FadeOverlayImage::Show() {
    gameObject().setActive(true);
}
void FadeOverlayImage::Hide() {
    gameObject().setActive(false);
}

void SceneFader::awake() {
    if (!platform::claimSingleton(Instance, *this,
                                  {platform::OnDuplicate::DestroyComponent, platform::Lifetime::Scene},
                                  "tap-smash scene fader")) {
        refused_ = true;
        return;
    }
    playAutomatically = false;
}

void SceneFader::onEnable() {
    if (refused_ || registered_) return;
    registered_ = true;
    // Owned by the fader: it goes with it, so a fader of an unloaded scene acts on nothing.
    platform::SceneManager::sceneLoaded().add(*this, &SceneFader::OnSceneLoaded);
}

void SceneFader::LoadSceneWithFade(const std::string& sceneName, bool autoPlay) {
    playAutomatically = autoPlay;
    auto load = [name = sceneName, autoPlay] {
        gAutoPlay = {autoPlay, name, platform::Time::frameCount(), &platform::currentWorld()};
        platform::SceneManager::loadScene(name);
    };
    if (!enableFade) {
        load();
        return;
    }
    FadeOverlayImage* image = overlay.get();
    if (!image || !image->imageUI) {
        log::error("tap-smash fader: no overlay to fade with; loading {} at once", sceneName);
        load();
        return;
    }
    image->Show();
    fadeAlpha(*image->imageUI, 1, fadeDuration, fadeEaseType).onComplete(load);
}

void SceneFader::OnSceneLoaded(platform::Scene& scene) {
    if (enableFade) {
        platform::ui::Canvas* canvas = nullptr;
        for (auto* c : platform::findObjectsOfType<platform::ui::Canvas>())
            if (&c->gameObject().scene() == &scene) {
                canvas = c;
                break;
            }
        if (!canvas) {
            log::warn("tap-smash fader: the new scene has no canvas to fade");
        } else if (!fadeImage) {
            log::error("tap-smash fader: no overlay template");
        } else if (platform::GameObject* made =
                       platform::instantiate(fadeImage, glm::vec3(0), glm::quat(1, 0, 0, 0), nullptr)) {
            if (auto* fade = made->getComponent<FadeOverlayImage>()) {
                overlay = fade;
                fade->AttachToCanvas(fadeImageColor, canvas->transform());
                fade->Show();
                if (fade->imageUI)
                    fadeAlpha(*fade->imageUI, 0, fadeDuration, fadeEaseType)
                        .onComplete(platform::bind(*fade, &FadeOverlayImage::Hide));
            } else {
                log::error("tap-smash fader: the overlay template has no FadeOverlayImage");
            }
        }
    }
    const bool autoPlay = gAutoPlay.matches(scene);
    gAutoPlay = {};
    if (!autoPlay) return;
    // The game starts after the new scene's first frame, once its menu and sound have
    // started: so it gets the game music and no tutorial.
    startRoutine([]() -> platform::Routine {
        co_await platform::nextFrame();
        if (auto* gm = SmashGameManager::Instance.get()) gm->StartGame(true);
    }());
}

}  // namespace tapsmash
