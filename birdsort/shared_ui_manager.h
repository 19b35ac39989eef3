#pragma once
// The persistent puzzle UI: one object that survives scene loads and carries the
// level-complete, pause and loading panels, the level sounds and the home, restart and
// next-level buttons. The level manager drives its panels and sounds.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace platform {
class AudioSource;
}

namespace birdsort {

class SharedUIManager : public platform::Component {
public:
    // The first instance; later instances stay ordinary objects of their scenes.
    static platform::Ref<SharedUIManager> Instance;

    // ---- scene data ----
    platform::Ref<platform::GameObject> levelCompletePanel;
    platform::Ref<platform::GameObject> _GamePausePanel;
    platform::Ref<platform::GameObject> loadingPanel;
    platform::Ref<platform::GameObject> nextLevelBtn;
    platform::Ref<platform::GameObject> watchVideo2X;
    platform::Ref<platform::GameObject> restartLvlButton;
    platform::Ref<platform::GameObject> fadeImage;
    platform::Ref<platform::AudioSource> lvlCompleteSound;
    platform::Ref<platform::AudioSource> birdsPickSound;
    platform::Ref<platform::AudioSource> BirdsFlyingeSound;
    int TotalScenes = 0;  // build index of the last level scene

    // ---- state ----
    int unlockedLevel = 0;  // copy of the unlocked level written by next

    // Handlers.
    void home();
    void RestartLevel();
    void ShowPausePanel();
    void next();
    void WatchRewardedVideo();
    void OnRewardedVideoResult(bool rewarded);

protected:
    void awake() override;

private:
    platform::Routine loadingCover();
};

// Shows or hides an object held by a Ref; an empty Ref is skipped.
void setShown(const platform::Ref<platform::GameObject>& object, bool shown);

}  // namespace birdsort
