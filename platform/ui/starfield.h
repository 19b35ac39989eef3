#pragma once
// The deep-space backdrop menus sit on: a vertical gradient (#0B1026 at the top to #1B2450
// at the bottom) with three parallax layers of stars drifting slowly (unscaled time, so it
// keeps moving while a game is paused) and twinkling. Drawn entirely by code; it takes no
// pointer events.

#include <cstdint>
#include <vector>

#include "platform/ui/graphic.h"

namespace platform::ui {

class Starfield : public Graphic {
public:
    Starfield();

    glm::vec4 topColor;
    glm::vec4 bottomColor;
    // Drift direction of the nearest layer in canvas units per second; farther layers move
    // at a fraction of it.
    glm::vec2 drift{-6, -2};
    std::uint32_t seed = 0x5ca1ab1e;

    void populate(UiMesh& mesh, float pixelScale) override;

private:
    struct Star {
        glm::vec2 pos;  // 0..1 of the rectangle
        float size;     // canvas units
        float brightness;
        float twinkleRate, twinklePhase;
        int layer;
    };
    void makeStars();
    std::vector<Star> stars_;
    std::uint32_t madeFor_ = 0;
};

}  // namespace platform::ui
