#pragma once
// Selectable widgets: Button, Toggle, Slider. They tint a target graphic by state
// (normal, hover, pressed, disabled) and respect the CanvasGroups above them.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class CanvasGroup;

struct ColorBlock {
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of unscaled time
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler {
public:
    // The graphic tinted by state; the builder sets it (the object's own Graphic if unset).
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void setInteractable(bool v);
    // Own flag and every CanvasGroup above allow interaction, and the component is active.
    bool isInteractable() const;
    SelectionState currentState() const;
    bool isPointerInside() const { return pointerInside_ > 0; }
    bool isPointerDown() const { return pointerDown_; }
    void select();

    void onPointerEnter(PointerEventData& e) override;
    void onPointerExit(PointerEventData& e) override;
    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onSelect() override { selected_ = true; }
    void onDeselect() override { selected_ = false; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    // Applies the tint for the current state (instant when `instant`).
    void applyState(bool instant);

private:
    // The enabled canvas groups on and above the object, found again when the world's
    // hierarchy changed (interactable is read from them every frame).
    bool groupsInteractable() const;
    mutable std::vector<const CanvasGroup*> groups_;
    mutable std::uint64_t groupsSeen_ = ~0ull;
    bool interactable_ = true;
    int pointerInside_ = 0;
    bool pointerDown_ = false;
    bool selected_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool shownValid_ = false;
};

class Button : public Selectable, public PointerClickHandler {
public:
    // Listeners run in the order they were bound.
    Event<> onClick;
    void onPointerClick(PointerEventData& e) override;
    // What a click does (also callable from code): raises onClick when interactable.
    void press();
};

class Toggle : public Selectable, public PointerClickHandler {
public:
    // Shown (alpha 1) while on, hidden (alpha 0) while off.
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);  // raises onValueChanged when it changes
    void setIsOnWithoutNotify(bool on);
    void onPointerClick(PointerEventData& e) override;

protected:
    void awake() override;

private:
    void showGraphic();
    bool isOn_ = true;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool v);

    float value() const { return value_; }
    // Clamped to [min, max] (rounded for whole numbers); raises onValueChanged when it changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void onPointerDown(PointerEventData& e) override;
    void onInitializePotentialDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;

protected:
    void awake() override;

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    void updateVisuals();
    void updateDrag(const PointerEventData& e);
    RectTransform* clickRect() const;

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    glm::vec2 grabOffset_{0};
};

}  // namespace platform::ui
