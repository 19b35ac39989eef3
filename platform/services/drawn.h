#pragma once
// What the drawn stand-ins (loading screen, ad overlay, banner placeholders, consent
// dialog) share: a persistent screen-space canvas of their own above the game's, and
// presses read straight from the input state (their frames may be paused ones, when the
// UI's event system does not run).

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace platform::services::drawn {

// A root object in the persistent scene carrying a screen-space overlay canvas at
// `sortingOrder` (and a CanvasGroup for fading); starts inactive.
GameObject& overlayRoot(const std::string& name, int sortingOrder);

// True in the frame a press that began inside `rect` is released inside it (mouse or
// first touch). Call once per frame per rect; `armed` keeps the press between frames.
bool released(const ui::RectTransform& rect, bool& armed);

}  // namespace platform::services::drawn

namespace platform::services {
// Installs the drawing of shown banner views in the current world (main thread).
void ensureBannerPlaceholders();
}  // namespace platform::services
