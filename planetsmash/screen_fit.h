#pragma once
// The planet screens' two arrangements: the pieces listed here move to their narrow places
// while the rectangle of the object carrying this (the screen's UI root, kept on the safe
// area by the shared SafeAreaAnchorUpdater before it) is narrower than `narrowBelow` canvas
// units (a portrait phone), and back when it widens (a rotation or a resize).

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform::ui {
class RectTransform;
}

namespace planetsmash {

class ScreenFit : public platform::Component {
public:
    // Where a piece sits: anchor point of its parent (0..1), its pivot, the offset from the
    // anchor and its size, in canvas units.
    struct Spot {
        glm::vec2 anchor{0.5f, 0.5f};
        glm::vec2 pivot{0.5f, 0.5f};
        glm::vec2 offset{0, 0};
        glm::vec2 size{100, 100};
    };

    float narrowBelow = 900;

    // `piece` goes to `narrow` on narrow screens; the place the builder gave it so far is
    // its wide place.
    void onNarrow(platform::GameObject& piece, Spot narrow);
    bool narrow() const { return narrow_; }

protected:
    void update() override;

private:
    struct Piece {
        platform::Ref<platform::ui::RectTransform> rect;
        Spot wide, narrow;
    };
    std::vector<Piece> pieces_;
    bool narrow_ = false;
    bool placed_ = false;
};

}  // namespace planetsmash
