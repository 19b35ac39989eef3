#pragma once
// Start-up components of the tap-smash scenes: the first-run consent gate, the boot
// loader that opens the start scene, and the splash controller.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace tapsmash {

// Shows the app's own consent screen on the first run only, else the splash screen.
class ConsentGate : public platform::Component {
public:
    platform::Ref<platform::GameObject> consentScreen;
    platform::Ref<platform::GameObject> splashScreen;

    // The consent screen's two buttons; the choice itself is not stored.
    void ConsentChoiceOne();
    void ConsentChoiceTwo();

protected:
    void onEnable() override;

private:
    void showSplash();
};

// Opens the start scene by name on its first frame.
class BootSceneLoader : public platform::Component {
protected:
    void start() override;
};

// Starts the menu music in the splash scene.
class SplashSceneController : public platform::Component {
public:
    static inline platform::Ref<SplashSceneController> Instance;

protected:
    void awake() override;
    void start() override;

private:
    platform::Routine sequence();
};

}  // namespace tapsmash
