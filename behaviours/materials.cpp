/*
 * Changes materials at run time from component callbacks. The highlight reads its material's
 * colour once in start(); the pointer handlers then write that stored colour back with only the
 * alpha replaced, so colour changes made elsewhere are overwritten. The transparency setter does
 * all its work in one start() call and keeps no state.
 */
#include "behaviours/materials.h"

#include "behaviours/constants.h"
#include "behaviours/warn_once.h"
#include "platform/log.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace behaviours {

namespace pf = platform;
namespace render = platform::render;

// ---- HoverAlphaHighlight ----

render::Material* HoverAlphaHighlight::target() {
    if (material) return material.get();
    // Resolved again on each call, so a material assigned later is used from the next pointer
    // event, with the colour kept from start().
    if (auto* renderer = getComponent<render::Renderer>()) return &renderer->material();
    warnOnce(warned_, "HoverAlphaHighlight", *this, "no material and no renderer to highlight");
    return nullptr;
}

void HoverAlphaHighlight::start() {
    modeId_ = render::Material::propertyToId(kRenderingModeProperty);
    render::Material* m = target();
    if (!m) return;
    kept_ = m->color();
    kept_.a = deselectedAlpha;
    m->setColor(kept_);
}

void HoverAlphaHighlight::onPointerEnter(pf::ui::PointerEventData&) {
    render::Material* m = target();
    // The comparison is exact: a mode of 2.001 does not dim. modeId_ holds the property's id only
    // once start() has run.
    if (!m || m->getFloat(modeId_) != 2.f) return;
    kept_.a = selectedAlpha;
    m->setColor(kept_);
}

void HoverAlphaHighlight::onPointerExit(pf::ui::PointerEventData&) {
    render::Material* m = target();
    if (!m) return;
    kept_.a = deselectedAlpha;
    m->setColor(kept_);
}

// ---- TransparentMaterialSetter ----

void TransparentMaterialSetter::start() {
    auto* renderer = getComponent<render::Renderer>();
    if (!renderer) {
        pf::log::warn("TransparentMaterialSetter on '{}': no renderer on the object", name());
        return;
    }
    render::Material& m = renderer->material();
    m.setFloat(kRenderingModeProperty, 3);
    m.setInt(kSourceBlendProperty, static_cast<int>(render::BlendMode::SrcAlpha));
    m.setInt(kDestinationBlendProperty, static_cast<int>(render::BlendMode::OneMinusSrcAlpha));
    m.setInt(kDepthWriteProperty, 0);
    m.disableKeyword(kAlphaTestKeyword);
    m.enableKeyword(kAlphaBlendKeyword);
    m.disableKeyword(kAlphaPremultiplyKeyword);
    m.setRenderQueue(render::RenderQueue::Transparent);
}

}  // namespace behaviours
