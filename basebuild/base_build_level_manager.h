#pragma once
// The base-building scene's manager (build index 4): the rocket intro, the item panel with
// its chain of interactable item buttons, the choice of the item being built, the
// completion and fireworks sequences, pause, home, restart behind a loading screen, and a
// rewarded offer of 200 coins.
//
// Thirteen items, numbered 0 to 12, are built one after another; items 2, 4, 6, 8 and 10
// stay locked while their lock overlay (UnlockAds[k / 2 - 1], the first child of the
// item's button, shown and hidden by its rewarded unlock button) is active. The item being
// built is marked by the class-level flags of BuildItemRotator. Every wait is in scaled
// time. Entries the scene leaves out (short arrays, unset objects) are skipped with a log
// line.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/time/routine.h"

namespace platform {
class AudioSource;
}
namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace basebuild {

// "42%" for a load progress of 0.42: the integer part of progress x 100, then the suffix.
std::string loadProgressText(float progress);

class BaseBuildLevelManager : public platform::Component {
public:
    static constexpr int kItems = 13;
    static constexpr int kUnlockButtons = 14;  // the item buttons and one more
    static constexpr int kVideoLocks = 5;      // items 2, 4, 6, 8 and 10
    static constexpr double kIntroSeconds = 6;
    static constexpr double kFireworksSeconds = 8;
    static constexpr double kCompletePanelSeconds = 9;
    static constexpr double kInstructionsSeconds = 5;
    static constexpr double kHomeSeconds = 4;

    // The manager of the running scene; every manager takes it on its first frame.
    static inline platform::Ref<BaseBuildLevelManager> Instance;

    // ---- scene data ----
    platform::Ref<platform::GameObject> ItemsPanel;
    platform::Ref<platform::GameObject> BuildPanel;
    std::vector<platform::Ref<platform::GameObject>> BuildText;  // item k's instruction
    std::vector<platform::Ref<platform::GameObject>> Items;      // item k
    platform::Ref<platform::GameObject> RotateButton;
    // Entries 0 to 12 carry the item buttons; entry 13 a further button that becomes
    // interactable when item 12 is chosen.
    std::vector<platform::Ref<platform::GameObject>> ItemUnlock;
    int totalLevelsUnlocked = 0;  // the last value read from the build-progress key
    platform::Ref<platform::GameObject> loadingScreen;
    platform::Ref<platform::ui::Image> LoadingImage;  // optional
    float Loadingdelay = 0.5f;                        // seconds before the reload starts
    platform::Ref<platform::ui::Text> loading_Text;
    std::vector<platform::Ref<platform::Transform>> BuildingPositions;  // item k's target pose
    platform::Ref<platform::GameObject> ItemButton;
    platform::Ref<platform::GameObject> MenuButton;
    platform::Ref<platform::GameObject> LevelCompleteCamera;
    platform::Ref<platform::GameObject> FireWorks;
    platform::Ref<platform::GameObject> Complete;
    platform::Ref<platform::GameObject> StartBuild;
    platform::Ref<platform::GameObject> Start_Camera;
    platform::Ref<platform::GameObject> RocketParticles;
    platform::Ref<platform::GameObject> PuausePanel;
    platform::AudioClipRef ButtonClick;
    platform::Ref<platform::AudioSource> SfxMusic;
    platform::Ref<platform::GameObject> IntenetPanel;  // also shown when a locked item is chosen
    platform::Ref<platform::GameObject> InstPanel;
    platform::Ref<platform::GameObject> InstButtton;
    // Lock overlays of items 2, 4, 6, 8 and 10 (entry i belongs to item 2i + 2).
    std::vector<platform::Ref<platform::GameObject>> UnlockAds;

    // ---- handlers the scene binds ----
    void SelectItem(int temp);
    void SetPositions(int id);
    void OkayButton();
    void ButtonClickSound();
    void Home();
    void Restart();
    void Pause();
    void Resume();
    void WatchVideo();
    void CompleteDelay();
    void LastComplete();
    void InstPanell();

    // ---- operations no code calls (the scene may bind them) ----
    void BackToItems();
    void HideRotateButton();
    void ReplayIntro();
    // Hides the first child of the buttons up to the stored build progress.
    void ShowUnlockedItems();
    void AddBuildProgress();

    void OnCoinsRewarded(bool rewarded);

    // Whether item `k` is one of the video-locked ones whose overlay is up now.
    bool isLocked(int k) const;

protected:
    void start() override;

private:
    platform::Routine intro();
    platform::Routine fireworks();
    platform::Routine completePanel();
    platform::Routine instructions();
    platform::Routine homeSequence();
    platform::Routine reloadSequence();
    void setInteractable(int button, bool interactable);
};

}  // namespace basebuild
