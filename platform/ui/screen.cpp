/*
 * Turns the safe area into anchors, as fractions of the screen size, and writes them to a
 * rectangle only when they differ.
 */
#include "platform/ui/screen.h"

namespace platform::ui {

std::optional<Anchors> safeAreaAnchors(const Rect& safe, glm::vec2 screen) {
    // The negated form turns away NaN as well as zero and negative sizes.
    if (!(screen.x > 0) || !(screen.y > 0)) return std::nullopt;
    Anchors a;
    a.min = {safe.x / screen.x, safe.y / screen.y};
    a.max = {(safe.x + safe.width) / screen.x, (safe.y + safe.height) / screen.y};
    return a;
}

bool fitToSafeArea(RectTransform& rect) {
    auto a = safeAreaAnchors(Screen::safeArea(),
                             {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    if (!a) return false;
    if (rect.anchorMin() != a->min || rect.anchorMax() != a->max) rect.setAnchors(a->min, a->max);
    return true;
}

}  // namespace platform::ui
