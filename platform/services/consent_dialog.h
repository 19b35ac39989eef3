#pragma once
// The consent form as the app draws it: a dialog over everything (Accept / Dismiss).
// While it is up the game is paused, as a phone pauses an app under a system dialog.
// Internal to the consent SDK stand-in. Main thread.

#include <functional>

#include "platform/services/consent.h"

namespace platform {
class GameObject;
}

namespace platform::services {

// Puts the dialog up (after any dialog already showing); `done` gets the user's choice.
void openConsentDialog(std::function<void(ConsentChoice)> done);

// The dialog showing now, for tests: null when none. Its "Accept" and "Dismiss" children
// are the buttons.
GameObject* consentDialogRoot();

}  // namespace platform::services
