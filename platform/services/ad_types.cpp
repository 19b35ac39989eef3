/*
 * Names ad positions and sizes for the log and works out where an ad goes on the screen. adRect
 * scales a size in dp by a factor read from the display, then places it against the edges of the
 * safe area. Nothing is cached, so a rectangle kept by a caller goes stale when the display or its
 * safe area changes.
 */
#include "platform/services/ad_types.h"

#include <algorithm>

#include "platform/core/display.h"

namespace platform::services {

std::string_view toString(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
    }
    return "?";
}

std::string_view toString(AdSize s) {
    switch (s) {
        case AdSize::Banner:
            return "Banner";
        case AdSize::MediumRectangle:
            return "MediumRectangle";
    }
    return "?";
}

glm::vec2 adSizeDp(AdSize s) {
    return s == AdSize::Banner ? glm::vec2(320, 50) : glm::vec2(300, 250);
}

float pixelsPerDp() {
    const glm::ivec2 size = Display::size();
    const int shorter = std::min(size.x, size.y);
    // A display that reports no size gives 1, so ads keep their dp size and do not shrink to
    // nothing. A 1080 x 1920 screen gives 1080 / 720 = 1.5.
    return shorter > 0 ? static_cast<float>(shorter) / 720.0f : 1.0f;
}

glm::vec4 adRect(AdPosition p, AdSize s) {
    const SafeArea safe = Display::safeArea();
    const glm::vec2 size = adSizeDp(s) * pixelsPerDp();
    const float left = safe.position.x, bottom = safe.position.y;
    // right and top are where the ad's own lower-left corner goes, so its size is taken off. With
    // a 1080 x 1920 screen that is all safe area, a banner is 480 x 75 pixels, centre is 300 and
    // top is 1845.
    const float right = safe.position.x + safe.size.x - size.x;
    const float top = safe.position.y + safe.size.y - size.y;
    const float centre = safe.position.x + (safe.size.x - size.x) * 0.5f;
    glm::vec2 at{centre, top};
    switch (p) {
        case AdPosition::Top:
            at = {centre, top};
            break;
        case AdPosition::Bottom:
            at = {centre, bottom};
            break;
        case AdPosition::TopLeft:
            at = {left, top};
            break;
        case AdPosition::TopRight:
            at = {right, top};
            break;
        case AdPosition::BottomLeft:
            at = {left, bottom};
            break;
        case AdPosition::BottomRight:
            at = {right, bottom};
            break;
    }
    return {at.x, at.y, size.x, size.y};
}

}  // namespace platform::services
