/*
 * Runs the base-building scene: the timed intro, choosing and placing items, completion, pause,
 * leaving and reloading, and video coins. start publishes Instance, through which the ad unlock
 * button finds IntenetPanel. Methods that need a delay start a coroutine and return at once; what
 * follows its co_await runs in a later frame. SelectItem moves the player from ItemsPanel to
 * BuildPanel and BackToItems shows ItemsPanel again. Build progress lives in the preferences,
 * where AddBuildProgress raises it and ShowUnlockedItems turns it into visible buttons.
 */
#include "basebuild/base_build_level_manager.h"

#include <climits>

#include <fmt/format.h>

#include "basebuild/build_intro_typewriter.h"
#include "basebuild/build_item_rotator.h"
#include "basebuild/constants.h"
#include "basebuild/scene_refs.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/ads.h"
#include "platform/services/app_services.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/wallet.h"

namespace basebuild {

namespace services = platform::services;
using platform::GameObject;
using platform::Ref;

namespace {
constexpr const char* kOwner = "base building";
}  // namespace

std::string loadProgressText(float progress) {
    // The cast cuts instead of rounding: 0.567 shows 56, and 0.999 still shows 99.
    return fmt::format("{}{}", static_cast<int>(progress * 100.0f), kPercentSuffix);
}

// ---- the intro ----

void BaseBuildLevelManager::start() {
    Instance = this;
    startRoutine(intro());
    services::AppServices::setOrientation(services::ScreenOrientation::LandscapeLeft);
}

platform::Routine BaseBuildLevelManager::intro() {
    setShown(Start_Camera, true, kOwner, "Start_Camera");
    co_await platform::wait(kIntroSeconds);
    setShown(StartBuild, true, kOwner, "StartBuild");
    setShown(Start_Camera, false, kOwner, "Start_Camera");
    setShown(RocketParticles, false, kOwner, "RocketParticles");
}

void BaseBuildLevelManager::ReplayIntro() {
    startRoutine(intro());
}

// ---- choosing an item ----

bool BaseBuildLevelManager::isLocked(int k) const {
    // Only the even items from 2 to 10 have an overlay, packed without gaps in UnlockAds: item 2
    // uses entry 0, item 4 entry 1, item 10 entry 4. A missing overlay counts as unlocked.
    if (k < 2 || k > 10 || k % 2 != 0) return false;
    GameObject* overlay = required(UnlockAds, k / 2 - 1, kOwner, "UnlockAds");
    return overlay && overlay->activeSelf();
}

void BaseBuildLevelManager::setInteractable(int button, bool interactable) {
    GameObject* g = required(ItemUnlock, button, kOwner, "ItemUnlock");
    if (!g) return;
    if (auto* b = g->getComponent<platform::ui::Selectable>())
        b->setInteractable(interactable);
    else
        platform::log::warn("{}: ItemUnlock[{}] ('{}') has no button", kOwner, button, g->name());
}

void BaseBuildLevelManager::SelectItem(int temp) {
    const int k = temp;
    if (k < 0 || k >= kItems) return;
    // This test comes before any change, so a locked pick leaves the rotator flags, texts and
    // buttons as they were.
    if (isLocked(k)) {
        setShown(IntenetPanel, true, kOwner, "IntenetPanel");
        return;
    }
    // Writes every flag, not just the chosen one, so that exactly one item is flagged and the
    // previous choice is cleared.
    for (int i = 0; i < kItems; ++i) BuildItemRotator::itemFlag(i) = i == k;
    setShown(BuildText, k, true, kOwner, "BuildText");
    setShown(Items, k, true, kOwner, "Items");
    if (k == kItems - 1) {
        // The last item opens the further button and keeps the panels as they are.
        setInteractable(kUnlockButtons - 1, true);
        return;
    }
    // Moves the choice one step along: picking 3 disables button 3 and enables button 4, while
    // picking 1 disables both 0 and 1. An enabled button may still belong to a locked item;
    // isLocked stops that pick on the next call.
    setInteractable(k, false);
    if (k == 1) setInteractable(0, false);
    setInteractable(k + 1, true);
    setShown(ItemsPanel, false, kOwner, "ItemsPanel");
    setShown(BuildPanel, true, kOwner, "BuildPanel");
}

void BaseBuildLevelManager::SetPositions(int id) {
    if (id < 0 || id >= kItems) return;
    GameObject* item = required(Items, id, kOwner, "Items");
    // A short list and an empty entry are treated alike: the item keeps its place. The bounds test
    // must come first, because the second test indexes the list.
    if (id >= static_cast<int>(BuildingPositions.size()) ||
        !BuildingPositions[static_cast<std::size_t>(id)]) {
        platform::log::warn("{}: BuildingPositions has no entry {}; item {} stays where it is", kOwner, id,
                            id);
        return;
    }
    if (!item) return;
    const platform::Transform& target = *BuildingPositions[static_cast<std::size_t>(id)];
    item->transform().setPosition(target.position());
    item->transform().setRotation(target.rotation());
}

void BaseBuildLevelManager::OkayButton() {
    // Hides every text, since this method is not told which item was chosen.
    for (std::size_t i = 0; i < BuildText.size(); ++i) {
        setShown(BuildText, static_cast<int>(i), false, kOwner, "BuildText");
        if (BuildIntroTypewriter* typewriter = BuildIntroTypewriter::Instance.get())
            setShown(typewriter->OkButton, false, kOwner, "the typewriter's OkButton");
        else
            platform::log::warn("{}: no instruction typewriter has started; no OK button to hide", kOwner);
        setShown(RotateButton, true, kOwner, "RotateButton");
    }
}

void BaseBuildLevelManager::BackToItems() {
    setShown(RotateButton, false, kOwner, "RotateButton");
    setShown(ItemsPanel, true, kOwner, "ItemsPanel");
}

void BaseBuildLevelManager::HideRotateButton() {
    setShown(RotateButton, false, kOwner, "RotateButton");
}

// ---- completion ----

void BaseBuildLevelManager::CompleteDelay() {
    startRoutine(fireworks());
}

platform::Routine BaseBuildLevelManager::fireworks() {
    setShown(LevelCompleteCamera, true, kOwner, "LevelCompleteCamera");
    setShown(ItemButton, false, kOwner, "ItemButton");
    setShown(MenuButton, false, kOwner, "MenuButton");
    setShown(FireWorks, true, kOwner, "FireWorks");
    // ItemButton and MenuButton stay hidden through this wait; the lines after it bring them back
    // and also open ItemsPanel.
    co_await platform::wait(kFireworksSeconds);
    setShown(LevelCompleteCamera, false, kOwner, "LevelCompleteCamera");
    setShown(ItemButton, true, kOwner, "ItemButton");
    setShown(MenuButton, true, kOwner, "MenuButton");
    setShown(ItemsPanel, true, kOwner, "ItemsPanel");
    setShown(FireWorks, false, kOwner, "FireWorks");
}

void BaseBuildLevelManager::LastComplete() {
    startRoutine(completePanel());
}

platform::Routine BaseBuildLevelManager::completePanel() {
    // The wait comes first, so nothing changes on screen until it ends. fireworks shows ItemsPanel
    // at its end while this routine hides it, so when both run, the relation of kFireworksSeconds
    // to kCompletePanelSeconds decides whether the panel stays hidden.
    co_await platform::wait(kCompletePanelSeconds);
    setShown(Complete, true, kOwner, "Complete");
    setShown(ItemsPanel, false, kOwner, "ItemsPanel");
}

void BaseBuildLevelManager::InstPanell() {
    startRoutine(instructions());
}

platform::Routine BaseBuildLevelManager::instructions() {
    setShown(InstPanel, true, kOwner, "InstPanel");
    // The button is hidden for as long as the panel is up and returns when the panel goes.
    setShown(InstButtton, false, kOwner, "InstButtton");
    co_await platform::wait(kInstructionsSeconds);
    setShown(InstPanel, false, kOwner, "InstPanel");
    setShown(InstButtton, true, kOwner, "InstButtton");
}

// ---- pause, home, restart ----

void BaseBuildLevelManager::Pause() {
    platform::Time::setTimeScale(0);
    setShown(PuausePanel, true, kOwner, "PuausePanel");
}

void BaseBuildLevelManager::Resume() {
    platform::Time::setTimeScale(1);
    setShown(PuausePanel, false, kOwner, "PuausePanel");
}

void BaseBuildLevelManager::Home() {
    // Pause may have left the time scale at 0, so it is put back to 1 before the loading wait
    // begins. Restart does the same.
    platform::Time::setTimeScale(1);
    setShown(loadingScreen, true, kOwner, "loadingScreen");
    startRoutine(homeSequence());
}

platform::Routine BaseBuildLevelManager::homeSequence() {
    co_await platform::wait(kHomeSeconds);
    platform::SceneManager::loadScene(kHubBuildIndex);
}

void BaseBuildLevelManager::Restart() {
    platform::Time::setTimeScale(1);
    setShown(PuausePanel, false, kOwner, "PuausePanel");
    startRoutine(reloadSequence());
}

platform::Routine BaseBuildLevelManager::reloadSequence() {
    setShown(loadingScreen, true, kOwner, "loadingScreen");
    co_await platform::wait(Loadingdelay);
    std::shared_ptr<platform::AsyncOperation> op =
        platform::SceneManager::loadSceneAsync(gameObject().scene().name());
    if (!op) co_return;  // the loader logged why
    // The reload replaces this scene in the frame it is done, which ends this routine with it.
    while (!op->isDone() && !op->cancelled()) {
        // The text and the image are each optional, and the reload goes on without them.
        if (loading_Text) loading_Text->setText(loadProgressText(op->progress()));
        if (LoadingImage) LoadingImage->setFillAmount(op->progress());
        // Gives control back once per pass; without it the loop would hold the frame instead of
        // updating the display as the load advances.
        co_await platform::nextFrame();
    }
}

// ---- rewards, sound, progress ----

void BaseBuildLevelManager::WatchVideo() {
    // The callback holds a Ref instead of this because the scene can be gone when the video ends.
    // Both branches add the same kVideoCoins and only one of them runs, so a reward is paid once;
    // a change to the amount must be made in both.
    Ref<BaseBuildLevelManager> self = this;
    services::Ads::showRewardedVideo([self](bool rewarded) {
        if (BaseBuildLevelManager* manager = self.get())
            manager->OnCoinsRewarded(rewarded);
        else if (rewarded)
            shell::addStoredCoins(kVideoCoins);  // watched to the end: the coins are the player's
    });
}

void BaseBuildLevelManager::OnCoinsRewarded(bool rewarded) {
    if (rewarded) shell::addStoredCoins(kVideoCoins);
}

void BaseBuildLevelManager::ButtonClickSound() {
    platform::AudioSource* source = SfxMusic.get();
    if (!source) {
        platform::log::warn("{}: SfxMusic is not in the scene; no click", kOwner);
        return;
    }
    // The clip is set on each press, replacing whatever the source held before.
    source->clip = ButtonClick;
    source->play();
}

void BaseBuildLevelManager::ShowUnlockedItems() {
    totalLevelsUnlocked = platform::Prefs::getInt(kBuildProgressKey, 0);
    if (totalLevelsUnlocked < 0) return;
    int last = totalLevelsUnlocked;
    // Progress is an inclusive index: 0 uncovers button 0, and 3 uncovers buttons 0 to 3. With 11
    // buttons a progress of 15 is cut to 10, and with none last becomes -1 and the loop does not
    // run. totalLevelsUnlocked keeps the stored number, uncut.
    if (last >= static_cast<int>(ItemUnlock.size())) {
        platform::log::warn("{}: build progress {} runs past the {} item buttons; stopping at the last",
                            kOwner, totalLevelsUnlocked, ItemUnlock.size());
        last = static_cast<int>(ItemUnlock.size()) - 1;
    }
    for (int i = 0; i <= last; ++i) {
        // Hides the button's first child, so the order of children in the scene matters; a button
        // without children is left alone.
        GameObject* button = required(ItemUnlock, i, kOwner, "ItemUnlock");
        if (button && button->childCount() > 0) button->childAt(0)->setActive(false);
    }
}

void BaseBuildLevelManager::AddBuildProgress() {
    const int progress = platform::Prefs::getInt(kBuildProgressKey, 0);
    if (progress == INT_MAX) return;  // saturates instead of wrapping to a negative count
    // Changes the stored count only; the buttons follow when ShowUnlockedItems next runs.
    platform::Prefs::setInt(kBuildProgressKey, progress + 1);
}

}  // namespace basebuild
