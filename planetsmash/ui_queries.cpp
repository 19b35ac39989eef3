/*
 * Looks up the current event system on every call and answers null or false when there is none;
 * highlightSelected() builds on the same lookup.
 */
#include "planetsmash/ui_queries.h"

#include "platform/core/game_object.h"
#include "platform/log.h"
#include "platform/ui/event_system.h"

namespace planetsmash {

platform::GameObject* selectedUiObject() {
    platform::ui::EventSystem* events = platform::ui::EventSystem::current();
    return events ? events->currentSelectedGameObject() : nullptr;
}

bool pointerOverUi(int pointerId) {
    platform::ui::EventSystem* events = platform::ui::EventSystem::current();
    return events && events->isPointerOverGameObject(pointerId);
}

void highlightSelected(platform::GameObject* highlight, const char* who) {
    if (!highlight) return;
    platform::GameObject* pressed = selectedUiObject();
    if (!pressed) {
        platform::log::warn("{}: no UI object is selected; the highlight stays where it was", who);
        return;
    }
    // Moved before it is shown, so a hidden highlight appears directly on the pressed object and
    // not at its previous place.
    highlight->transform().setPosition(pressed->transform().position());
    highlight->setActive(true);
}

}  // namespace planetsmash
