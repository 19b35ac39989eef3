#pragma once
// The screen as UI code sees it: size, DPI, orientation and the safe area, read from the
// engine's Display record (pixels, origin at the bottom-left). On the desktop the safe area
// is the whole window unless a setting or a test overrides it.

#include <optional>

#include <glm/vec2.hpp>

#include "platform/core/display.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

enum class ScreenOrientation { Portrait, LandscapeLeft };

class Screen {
public:
    static int width() { return Display::width(); }
    static int height() { return Display::height(); }
    static float dpi() { return Display::dpi(); }
    // Landscape when the surface is at least as wide as it is high; a resize that swaps
    // that is what a device rotation looks like here.
    static ScreenOrientation orientation() {
        return width() >= height() ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    }
    // The safe area in pixels (x, y = its bottom-left corner).
    static Rect safeArea() {
        SafeArea a = Display::safeArea();
        return {a.position.x, a.position.y, a.size.x, a.size.y};
    }
};

struct Anchors {
    glm::vec2 min{0, 0};
    glm::vec2 max{1, 1};
    bool operator==(const Anchors&) const = default;
};

// The anchors that make a rectangle with zero offsets cover `safe` on a screen of `screen`
// pixels: min = (x / width, y / height), max = ((x + w) / width, (y + h) / height).
// A screen with no width or height gives nothing: the caller keeps its anchors.
std::optional<Anchors> safeAreaAnchors(const Rect& safe, glm::vec2 screen);

// Applies safeAreaAnchors for the current screen to `rect`, leaving its offsets alone.
// Returns false (and changes nothing) when the screen has no size.
bool fitToSafeArea(RectTransform& rect);

}  // namespace platform::ui
