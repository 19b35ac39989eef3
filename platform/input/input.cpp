/*
 * Turns SDL and injected events into key, mouse, wheel and touch state that stays fixed for a
 * whole frame. Events are only queued when they arrive; beginFrame clears the one-frame flags,
 * replays last frame's leftovers and then the queue through apply, and has finishFrame build the
 * touch list. When an event would hide an earlier one in the same frame, its apply method returns
 * false and the event waits for the next frame, along with later ones from the same key, mouse or
 * finger. Contacts are the working record behind the touches, and they also come from the mouse
 * and from gestures emulated with modifier keys or the wheel. The Input functions at the end
 * forward to the current InputState and give neutral values when there is none.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace platform {
namespace {

// Beyond this many queued events, motion is dropped (the next press or release carries the
// position anyway); beyond the hard cap everything is, so a stalled frame loop cannot eat memory.
constexpr std::size_t queueSoftCap = 4096;
constexpr std::size_t queueHardCap = 65536;

// The twin is the second touch that a left press with Ctrl or Shift held adds; the other two are
// the halves of the wheel's pinch.
constexpr std::int64_t twinId = 0;  // ids of the emulated sources
constexpr std::int64_t pinchLeftId = 1;
constexpr std::int64_t pinchRightId = 2;

// Maps to the button order used here, 0 left, 1 right, 2 middle, which differs from SDL's, where
// middle comes before right. -1 marks a button with no slot, and the caller drops the event.
int mouseButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

int keyIndex(Key key) {
    return static_cast<int>(key);
}
// Guards the per-key arrays: Unknown and anything at or past keyCount must not be used as an
// index.
bool validKey(Key key) {
    return keyIndex(key) > keyIndex(Key::Unknown) && keyIndex(key) < keyCount;
}
bool validButton(int b) {
    return b >= 0 && b < mouseButtonCount;
}

// Relies on the Key values of a run being consecutive and in SDL's order: SDLK_c - SDLK_a is 2, so
// it gives the key two after A. Reordering the enum would break the mapping without a compile
// error.
Key offset(Key first, int n) {
    return static_cast<Key>(keyIndex(first) + n);
}

}  // namespace

// Works from key codes, which follow the keyboard layout, not from physical positions. Codes with
// no Key give Unknown.
Key keyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return offset(Key::A, code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) return offset(Key::Num0, code - SDLK_0);
    if (code >= SDLK_F1 && code <= SDLK_F12) return offset(Key::F1, code - SDLK_F1);
    switch (code) {
        case SDLK_ESCAPE:
        // Android's back button arrives as this code and so acts as Escape.
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        default:
            return Key::Unknown;
    }
}

InputState::InputState() {
    // Reserving up front avoids allocations in ordinary frames. addContact refuses to go past
    // maxTouches, so contacts_ and touches_ do not outgrow their share.
    pending_.reserve(256);
    carry_.reserve(64);
    carryNext_.reserve(64);
    blockedSources_.reserve(maxTouches);
    contacts_.reserve(maxTouches);
    touches_.reserve(maxTouches);
}

// --- Feeding

void InputState::enqueue(const Event& e) {
    // Between the two caps, a press or release is still queued while motion is dropped: with 5000
    // events waiting, a MouseMove is lost but a ButtonUp gets in.
    const bool motion = e.kind == EventKind::MouseMove || e.kind == EventKind::ContactMove;
    if ((motion && pending_.size() >= queueSoftCap) || pending_.size() >= queueHardCap) {
        if (!overflowWarned_) {
            log::warn("input: {} events queued without a frame; dropping {}", pending_.size(),
                      motion ? "motion" : "everything new");
            // One warning per stall; beginFrame clears the flag once the queue has been emptied.
            overflowWarned_ = true;
        }
        return;
    }
    pending_.push_back(e);
}

void InputState::handleSdlEvent(const SDL_Event& e, glm::ivec2 windowSize) {
    // The last pixel index, with the size held to at least 1 so an empty window gives 0, not -1.
    // For a height of 600, maxY is 599, so SDL's row 0 becomes 599 and row 599 becomes 0.
    const float maxX = static_cast<float>(std::max(windowSize.x, 1) - 1);
    const float maxY = static_cast<float>(std::max(windowSize.y, 1) - 1);
    // Pixel rows run 0..h-1 from the top in SDL; the same rows run 0..h-1 from the bottom here.
    auto flip = [maxY](float x, float y) { return glm::vec2(x, maxY - y); };

    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat != 0) return;  // auto-repeat is not a new press
            const Key k = keyFromSdl(e.key.keysym.sym);
            if (k == Key::Unknown) {
                // A key without a slot can still count for anyKeyDown, but it has no held state,
                // so its release is ignored.
                if (e.type == SDL_KEYDOWN) enqueue({EventKind::UnmappedKeyDown});
                return;
            }
            enqueue({e.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp,
                     static_cast<std::uint8_t>(keyIndex(k))});
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger is already a touch
            enqueue({EventKind::MouseMove,
                     0,
                     {},
                     flip(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = mouseButtonFromSdl(e.button.button);
            if (b < 0) return;
            enqueue({e.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp,
                     static_cast<std::uint8_t>(b),
                     {},
                     flip(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // Older drivers leave the precise fields zero; the whole notches are always there.
            glm::vec2 w(e.wheel.preciseX, e.wheel.preciseY);
            if (w.x == 0.0f) w.x = static_cast<float>(e.wheel.x);
            if (w.y == 0.0f) w.y = static_cast<float>(e.wheel.y);
            // A flipped wheel reports its turn with the sign reversed; negating it gives both
            // settings the same direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) w = -w;
            enqueue({EventKind::Wheel, 0, {}, w});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse is already the mouse
            const EventKind kind = e.type == SDL_FINGERDOWN ? EventKind::ContactDown
                                   : e.type == SDL_FINGERUP ? EventKind::ContactUp
                                                            : EventKind::ContactMove;
            // SDL normalises finger positions to 0..1 over 0..size-1 pixels.
            const float x = std::clamp(e.tfinger.x, 0.0f, 1.0f) * maxX;
            const float y = std::clamp(e.tfinger.y, 0.0f, 1.0f) * maxY;
            enqueue({kind, 0, {SourceKind::Finger, e.tfinger.touchId, e.tfinger.fingerId}, flip(x, y)});
            return;
        }
        case SDL_WINDOWEVENT:
            // Without focus, releases may go to another window, and keys or buttons would stay
            // held; the cancel lets go of everything.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) enqueue({EventKind::CancelAll});
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            enqueue({EventKind::CancelAll});
            return;
        default:
            return;
    }
}

// Id 0 stands for the left mouse button, and any other id is a touch of its own. Positions are
// taken as they come, so they must already count from the bottom of the window.
void InputState::injectPointerDown(glm::vec2 screenPos, int id) {
    if (id == 0) {
        enqueue({EventKind::ButtonDown, 0, {}, screenPos});
    } else {
        enqueue({EventKind::ContactDown, 0, {SourceKind::Injected, 0, id}, screenPos});
    }
}

// For id 0 this moves the pointer whether or not the button is down; for other ids, a move without
// an earlier down has no effect.
void InputState::injectPointerMove(glm::vec2 screenPos, int id) {
    if (id == 0) {
        enqueue({EventKind::MouseMove, 0, {}, screenPos});
    } else {
        enqueue({EventKind::ContactMove, 0, {SourceKind::Injected, 0, id}, screenPos});
    }
}

void InputState::injectPointerUp(glm::vec2 screenPos, int id) {
    if (id == 0) {
        enqueue({EventKind::ButtonUp, 0, {}, screenPos});
    } else {
        enqueue({EventKind::ContactUp, 0, {SourceKind::Injected, 0, id}, screenPos});
    }
}

void InputState::injectMouseButton(bool down, int button, glm::vec2 screenPos) {
    // Checked before queuing because the code is stored in 8 bits and applyMouse indexes with it
    // unchecked: -1 would turn into 255.
    if (!validButton(button)) {
        log::warn("input: mouse button {} injected; there are {} (0..{})", button, mouseButtonCount,
                  mouseButtonCount - 1);
        return;
    }
    enqueue({down ? EventKind::ButtonDown : EventKind::ButtonUp,
             static_cast<std::uint8_t>(button),
             {},
             screenPos});
}

void InputState::injectMouseButtonDown(int button, glm::vec2 screenPos) {
    injectMouseButton(true, button, screenPos);
}

void InputState::injectMouseButtonUp(int button, glm::vec2 screenPos) {
    injectMouseButton(false, button, screenPos);
}

// A key outside the valid range behaves like an unmapped key from SDL: it sets anyKeyDown and
// nothing else. Its release, below, does nothing.
void InputState::injectKeyDown(Key key) {
    if (validKey(key)) {
        enqueue({EventKind::KeyDown, static_cast<std::uint8_t>(keyIndex(key))});
    } else {
        enqueue({EventKind::UnmappedKeyDown});
    }
}

void InputState::injectKeyUp(Key key) {
    if (validKey(key)) enqueue({EventKind::KeyUp, static_cast<std::uint8_t>(keyIndex(key))});
}

void InputState::injectWheel(float delta) {
    enqueue({EventKind::Wheel, 0, {}, {0.0f, delta}});
}

void InputState::injectFocusLost() {
    enqueue({EventKind::CancelAll});
}

// --- Frame

void InputState::beginFrame() {
    // The up and down flags last one frame and are cleared here; the held flags carry on from
    // frame to frame.
    keyDown_.fill(false);
    keyUp_.fill(false);
    keyBlocked_.fill(false);
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    anyKeyDown_ = false;
    scroll_ = glm::vec2(0.0f);
    // Saved before any event is replayed, so the old and new positions span the motion of the
    // whole frame.
    prevMousePos_ = mousePos_;
    // Blocks hold for one frame: the events they kept back get a new chance in the replay below.
    blockedSources_.clear();
    mouseBlocked_ = false;
    barrier_ = false;

    // A contact stays until its Ended or Canceled has been in a touch list, and goes before the
    // replay so the same finger can start again this frame.
    std::erase_if(contacts_, [](const Contact& c) { return c.endReported; });
    for (Contact& c : contacts_) c.began = false;

    // Last frame's carry-overs come first: they happened before anything queued since.
    std::swap(carry_, carryNext_);
    // carry_ was cleared at the end of the last frame, so after the swap carryNext_ starts empty.
    // Events refused again are appended in their old order, ahead of newer ones from pending_.
    for (const Event& e : carry_) {
        if (!apply(e)) carryNext_.push_back(e);
    }
    for (const Event& e : pending_) {
        if (!apply(e)) carryNext_.push_back(e);
    }
    carry_.clear();
    pending_.clear();
    overflowWarned_ = false;

    // Has to follow the replay, as it reports where each contact ended up after all of the frame's
    // events.
    finishFrame();
}

void InputState::reset() {
    // Forgets everything silently: touches vanish without Ended or Canceled and keys without
    // keyUp. Use cancelAll where the game should see touches finish.
    pending_.clear();
    carry_.clear();
    carryNext_.clear();
    blockedSources_.clear();
    mouseBlocked_ = false;
    barrier_ = false;
    contacts_.clear();
    touches_.clear();
    pinch_ = {};
    wheelLog_ = 0.0f;
    keyHeld_.fill(false);
    keyDown_.fill(false);
    keyUp_.fill(false);
    keyBlocked_.fill(false);
    buttonHeld_.fill(false);
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    anyKeyDown_ = false;
    prevMousePos_ = mousePos_;  // the pointer is still where it was; only motion is dropped
    scroll_ = glm::vec2(0.0f);
}

// True means the event is used up, even if it changed nothing; false means beginFrame must keep it
// for the next frame.
bool InputState::apply(const Event& e) {
    if (barrier_) return false;
    switch (e.kind) {
        case EventKind::KeyDown:
        case EventKind::KeyUp:
            return applyKey(e);
        case EventKind::UnmappedKeyDown:
            anyKeyDown_ = true;
            return true;
        case EventKind::ButtonDown:
        case EventKind::ButtonUp:
        case EventKind::MouseMove:
            return applyMouse(e);
        case EventKind::ContactDown:
        case EventKind::ContactMove:
        case EventKind::ContactUp:
            return applyContact(e);
        case EventKind::Wheel:
            applyWheel(e.value);
            return true;
        case EventKind::CancelAll:
            // Anything already carried over happened before the cancel, so the cancel waits for it,
            // and so does everything after the cancel.
            if (!carryNext_.empty()) {
                // Example: down, up, down of one key and then a focus loss. The second down waits,
                // so the cancel does too; next frame the press is reported and then let go.
                // Cancelling at once would leave the key held after the focus was lost.
                barrier_ = true;
                return false;
            }
            cancelAll();
            return true;
    }
    return true;
}

// A key can report one press and one release per frame. With down, up, down queued, this frame
// shows keyDown and keyUp, and the second down moves to the next. From then on the key is blocked,
// so a later release cannot overtake the waiting press; other keys carry on.
bool InputState::applyKey(const Event& e) {
    const int k = e.code;
    if (e.kind == EventKind::KeyDown) {
        // A second press this frame waits for the next one, so each press gets its keyDown.
        if (keyBlocked_[k] || keyDown_[k]) {
            keyBlocked_[k] = true;
            return false;
        }
        // A press of a key already held brings no new keyDown.
        if (keyHeld_[k]) return true;
        keyHeld_[k] = keyDown_[k] = true;
        anyKeyDown_ = true;
        return true;
    }
    if (keyBlocked_[k] || keyUp_[k]) {
        keyBlocked_[k] = true;
        return false;
    }
    // A release without a known press, for instance after cancelAll cleared the held flags, gives
    // no keyUp.
    if (!keyHeld_[k]) return true;
    keyHeld_[k] = false;
    keyUp_[k] = true;
    return true;
}

// Blocking covers the whole mouse, not one button: letting motion past a waiting click would move
// the pointer before the click was seen.
bool InputState::applyMouse(const Event& e) {
    if (mouseBlocked_) return false;
    const glm::vec2 pos = e.value;
    if (e.kind == EventKind::MouseMove) {
        mousePos_ = pos;
        moveMouseContact(pos, false);
        return true;
    }
    const int b = e.code;
    if (e.kind == EventKind::ButtonDown) {
        // Two presses of one button in a frame would merge into a single flag, so the second is
        // not applied now.
        if (buttonDown_[b]) return blockMouse();
        if (buttonHeld_[b]) {  // a repeated down: only the position is news
            mousePos_ = pos;
            moveMouseContact(pos, false);
            return true;
        }
        // The mouse's touch (or an emulated gesture) from before is still being reported.
        if (b == 0 && (pinch_.active || hasContact({SourceKind::Mouse}) ||
                       hasContact({SourceKind::Emulated, 0, pinchLeftId}) ||
                       hasContact({SourceKind::Emulated, 0, pinchRightId}))) {
            return blockMouse();
        }
        mousePos_ = pos;
        buttonHeld_[b] = buttonDown_[b] = true;
        anyKeyDown_ = true;
        if (b == 0) {
            // The modifiers are read just once, at the moment of the press; letting go of them
            // later does not end the twin.
            const bool twin = keyHeld_[keyIndex(Key::LeftCtrl)] || keyHeld_[keyIndex(Key::RightCtrl)] ||
                              keyHeld_[keyIndex(Key::LeftShift)] || keyHeld_[keyIndex(Key::RightShift)];
            // No twin without the mouse's own touch, which addContact refuses when the list is
            // full. The twin starts on the press point, which stays the mirror centre for the
            // whole drag.
            if (addContact({SourceKind::Mouse}, pos, -1) && twin) {
                pressPoint_ = pos;
                addContact({SourceKind::Emulated, 0, twinId}, pos, -1);
            }
        }
        return true;
    }
    // As with presses, a second release in one frame is held back.
    if (buttonUp_[b]) return blockMouse();
    mousePos_ = pos;
    // The position still counts, but a button that was not held gives no release.
    if (!buttonHeld_[b]) return true;
    buttonHeld_[b] = false;
    buttonUp_[b] = true;
    // Only the left button owns a touch; this also ends the twin.
    if (b == 0) moveMouseContact(pos, true);
    return true;
}

// A finger's down, moves and up are tied together by its source. A down from a source that is
// still live falls through and counts as motion.
bool InputState::applyContact(const Event& e) {
    const Source& src = e.source;
    // Once one event of this finger is waiting, the rest must wait behind it, or an up could be
    // handled before its down.
    if (blocked(src)) return false;
    const glm::vec2 pos = e.value;
    Contact* live = findLive(src);
    if (e.kind == EventKind::ContactDown && !live) {
        // The previous touch of this finger is still being reported: this one starts later.
        if (hasContact(src)) {
            blockedSources_.push_back(src);
            return false;
        }
        // A lone finger also acts as the left mouse button. This is worked out before addContact,
        // since afterwards the new finger would find itself in the list.
        bool otherFinger = false;
        for (const Contact& c : contacts_) otherFinger |= c.source.kind == SourceKind::Finger && !c.released;
        // The button must also be idle for the whole frame, including its up and down flags;
        // otherwise the finger's press would merge with a click already reported.
        const bool drive = src.kind == SourceKind::Finger && !otherFinger && !buttonHeld_[0] &&
                           !buttonDown_[0] && !buttonUp_[0] && !mouseBlocked_ &&
                           !hasContact({SourceKind::Mouse});
        // An injected touch asks for its own id as finger id, so a script can recognise it; other
        // sources take the lowest free number.
        Contact* c = addContact(src, pos, src.kind == SourceKind::Injected ? static_cast<int>(src.id) : -1);
        if (c && drive) {
            c->drivesMouse = true;
            buttonHeld_[0] = buttonDown_[0] = true;
            anyKeyDown_ = true;
            mousePos_ = pos;
        }
        return true;
    }
    if (!live) return true;  // motion or release of a finger we never saw go down
    // An up carries a position as well, so the touch ends where the finger left.
    live->position = pos;
    if (live->drivesMouse) mousePos_ = pos;
    if (e.kind == EventKind::ContactUp) {
        live->released = true;
        // A mouse release may already have let go of button 0, in which case a second buttonUp
        // would be wrong.
        if (live->drivesMouse && buttonHeld_[0]) {
            buttonHeld_[0] = false;
            buttonUp_[0] = true;
        }
    }
    return true;
}

// Every turn counts as scroll; a vertical one may also drive an emulated pinch. Ratios are summed
// as logarithms, so two units add up to 2 * log(r), a zoom by r squared, and turning back by the
// same amount cancels out.
void InputState::applyWheel(glm::vec2 wheel) {
    scroll_ += wheel;
    if (wheel.y == 0.0f) return;
    const float l = wheel.y * std::log(wheelPinchRatioPerUnit);
    if (pinch_.active) {
        // Turning on during a pinch adds to what is left and restarts the step count, so the
        // gesture is extended instead of a second one starting.
        pinch_.pendingLog += l;
        pinch_.stepsLeft = wheelPinchSteps;
    } else if (!hasRealContact()) {
        // With a real touch or the left button down, the wheel is left as plain scrolling.
        wheelLog_ += l;
    }
}

// Live contacts are marked canceled and reported by finishFrame; ones already released keep their
// Ended. Held keys and buttons are dropped without an up flag, so code waiting for keyUp or
// mouseButtonUp will not get one from here.
void InputState::cancelAll() {
    for (Contact& c : contacts_) {
        if (!c.released) c.released = c.canceled = true;
    }
    keyHeld_.fill(false);
    buttonHeld_.fill(false);
    // Its two touches were marked canceled above, so clearing the state does not lose their final
    // report.
    pinch_ = {};
    wheelLog_ = 0.0f;
}

void InputState::stepWheelPinch() {
    // Advances the wheel's pinch by one frame: the first shows both fingers at the starting
    // spread, the following ones move them apart or together, and the last releases them.
    auto place = [this] {
        const glm::vec2 half(pinch_.spread * 0.5f, 0.0f);
        if (Contact* l = findLive({SourceKind::Emulated, 0, pinchLeftId})) l->position = pinch_.center - half;
        if (Contact* r = findLive({SourceKind::Emulated, 0, pinchRightId}))
            r->position = pinch_.center + half;
    };
    if (pinch_.active) {
        if (pinch_.stepsLeft > 0) {
            // Dividing by the steps left gives even steps: 0.6 over 3 is 0.2, then 0.4 over 2 and
            // 0.2 over 1 are 0.2 again. A turn added meanwhile is spread over the restarted count.
            const float step = pinch_.pendingLog / static_cast<float>(pinch_.stepsLeft);
            pinch_.pendingLog -= step;
            --pinch_.stepsLeft;
            pinch_.spread =
                std::clamp(pinch_.spread * std::exp(step), wheelPinchMinSpread, wheelPinchMaxSpread);
            place();
        } else {
            // Reached one frame after the last step, so that step is seen as motion before the
            // fingers report Ended.
            for (std::int64_t id : {pinchLeftId, pinchRightId}) {
                if (Contact* c = findLive({SourceKind::Emulated, 0, id})) c->released = true;
            }
            pinch_.active = false;
        }
        return;
    }
    if (wheelLog_ == 0.0f) return;
    if (hasRealContact()) {
        wheelLog_ = 0.0f;  // someone touched meanwhile: the turn was a plain scroll
        return;
    }
    // wheelLog_ is kept, so the new pinch starts on a later frame with the full turn.
    if (!contacts_.empty()) return;  // the last gesture is still reporting Ended
    // The centre is the pointer's position now and stays fixed even if the mouse moves during the
    // gesture.
    pinch_ = {true, mousePos_, wheelPinchStartSpread, wheelLog_, wheelPinchSteps};
    wheelLog_ = 0.0f;
    const glm::vec2 half(pinch_.spread * 0.5f, 0.0f);
    addContact({SourceKind::Emulated, 0, pinchLeftId}, pinch_.center - half, -1);
    addContact({SourceKind::Emulated, 0, pinchRightId}, pinch_.center + half, -1);
}

void InputState::finishFrame() {
    // Runs before the list is built so that new, moved or released pinch fingers show up in this
    // same frame.
    stepWheelPinch();
    touches_.clear();
    for (Contact& c : contacts_) {
        Touch t;
        t.fingerId = c.fingerId;
        t.position = c.position;
        // Began wins over released. A tap that goes down and up within one frame reports Began now
        // and Ended in the next, because released stays set while began is cleared.
        if (c.began) {
            t.phase = TouchPhase::Began;
        } else if (c.released) {
            t.phase = c.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            t.deltaPosition = c.position - c.reported;
            // Lets the next beginFrame erase the contact; until then hasContact still finds it and
            // holds back a new press from the same source.
            c.endReported = true;
        } else {
            t.deltaPosition = c.position - c.reported;
            t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // The next delta is measured from here, so several moves in one frame add up to a single
        // deltaPosition.
        c.reported = c.position;
        touches_.push_back(t);
    }
}

// --- Contacts

void InputState::moveMouseContact(glm::vec2 pos, bool release) {
    // No live contact means the mouse is just hovering, and there is nothing to move.
    Contact* m = findLive({SourceKind::Mouse});
    if (!m) return;
    m->position = pos;
    m->released |= release;
    if (Contact* t = findLive({SourceKind::Emulated, 0, twinId})) {
        // Mirrors the pointer through the press point: pressed at (100, 100) and dragged to (110,
        // 100), the twin is at (90, 100).
        t->position = 2.0f * pressPoint_ - pos;
        t->released |= release;
    }
}

// Adds a contact that reports Began this frame and keeps the list sorted by finger id. The
// returned pointer is good only until contacts_ next changes, since inserting or erasing shifts
// elements. Null means the list is full.
InputState::Contact* InputState::addContact(const Source& source, glm::vec2 pos, int preferredId) {
    if (contacts_.size() >= static_cast<std::size_t>(maxTouches)) {
        log::warn("input: more than {} touches at once; ignoring the new one", maxTouches);
        return nullptr;
    }
    // Contacts that have ended but are still listed count as used, so no two touches in a frame
    // share an id.
    auto used = [this](int id) {
        return std::any_of(contacts_.begin(), contacts_.end(),
                           [id](const Contact& c) { return c.fingerId == id; });
    };
    int id = preferredId;
    // A preferred id that is taken gives way to the lowest free one: with 0 and 2 in use the new
    // touch gets 1 and is inserted between them.
    if (id < 0 || used(id)) {
        id = 0;
        while (used(id)) ++id;
    }
    Contact c;
    c.source = source;
    c.fingerId = id;
    // Both start at the same point, so the first delta covers only motion after the touch began.
    c.position = c.reported = pos;
    c.began = true;
    auto at =
        std::find_if(contacts_.begin(), contacts_.end(), [id](const Contact& o) { return o.fingerId > id; });
    return &*contacts_.insert(at, c);
}

// Skips released contacts, unlike hasContact, which also finds one whose end is still being
// reported. Applying motion needs this one; deciding whether a source may start again needs the
// other.
InputState::Contact* InputState::findLive(const Source& source) {
    for (Contact& c : contacts_) {
        if (c.source == source && !c.released) return &c;
    }
    return nullptr;
}

bool InputState::hasContact(const Source& source) const {
    return std::any_of(contacts_.begin(), contacts_.end(),
                       [&](const Contact& c) { return c.source == source; });
}

// Emulated touches do not count, or a wheel pinch would stop itself. The button is checked
// separately because it can be held without a contact, as when the list was full at the press.
bool InputState::hasRealContact() const {
    if (buttonHeld_[0]) return true;
    return std::any_of(contacts_.begin(), contacts_.end(),
                       [](const Contact& c) { return !c.released && c.source.kind != SourceKind::Emulated; });
}

bool InputState::blocked(const Source& source) const {
    return std::find(blockedSources_.begin(), blockedSources_.end(), source) != blockedSources_.end();
}

// --- Queries

const Touch& InputState::touch(int i) const {
    // The function returns a reference, so a bad index needs an object that outlives the call.
    static const Touch none;
    if (i < 0 || i >= touchCount()) {
        log::warn("input: touch({}) asked with {} touches", i, touchCount());
        return none;
    }
    // Refers into touches_, which beginFrame rebuilds and reset clears; copy the touch to keep it
    // longer.
    return touches_[static_cast<std::size_t>(i)];
}

// The range check comes first so that a bad button number gives false and does not index the
// array.
bool InputState::mouseButtonDown(int b) const {
    return validButton(b) && buttonDown_[b];
}
bool InputState::mouseButton(int b) const {
    return validButton(b) && buttonHeld_[b];
}
bool InputState::mouseButtonUp(int b) const {
    return validButton(b) && buttonUp_[b];
}

// Key::Unknown gives false here, even in a frame where an unmapped key set anyKeyDown.
bool InputState::keyDown(Key k) const {
    return validKey(k) && keyDown_[keyIndex(k)];
}
bool InputState::key(Key k) const {
    return validKey(k) && keyHeld_[keyIndex(k)];
}
bool InputState::keyUp(Key k) const {
    return validKey(k) && keyUp_[keyIndex(k)];
}

// --- Facade

int Input::touchCount() {
    // As in the functions below, without a current InputState the answer is the neutral one: zero,
    // false, an empty span or a default Touch.
    return current_ ? current_->touchCount() : 0;
}
// Returns a copy, so the result may be kept after the frame, unlike the reference that touch
// gives.
Touch Input::getTouch(int i) {
    return current_ ? current_->touch(i) : Touch{};
}
std::span<const Touch> Input::touches() {
    return current_ ? current_->touches() : std::span<const Touch>{};
}
bool Input::getMouseButtonDown(int b) {
    return current_ && current_->mouseButtonDown(b);
}
bool Input::getMouseButton(int b) {
    return current_ && current_->mouseButton(b);
}
bool Input::getMouseButtonUp(int b) {
    return current_ && current_->mouseButtonUp(b);
}
glm::vec2 Input::mousePosition() {
    return current_ ? current_->mousePosition() : glm::vec2(0.0f);
}
glm::vec2 Input::mouseDelta() {
    return current_ ? current_->mouseDelta() : glm::vec2(0.0f);
}
glm::vec2 Input::mouseScrollDelta() {
    return current_ ? current_->scrollDelta() : glm::vec2(0.0f);
}
bool Input::getKeyDown(Key k) {
    return current_ && current_->keyDown(k);
}
bool Input::getKey(Key k) {
    return current_ && current_->key(k);
}
bool Input::getKeyUp(Key k) {
    return current_ && current_->keyUp(k);
}
bool Input::anyKeyDown() {
    return current_ && current_->anyKeyDown();
}

}  // namespace platform
