#pragma once
// Tweens of UI elements: graphic colour and alpha (Image, Text, RawImage), canvas-group alpha,
// rectangle anchors and anchored position. Each holds a Ref to the component it changes, so a
// destroyed element is never touched (see tween.h).

#include <glm/glm.hpp>

#include "platform/tween/tween.h"

namespace platform::ui {
class Graphic;
class Image;
class CanvasGroup;
class RectTransform;
}  // namespace platform::ui

namespace platform::tween {

// `Graphic::color` (rgba) or its alpha only.
Tween color(ui::Graphic& graphic, glm::vec4 end, float duration);
Tween fade(ui::Graphic& graphic, float alpha, float duration);
Tween fade(ui::CanvasGroup& group, float alpha, float duration);

// Rectangle anchors: the minimum, the maximum, or both at once (a panel sliding in keeps its
// size relative to the parent).
Tween anchorMin(ui::RectTransform& rect, glm::vec2 end, float duration);
Tween anchorMax(ui::RectTransform& rect, glm::vec2 end, float duration);
Tween anchors(ui::RectTransform& rect, glm::vec2 endMin, glm::vec2 endMax, float duration);
Tween anchoredPosition(ui::RectTransform& rect, glm::vec2 end, float duration);

// The names the game code uses for the library's everyday calls.
inline Tween TweenRectVectorFirst(ui::RectTransform& rect, glm::vec2 end, float duration) {
    return anchorMin(rect, end, duration);
}
inline Tween TweenRectVectorSecond(ui::RectTransform& rect, glm::vec2 end, float duration) {
    return anchorMax(rect, end, duration);
}
Tween TweenImageFade(ui::Image& image, float alpha, float duration);

}  // namespace platform::tween
