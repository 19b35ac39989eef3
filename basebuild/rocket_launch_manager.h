#pragma once
// The rocket-launch scene's manager (build index 5): the choice of one of five rockets
// (rockets 2 to 5 stay locked until a rewarded video unlocks them), each rocket's own
// view, hint and launch button, home and restart behind the loading panel, resume, and a
// rewarded offer of 200 coins.
//
// The chosen rocket is marked by five class-level flags. Nothing clears them when the
// scene loads: after a restart or a return from the hub the rocket chosen last is still
// flagged (and the new shaker holds it on its pad) until another one is chosen.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace basebuild {

class RocketLaunchManager : public platform::Component {
public:
    static constexpr int kRockets = 5;
    // The impulse LaunchSelectedRocket gives, along the manager object's up axis.
    static constexpr float kLaunchImpulse = 100;
    // Seconds the loading panel shows before Home() loads the home scene (scaled time).
    static constexpr double kHomeDelay = 8;

    // The manager of the running scene; every manager takes it on its first frame.
    static inline platform::Ref<RocketLaunchManager> instance;
    // The chosen rocket (at most one set).
    static inline bool Rocket1 = false;
    static inline bool Rocket2 = false;
    static inline bool Rocket3 = false;
    static inline bool Rocket4 = false;
    static inline bool Rocket5 = false;
    // Flag of rocket `n` (1..5); an `n` outside that range asserts.
    static bool& rocketFlag(int n);

    // ---- scene data ----
    platform::Ref<platform::GameObject> RocketSelectionPanel;
    std::vector<platform::Ref<platform::GameObject>> RocketGrid;     // rocket n at n - 1
    std::vector<platform::Ref<platform::GameObject>> RocketHints;    // rocket n at n - 1
    std::vector<platform::Ref<platform::GameObject>> LaunchButtons;  // rocket n at n - 1
    // Lock overlays of rockets 2 to 5 (rocket n at n - 2); a rocket is locked while its
    // overlay is active.
    std::vector<platform::Ref<platform::GameObject>> UnlockAds;
    platform::Ref<platform::GameObject> LoadingPanel;
    platform::Ref<platform::GameObject> PausePanel;
    platform::Ref<platform::GameObject> Select_R;    // shown 12 s after a launch, by the shaker
    platform::Ref<platform::GameObject> NoInternet;  // also shown when a locked rocket is chosen

    // ---- handlers the scene binds ----
    void Rocket_One();
    void Rocket_Two();
    void Rocket_Three();
    void Rocket_Four();
    void Rocket_Five();
    void Home();
    void Restart();
    void Resume();
    // Does nothing: the scene opens the pause panel itself.
    void Pause() {}
    void WatchVideo();

    // ---- operations no code calls (the scene may bind them) ----
    // Each flagged rocket's body gets kLaunchImpulse along this object's up axis.
    void LaunchSelectedRocket();
    void HideAllRockets();

protected:
    void start() override;

private:
    void chooseRocket(int n);
    platform::Routine homeSequence();
};

}  // namespace basebuild
