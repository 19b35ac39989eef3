#pragma once
// The two UI questions the planet components ask, in one place: which UI object the event
// system has selected (the button just pressed), and whether a pointer is over the UI.

namespace platform {
class GameObject;
}

namespace planetsmash {

// The event system's selected object, or null (no event system, or nothing selected).
platform::GameObject* selectedUiObject();

// Whether the pointer is over a UI raycast target this frame: the default pointer (the mouse)
// for -1, else the touch with that finger id. False when the scene has no event system.
bool pointerOverUi(int pointerId = -1);

// Moves `highlight` onto the selected UI object and shows it. `who` names the caller in the
// log line written when nothing is selected (then the highlight is left alone).
void highlightSelected(platform::GameObject* highlight, const char* who);

}  // namespace planetsmash
