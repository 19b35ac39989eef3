/*
 * Small scene behaviours: the hint and the loader start a routine that waits in game time and then
 * acts once, while the safe-area panel refits itself in every update.
 */
#include "birdsort/scene_components.h"

#include "platform/core/singleton.h"
#include "platform/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scenes/scene_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace birdsort {

void TutorialHandHint::start() {
    startRoutine(hideLater());
}

platform::Routine TutorialHandHint::hideLater() {
    co_await platform::wait(4.0);
    if (platform::GameObject* g = finger.get()) g->setActive(false);
}

void DelayedSceneLoader::start() {
    startRoutine(LoadScene());
}

platform::Routine DelayedSceneLoader::LoadScene() {
    co_await platform::wait(1.0);
    // Checked after the wait, so a name set during that second still counts; an empty one ends the
    // routine with the scene unchanged.
    if (sceneName.empty()) {
        platform::log::warn("bird sort: the loader has no scene to open");
        co_return;
    }
    platform::SceneManager::loadScene(sceneName);
}

void SafeAreaPanel::update() {
    if (platform::ui::RectTransform* rect = platform::ui::rectOf(gameObject()))
        platform::ui::fitToSafeArea(*rect);
}

platform::Ref<WayPointManager2D> WayPointManager2D::TDPATH;

void WayPointManager2D::awake() {
    (void)platform::claimSingleton(TDPATH, *this, {platform::OnDuplicate::Keep, platform::Lifetime::Scene});
    // Runs whatever the claim returned: a duplicate hides its bird too.
    if (birds) birds->transform().setLocalScale(glm::vec3(0));
}

}  // namespace birdsort
