/*
 * Lays out a label's text on demand and turns the glyphs into quads. Drawing and layout queries
 * share one cached layout, kept with the inputs it was made from and rebuilt when one differs. The
 * preferred-size queries measure a copy of the settings and leave the cache alone.
 */
#include "platform/ui/text.h"

#include "platform/ui/canvas.h"

namespace platform::ui {

bool Text::stale(const Rect& r, float pixelScale) const {
    return !laidValid_ || laidRect_ != r || pixelScale != laidSettings_.pixelScale || text_ != laidText_ ||
           !(settings == laidSettings_);
}

const TextLayout& Text::layout(float pixelScale) {
    Rect r = rectTransform().rect();
    // The scale is the canvas's, whatever the field held.
    settings.pixelScale = pixelScale;
    if (stale(r, pixelScale)) {
        // A failed layout is cached as empty too, so it is not tried again until an input changes.
        if (!layoutText(text_, r, settings, layout_)) layout_.clear();
        laidText_ = text_;
        laidSettings_ = settings;
        laidRect_ = r;
        laidValid_ = true;
    }
    return layout_;
}

const TextLayout& Text::layout() {
    Canvas* c = canvas();
    return layout(c ? c->pixelsPerUnit() : 1.0f);
}

float Text::preferredWidth() {
    Canvas* c = canvas();
    TextSettings s = settings;
    s.pixelScale = c ? c->pixelsPerUnit() : 1.0f;
    return measureText(text_, s).x;
}

float Text::preferredHeight() {
    Canvas* c = canvas();
    TextSettings s = settings;
    s.pixelScale = c ? c->pixelsPerUnit() : 1.0f;
    TextLayout l;
    Rect r = rectTransform().rect();
    // Practically unlimited height, with best fit off, gives the height the text needs when laid
    // out at the current width and its set font size.
    r.height = 1e9f;
    s.verticalOverflow = VerticalWrap::Overflow;
    s.bestFit = false;
    if (!layoutText(text_, r, s, l, false)) return 0;
    return l.extent.y;
}

bool Text::meshKey(std::uint64_t& key) const {
    // The layout is made from these and the rectangle and scale (which the pass compares);
    // the canvas scale overwrites settings.pixelScale, so it is left out.
    MeshKey k;
    k.add(text_).add(settings.font).add(settings.fontSize).add(settings.alignment);
    k.add(settings.horizontalOverflow).add(settings.verticalOverflow).add(settings.lineSpacing);
    k.add(settings.bestFit).add(settings.minSize).add(settings.maxSize);
    key = k.value();
    return true;
}

void Text::populate(UiMesh& mesh, float pixelScale) {
    const TextLayout& l = layout(pixelScale);
    // Without a font face there are no glyph pages to draw from.
    if (!l.face) return;
    for (const LaidGlyph& g : l.glyphs) mesh.addQuad(l.face->page(g.page), g.min, g.max, g.uv, color);
}

}  // namespace platform::ui
