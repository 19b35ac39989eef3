/*
 * Connects property names used by animations to fields of UI components, as pairs of a getter and
 * a setter. Each call looks the component up on the object it is given, so no pointer is kept
 * between calls. An object without the component gives an empty value on reading and false on
 * writing, and nothing is changed.
 */
#include "platform/ui/anim_properties.h"

#include "platform/anim/properties.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace platform::anim {

namespace {

// G needs a color member that converts to and from glm::vec4. The lambdas capture nothing, so one
// pair serves every object.
template <class G>
ColorProperty graphicColor() {
    return {[](GameObject& g) -> std::optional<glm::vec4> {
                auto* c = g.getComponent<G>();
                return c ? std::optional(c->color) : std::nullopt;
            },
            [](GameObject& g, glm::vec4 v) {
                auto* c = g.getComponent<G>();
                if (c) c->color = v;
                return c != nullptr;
            }};
}

}  // namespace

void registerUiProperties() {
    // A local static is initialised once, even with several threads calling, so repeated calls
    // register nothing twice.
    static const bool done = [] {
        registerColorProperty("Graphic.color", graphicColor<ui::Graphic>());
        registerColorProperty("Image.color", graphicColor<ui::Image>());
        registerColorProperty("Text.color", graphicColor<ui::Text>());
        registerFloatProperty("CanvasGroup.alpha", {[](GameObject& g) -> std::optional<float> {
                                                        auto* c = g.getComponent<ui::CanvasGroup>();
                                                        return c ? std::optional(c->alpha) : std::nullopt;
                                                    },
                                                    [](GameObject& g, float v) {
                                                        auto* c = g.getComponent<ui::CanvasGroup>();
                                                        if (c) c->alpha = v;
                                                        return c != nullptr;
                                                    }});
        return true;
    }();
    (void)done;
}

}  // namespace platform::anim
