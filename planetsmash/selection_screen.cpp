/*
 * Keeps the planets, arrows, lock widgets and labels in step with currentSelected, and saves
 * unlocks and the chosen planet in Prefs. Paging goes through leftRightState, which swaps the
 * active planet and then has the helpers redraw from the new index. Lock state is read back from
 * the store by refreshLock, while a rewarded video ends in buyProduct, which sets the widgets and
 * writes the key. Scene references may be unset, so they are tested before use.
 */
#include "planetsmash/selection_screen.h"

#include "planetsmash/constants.h"
#include "planetsmash/ui_queries.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/ads.h"
#include "platform/services/loading_screen.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace planetsmash {

namespace log = platform::log;
using platform::Prefs;
using platform::services::LoadingScreen;

namespace {

void show(const platform::Ref<platform::GameObject>& g, bool shown) {
    if (g) g->setActive(shown);
}

}  // namespace

std::string PlanetSelectionScreen::unlockKey(int planet) {
    return kPlanetUnlockPrefix + std::to_string(planet);
}

bool PlanetSelectionScreen::isUnlocked(int planet) {
    // A missing key reads as 0 and stays locked; equality also keeps values such as 2 or -1
    // locked.
    return Prefs::getInt(unlockKey(planet), 0) == kPlanetUnlockedValue;
}

bool PlanetSelectionScreen::inGameplay() const {
    return platform::SceneManager::activeScene().name() == kGameplayScene;
}

void PlanetSelectionScreen::click() {
    if (ButtonSfx) ButtonSfx->play();
}

void PlanetSelectionScreen::onEnable() {
    // kFirstRunKey equals unlockKey(0), so this 1 opens planet 0 without a video. It has to
    // precede refreshArrows, which reads the key, and the gameplay return, so that a copy there
    // writes it too.
    if (Prefs::getInt(kFirstRunKey, 0) == 0) Prefs::setInt(kFirstRunKey, 1);
    if (inGameplay()) return;
    if (objectSelected.empty()) return;
    showNames(0);
    refreshArrows();
}

void PlanetSelectionScreen::showNames(int planet) {
    if (planet < 0 || planet >= static_cast<int>(objectSelected.size()) ||
        !objectSelected[static_cast<std::size_t>(planet)])
        return;
    const std::string& name = objectSelected[static_cast<std::size_t>(planet)]->name();
    if (NameOfPlannet) NameOfPlannet->setText(name);
    if (NameOfPlannetSmall) NameOfPlannetSmall->setText(name);
}

void PlanetSelectionScreen::refreshArrows() {
    // With three planets last is 2: index 0 shows only right, 1 shows both, 2 only left. An empty
    // list gives -1, which hides both at index 0.
    const int last = static_cast<int>(objectSelected.size()) - 1;
    // Each arrow shows exactly when there is a planet on its side.
    show(leftButton, currentSelected > 0);
    show(rightButton, currentSelected < last);
    refreshLock();
}

void PlanetSelectionScreen::refreshLock() {
    const bool unlocked = isUnlocked(currentSelected);
    show(Lock, !unlocked);
    show(buyPlayer, !unlocked);
    show(selectPlayer, unlocked);
}

void PlanetSelectionScreen::leftRightState(bool temp) {
    const int next = currentSelected + (temp ? 1 : -1);
    if (next < 0 || next >= static_cast<int>(objectSelected.size())) {
        log::warn("planet selection: no planet {} (there are {}); staying on {}", next, objectSelected.size(),
                  currentSelected);
        return;
    }
    // The old index is tested as well because WatchAdForPlanet stores its argument without a range
    // check.
    if (currentSelected >= 0 && currentSelected < static_cast<int>(objectSelected.size()))
        show(objectSelected[static_cast<std::size_t>(currentSelected)], false);
    // The index must change before refreshArrows, which reads it for both the arrows and the lock.
    currentSelected = next;
    refreshArrows();
    log::info("planet selection: planet {}", currentSelected);
    show(objectSelected[static_cast<std::size_t>(currentSelected)], true);
    showNames(currentSelected);
}

void PlanetSelectionScreen::WatchAdAndBuyProduct() {
    // The unlock is saved even if this screen is gone by the time the reward arrives.
    platform::Ref<PlanetSelectionScreen> self(this);
    // Copied now because the callback cannot read the member once the screen is destroyed and self
    // has become null.
    const int planet = currentSelected;
    platform::services::Ads::showRewardedVideo([self, planet](bool rewarded) {
        if (PlanetSelectionScreen* screen = self.get())
            screen->buyProduct(rewarded);
        else if (rewarded)
            Prefs::setInt(unlockKey(planet), kPlanetUnlockedValue);
    });
}

void PlanetSelectionScreen::WatchAdForPlanet(int index) {
    currentSelected = index;
    WatchAdAndBuyProduct();
}

void PlanetSelectionScreen::buyProduct(bool val) {
    if (!val) return;
    show(Lock, false);
    show(buyPlayer, false);
    show(selectPlayer, true);
    Prefs::setInt(unlockKey(currentSelected), kPlanetUnlockedValue);
}

void PlanetSelectionScreen::UnlockAllPlanets() {
    for (int i = 0; i < static_cast<int>(objectSelected.size()); ++i)
        Prefs::setInt(unlockKey(i), kPlanetUnlockedValue);
    // Writing keys changes no widget, so the shown planet's lock is redrawn here.
    refreshLock();
}

void PlanetSelectionScreen::selectedPlayer() {
    if (!inGameplay()) click();
    Prefs::setInt(kSelectedPlanetKey, currentSelected);
    LoadingScreen::loadScene(kGameplayScene);
}

// The target is the event system's selected object, not currentSelected, so callers select a
// button first.
void PlanetSelectionScreen::SelectPlannet() {
    highlightSelected(SelectedImageForPlannet ? &SelectedImageForPlannet->gameObject() : nullptr,
                      "planet selection: planet button");
}

void PlanetSelectionScreen::BackBtn() {
    if (!inGameplay()) click();
    LoadingScreen::loadScene(kHomeScene);
}

}  // namespace planetsmash
