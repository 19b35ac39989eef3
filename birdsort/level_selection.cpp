/*
 * Hides lock markers up to the saved progress, then turns a chosen slot into a delayed scene load.
 * The marker's active state is what selectLevel tests through isOpen, so RefreshUnlocked has to
 * run first, which start sees to. The chosen slot is saved to the preferences before the wait
 * begins.
 */
#include "birdsort/level_selection.h"

#include <algorithm>

#include "birdsort/constants.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes/scene_manager.h"

namespace birdsort {

namespace log = platform::log;

platform::Ref<LevelSelection> LevelSelection::instance;

namespace {

platform::GameObject* lockOf(const platform::Ref<platform::GameObject>& button) {
    platform::GameObject* g = button.get();
    return g && g->childCount() > 0 ? g->childAt(0) : nullptr;
}

}  // namespace

void LevelSelection::start() {
    instance = this;
    RefreshUnlocked();
}

void LevelSelection::RefreshUnlocked() {
    const int stored = platform::Prefs::getInt(shell::kUnlockedLevelKey, 0);
    // The key is shared with the other games, whose counts differ: clamp it to our slots.
    // Slot 0 is always open, as with nothing saved.
    const int last = std::max(static_cast<int>(Levels.size()) - 1, 0);
    // With 22 buttons a stored 30 becomes 21 and -1 becomes 0; with no buttons it is 0, and the
    // loop's size check keeps Levels from being indexed.
    totalLevelsUnlocked = std::clamp(stored, 0, last);
    if (totalLevelsUnlocked != stored)
        log::info("bird sort: unlocked level {} is outside the picker's slots 0..{}; opening up to {}",
                  stored, last, totalLevelsUnlocked);
    // This loop only hides markers, so a lower stored value does not close slots already open.
    for (int slot = 0; slot <= totalLevelsUnlocked && slot < static_cast<int>(Levels.size()); ++slot)
        if (platform::GameObject* lock = lockOf(Levels[slot])) lock->setActive(false);
}

bool LevelSelection::isOpen(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(Levels.size()) || !Levels[slot]) return false;
    platform::GameObject* lock = lockOf(Levels[slot]);
    // A button without children has no marker and counts as open whatever the progress.
    return !lock || !lock->activeSelf();
}

void LevelSelection::selectLevel(int slot) {
    // A slot without a button or a level scene is refused before the panel shows.
    if (slot < 0 || slot >= static_cast<int>(Levels.size()) || slot >= kLevelCount) {
        log::warn("bird sort: no level slot {} (slots 0..{})", slot,
                  std::min(static_cast<int>(Levels.size()), kLevelCount) - 1);
        return;
    }
    if (!isOpen(slot)) return;
    platform::Prefs::setInt(shell::kSelectedLevelKey, slot);
    startRoutine(loadLevel(slot));
}

platform::Routine LevelSelection::loadLevel(int slot) {
    if (platform::GameObject* panel = loadingPanel.get()) panel->setActive(true);
    co_await platform::wait(3.0);
    // The kLevelCount check in selectLevel keeps this index in range even when Levels is longer.
    platform::SceneManager::loadSceneAsync(kLevelScenes[slot]);
}

void LevelSelection::Back() {
    platform::SceneManager::loadScene(kBackScene);
}

}  // namespace birdsort
