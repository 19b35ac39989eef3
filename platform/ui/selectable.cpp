/*
 * Turns pointer events into widget state, tint and value changes. Pointer handlers record what the
 * pointer does, currentState reduces that and the interactable flags to one state, and applyState
 * fades the target graphic to its colour; update repeats this when the state changed without an
 * event. Button and Toggle add a guarded click on top. Slider sends value changes through one
 * clamping setter, which places the fill and handle by their anchors before it tells listeners.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace platform::ui {

// ---- Selectable --------------------------------------------------------------------------

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
    applyState(true);
}

void Selectable::onEnable() {
    applyState(true);
}

// Drops the pointer state, since the matching exit or release may not arrive while disabled, and
// returns the graphic to its normal colour at once.
void Selectable::onDisable() {
    pointerInside_ = 0;
    pointerDown_ = false;
    if (Graphic* g = targetGraphic.get()) g->crossFadeColor(colors.normalColor * colors.colorMultiplier, 0);
    shownValid_ = false;
}

void Selectable::update() {
    // Picks up CanvasGroup and interactable changes made by other code.
    if (!shownValid_ || currentState() != shown_) applyState(false);
}

void Selectable::setInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    // Forgets the press, so a widget made interactable again while the pointer is still held
    // doesn't come back as Pressed.
    if (!v) pointerDown_ = false;
    applyState(false);
}

bool Selectable::groupsInteractable() const {
    const std::uint64_t now = gameObject().scene().world().hierarchyVersion();
    // The walk up the tree runs only when the hierarchy version moved; groupsSeen_ starts at the
    // largest 64-bit value so that the first call builds the list. The interactable flags are read
    // afresh below, as they can change without a hierarchy change.
    if (now != groupsSeen_) {
        groupsSeen_ = now;
        groups_.clear();
        for (const GameObject* g = &gameObject(); g; g = g->parentObject())
            for (auto& c : g->components())
                if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled())
                    groups_.push_back(group);
    }
    for (const CanvasGroup* group : groups_)
        if (!group->interactable) return false;
    return true;
}

bool Selectable::isInteractable() const {
    // As groupStateOf(gameObject()).interactable, without walking the tree every frame.
    return interactable_ && groupsInteractable();
}

// The order of the tests is the priority: Disabled hides a press, and a press outranks hovering,
// so a pointer that slides off while held still shows Pressed.
SelectionState Selectable::currentState() const {
    if (!isInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_ > 0) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::applyState(bool instant) {
    shown_ = currentState();
    shownValid_ = true;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    glm::vec4 c = colors.normalColor;
    switch (shown_) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    // The multiplier scales alpha along with the colour: the default disabled alpha of 0.5 with a
    // multiplier of 2 is passed on as 1.
    g->crossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration);
}

void Selectable::select() {
    if (auto* es = EventSystem::current()) es->setSelectedGameObject(&gameObject());
}

void Selectable::onPointerEnter(PointerEventData&) {
    ++pointerInside_;
    applyState(false);
}

void Selectable::onPointerExit(PointerEventData&) {
    // Held at zero because onDisable clears the count: enter (1), disable (0), then a late exit
    // must not leave -1, which would swallow the next enter.
    pointerInside_ = std::max(0, pointerInside_ - 1);
    applyState(false);
}

void Selectable::onPointerDown(PointerEventData&) {
    if (isInteractable()) select();
    pointerDown_ = true;
    applyState(false);
}

void Selectable::onPointerUp(PointerEventData&) {
    pointerDown_ = false;
    applyState(false);
}

// ---- Button ------------------------------------------------------------------------------

void Button::onPointerClick(PointerEventData&) {
    press();
}

void Button::press() {
    // isInteractable looks at the own flag and the canvas groups, so the active state is asked for
    // separately. Calls from code pass the same test as clicks.
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke();
}

// ---- Toggle ------------------------------------------------------------------------------

void Toggle::awake() {
    Selectable::awake();
    showGraphic();
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->crossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0);
}

// State and graphic change before listeners run, so a listener sees the new value. Setting the
// same value again returns early, which also stops two toggles that mirror each other from calling
// back and forth forever.
void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    showGraphic();
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::onPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    setIsOn(!isOn_);
}

// ---- Slider ------------------------------------------------------------------------------

void Slider::awake() {
    Selectable::awake();
    value_ = clampValue(value_);
    updateVisuals();
}

// Accepts bounds in either order, since std::clamp requires the lower one first. NaN becomes the
// lower bound; it would pass through the clamp and never compare equal in `set`. Halves round away
// from zero, so 2.5 gives 3.
float Slider::clampValue(float v) const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::set(float v, bool notify) {
    float nv = clampValue(v);
    // An unchanged value still needs redrawing because the range may have moved: 5 in 0..10 sits
    // at 0.5, but at 0.25 once the maximum is 20. No event is raised for that.
    if (nv == value_) {
        updateVisuals();
        return;
    }
    value_ = nv;
    updateVisuals();
    if (notify) onValueChanged.invoke(nv);
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::setMinValue(float v) {
    min_ = v;
    set(value_, true);
}
// Fits the current value to the new bound and notifies if it moved: 8 with the maximum lowered to
// 5 becomes 5.
void Slider::setMaxValue(float v) {
    max_ = v;
    set(value_, true);
}
void Slider::setWholeNumbers(bool v) {
    whole_ = v;
    set(value_, true);
}

float Slider::normalizedValue() const {
    // Equal bounds leave no span to divide by, so the slider counts as empty.
    if (min_ == max_) return 0;
    return math::inverseLerp(min_, max_, value_);
}

void Slider::setNormalizedValue(float n) {
    // The signed span keeps a reversed range working: from 10 to 0, n = 0.25 gives 7.5.
    setValue(min_ + (max_ - min_) * math::clamp01(n));
}

void Slider::updateVisuals() {
    const int axis =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    const bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 amin(0, 0), amax(1, 1);
        Image* img = fill->getComponent<Image>();
        if (img && img->type == ImageType::Filled) {
            // A Filled image draws its own portion, so its rectangle keeps covering the whole
            // area; other fills are cut by their anchors. At n = 0.3 they span 0..0.3, or 0.7..1
            // when reversed.
            img->setFillAmount(n);
        } else if (reverse) {
            amin[axis] = 1 - n;
        } else {
            amax[axis] = n;
        }
        if (fill->anchorMin() != amin || fill->anchorMax() != amax) fill->setAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 amin(0, 0), amax(1, 1);
        // Equal anchors pin the handle to a point along the slider's axis, while across it the
        // handle stretches with its parent.
        amin[axis] = amax[axis] = reverse ? 1 - n : n;
        if (handle->anchorMin() != amin || handle->anchorMax() != amax) handle->setAnchors(amin, amax);
    }
}

// Fill and handle anchors are fractions of their parent, so measuring the pointer in that same
// rectangle makes dragging the inverse of updateVisuals. Null when neither has a RectTransform
// parent and the slider itself has a plain Transform.
RectTransform* Slider::clickRect() const {
    if (RectTransform* h = handleRect.get())
        if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
    if (RectTransform* f = fillRect.get())
        if (auto* p = dynamic_cast<RectTransform*>(f->parent())) return p;
    return dynamic_cast<RectTransform*>(&transform());
}

void Slider::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (!isActiveAndEnabled() || !isInteractable()) return;
    grabOffset_ = {0, 0};
    // Pressing the handle itself keeps the grab point under the finger instead of jumping.
    RectTransform* handle = handleRect.get();
    glm::vec2 local;
    if (handle && handle->containsScreenPoint(e.position, e.pressEventCamera()) &&
        handle->screenPointToLocalPoint(e.position, e.pressEventCamera(), local)) {
        // Measured from the handle's pivot. Returning here leaves the value alone until the
        // pointer drags.
        grabOffset_ = local;
        return;
    }
    updateDrag(e);
}

void Slider::onInitializePotentialDrag(PointerEventData& e) {
    // Lets the drag start without first crossing the threshold distance, so small adjustments
    // count.
    e.useDragThreshold = false;
}

void Slider::onDrag(PointerEventData& e) {
    // Asked on every drag event, because the slider can be disabled while the pointer is still
    // held.
    if (!isActiveAndEnabled() || !isInteractable()) return;
    updateDrag(e);
}

void Slider::updateDrag(const PointerEventData& e) {
    RectTransform* area = clickRect();
    if (!area) return;
    const int axis =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    const bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    glm::vec2 local;
    if (!area->screenPointToLocalPoint(e.position, e.pressEventCamera(), local)) return;
    Rect r = area->rect();
    if (r.size()[axis] <= 0) return;
    // Example: in an area 200 wide with its left edge at -100, a pointer at 30 that grabbed the
    // handle 10 right of its pivot gives (30 + 100 - 10) / 200 = 0.6, or 0.4 when reversed. Past
    // either end the result stays at 0 or 1.
    float n = math::clamp01((local - r.min() - grabOffset_)[axis] / r.size()[axis]);
    setNormalizedValue(reverse ? 1 - n : n);
}

}  // namespace platform::ui
