// The SDL adapter, fed with hand-made SDL_Event structs (no window, no SDL_Init).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"

namespace platform {
namespace {

using glm::vec2;

// Checks how InputState turns SDL mouse, finger, key, wheel and window events into frame-based
// input. Small builders fill in an event, handleSdlEvent takes it together with a window size,
// beginFrame opens the next frame, and the queries are read after that. Order matters: events
// passed between two beginFrame calls show up together in the frame the second one opens. Expected
// positions have their origin at the bottom left and run to size minus one, so this 800 by 600
// size gives factors of 799 and 599.
const glm::ivec2 window{800, 600};

// SDL_Event is a union, so type must agree with the member filled in here. Leaving which at 0
// makes an ordinary mouse; SDL_TOUCH_MOUSEID marks an event SDL made from a finger.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window with y growing downwards, not pixels as in the mouse
// builders. The default device only has to differ from SDL_MOUSE_TOUCHID, which marks touches made
// from a mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event wheel(float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    // The cast drops the fraction, so wheel(0.25f) carries y = 0 and preciseY = 0.25, as a fine
    // scroll step does.
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = direction;
    return e;
}

TEST(SdlAdapter, MouseCoordinatesAreFlippedToBottomLeft) {
    struct Case {
        glm::ivec2 size;
        int x, y;
        vec2 expected;
    };
    // The flip is height - 1 - y: for a height of 480, row 470 becomes 480 - 1 - 470 = 9. Using
    // the height without the -1 would put the bottom row at 1.
    const std::vector<Case> cases = {
        {{800, 600}, 0, 0, {0, 599}},  // top-left pixel
        {{800, 600}, 0, 599, {0, 0}},  // bottom-left pixel
        {{800, 600}, 799, 300, {799, 299}},
        {{320, 480}, 10, 470, {10, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        InputState in;
        in.handleSdlEvent(mouseMotion(c.x, c.y), c.size);
        in.beginFrame();
        EXPECT_EQ(in.mousePosition(), c.expected);
        in.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.x, c.y), c.size);
        in.beginFrame();
        // A left press also appears as a touch. ASSERT stops here if there is none, before
        // touch(0) is read.
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.touch(0).position, c.expected);
    }
}

TEST(SdlAdapter, ButtonsMapToLeftRightMiddle) {
    struct Case {
        Uint8 sdl;
        int ours;
    };
    // SDL numbers the middle button before the right one, while here right is 1 and middle is 2,
    // so subtracting one from SDL's number would swap them.
    for (Case c : {Case{SDL_BUTTON_LEFT, 0}, Case{SDL_BUTTON_RIGHT, 1}, Case{SDL_BUTTON_MIDDLE, 2},
                   Case{SDL_BUTTON_X1, 3}, Case{SDL_BUTTON_X2, 4}}) {
        InputState in;
        in.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, c.sdl, 5, 5), window);
        in.beginFrame();
        // Every button index is checked, so a press that also set a second button would fail. The
        // int cast makes the failure message print a number instead of a character.
        for (int b = 0; b < mouseButtonCount; ++b)
            EXPECT_EQ(in.mouseButtonDown(b), b == c.ours) << int(c.sdl);
    }
}

TEST(SdlAdapter, FingerPositionsAreScaledByTheWindowSizeAndFlipped) {
    struct Case {
        float x, y;
        glm::ivec2 size;
        vec2 expected;
    };
    // The scale is size - 1, with y flipped after scaling: in an 801 by 401 window, (0.5, 0.25)
    // gives 0.5 * 800 = 400 and (1 - 0.25) * 400 = 300.
    const std::vector<Case> cases = {
        {0.0f, 0.0f, {800, 600}, {0, 599}},
        {1.0f, 1.0f, {800, 600}, {799, 0}},
        {0.5f, 0.25f, {801, 401}, {400, 300}},
        {1.5f, -0.5f, {100, 100}, {99, 99}},  // out of range is clamped to the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        InputState in;
        in.handleSdlEvent(finger(SDL_FINGERDOWN, 1, c.x, c.y), c.size);
        in.beginFrame();
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_FLOAT_EQ(in.touch(0).position.x, c.expected.x);
        EXPECT_FLOAT_EQ(in.touch(0).position.y, c.expected.y);
    }
}

// SDL's finger ids can be large and may repeat across devices, so a finger is identified by device
// and id together and gets a small id of its own.
TEST(SdlAdapter, FingersGetIdsInOrderOfArrivalReusedWhenFree) {
    InputState in;
    in.handleSdlEvent(finger(SDL_FINGERDOWN, 100, 0.1f, 0.1f), window);
    in.handleSdlEvent(finger(SDL_FINGERDOWN, 57, 0.2f, 0.2f), window);
    in.handleSdlEvent(finger(SDL_FINGERDOWN, 57, 0.3f, 0.3f, 8), window);  // same id, other device
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(in.touch(i).fingerId, i);
    EXPECT_FLOAT_EQ(in.touch(1).position.x, 0.2f * 799);

    in.handleSdlEvent(finger(SDL_FINGERMOTION, 57, 0.25f, 0.2f), window);
    // The ended touch stays listed for one frame with phase Ended, and its id becomes free in the
    // frame after.
    in.handleSdlEvent(finger(SDL_FINGERUP, 100, 0.1f, 0.1f), window);
    in.beginFrame();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(2).phase, TouchPhase::Stationary);

    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    // Ids 1 and 2 are still taken, so the new finger gets the freed 0. It is also found at index
    // 0, ahead of the older touches, not appended after them.
    in.handleSdlEvent(finger(SDL_FINGERDOWN, 9000, 0.9f, 0.9f), window);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 3);
    EXPECT_EQ(in.touch(0).fingerId, 0);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(in.touch(0).position.x, 0.9f * 799);
}

TEST(SdlAdapter, TheFirstFingerDrivesTheMouseButtonOthersDoNot) {
    InputState in;
    in.handleSdlEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), window);
    in.beginFrame();
    EXPECT_TRUE(in.mouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), vec2(0.5f * 799, 0.5f * 599));
    EXPECT_EQ(in.touchCount(), 1) << "the finger is one touch, not a touch plus a mouse touch";

    in.handleSdlEvent(finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f), window);
    in.handleSdlEvent(finger(SDL_FINGERMOTION, 2, 0.2f, 0.1f), window);
    in.beginFrame();
    // mouseButtonDown holds only for the frame of the press, while mouseButton stays true as long
    // as the first finger is down. Finger 2 moves neither the button nor the pointer.
    EXPECT_FALSE(in.mouseButtonDown(0));
    EXPECT_TRUE(in.mouseButton(0));
    EXPECT_EQ(in.mousePosition(), vec2(0.5f * 799, 0.5f * 599));

    // Move and release fall in one frame, and the move must still count: (0, 1) is the bottom left
    // corner, hence position (0, 0).
    in.handleSdlEvent(finger(SDL_FINGERMOTION, 1, 0.0f, 1.0f), window);
    in.handleSdlEvent(finger(SDL_FINGERUP, 1, 0.0f, 1.0f), window);
    in.beginFrame();
    EXPECT_TRUE(in.mouseButtonUp(0));
    EXPECT_EQ(in.mousePosition(), vec2(0, 0));

    // Finger 2 is still down, so a new finger is not the primary one.
    in.handleSdlEvent(finger(SDL_FINGERDOWN, 3, 0.7f, 0.7f), window);
    in.beginFrame();
    EXPECT_FALSE(in.mouseButtonDown(0));
    // The two touches are fingers 2 and 3; finger 1 ended in the previous frame and is gone.
    EXPECT_EQ(in.touchCount(), 2);
}

TEST(SdlAdapter, SynthesizedEventsAreNotCountedTwice) {
    InputState in;
    // What SDL sends for one tap on a touch screen: the finger plus mouse events marked as touch.
    in.handleSdlEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), window);
    in.handleSdlEvent(mouseMotion(400, 300, SDL_TOUCH_MOUSEID), window);
    in.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID), window);
    in.handleSdlEvent(wheel(1.0f, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID), window);
    // And what it sends when told to make touches out of a real mouse.
    in.handleSdlEvent(finger(SDL_FINGERDOWN, 0, 0.9f, 0.9f, SDL_MOUSE_TOUCHID), window);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.scrollDelta(), vec2(0, 0));
    // The finger gives (399.5, 299.5). Had the marked mouse motion been used, the result would be
    // (400, 299).
    EXPECT_EQ(in.mousePosition(), vec2(0.5f * 799, 0.5f * 599)) << "the finger's own position, unrounded";

    in.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID), window);
    in.beginFrame();
    EXPECT_TRUE(in.mouseButton(0)) << "only the finger's own release lets go";
}

TEST(SdlAdapter, KeysMapByKeyCodeAndRepeatsAreNotPresses) {
    struct Case {
        SDL_Keycode sym;
        Key key;
    };
    const std::vector<Case> cases = {
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, Key::Escape},
        {SDLK_SPACE, Key::Space},
        {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_TAB, Key::Tab},
        {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_RSHIFT, Key::RightShift},
        {SDLK_LCTRL, Key::LeftCtrl},
        {SDLK_RCTRL, Key::RightCtrl},
        {SDLK_LALT, Key::LeftAlt},
        {SDLK_RALT, Key::RightAlt},
        {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},
        {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},
        {SDLK_a, Key::A},
        {SDLK_m, Key::M},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Num0},
        {SDLK_9, Key::Num9},
        {SDLK_F1, Key::F1},
        {SDLK_F12, Key::F12},
        {SDLK_F13, Key::Unknown},
        {SDLK_CAPSLOCK, Key::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(keyFromSdl(c.sym), c.key) << "key code " << c.sym;

    InputState in;
    in.handleSdlEvent(keyEvent(SDL_KEYDOWN, SDLK_AC_BACK), window);
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(Key::Escape)) << "the device back key is Escape";
    // A held key sends further SDL_KEYDOWN events with repeat set. They must count neither as a
    // new press of that key nor for anyKeyDown.
    in.handleSdlEvent(keyEvent(SDL_KEYDOWN, SDLK_AC_BACK, 1), window);
    in.beginFrame();
    EXPECT_FALSE(in.keyDown(Key::Escape));
    EXPECT_FALSE(in.anyKeyDown());
    in.handleSdlEvent(keyEvent(SDL_KEYUP, SDLK_AC_BACK), window);
    in.handleSdlEvent(keyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK), window);
    in.beginFrame();
    EXPECT_TRUE(in.keyUp(Key::Escape));
    // The release of Escape in the same frame is no press, so this can only come from Caps Lock,
    // which maps to Key::Unknown.
    EXPECT_TRUE(in.anyKeyDown()) << "an unmapped key is still a key";
}

TEST(SdlAdapter, WheelDirectionIsNormalisedAndPreciseValuesKept) {
    struct Case {
        SDL_Event e;
        float expected;
    };
    SDL_Event precise = wheel(0.25f);
    SDL_Event wholeOnly = wheel(0.0f);
    // With preciseY at zero, the whole-number y has to be used instead, giving 2.
    wholeOnly.wheel.y = 2;
    const std::vector<Case> cases = {
        {wheel(1.0f), 1.0f},
        {wheel(1.0f, SDL_MOUSEWHEEL_FLIPPED), -1.0f},
        {precise, 0.25f},
        {wholeOnly, 2.0f},
    };
    for (const Case& c : cases) {
        InputState in;
        // The press shares a frame with the scroll, which must come through unchanged.
        in.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5), window);
        in.handleSdlEvent(c.e, window);
        in.beginFrame();
        EXPECT_FLOAT_EQ(in.scrollDelta().y, c.expected);
    }
}

// No finger-up or key-up event is sent here, so the focus event alone must release what is held.
// The touch is still reported for one frame, as Canceled and not Ended, and the mouse button the
// finger was driving is let go too.
TEST(SdlAdapter, FocusLossCancels) {
    InputState in;
    in.handleSdlEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), window);
    in.handleSdlEvent(keyEvent(SDL_KEYDOWN, SDLK_LALT), window);
    in.beginFrame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in.handleSdlEvent(e, window);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(in.key(Key::LeftAlt)) << "alt-tab must not leave Alt held";
    EXPECT_FALSE(in.mouseButton(0));
}

TEST(SdlAdapter, OtherEventsAreIgnored) {
    InputState in;
    for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_TEXTINPUT), Uint32(SDL_JOYAXISMOTION)}) {
        SDL_Event e{};
        e.type = type;
        in.handleSdlEvent(e, window);
    }
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    // Resizing has the same event type as focus loss, so the adapter has to look at the window
    // event's own code before cancelling anything.
    resized.window.event = SDL_WINDOWEVENT_RESIZED;
    in.handleSdlEvent(resized, window);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.anyKeyDown());
    EXPECT_EQ(in.mousePosition(), vec2(0, 0));
}

}  // namespace
}  // namespace platform
