/*
 * Moves registered UI pieces between a wide and a narrow place as the carrying object's width
 * crosses narrowBelow. onNarrow records both places for a piece, and update, run by the engine,
 * applies one set to them all only when the arrangement changes.
 */
#include "planetsmash/screen_fit.h"

#include "platform/core/game_object.h"
#include "platform/log.h"
#include "platform/ui/rect_transform.h"

namespace planetsmash {

namespace ui = platform::ui;

namespace {

void put(ui::RectTransform& r, const ScreenFit::Spot& s) {
    r.setAnchors(s.anchor, s.anchor);
    r.setPivot(s.pivot);
    r.setSizeDelta(s.size);
    r.setAnchoredPosition(s.offset);
}

}  // namespace

void ScreenFit::onNarrow(platform::GameObject& piece, Spot narrow) {
    ui::RectTransform* r = ui::rectOf(piece);
    if (!r) {
        platform::log::warn("planet screens: '{}' is not a UI object; it keeps its place", piece.name());
        return;
    }
    // The wide place is the one the builder gave; its anchors are one point.
    pieces_.push_back({r, {r->anchorMin(), r->pivot(), r->anchoredPosition(), r->sizeDelta()}, narrow});
}

void ScreenFit::update() {
    ui::RectTransform* self = ui::rectOf(gameObject());
    if (!self) return;
    const float width = self->rect().width;
    if (!(width > 0)) return;  // not laid out yet (a minimised window)
    // The limit itself counts as wide: at 900, a width of 899 is narrow and 900 is not.
    const bool narrow = width < narrowBelow;
    // placed_ lets the first measured width through even when it is wide, which narrow_ already
    // says by default.
    if (placed_ && narrow == narrow_) return;
    placed_ = true;
    narrow_ = narrow;
    for (const Piece& p : pieces_)
        if (ui::RectTransform* r = p.rect.get()) put(*r, narrow ? p.narrow : p.wide);
}

}  // namespace planetsmash
