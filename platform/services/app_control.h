#pragma once
// What the services may ask of the app they run in: pause it while an ad or a dialog
// covers the screen (as a device pauses a backgrounded app), resume it, and quit it. The
// composition root (platform/runtime) hands the engine's to installServices; without one
// (a bare World in a test) nothing pauses and a quit is a log line.

#include <string_view>

namespace platform::services {

class AppControl {
public:
    virtual ~AppControl() = default;
    // Pause reasons nest: the app runs again once every reason has been resumed.
    virtual void pause(std::string_view reason) = 0;
    virtual void resume(std::string_view reason) = 0;
    // Ends the app's main loop after this frame (preferences committed).
    virtual void quit() = 0;
};

// The control installServices was given, or null. Main thread.
AppControl* appControl();
// Sets (or, with null, clears) the control; the root clears it before its engine goes.
void setAppControl(AppControl* control);

}  // namespace platform::services
