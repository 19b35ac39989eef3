/*
 * Keeps no state: each static call looks up the current World afresh and forwards to its scene
 * loader or, for the active scene, to the World itself, so a World must be current whenever one is
 * made.
 */
#include "platform/scenes/scene_manager.h"

#include "platform/core/world.h"

namespace platform {

void SceneManager::loadScene(int buildIndex) {
    World::current().scenes().load(buildIndex);
}
void SceneManager::loadScene(std::string_view name) {
    World::current().scenes().load(name);
}
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    return World::current().scenes().loadAsync(buildIndex);
}
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    return World::current().scenes().loadAsync(name);
}
Scene& SceneManager::activeScene() {
    return World::current().activeScene();
}
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(World::current().scenes().buildList().size());
}
int SceneManager::buildIndexOf(std::string_view name) {
    return World::current().scenes().indexOf(name);
}
bool SceneManager::isLoadPending() {
    return World::current().scenes().hasPendingLoad();
}
// Gives the event of whichever World is current now, so subscribe while the intended one is.
Event<Scene&>& SceneManager::sceneLoaded() {
    return World::current().scenes().sceneLoaded();
}

}  // namespace platform
