/*
 * Moves the interface between panels and passes button presses on to the game, the sound manager
 * and the platform services. A panel switch first lands any slide still running, then either swaps
 * at once or builds a sequence: the current panel's anchors move off screen, FinishPanelSwitch
 * swaps the two, and the new panel's anchors move until it fills its parent. currentPanel changes
 * at the swap, not at the request, and sequence_ is held until the slide completes. The tutorial
 * and game-over panels are shown and hidden directly, without touching currentPanel.
 */
#include "tapsmash/ui_manager.h"

#include <string>

#include "platform/core/singleton.h"
#include "platform/core/lookup.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ads.h"
#include "platform/services/app_services.h"
#include "platform/services/loading_screen.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "tapsmash/constants.h"
#include "tapsmash/game_manager.h"
#include "tapsmash/prefs_store.h"
#include "tapsmash/sound_manager.h"

namespace tapsmash {

namespace log = platform::log;
namespace tween = platform::tween;
using platform::ui::RectTransform;

// Anchors from 0 to 1 fill the parent, so each result is that rectangle moved by one whole parent
// size: {1, 0} to {2, 1} lies just beyond the right edge. The same place serves for entering and
// leaving, so a FROM_RIGHT_TO_LEFT panel also goes out to the right.
OffScreenAnchors offScreenAnchors(PanelTransitionType type) {
    switch (type) {
        case PanelTransitionType::FROM_RIGHT_TO_LEFT:
            return {{1, 0}, {2, 1}};
        case PanelTransitionType::FROM_LEFT_TO_RIGHT:
            return {{-1, 0}, {0, 1}};
        case PanelTransitionType::FROM_UP_TO_DOWN:
            return {{0, 1}, {1, 2}};
        case PanelTransitionType::FROM_DOWN_TO_UP:
            return {{0, -1}, {1, 0}};
    }
    // A value outside the enum ends here: both corners meet at the parent's top right, so the
    // panel shrinks towards that point instead of sliding.
    return {{1, 1}, {1, 1}};
}

namespace {

// An unassigned reference is skipped, so a scene may leave out panels it does not use.
void setShown(const platform::Ref<RectTransform>& rect, bool shown) {
    if (rect) rect->gameObject().setActive(shown);
}

// Moves one corner only. A slide needs a pair of these with the same duration and ease, one for
// each corner, or the panel would change size on the way. The lambdas hold a reference and test it
// on each call, so once the panel is gone the getter yields zeros and the setter does nothing.
tween::Tween anchorTween(RectTransform& rect, bool maxCorner, glm::vec2 end, float duration, Ease ease) {
    platform::Ref<RectTransform> r(&rect);
    auto get = [r, maxCorner]() -> glm::vec2 {
        if (!r) return {};
        return maxCorner ? r->anchorMax() : r->anchorMin();
    };
    auto set = [r, maxCorner](glm::vec2 v) {
        if (!r) return;
        if (maxCorner)
            r->setAnchorMax(v);
        else
            r->setAnchorMin(v);
    };
    tween::Tween t =
        tween::to(std::function<glm::vec2()>(get), std::function<void(glm::vec2)>(set), end, duration);
    t.setTarget(rect).setEase(ease);
    return t;
}

}  // namespace

void SmashUIManager::awake() {
    (void)platform::claimSingleton(Instance, *this,
                                   {platform::OnDuplicate::DestroyObject, platform::Lifetime::Scene},
                                   "tap-smash UI manager");
}

void SmashUIManager::start() {
    platform::services::AppServices::setScreenSleep(platform::services::SleepTimeout::NeverSleep);
    platform::Time::setTimeScale(1);
    ShowTutorial(true);
    // The toggle shows the saved setting; set quietly, so opening the menu changes nothing.
    if (musicToggle)
        musicToggle->setIsOnWithoutNotify(platform::Prefs::getInt(SmashConstants::kSoundKey, 0) == 1);
    if (numberOfGamesPlayedText)
        numberOfGamesPlayedText->setText(SmashConstants::kGamesPlayedPrefix +
                                         std::to_string(SmashPrefsStore::GetGamesPlayed()));
    // Needs the sound manager's awake to have run, but not its start: PlayMusic does not depend on
    // the volume, which is applied separately.
    if (auto* sound = SmashSoundManager::Instance.get()) sound->PlayMusic(sound->menuBackgroundMusic);
}

void SmashUIManager::update() {
    // Tests whether the key is held, so quit is called on each frame until it is released.
    if (platform::Input::getKey(platform::Key::Escape)) platform::services::AppServices::quit();
}

void SmashUIManager::SetLivesText(int lives) {
    if (livesText) livesText->setText(SmashConstants::kLivesPrefix + std::to_string(lives));
}

void SmashUIManager::SetScoreText(int score) {
    if (scoreText) scoreText->setText(std::to_string(score));
}

void SmashUIManager::ShowTutorial(bool visible) {
    setShown(tutorialPanel, visible);
}

void SmashUIManager::ShowGameOver(int score, int best, bool isNewBest) {
    if (scoreObtainedText) scoreObtainedText->setText(std::to_string(score));
    if (highScoreText) highScoreText->setText(std::to_string(best));
    // Set either way, so a label left visible by an earlier result is hidden again.
    setShown(newHighscoreText, isNewBest);
    setShown(gameOverPanel.panelContainer, true);
}

void SmashUIManager::HideGameOver() {
    setShown(gameOverPanel.panelContainer, false);
}

// The leaving half takes the current panel's duration and ease, the entering half those of the new
// one. With the default of 1 second each, the swap comes after 1 second and the slide ends after
// 2.
void SmashUIManager::ShowPanel(const CustomUIPanel& requested) {
    // Landing a running slide assigns currentPanel, so a reference to that field would change its
    // value halfway through this method.
    const CustomUIPanel panel = requested;  // the argument may be one of our own fields
    // A switch asked for during a slide lands the running one first, so the panels never
    // end up half-moved or both hidden, and the current panel is the one on screen.
    if (sequence_) {
        // complete() fires the callbacks, and the final one empties sequence_. The local handle
        // keeps the sequence being completed from being reset during its own call.
        tween::Sequence running = sequence_;
        sequence_ = {};
        running.complete();
    }
    // Equality looks at the container alone, so a different duration or direction does not make a
    // different panel. Since the running slide has landed by now, asking again for the panel that
    // was sliding in just finishes that slide.
    if (!letUserChooseTheSamePanel && panel == currentPanel) return;
    if (!panel.panelContainer) {
        log::error("tap-smash UI: the panel to show has no container");
        return;
    }
    if (!enablePanelsTransitions) {
        // Hidden before the other is shown, so choosing the same panel again leaves it visible.
        setShown(currentPanel.panelContainer, false);
        setShown(panel.panelContainer, true);
        currentPanel = panel;
        return;
    }
    tween::Sequence seq = tween::sequence();
    // Keeps slides moving while the time scale is 0, as in a paused game.
    seq.setUnscaled(true);
    if (RectTransform* current = currentPanel.panelContainer.get()) {
        const OffScreenAnchors out = offScreenAnchors(currentPanel.transitionType);
        seq.append(anchorTween(*current, true, out.max, currentPanel.transitionDuration,
                               currentPanel.transitionEase));
        tween::Tween leaveMin = anchorTween(*current, false, out.min, currentPanel.transitionDuration,
                                            currentPanel.transitionEase);
        // Tied to the end of the leaving half, so the swap falls between the two halves. The panel
        // is captured by value because ShowPanel has long returned by then, and the manager by
        // reference because it may be gone.
        leaveMin.onComplete([self = platform::Ref<SmashUIManager>(this), panel] {
            if (self) self->FinishPanelSwitch(panel);
        });
        seq.join(leaveMin);
    } else {
        // With nothing to slide out, the swap happens now and the sequence holds just the entering
        // half.
        FinishPanelSwitch(panel);
    }
    // No start value is given; it comes through the getter and has to be read after
    // FinishPanelSwitch has put the panel off screen, otherwise there would be no distance to
    // cover.
    seq.append(
        anchorTween(*panel.panelContainer, true, {1, 1}, panel.transitionDuration, panel.transitionEase));
    seq.join(
        anchorTween(*panel.panelContainer, false, {0, 0}, panel.transitionDuration, panel.transitionEase));
    seq.onComplete([self = platform::Ref<SmashUIManager>(this)] {
        if (self) self->sequence_ = {};
    });
    sequence_ = seq;
}

void SmashUIManager::FinishPanelSwitch(CustomUIPanel next) {
    const OffScreenAnchors in = offScreenAnchors(next.transitionType);
    // Placed off screen while still hidden, so the panel does not flash up in its final position
    // first.
    if (next.panelContainer) next.panelContainer->setAnchors(in.min, in.max);
    // When a panel is chosen again it is both the old and the new one, so it is not switched off
    // and on.
    if (!(next == currentPanel)) setShown(currentPanel.panelContainer, false);
    setShown(next.panelContainer, true);
    currentPanel = next;
}

void SmashUIManager::click() {
    if (auto* sound = SmashSoundManager::Instance.get())
        sound->PlayFx(sound->buttonClickSound);
    else
        log::warn("tap-smash UI: no sound manager for the click");
}

void SmashUIManager::UIButton_PlayButton() {
    if (auto* gm = SmashGameManager::Instance.get())
        gm->StartGame(false);
    else
        log::error("tap-smash UI: no game manager to start a game");
    // Outside the branch above, so the press is heard even when no game could be started.
    if (auto* sound = SmashSoundManager::Instance.get()) sound->PlayFx(sound->buttonClickSound);
}

void SmashUIManager::UIButton_RetryButton() {
    platform::services::LoadingScreen::loadScene(SmashConstants::kGameScene);
    platform::services::Ads::showInterstitial();
}

void SmashUIManager::UIButton_HomeButton() {
    platform::services::LoadingScreen::loadScene(SmashConstants::kHomeScene);
}

void SmashUIManager::UIButton_ContinueButton() {
    log::error("tap-smash UI: continuing a game is not offered from this button");
    click();
}

void SmashUIManager::UIButton_Rate() {
    click();
}

void SmashUIManager::ShowSettings() {
    ShowPanel(settingsPanel);
    // Heard even when ShowPanel returns without switching.
    click();
}

void SmashUIManager::ShowMainMenu() {
    ShowPanel(mainMenuPanel);
    click();
}

void SmashUIManager::ShowGameHUD() {
    ShowPanel(gameHUDPanel);
}

// Reads the toggle after it has changed and lets the sound manager save and apply the result. The
// quiet set in start keeps this from running when the menu opens.
void SmashUIManager::OnMusicToggleChanged() {
    auto* sound = SmashSoundManager::Instance.get();
    if (!sound) {
        log::warn("tap-smash UI: no sound manager for the music toggle");
        return;
    }
    if (!musicToggle) {
        log::warn("tap-smash UI: no music toggle to read");
        return;
    }
    sound->SetSoundEnabled(musicToggle->isOn());
}

void SmashUIManager::OpenMoreGames() {
    click();
    if (auto* config = SmashGameConfig::Instance.get()) {
        platform::services::AppServices::openUrl(config->URL_ANDROID_MORE_GAMES);
        return;
    }
    log::error("tap-smash UI: no game configuration; opening the default more-games link");
    platform::services::AppServices::openUrl(SmashConstants::kMoreGamesUrl);
}

void SmashUIManager::CloseTutorial() {
    if (auto* gm = SmashGameManager::Instance.get())
        gm->CloseTutorialAndStart();
    else
        log::error("tap-smash UI: no game manager to start after the tutorial");
}

}  // namespace tapsmash
