#pragma once
// The touch-controls layer: on-screen joysticks and named buttons drawn in a UI canvas, and
// one set of input queries that answers for them and for the keyboard and mouse alike, so
// first-person games read the same calls on a phone and on a desktop.
//
//   if (TouchControls::buttonPressedThisFrame(TouchControls::kPauseButton)) togglePause();
//   float h = TouchControls::namedAxisValue("Horizontal");   // move stick, else A/D and arrows
//   if (TouchControls::pointerButtonPressedThisFrame(0)) fire();  // fire button, else left mouse
//
// Queries (this frame's state; main thread):
// - named buttons: an on-screen TouchButton of that name, or a key bound to the name (the
//   buttons' own keys, the defaults below, bindKey()).
// - keys: the keyboard, or an on-screen button that stands for the key (E interact, C
//   crouch...).
// - pointer buttons: the mouse buttons, or an on-screen button that stands for one (fire =
//   0, zoom = 1). A press that lands on an on-screen control, or on any other UI raycast
//   target (a pause button, a dialog, a result screen's buttons), is the UI's, not the
//   world's: it is not a mouse press here, and its touch is left out of
//   activeTouchCount()/touchAt(), for as long as it is held and in the frame it ends. (The
//   UI sees presses in frame step 4: in fixedUpdate of the press's own frame it is not
//   known yet.)
// - named axes: a registered virtual axis (an on-screen stick publishes two) while it is not
//   0, else the desktop defaults of VirtualAxes; with the cursor locked, "Mouse X"/"Mouse Y"
//   follow the relative mouse motion of the window.
// - pressed-this-frame is true in exactly one frame: the one in which the press arrived.
//
// Cursor: shown/hidden and locked (SDL relative mouse mode). Without a window (headless) the
// state is recorded and a log line says there is no cursor to change.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/system.h"
#include "platform/input/input.h"
#include "platform/input/virtual_axes.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {
class Canvas;
class Image;
}  // namespace platform::ui

namespace platform {

class World;
class TouchButton;
class TouchJoystick;

enum class CursorLockMode { None, Locked };

class TouchControls {
public:
    // The pause button's name; Escape stands for it on the desktop.
    static constexpr const char* kPauseButton = "Pause";

    static bool buttonPressedThisFrame(std::string_view name);
    static bool buttonHeld(std::string_view name);
    static bool keyPressedThisFrame(Key key);
    static bool keyHeld(Key key);
    static bool pointerButtonPressedThisFrame(int button);
    static bool pointerButtonHeld(int button);
    static glm::vec2 pointerPosition();
    // Touches that are not on an on-screen control, ordered by fingerId.
    static int activeTouchCount();
    // Out of range: a warning and a Canceled touch with fingerId -1.
    static Touch touchAt(int index);
    static float namedAxisValue(std::string_view name);

    // Makes `key` stand for the named button (in addition to any earlier binding).
    static void bindKey(std::string_view buttonName, Key key);
    // Back to the defaults (Pause <- Escape).
    static void resetBindings();

    static void setCursorShown(bool shown);
    static void setCursorLock(CursorLockMode mode);
    static bool cursorShown() { return cursorShown_; }
    static CursorLockMode cursorLock() { return cursorLock_; }

    // True when touch `fingerId` is held by (or was released this frame from) an on-screen control.
    static bool touchOnControl(int fingerId);
    // True when touch `fingerId` is the UI's: on an on-screen control, or its press began
    // over a UI raycast target.
    static bool touchOnUi(int fingerId);

    // The same queries under the names the game code uses.
    static bool ButtonPressedThisFrame(std::string_view name) { return buttonPressedThisFrame(name); }
    static bool KeyPressedThisFrame(Key key) { return keyPressedThisFrame(key); }
    static bool PointerButtonPressedThisFrame(int button) { return pointerButtonPressedThisFrame(button); }
    static bool PointerButtonHeld(int button) { return pointerButtonHeld(button); }
    static glm::vec2 PointerPosition() { return pointerPosition(); }
    static int ActiveTouchCount() { return activeTouchCount(); }
    static Touch TouchAt(int index) { return touchAt(index); }
    static float NamedAxisValue(std::string_view name) { return namedAxisValue(name); }
    static void SetCursorShown(bool shown) { setCursorShown(shown); }
    static void SetCursorLock(CursorLockMode mode) { setCursorLock(mode); }

private:
    static inline bool cursorShown_ = true;
    static inline CursorLockMode cursorLock_ = CursorLockMode::None;
    static void applyCursor();
};

// The per-world part of the layer: the live on-screen controls and the window's relative
// mouse motion. Installed (frame order 5: after input, before UI events) by the first
// control that is enabled or by a cursor lock.
class TouchControlsSystem : public System {
public:
    static TouchControlsSystem& of(World& world);
    // The system of the current World, or null when none was installed.
    static TouchControlsSystem* current();

    void beginFrame() override;
    // Notes which mouse buttons other than the left went down over UI this frame.
    void afterRoutines() override;
    // Whether the press of mouse button `button` (1..) now held began over UI.
    bool mousePressOnUi(int button) const;

    void add(TouchButton& button);
    void remove(TouchButton& button);
    void add(TouchJoystick& stick);
    void remove(TouchJoystick& stick);
    const std::vector<Ref<TouchButton>>& buttons() const { return buttons_; }
    const std::vector<Ref<TouchJoystick>>& sticks() const { return sticks_; }
    // Window mouse motion since the last frame, pixels, y up (zero headless).
    glm::vec2 relativeMouseDelta() const { return relative_; }

private:
    std::vector<Ref<TouchButton>> buttons_;
    std::vector<Ref<TouchJoystick>> sticks_;
    glm::vec2 relative_{0};
    std::array<bool, mouseButtonCount> pressOnUi_{};
};

// An on-screen button. Put it on a UI object with a raycast-target graphic; it takes the
// presses that land on it.
class TouchButton : public Component, public ui::PointerDownHandler, public ui::PointerUpHandler {
public:
    std::string buttonName;
    Key key = Key::Unknown;  // the key it stands for, if any
    int pointerButton = -1;  // the pointer button it stands for, if any (0 fire, 1 zoom)

    bool pressedThisFrame() const;
    bool held() const { return !pointers_.empty(); }
    bool holdsPointer(int fingerId) const;

    void onPointerDown(ui::PointerEventData& e) override;
    void onPointerUp(ui::PointerEventData& e) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<int> pointers_;  // fingerIds holding it
    std::int64_t pressFrame_ = -1;
    int releasedPointer_ = -2;
    std::int64_t releaseFrame_ = -1;
};

// An on-screen stick: a round background (this object) and a knob (a child, "Knob"). While a touch
// drags it, the stick reads the touch's offset from the centre over half the background's
// size, scaled down to length 1 when longer, and publishes x and y as two virtual axes (the
// registry's, while the stick is enabled); released, it reads 0 and the knob recentres.
class TouchJoystick : public Component,
                      public ui::PointerDownHandler,
                      public ui::InitializePotentialDragHandler,
                      public ui::DragHandler,
                      public ui::PointerUpHandler {
public:
    std::string horizontalAxisName = kHorizontalAxis;
    std::string verticalAxisName = kVerticalAxis;
    Ref<ui::RectTransform> knob;  // empty: the child named "Knob", if any

    glm::vec2 value() const { return value_; }
    bool holdsPointer(int fingerId) const;

    void onPointerDown(ui::PointerEventData& e) override;
    void onInitializePotentialDrag(ui::PointerEventData& e) override;
    void onDrag(ui::PointerEventData& e) override;
    void onPointerUp(ui::PointerEventData& e) override;

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void follow(const ui::PointerEventData& e);
    void publish(glm::vec2 v);

    std::shared_ptr<VirtualAxis> horizontal_;
    std::shared_ptr<VirtualAxis> vertical_;
    glm::vec2 value_{0};
    int pointer_ = -2;  // the fingerId driving it; -2 none
    int releasedPointer_ = -2;
    std::int64_t releaseFrame_ = -1;
};

// ---- building the on-screen layer in scene builders (LOOK.md style: panel-blue discs with a
// light border feel, secondary-blue knob, bold labels, 64 px minimum targets)

struct TouchButtonSpec {
    std::string name;
    std::string label;
    Key key = Key::Unknown;
    int pointerButton = -1;
    glm::vec2 anchor{1, 0};         // where on the screen it sits (0..1 each way)
    glm::vec2 position{-120, 120};  // offset from that anchor, reference pixels
    float size = 112;
};

struct TouchControlsLayout {
    bool moveStick = true;   // bottom-left, "Horizontal"/"Vertical"
    bool lookStick = false;  // bottom-right, "Mouse X"/"Mouse Y"
    float stickSize = 240;
    std::vector<TouchButtonSpec> buttons;
    int sortingOrder = 10;  // the HUD layer
};

struct TouchControlsHandles {
    ui::Canvas* canvas = nullptr;
    TouchJoystick* moveStick = nullptr;
    TouchJoystick* lookStick = nullptr;
    std::vector<TouchButton*> buttons;
};

// A canvas with the layout's sticks and buttons, inside the safe area.
TouchControlsHandles buildTouchControls(SceneBuilder& scene, const TouchControlsLayout& layout,
                                        std::string canvasName = "Touch Controls");
// One stick (background disc + knob) under a UI parent, `size` across.
TouchJoystick& touchJoystick(GameObject& parent, std::string name, std::string horizontalAxis,
                             std::string verticalAxis, float size = 240);
// One round labelled button under a UI parent.
TouchButton& touchButton(GameObject& parent, const TouchButtonSpec& desc);

}  // namespace platform
