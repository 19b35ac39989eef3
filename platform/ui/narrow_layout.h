#pragma once
// Rearranges a screen for narrow safe areas (portrait phones and tablets): the scene builds
// its wide arrangement, lists the pieces that move and where they go when the safe area is
// thinner than `minWideWidth` canvas units, and this component switches between the two
// whenever the width crosses that line (a rotation or a resize).

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace platform::ui {

class NarrowLayout : public Component {
public:
    struct Placement {
        glm::vec2 anchorMin{0.5f, 0.5f};
        glm::vec2 anchorMax{0.5f, 0.5f};
        glm::vec2 pivot{0.5f, 0.5f};
        glm::vec2 position{0, 0};
        glm::vec2 size{100, 100};
    };

    // Widths below this (canvas units of this object's own rectangle) use the narrow places.
    float minWideWidth = 912;

    // `target` goes to `narrow` on narrow screens and back to where the scene put it otherwise.
    void add(GameObject& target, Placement narrow);
    // Every target's anchors at one point, as the scene builders place things.
    void add(GameObject& target, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);

    bool isNarrow() const { return narrow_; }

protected:
    void update() override;

private:
    struct Entry {
        Ref<GameObject> target;
        Placement wide;
        Placement narrow;
    };
    void apply(bool narrow);

    std::vector<Entry> entries_;
    bool narrow_ = false;
    bool warned_ = false;
};

}  // namespace platform::ui
