/*
 * Switches registered objects between two stored placements according to the width of this
 * component's own rectangle. add records both placements, update compares the width with the
 * limit, and apply moves the targets when the answer changes.
 */
#include "platform/ui/narrow_layout.h"

#include "platform/log.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

namespace {

NarrowLayout::Placement placementOf(const RectTransform& r) {
    return {r.anchorMin(), r.anchorMax(), r.pivot(), r.anchoredPosition(), r.sizeDelta()};
}

void place(RectTransform& r, const NarrowLayout::Placement& p) {
    r.setAnchors(p.anchorMin, p.anchorMax);
    r.setPivot(p.pivot);
    r.setSizeDelta(p.size);
    r.setAnchoredPosition(p.position);
}

}  // namespace

void NarrowLayout::add(GameObject& target, Placement narrow) {
    RectTransform* r = rectOf(target);
    if (!r) {
        log::warn("NarrowLayout on '{}': '{}' has no RectTransform; left where it is", name(), target.name());
        return;
    }
    // The place the scene gave it is the wide arrangement.
    entries_.push_back({&target, placementOf(*r), narrow});
    // The wide placement is already saved above; moving the target first would record the narrow
    // one as wide.
    if (narrow_) place(*r, narrow);
}

void NarrowLayout::add(GameObject& target, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                       glm::vec2 size) {
    add(target, Placement{anchor, anchor, pivot, position, size});
}

void NarrowLayout::update() {
    RectTransform* own = rectOf(gameObject());
    if (!own) {
        if (!warned_) log::warn("NarrowLayout on '{}': the object has no RectTransform", name());
        warned_ = true;
        return;
    }
    const float width = own->rect().width;
    // A minimised window has no width: keep the arrangement it had.
    if (!(width > 0)) return;
    // A width equal to minWideWidth counts as wide.
    const bool narrow = width < minWideWidth;
    // Placements are written only on a crossing, so changes made to a target in between last until
    // the next one.
    if (narrow != narrow_) apply(narrow);
}

void NarrowLayout::apply(bool narrow) {
    narrow_ = narrow;
    for (Entry& e : entries_) {
        GameObject* g = e.target.get();
        // Entries whose target no longer resolves are skipped but stay in the list.
        if (!g) continue;
        if (RectTransform* r = rectOf(*g)) place(*r, narrow ? e.narrow : e.wide);
    }
}

}  // namespace platform::ui
