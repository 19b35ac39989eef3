/*
 * Connects UI properties to the generic tween engine. Each accessor pairs a getter and a setter
 * that carry a property in a vec4, and the public functions pack the end value the same way and
 * pass it to to() with the matching accessor.
 */
#include "platform/ui/tweens.h"

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform::tween {

namespace {

// The cast is unchecked, so an accessor must only be used with the component type it names; the
// typed public functions ensure that.
template <class T>
T& as(Object& o) {
    return static_cast<T&>(o);
}

const Accessor kGraphicColor{4, [](Object& o) { return as<ui::Graphic>(o).color; },
                             [](Object& o, const glm::vec4& v) { as<ui::Graphic>(o).color = v; }};
// The alpha travels in x, and only that channel is written back, so the colour can change while a
// fade runs.
const Accessor kGraphicAlpha{1, [](Object& o) { return glm::vec4(as<ui::Graphic>(o).color.a, 0, 0, 0); },
                             [](Object& o, const glm::vec4& v) { as<ui::Graphic>(o).color.a = v.x; }};
const Accessor kGroupAlpha{1, [](Object& o) { return glm::vec4(as<ui::CanvasGroup>(o).alpha, 0, 0, 0); },
                           [](Object& o, const glm::vec4& v) { as<ui::CanvasGroup>(o).alpha = v.x; }};
const Accessor kAnchorMin{
    2, [](Object& o) { return glm::vec4(as<ui::RectTransform>(o).anchorMin(), 0, 0); },
    [](Object& o, const glm::vec4& v) { as<ui::RectTransform>(o).setAnchorMin(glm::vec2(v)); }};
const Accessor kAnchorMax{
    2, [](Object& o) { return glm::vec4(as<ui::RectTransform>(o).anchorMax(), 0, 0); },
    [](Object& o, const glm::vec4& v) { as<ui::RectTransform>(o).setAnchorMax(glm::vec2(v)); }};
// Packs the minimum into xy and the maximum into zw, so one tween moves both corners in a single
// setAnchors call.
const Accessor kAnchors{4,
                        [](Object& o) {
                            auto& r = as<ui::RectTransform>(o);
                            return glm::vec4(r.anchorMin(), r.anchorMax());
                        },
                        [](Object& o, const glm::vec4& v) {
                            as<ui::RectTransform>(o).setAnchors({v.x, v.y}, {v.z, v.w});
                        }};
// Only x and y carry data; the zeros fill up the vec4.
const Accessor kAnchoredPosition{
    2, [](Object& o) { return glm::vec4(as<ui::RectTransform>(o).anchoredPosition(), 0, 0); },
    [](Object& o, const glm::vec4& v) { as<ui::RectTransform>(o).setAnchoredPosition(glm::vec2(v)); }};
}  // namespace

Tween color(ui::Graphic& graphic, glm::vec4 end, float duration) {
    return to(graphic, kGraphicColor, end, duration);
}
Tween fade(ui::Graphic& graphic, float alpha, float duration) {
    return to(graphic, kGraphicAlpha, glm::vec4(alpha, 0, 0, 0), duration);
}
Tween fade(ui::CanvasGroup& group, float alpha, float duration) {
    return to(group, kGroupAlpha, glm::vec4(alpha, 0, 0, 0), duration);
}
Tween anchorMin(ui::RectTransform& rect, glm::vec2 end, float duration) {
    return to(rect, kAnchorMin, glm::vec4(end, 0, 0), duration);
}
Tween anchorMax(ui::RectTransform& rect, glm::vec2 end, float duration) {
    return to(rect, kAnchorMax, glm::vec4(end, 0, 0), duration);
}
// The packing must match kAnchors: minimum first, then maximum.
Tween anchors(ui::RectTransform& rect, glm::vec2 endMin, glm::vec2 endMax, float duration) {
    return to(rect, kAnchors, glm::vec4(endMin, endMax), duration);
}
Tween anchoredPosition(ui::RectTransform& rect, glm::vec2 end, float duration) {
    return to(rect, kAnchoredPosition, glm::vec4(end, 0, 0), duration);
}
// An Image converts to Graphic, so this picks the overload that fades the graphic's own alpha, not
// a group's.
Tween TweenImageFade(ui::Image& image, float alpha, float duration) {
    return fade(image, alpha, duration);
}

}  // namespace platform::tween
