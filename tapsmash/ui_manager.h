#pragma once
// The tap-smash screens (menu, settings, tutorial, HUD, game over) and the handlers
// their buttons are bound to. Switching screens slides the old panel out and the new
// one in by tweening their anchors on unscaled time.

#include <cstdint>

#include "platform/tween/tween.h"

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "tapsmash/flying_object.h"

namespace platform::ui {
class RectTransform;
class Text;
class Toggle;
}  // namespace platform::ui

namespace tapsmash {

enum class PanelTransitionType {
    FROM_RIGHT_TO_LEFT = 0,
    FROM_LEFT_TO_RIGHT = 1,
    FROM_UP_TO_DOWN = 2,
    FROM_DOWN_TO_UP = 3
};

struct CustomUIPanel {
    platform::Ref<platform::ui::RectTransform> panelContainer;
    float transitionDuration = 1;
    Ease transitionEase = Ease::OutBounce;
    PanelTransitionType transitionType = PanelTransitionType::FROM_UP_TO_DOWN;

    bool operator==(const CustomUIPanel& o) const { return panelContainer == o.panelContainer; }
};

// The anchors (min, max) a panel of this type sits at while off screen.
struct OffScreenAnchors {
    glm::vec2 min, max;
};
OffScreenAnchors offScreenAnchors(PanelTransitionType type);

class SmashUIManager : public platform::Component {
public:
    static inline platform::Ref<SmashUIManager> Instance;

    CustomUIPanel currentPanel, mainMenuPanel, settingsPanel, gameHUDPanel, gameOverPanel;
    platform::Ref<platform::ui::Toggle> musicToggle;
    platform::Ref<platform::ui::Text> numberOfGamesPlayedText, livesText, scoreText, scoreObtainedText,
        highScoreText;
    platform::Ref<platform::ui::RectTransform> tutorialPanel, newHighscoreText;
    bool letUserChooseTheSamePanel = false;
    bool enablePanelsTransitions = true;

    void SetScoreText(int score);
    void SetLivesText(int lives);
    void ShowTutorial(bool visible);
    void ShowGameOver(int score, int best, bool isNewBest);
    void HideGameOver();
    void ShowPanel(const CustomUIPanel& panel);

    // Button handlers bound by the scene.
    void UIButton_PlayButton();
    void UIButton_RetryButton();
    void UIButton_HomeButton();
    void UIButton_ContinueButton();
    void UIButton_Rate();
    void ShowSettings();
    void ShowMainMenu();
    void ShowGameHUD();
    void OnMusicToggleChanged();
    void OpenMoreGames();
    void CloseTutorial();

    bool switching() const { return sequence_.active(); }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void FinishPanelSwitch(CustomUIPanel next);
    void click();
    platform::tween::Sequence sequence_;
};

}  // namespace tapsmash
