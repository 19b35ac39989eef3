#pragma once
// Pointer, touch and keyboard state for one frame.
//
// The engine owns one InputState. Between frames it feeds SDL events (handleSdlEvent) or test
// injections; both only queue. beginFrame() at the start of every frame turns the queue into this
// frame's state, which the queries (and the static Input facade) then report until the next
// beginFrame(). Main thread only.
//
// Coordinates: pixels, origin at the bottom-left of the window, y up. SDL reports top-left, y down;
// the adapter flips once, here, so nothing else in the engine ever flips.
//
// Frame rules:
// - Every queued event is kept. A press and release inside one frame both show: the button (or key)
//   reports down and up in that frame, the touch reports Began in that frame and Ended in the next.
// - A second press of the same button, key or finger before the first press has been fully reported
//   is carried over to the following frame(s) instead of being merged away, so a double tap between
//   two frames reads as two taps on successive frames.
// - An Ended (or Canceled) touch is reported for exactly one frame, then it is gone and its fingerId
//   is free again. fingerIds are the lowest free numbers (0, 1, ...), in order of arrival.
// - Moved vs Stationary: Moved when the position differs from the one reported last frame.
//   deltaPosition is position minus last frame's position (zero on Began), so position −
//   deltaPosition is always the previous position.
// - Window focus loss (from SDL) cancels: live touches report Canceled for one frame, held keys and
//   buttons are released without an "up" (the user did not release them on purpose).
//
// Touch sources:
// - The mouse is a touch while its left button is held (phases follow the button).
// - SDL finger events are touches. The first finger to touch while no other finger is down also
//   drives mouse button 0 and the mouse position, as on a phone, so UI code reading the mouse works
//   with a touch screen. SDL's own synthesized mouse-from-touch and touch-from-mouse events are
//   ignored so nothing is counted twice.
// - Injection: id 0 is the mouse (left button); ids 1.. are further fingers, which get fingerId ==
//   id when it is free.
//
// Desktop two-finger emulation:
// - Wheel pinch. A wheel turn while nothing is touching starts a pinch around the mouse position m:
//   two touches on a horizontal line at m ∓ (s/2, 0), the lower fingerId on the left. Frame 1: both
//   Began at spread s = wheelPinchStartSpread. Frames 2..(1 + wheelPinchSteps): both Moved, the
//   spread multiplied by the same ratio each frame so that in total it is multiplied by
//   wheelPinchRatioPerUnit ^ wheel (wheel > 0 = turned away from the user = fingers spread = zoom
//   in). The frame after: both Ended, not moving. More wheel during the gesture adds to the pending
//   ratio and restarts the step count. The spread stays within [wheelPinchMinSpread,
//   wheelPinchMaxSpread]. A left press during the gesture waits until it has ended.
// - Pinch and twist. A left press while Ctrl or Shift is held (checked at the press) adds a second
//   touch for the length of that drag: touch A is the mouse, touch B = 2c − mouse, mirrored around
//   the press point c. Both Begin at c (spread 0, so the first Moved frame has no usable ratio),
//   move together, and End together when the button is released, whatever the modifiers do
//   meanwhile. Dragging away from c spreads them (zoom in), towards c pinches, around c twists.
//
// scrollDelta is the sum of this frame's wheel turns in notches (x: right, y: away from the user);
// it is reported whether or not a pinch is emulated.

#include <SDL2/SDL_events.h>

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};       // pixels, bottom-left origin
    glm::vec2 deltaPosition{0.0f};  // since last frame, pixels
    TouchPhase phase = TouchPhase::Canceled;
};

// Escape is also the device's back key.
enum class Key {
    Unknown,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Up,
    Down,
    Left,
    Right,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};
inline constexpr int keyCount = static_cast<int>(Key::F12) + 1;

// The key a layout-aware SDL key code stands for (Unknown when it is none of ours).
Key keyFromSdl(SDL_Keycode code);

// 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
inline constexpr int mouseButtonCount = 5;
// More simultaneous touches than this are ignored, with a warning.
inline constexpr int maxTouches = 16;

inline constexpr float wheelPinchStartSpread = 160.0f;  // pixels between the two fingers
inline constexpr float wheelPinchRatioPerUnit = 1.25f;  // spread ratio per wheel notch
inline constexpr int wheelPinchSteps = 3;               // Moved frames a gesture is spread over
inline constexpr float wheelPinchMinSpread = 16.0f;
inline constexpr float wheelPinchMaxSpread = 8192.0f;

class InputState {
public:
    InputState();

    // --- Feeding (main thread). Everything queues until the next beginFrame().

    // The SDL adapter. windowSize is the window's size in the units SDL reports mouse positions in
    // (SDL_GetWindowSize); it flips y and scales the normalised finger positions. Events that are
    // not input are ignored.
    void handleSdlEvent(const SDL_Event& e, glm::ivec2 windowSize);

    // Test injection, bottom-left pixel coordinates. id 0 = the mouse's left button (and so touch
    // 0 when nothing else is touching); ids 1.. = further fingers.
    void injectPointerDown(glm::vec2 screenPos, int id = 0);
    void injectPointerMove(glm::vec2 screenPos, int id = 0);
    void injectPointerUp(glm::vec2 screenPos, int id = 0);
    // Any mouse button (0 left, 1 right, 2 middle, 3 and 4 the side buttons) at a position,
    // as SDL's button events give it; button 0 is the same as injectPointerDown/Up with id
    // 0. Buttons out of range are ignored, with a warning.
    void injectMouseButtonDown(int button, glm::vec2 screenPos);
    void injectMouseButtonUp(int button, glm::vec2 screenPos);
    void injectKeyDown(Key key);
    void injectKeyUp(Key key);
    void injectWheel(float delta);  // notches, > 0 away from the user
    void injectFocusLost();         // what SDL's focus-loss event does

    // Turns the queued events into this frame's state. Allocates nothing in steady state.
    void beginFrame();
    // Drops everything at once: queue, touches, held keys and buttons, gestures. No Ended/up is
    // reported for what was held.
    void reset();

    // --- Queries: this frame's state.

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touches ordered by fingerId. An index out of range logs a warning and gives a Canceled
    // touch with fingerId −1.
    const Touch& touch(int i) const;
    std::span<const Touch> touches() const { return touches_; }

    bool mouseButtonDown(int button) const;  // went down this frame
    bool mouseButton(int button) const;      // held now
    bool mouseButtonUp(int button) const;    // went up this frame
    glm::vec2 mousePosition() const { return mousePos_; }
    glm::vec2 mouseDelta() const { return mousePos_ - prevMousePos_; }
    glm::vec2 scrollDelta() const { return scroll_; }

    bool keyDown(Key key) const;  // went down this frame
    bool key(Key key) const;      // held now
    bool keyUp(Key key) const;    // went up this frame
    // Any key (mapped or not) or mouse button went down this frame.
    bool anyKeyDown() const { return anyKeyDown_; }

private:
    enum class SourceKind : std::uint8_t { Mouse, Finger, Injected, Emulated };
    struct Source {
        SourceKind kind = SourceKind::Mouse;
        std::int64_t device = 0;
        std::int64_t id = 0;
        bool operator==(const Source&) const = default;
    };
    enum class EventKind : std::uint8_t {
        KeyDown,
        KeyUp,
        UnmappedKeyDown,
        ButtonDown,
        ButtonUp,
        MouseMove,
        Wheel,
        ContactDown,
        ContactMove,
        ContactUp,
        CancelAll,
    };
    struct Event {
        EventKind kind;
        std::uint8_t code = 0;  // key or mouse button
        Source source{};        // contact events
        glm::vec2 value{0.0f};  // position, or wheel (x, y)
    };
    struct Contact {
        Source source;
        int fingerId = 0;
        glm::vec2 position{0.0f};
        glm::vec2 reported{0.0f};  // position reported last frame
        bool began = false;        // created this frame
        bool released = false;     // up (or cancel) seen; Ended is reported once
        bool canceled = false;
        bool endReported = false;  // Ended/Canceled went out this frame: removed next frame
        bool drivesMouse = false;  // primary finger standing in for mouse button 0
    };
    struct WheelPinch {
        bool active = false;
        glm::vec2 center{0.0f};
        float spread = 0.0f;
        float pendingLog = 0.0f;  // ln of the ratio still to apply
        int stepsLeft = 0;
    };
    using Flags = std::array<bool, keyCount>;
    using ButtonFlags = std::array<bool, mouseButtonCount>;

    void enqueue(const Event& e);
    void injectMouseButton(bool down, int button, glm::vec2 screenPos);
    bool apply(const Event& e);  // false: carried over to the next frame
    bool applyKey(const Event& e);
    bool applyMouse(const Event& e);
    bool applyContact(const Event& e);
    void applyWheel(glm::vec2 wheel);
    void cancelAll();
    void finishFrame();
    void stepWheelPinch();

    void moveMouseContact(glm::vec2 pos, bool release);
    Contact* addContact(const Source& source, glm::vec2 pos, int preferredId);
    Contact* findLive(const Source& source);
    bool hasContact(const Source& source) const;
    bool hasRealContact() const;
    bool blocked(const Source& source) const;
    bool blockMouse() {
        mouseBlocked_ = true;
        return false;
    }

    std::vector<Event> pending_;    // fed since the last beginFrame()
    std::vector<Event> carry_;      // carried over from the last frame, applied first
    std::vector<Event> carryNext_;  // being carried over to the next frame
    std::vector<Source> blockedSources_;
    bool mouseBlocked_ = false;
    bool barrier_ = false;  // a cancel is waiting: everything after it waits too
    bool overflowWarned_ = false;

    std::vector<Contact> contacts_;  // sorted by fingerId
    std::vector<Touch> touches_;
    WheelPinch pinch_;
    float wheelLog_ = 0.0f;  // wheel waiting to start a pinch

    Flags keyHeld_{}, keyDown_{}, keyUp_{}, keyBlocked_{};
    ButtonFlags buttonHeld_{}, buttonDown_{}, buttonUp_{};
    bool anyKeyDown_ = false;
    glm::vec2 mousePos_{0.0f};
    glm::vec2 prevMousePos_{0.0f};
    glm::vec2 scroll_{0.0f};
    glm::vec2 pressPoint_{0.0f};  // centre of the Ctrl/Shift drag mirror
};

// The static facade game code calls (Input::getMouseButtonDown(0)). With no current state every
// query answers "nothing pressed, nothing touching".
class Input {
public:
    static void setCurrent(InputState* state) { current_ = state; }
    static InputState* current() { return current_; }

    static int touchCount();
    static Touch getTouch(int i);
    static std::span<const Touch> touches();
    static bool getMouseButtonDown(int button);
    static bool getMouseButton(int button);
    static bool getMouseButtonUp(int button);
    static glm::vec2 mousePosition();
    static glm::vec2 mouseDelta();
    static glm::vec2 mouseScrollDelta();
    static bool getKeyDown(Key key);
    static bool getKey(Key key);
    static bool getKeyUp(Key key);
    static bool anyKeyDown();

private:
    static inline InputState* current_ = nullptr;
};

}  // namespace platform
