#pragma once
// Material behaviours: HoverAlphaHighlight dims a material while the pointer is over its
// object, TransparentMaterialSetter switches its renderer's material to alpha blending.

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/event_system.h"

namespace platform::render {
class Material;
}

namespace behaviours {

// While a pointer is over its object (UI pointer enter/exit: a UI element, or a collider
// under a camera that casts pointer rays into the world) the material's alpha is
// `selectedAlpha`, else `deselectedAlpha`. It dims only materials whose rendering-mode
// float is exactly 2 (fade); leaving always writes `deselectedAlpha`. Red, green and blue
// are the material's own from the first frame. `material` empty: the renderer's own copy.
class HoverAlphaHighlight : public platform::Component,
                            public platform::ui::PointerEnterHandler,
                            public platform::ui::PointerExitHandler {
public:
    std::shared_ptr<platform::render::Material> material;
    float selectedAlpha = 0.5f;
    float deselectedAlpha = 1;

    void onPointerEnter(platform::ui::PointerEventData& e) override;
    void onPointerExit(platform::ui::PointerEventData& e) override;

protected:
    void start() override;

private:
    platform::render::Material* target();

    glm::vec4 kept_{1};
    int modeId_ = 0;
    bool warned_ = false;
};

// On its first frame, makes the material of its object's renderer transparent: rendering
// mode 3, source-alpha / one-minus-source-alpha blending, no depth writes, the alpha-blend
// keyword alone, the transparent queue. It edits the renderer's own copy, so other
// renderers sharing the material asset keep drawing opaque.
class TransparentMaterialSetter : public platform::Component {
protected:
    void start() override;
};

}  // namespace behaviours
