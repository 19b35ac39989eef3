#pragma once
// Shapes shared by the ads mediation layer and the banner-view SDK.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace platform::services {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

enum class AdSize {
    Banner,           // 320 x 50 dp
    MediumRectangle,  // 300 x 250 dp
};

std::string_view toString(AdPosition position);
std::string_view toString(AdSize size);

// Size in density-independent pixels.
glm::vec2 adSizeDp(AdSize size);

// Pixels per dp on the current display: the shorter side of the screen over 720, the
// UI's reference height (so a banner keeps its share of the screen at any size).
float pixelsPerDp();

// Where an ad of `size` sits on the screen at `position` (x, y, w, h in bottom-left
// pixels), inside the safe area.
glm::vec4 adRect(AdPosition position, AdSize size);

}  // namespace platform::services
