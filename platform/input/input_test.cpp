/*
 * Feeds scripted input into an InputState frame by frame and checks what its queries report
 * afterwards. Injected and SDL events only queue, so a test feeds, calls beginFrame() and then
 * asks; how many times it calls beginFrame() is part of what is being tested. Single-touch scripts
 * run through runTouchSteps, which hands the comparison of one touch to expectTouch, while the
 * other tests query the state directly. Tests that provoke warnings hold a LogCapture, which swaps
 * the program's log sink until it goes out of scope. The facade test also changes shared state,
 * the static current pointer, and clears it again.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"

namespace platform {
namespace {

using glm::vec2;

// Collects warning and error lines for the duration of a test.
class LogCapture {
public:
    // The sink lambda captures this, so the object has to stay at one address until the destructor
    // puts the earlier sink back. setSink returns the sink it replaces, which is what makes that
    // restore possible.
    LogCapture() {
        previous_ = log::setSink([this](log::Level level, std::string_view line) {
            // Info lines are left out because some tests demand an exact number of lines.
            // emplace_back copies the characters, so the stored text does not depend on the
            // logger's buffer.
            if (level != log::Level::Info) lines.emplace_back(line);
        });
    }
    // Puts back the sink that was in place before, so captures that nest must end in reverse
    // order, as local variables do.
    ~LogCapture() { log::setSink(previous_); }
    std::vector<std::string> lines;

private:
    log::Sink previous_;
};

// Looks a touch up by fingerId because its index shifts: with fingers 0, 5 and 6 touching, finger
// 5 is at index 1, and at index 0 once finger 0 is gone. Gives null when the finger is not there.
// The pointer refers to this frame's touches, so use it before the next beginFrame().
const Touch* byId(const InputState& in, int fingerId) {
    for (const Touch& t : in.touches()) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

// The where text goes into each failure message, since the line number of a failure here is the
// same for all callers.
void expectTouch(const InputState& in, int fingerId, TouchPhase phase, vec2 pos, vec2 delta,
                 const std::string& where) {
    const Touch* t = byId(in, fingerId);
    // A failed ASSERT leaves only this helper, before the null pointer is read; the calling test
    // carries on.
    ASSERT_NE(t, nullptr) << where << ": no touch " << fingerId;
    EXPECT_EQ(t->phase, phase) << where;
    // EXPECT_FLOAT_EQ accepts a difference of a few units in the last place, which leaves room for
    // positions that are calculated, such as the mirrored touch of a Ctrl drag.
    EXPECT_FLOAT_EQ(t->position.x, pos.x) << where;
    EXPECT_FLOAT_EQ(t->position.y, pos.y) << where;
    EXPECT_FLOAT_EQ(t->deltaPosition.x, delta.x) << where;
    EXPECT_FLOAT_EQ(t->deltaPosition.y, delta.y) << where;
}

// One frame of a scripted run: what is fed before beginFrame(), and the one touch expected after
// (none when phase is empty).
struct TouchStep {
    // May be null, for a frame in which nothing is fed.
    std::function<void(InputState&)> feed;
    std::optional<TouchPhase> phase;
    vec2 pos{0.0f};
    vec2 delta{0.0f};
};

// Plays the steps on one state, one beginFrame() per step, so what a step leaves held or carried
// over is the starting point of the next. A script must keep to a single touch: a second finger,
// or a wheel turn with nothing touching, would break the count check.
void runTouchSteps(InputState& in, int fingerId, const std::vector<TouchStep>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].feed) steps[i].feed(in);
        in.beginFrame();
        const std::string where = "frame " + std::to_string(i + 1);
        if (!steps[i].phase) {
            // An empty phase demands that nothing at all is touching, not just that this finger is
            // gone.
            EXPECT_EQ(in.touchCount(), 0) << where;
            continue;
        }
        // Leaves the helper and drops the rest of the script when the count is wrong, since
        // touch(0) below needs exactly one touch to be the right one.
        ASSERT_EQ(in.touchCount(), 1) << where;
        expectTouch(in, fingerId, *steps[i].phase, steps[i].pos, steps[i].delta, where);
        const Touch& t = in.touch(0);
        // The invariant touch readers rely on: position − delta is last frame's position.
        if (i > 0 && steps[i - 1].phase && *steps[i].phase != TouchPhase::Began) {
            // For example 18,30 − 3,8 = 15,22, the position scripted one frame earlier. Began is
            // left out because its delta is zero by rule: a tap at 50,60 right after one that
            // ended at 1,1 would give 50,60 here. Exact comparison works because the scripts use
            // small whole numbers.
            EXPECT_EQ(t.position - t.deltaPosition, steps[i - 1].pos) << where;
        }
    }
}

// --- Touch lifecycle, for the mouse (id 0) and an extra finger (id 1) alike.

class TouchLifecycle : public ::testing::TestWithParam<int> {};

// One script for both input paths, which must look the same to a touch reader. The expected
// fingerId can be the injected id in both cases: the mouse takes the lowest free number, 0, and
// finger 1 keeps its own.
TEST_P(TouchLifecycle, PhasesPositionsAndDeltasFollowThePointer) {
    const int id = GetParam();
    InputState in;
    runTouchSteps(in, id,
                  {
                      {[&](InputState& s) {
                           s.injectPointerDown({10, 20}, id);
                       },
                       TouchPhase::Began,
                       {10, 20},
                       {0, 0}},
                      {nullptr, TouchPhase::Stationary, {10, 20}, {0, 0}},
                      {[&](InputState& s) {
                           s.injectPointerMove({15, 22}, id);
                       },
                       TouchPhase::Moved,
                       {15, 22},
                       {5, 2}},
                      // Several moves in a frame: the delta is the net movement over the frame.
                      {[&](InputState& s) {
                           // The touch was reported at 15,22, so ending at 18,30 gives a delta of
                           // 3,8; the detour through 40,40 leaves no trace.
                           s.injectPointerMove({40, 40}, id);
                           s.injectPointerMove({18, 30}, id);
                       },
                       TouchPhase::Moved,
                       {18, 30},
                       {3, 8}},
                      // Wandering off and back within a frame is no movement.
                      {[&](InputState& s) {
                           s.injectPointerMove({50, 50}, id);
                           s.injectPointerMove({18, 30}, id);
                       },
                       TouchPhase::Stationary,
                       {18, 30},
                       {0, 0}},
                      {[&](InputState& s) {
                           // The release brings its own position, so the touch can still move in
                           // the frame it ends: 20,31 − 18,30 = 2,1.
                           s.injectPointerUp({20, 31}, id);
                       },
                       TouchPhase::Ended,
                       {20, 31},
                       {2, 1}},
                      {nullptr, std::nullopt},
                      // Motion with nothing pressed is no touch.
                      {[&](InputState& s) {
                           s.injectPointerMove({60, 60}, id);
                       },
                       std::nullopt},
                  });
}

// Began shows where the touch stands after all of the frame's events, 8,9 and not the press point
// 5,5, yet its delta stays zero. Ended then waits for the next frame and repeats the position, so
// a reader sees both phases.
TEST_P(TouchLifecycle, PressAndReleaseInsideOneFrameIsBeganThenEnded) {
    const int id = GetParam();
    InputState in;
    runTouchSteps(in, id,
                  {
                      {[&](InputState& s) {
                           s.injectPointerDown({5, 5}, id);
                           s.injectPointerMove({6, 7}, id);
                           s.injectPointerUp({8, 9}, id);
                       },
                       TouchPhase::Began,
                       {8, 9},
                       {0, 0}},
                      {nullptr, TouchPhase::Ended, {8, 9}, {0, 0}},
                      {nullptr, std::nullopt},
                  });
}

// Began and Ended need a frame each, so two taps take four frames. The second press waits until
// the first touch has reported Ended, and starts as a fresh touch: its delta is 0,0, not the 49,59
// between the taps.
TEST_P(TouchLifecycle, TwoTapsBetweenFramesAreReportedOneAfterTheOther) {
    const int id = GetParam();
    InputState in;
    runTouchSteps(in, id,
                  {
                      {[&](InputState& s) {
                           s.injectPointerDown({1, 1}, id);
                           s.injectPointerUp({1, 1}, id);
                           s.injectPointerDown({50, 60}, id);
                           s.injectPointerUp({50, 60}, id);
                       },
                       TouchPhase::Began,
                       {1, 1},
                       {0, 0}},
                      {nullptr, TouchPhase::Ended, {1, 1}, {0, 0}},
                      {nullptr, TouchPhase::Began, {50, 60}, {0, 0}},
                      {nullptr, TouchPhase::Ended, {50, 60}, {0, 0}},
                      {nullptr, std::nullopt},
                  });
}

// The old touch must end at its own release point, 2,2. The press at 30,30 waits for the next
// frame, and the move to 31,33 has to wait with it; applied early, it would act on the touch that
// is ending. In frame 3 both apply in order, so Began already shows 31,33.
TEST_P(TouchLifecycle, ReleaseAndPressAgainInsideOneFrameEndsTheOldTouchFirst) {
    const int id = GetParam();
    InputState in;
    runTouchSteps(in, id,
                  {
                      {[&](InputState& s) {
                           s.injectPointerDown({1, 1}, id);
                       },
                       TouchPhase::Began,
                       {1, 1},
                       {0, 0}},
                      {[&](InputState& s) {
                           s.injectPointerUp({2, 2}, id);
                           s.injectPointerDown({30, 30}, id);
                           s.injectPointerMove({31, 33}, id);
                       },
                       TouchPhase::Ended,
                       {2, 2},
                       {1, 1}},
                      {nullptr, TouchPhase::Began, {31, 33}, {0, 0}},
                      {nullptr, TouchPhase::Stationary, {31, 33}, {0, 0}},
                  });
}

// The parameter is the id passed to the inject calls. GoogleTest requires unique instance names,
// so a third value needs a name of its own in this lambda, which calls everything but 0 "Finger".
INSTANTIATE_TEST_SUITE_P(MouseAndFinger, TouchLifecycle, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Mouse" : "Finger"; });

// --- Mouse

TEST(Mouse, ButtonsReportDownHeldAndUpPerFrame) {
    // Each button, from SDL and injected (the test harness's right-button zoom), alike.
    for (bool injected : {false, true})
        for (int b : {0, 1, 2, 4}) {
            SCOPED_TRACE(std::string(injected ? "injected" : "SDL") + " button " + std::to_string(b));
            InputState in;
            // Sends the same press or release by either route, at the same place, so that one set
            // of checks serves both.
            auto send = [&](bool down) {
                if (injected) {
                    down ? in.injectMouseButtonDown(b, {10, 20}) : in.injectMouseButtonUp(b, {10, 20});
                    return;
                }
                SDL_Event e{};
                e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.which = 0;
                // SDL numbers the buttons left, middle, right, while the engine has right as 1 and
                // middle as 2. The table is indexed by the engine's number, so its order must
                // follow the engine's.
                e.button.button = std::array<Uint8, 5>{SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
                                                       SDL_BUTTON_X1, SDL_BUTTON_X2}[b];
                e.button.x = 10;
                e.button.y = 79;  // row 79 from the top of 100 is row 20 from the bottom
                in.handleSdlEvent(e, {100, 100});
            };
            send(true);
            in.beginFrame();
            EXPECT_TRUE(in.mouseButtonDown(b));
            EXPECT_TRUE(in.mouseButton(b));
            EXPECT_FALSE(in.mouseButtonUp(b));
            EXPECT_TRUE(in.anyKeyDown());
            EXPECT_EQ(in.mousePosition(), vec2(10, 20));
            // Checks the other buttons as well, so that a press stored under the wrong number
            // shows up, right and middle swapped for instance.
            for (int other = 0; other < mouseButtonCount; ++other) {
                EXPECT_EQ(in.mouseButton(other), other == b) << other;
            }
            EXPECT_EQ(in.touchCount(), b == 0 ? 1 : 0) << "only the left button is a touch";

            // With nothing fed, the down report and anyKeyDown() go away after their one frame,
            // while the held state stays.
            in.beginFrame();
            EXPECT_FALSE(in.mouseButtonDown(b));
            EXPECT_TRUE(in.mouseButton(b));
            EXPECT_FALSE(in.anyKeyDown());

            send(false);
            in.beginFrame();
            EXPECT_FALSE(in.mouseButton(b));
            EXPECT_TRUE(in.mouseButtonUp(b));

            in.beginFrame();
            EXPECT_FALSE(in.mouseButtonUp(b));
        }
    // A button the mouse does not have is refused, not stored out of bounds.
    InputState in;
    in.injectMouseButtonDown(mouseButtonCount, {0, 0});
    in.injectMouseButtonDown(-1, {0, 0});
    in.beginFrame();
    // anyKeyDown() covers all buttons, so it would turn true if either press had been accepted.
    EXPECT_FALSE(in.anyKeyDown());
}

// Unlike a touch, which spreads a quick tap over two frames, a button reports both edges in the
// same frame. mouseButton() gives the state at the end of the frame, so it is already false.
TEST(Mouse, ClickInsideOneFrameReportsDownAndUpTogether) {
    InputState in;
    in.injectPointerDown({3, 4});
    in.injectPointerUp({3, 4});
    in.beginFrame();
    EXPECT_TRUE(in.mouseButtonDown(0));
    EXPECT_TRUE(in.mouseButtonUp(0));
    EXPECT_FALSE(in.mouseButton(0));
}

// The second press waits while the first touch reports Ended, so its click comes two frames after
// the first. The loop counts clicks over six frames instead of fixing that frame number.
TEST(Mouse, DoubleClickBetweenFramesGivesTwoClicks) {
    InputState in;
    in.injectPointerDown({3, 4});
    in.injectPointerUp({3, 4});
    in.injectPointerDown({7, 8});
    in.injectPointerUp({7, 8});
    int clicks = 0;
    for (int f = 0; f < 6; ++f) {
        in.beginFrame();
        if (in.mouseButtonDown(0)) {
            ++clicks;
            EXPECT_TRUE(in.mouseButtonUp(0));
            // The position has to wait together with its click: during the first one the mouse
            // must still read 3,4, although 7,8 was queued before the frame began. clicks has
            // already been raised at this point, so 1 means the first click.
            EXPECT_EQ(in.mousePosition(), clicks == 1 ? vec2(3, 4) : vec2(7, 8));
        }
    }
    EXPECT_EQ(clicks, 2);
}

// The position starts at 0,0, so the first move counts in full as a delta. The two moves after it
// give only their net result: 15,4 − 10,10 = 5,−6.
TEST(Mouse, PositionAndDeltaTrackMotionPerFrame) {
    InputState in;
    in.injectPointerMove({10, 10});
    in.beginFrame();
    EXPECT_EQ(in.mousePosition(), vec2(10, 10));
    EXPECT_EQ(in.mouseDelta(), vec2(10, 10));
    in.injectPointerMove({12, 9});
    in.injectPointerMove({15, 4});
    in.beginFrame();
    EXPECT_EQ(in.mousePosition(), vec2(15, 4));
    EXPECT_EQ(in.mouseDelta(), vec2(5, -6));
    in.beginFrame();
    EXPECT_EQ(in.mouseDelta(), vec2(0, 0));
    EXPECT_EQ(in.mousePosition(), vec2(15, 4));
}

// An injected finger with an id above 0 leaves the mouse alone even when it is the only touch,
// unlike the first SDL finger, which stands in for button 0.
TEST(Mouse, ExtraFingersDoNotMoveOrPressTheMouse) {
    InputState in;
    in.injectPointerDown({40, 40}, 2);
    in.injectPointerMove({45, 40}, 2);
    in.beginFrame();
    EXPECT_FALSE(in.mouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), vec2(0, 0));
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).fingerId, 2) << "an injected finger keeps its id when it is free";
}

// Both turns add up to 1.5 in y, and x stays 0 because injectWheel() takes a vertical turn only.
// The sum starts again from zero each frame.
TEST(Mouse, WheelSumsIntoThisFrameOnly) {
    InputState in;
    in.injectPointerDown({5, 5});  // held: the wheel is a plain scroll
    in.injectWheel(1.0f);
    in.injectWheel(0.5f);
    in.beginFrame();
    EXPECT_EQ(in.scrollDelta(), vec2(0, 1.5f));
    in.beginFrame();
    EXPECT_EQ(in.scrollDelta(), vec2(0, 0));
}

// --- Keys

TEST(Keys, DownHeldUpAcrossFrames) {
    // feed per frame, then expected down / held / up of Key::A
    struct Step {
        // Fed in this order before the frame begins.
        std::vector<std::pair<bool, Key>> feed;  // true = down
        bool down, held, up;
    };
    // The rows are successive frames of one state, so a row added in the middle changes what the
    // later ones start from. The two-tap row shows the first tap only and the empty row after it
    // shows the second. Release and press again fits into one frame, because down and up are each
    // reported once; only a second press has to wait.
    const std::vector<Step> steps = {
        {{{true, Key::A}}, true, true, false},
        {{}, false, true, false},
        {{{true, Key::A}}, false, true, false},  // a repeated down while held is no new press
        {{{false, Key::A}}, false, false, true},
        {{}, false, false, false},
        {{{true, Key::A}, {false, Key::A}}, true, false, true},  // tapped between frames
        {{{true, Key::A}, {false, Key::A}, {true, Key::A}, {false, Key::A}}, true, false, true},
        {{}, true, false, true},  // the second tap of the last batch
        {{}, false, false, false},
        {{{true, Key::A}}, true, true, false},
        {{{false, Key::A}, {true, Key::A}}, true, true, true},  // released and pressed again
        {{{false, Key::B}}, false, true, false},                // another key's release changes nothing
    };
    InputState in;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (auto [down, k] : steps[i].feed) down ? in.injectKeyDown(k) : in.injectKeyUp(k);
        in.beginFrame();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(in.keyDown(Key::A), steps[i].down);
        EXPECT_EQ(in.key(Key::A), steps[i].held);
        EXPECT_EQ(in.keyUp(Key::A), steps[i].up);
        // Key A is the only key pressed in the table, so anyKeyDown() must match its down report
        // exactly.
        EXPECT_EQ(in.anyKeyDown(), steps[i].down);
        EXPECT_FALSE(in.key(Key::B));
    }
}

// Waiting is per key: the second Space press is held back, while Escape and the pointer press
// queued behind it go through at once. In the second frame Space is down and stays held, since no
// second release was fed.
TEST(Keys, ACarriedOverTapDoesNotDelayOtherInput) {
    InputState in;
    in.injectKeyDown(Key::Space);
    in.injectKeyUp(Key::Space);
    in.injectKeyDown(Key::Space);  // waits for the next frame
    in.injectKeyDown(Key::Escape);
    in.injectPointerDown({9, 9});
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(Key::Space));
    EXPECT_TRUE(in.keyDown(Key::Escape));
    EXPECT_TRUE(in.mouseButtonDown(0));
    EXPECT_EQ(in.touchCount(), 1);
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(Key::Space));
    EXPECT_TRUE(in.key(Key::Space));
    EXPECT_FALSE(in.keyDown(Key::Escape));
}

// An unmapped key counts as a key going down, for "press any key" screens, but is never stored as
// held, so key(Key::Unknown) stays false even with no release fed.
TEST(Keys, AnyKeyDownCountsUnmappedKeysAndMouseButtons) {
    InputState in;
    in.injectKeyDown(Key::Unknown);
    in.beginFrame();
    EXPECT_TRUE(in.anyKeyDown());
    EXPECT_FALSE(in.key(Key::Unknown));
    in.beginFrame();
    EXPECT_FALSE(in.anyKeyDown());
    in.injectPointerDown({1, 1}, 0);
    in.beginFrame();
    EXPECT_TRUE(in.anyKeyDown());
}

// Button 0 and A really are held, so the state is not empty when the bad indices are asked for.
// The casts are well defined because an enum class has int as its underlying type; keyCount is one
// past the last key.
TEST(Keys, OutOfRangeQueriesAnswerFalse) {
    InputState in;
    in.injectPointerDown({1, 1});
    in.injectKeyDown(Key::A);
    in.beginFrame();
    EXPECT_FALSE(in.mouseButton(-1));
    EXPECT_FALSE(in.mouseButton(mouseButtonCount));
    EXPECT_FALSE(in.key(static_cast<Key>(keyCount)));
    EXPECT_FALSE(in.keyDown(static_cast<Key>(-3)));
}

// --- Several touches

TEST(Touches, FingerIdsAreLowestFreeAndTouchesAreOrderedById) {
    InputState in;
    in.injectPointerDown({1, 1}, 5);  // takes 5
    in.injectPointerDown({2, 2}, 0);  // the mouse takes the lowest free: 0
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).fingerId, 0);
    EXPECT_EQ(in.touch(0).position, vec2(2, 2));
    EXPECT_EQ(in.touch(1).fingerId, 5);
    // Asks for finger 6 in the frame that ends finger 0. The ended touch still holds its place and
    // number, so three touches are reported: 0, 5 and 6.
    in.injectPointerDown({3, 3}, 5 + 1);
    in.injectPointerUp({2, 2}, 0);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 3);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.touch(2).fingerId, 6);
    // Finger 0 is now gone, so index 0 belongs to finger 5. Only from here can its number be given
    // out again.
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).fingerId, 5);
    in.injectPointerDown({4, 4}, 0);
    in.beginFrame();
    EXPECT_EQ(byId(in, 0)->phase, TouchPhase::Began) << "a freed id is reused";
}

// With nothing touching, index 0 is already out of range. Exactly one line means one warning for
// the query, and none from an empty frame.
TEST(Touches, OutOfRangeIndexWarnsAndGivesACanceledTouch) {
    LogCapture logs;
    InputState in;
    in.beginFrame();
    const Touch& t = in.touch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_EQ(logs.lines.size(), 1u);
}

TEST(Touches, MoreThanTheLimitAreIgnoredWithAWarning) {
    LogCapture logs;
    InputState in;
    // Presses 18 fingers for 16 places. Ids start at 1 because 0 is the mouse.
    for (int i = 1; i <= maxTouches + 2; ++i) in.injectPointerDown({float(i), 0}, i);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), maxTouches);
    EXPECT_FALSE(logs.lines.empty());
    // Releasing one frees a slot for the next finger.
    in.injectPointerUp({1, 0}, 1);
    // Two frames are needed: the first reports finger 1 as Ended, which still takes up a place,
    // and the second removes it. Finger 40 then fits, as the limit is on the number of touches and
    // not on the id.
    in.beginFrame();
    in.beginFrame();
    in.injectPointerDown({99, 0}, 40);
    in.beginFrame();
    ASSERT_NE(byId(in, 40), nullptr);
    EXPECT_EQ(in.touchCount(), maxTouches);
}

// --- Desktop two-finger emulation

TEST(WheelPinch, SpreadsOrClosesTwoFingersAroundTheMouseOverSeveralFrames) {
    for (float wheel : {1.0f, -1.0f, 2.0f}) {
        SCOPED_TRACE("wheel " + std::to_string(wheel));
        InputState in;
        const vec2 m(300, 200);
        // Queued ahead of the wheel, so the pinch is centred on m. With a spread of 160 the
        // fingers begin at x 220 and 380.
        in.injectPointerMove(m);
        in.injectWheel(wheel);
        in.beginFrame();
        EXPECT_EQ(in.scrollDelta(), vec2(0, wheel));
        const float s0 = wheelPinchStartSpread;
        ASSERT_EQ(in.touchCount(), 2);
        expectTouch(in, 0, TouchPhase::Began, m - vec2(s0 / 2, 0), {0, 0}, "start");
        expectTouch(in, 1, TouchPhase::Began, m + vec2(s0 / 2, 0), {0, 0}, "start");

        const float total = std::pow(wheelPinchRatioPerUnit, wheel);
        float previous = s0;
        for (int k = 1; k <= wheelPinchSteps; ++k) {
            in.beginFrame();
            ASSERT_EQ(in.touchCount(), 2);
            const Touch& l = in.touch(0);
            const Touch& r = in.touch(1);
            EXPECT_EQ(l.phase, TouchPhase::Moved);
            EXPECT_EQ(r.phase, TouchPhase::Moved);
            const float spread = r.position.x - l.position.x;
            // Each step multiplies the spread by the same ratio, the cube root of the total. For
            // one notch away from the user that is about 1.077, giving roughly 172.4, 185.7 and
            // 200. The tolerance allows for float rounding in the powers.
            EXPECT_NEAR(spread, s0 * std::pow(total, float(k) / wheelPinchSteps), 1e-3f) << k;
            EXPECT_NEAR((l.position.x + r.position.x) / 2, m.x, 1e-3f);
            EXPECT_FLOAT_EQ(l.position.y, m.y);
            // A pinch reader's ratio of this frame's spread to last frame's.
            const float prevSpread = (r.position - r.deltaPosition).x - (l.position - l.deltaPosition).x;
            // Worked out from this frame's touches alone, the way a zoom reader does it: position
            // minus delta must give last frame's spread.
            EXPECT_NEAR(prevSpread, previous, 1e-3f);
            EXPECT_EQ(spread > prevSpread, wheel > 0);
            previous = spread;
        }
        EXPECT_NEAR(previous, s0 * total, 1e-3f);
        in.beginFrame();
        ASSERT_EQ(in.touchCount(), 2);
        EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
        EXPECT_EQ(in.touch(1).phase, TouchPhase::Ended);
        // The fingers lift without moving, so a reader that still takes a ratio in this frame gets
        // 1 and the zoom does not jump.
        EXPECT_EQ(in.touch(0).deltaPosition, vec2(0, 0));
        in.beginFrame();
        EXPECT_EQ(in.touchCount(), 0);
        EXPECT_FALSE(in.mouseButton(0)) << "the emulation is touches only";
    }
}

// One third of the first notch has been applied when the second arrives. The remaining two thirds
// plus the new notch are spread over three new steps, which brings the total to two notches: 160 ×
// 1.25 × 1.25 = 250.
TEST(WheelPinch, MoreWheelDuringTheGestureExtendsIt) {
    InputState in;
    in.injectWheel(1.0f);
    in.beginFrame();
    in.beginFrame();  // first step
    in.injectWheel(1.0f);
    // Counts only frames after the extra wheel turn, so the expected number is the full step count
    // and not the two steps that were left.
    int movedFrames = 0;
    for (int f = 0; f < 10 && in.touchCount() > 0; ++f) {
        in.beginFrame();
        if (in.touchCount() != 2) break;
        if (in.touch(0).phase == TouchPhase::Moved) ++movedFrames;
        if (in.touch(0).phase == TouchPhase::Ended) {
            const float spread = in.touch(1).position.x - in.touch(0).position.x;
            EXPECT_NEAR(spread, wheelPinchStartSpread * wheelPinchRatioPerUnit * wheelPinchRatioPerUnit,
                        1e-2f);
        }
    }
    EXPECT_EQ(movedFrames, wheelPinchSteps);
}

// The turn still counts as a scroll but must not be saved up. After the release one frame reports
// Ended; the two after it give a late pinch the chance to appear, which would show as two touches.
TEST(WheelPinch, NoEmulationWhileSomethingTouches) {
    InputState in;
    in.injectPointerDown({10, 10}, 3);
    in.beginFrame();
    in.injectWheel(1.0f);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.scrollDelta(), vec2(0, 1));
    in.injectPointerUp({10, 10}, 3);
    in.beginFrame();
    in.beginFrame();
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0) << "a turn made while touching does not start a pinch later";
}

// The button has to wait along with the touch, so mouse and touch readers see the press in the
// same frame. When it comes through, the pinch fingers are gone and number 0 is free for it.
TEST(WheelPinch, ALeftPressDuringTheGestureWaitsForItsEnd) {
    InputState in;
    in.injectWheel(-1.0f);
    in.beginFrame();
    in.injectPointerDown({50, 50});
    in.beginFrame();
    EXPECT_FALSE(in.mouseButtonDown(0));
    EXPECT_EQ(in.touchCount(), 2);
    bool pressed = false;
    for (int f = 0; f < 10 && !pressed; ++f) {
        in.beginFrame();
        pressed = in.mouseButtonDown(0);
    }
    ASSERT_TRUE(pressed);
    ASSERT_EQ(in.touchCount(), 1);
    expectTouch(in, 0, TouchPhase::Began, {50, 50}, {0, 0}, "press");
}

TEST(DragTwist, CtrlOrShiftDragMirrorsASecondTouchAroundThePressPoint) {
    for (Key modifier : {Key::LeftCtrl, Key::RightCtrl, Key::LeftShift, Key::RightShift}) {
        SCOPED_TRACE(static_cast<int>(modifier));
        InputState in;
        const vec2 c(100, 100);
        // Fed before the press, because the modifier is checked at the moment of the press.
        in.injectKeyDown(modifier);
        in.injectPointerDown(c);
        in.beginFrame();
        ASSERT_EQ(in.touchCount(), 2);
        expectTouch(in, 0, TouchPhase::Began, c, {0, 0}, "press");
        expectTouch(in, 1, TouchPhase::Began, c, {0, 0}, "press");

        // The second touch is 2c − mouse: with c at 100,100 and the mouse at 130,140 it lies at
        // 70,60.
        in.injectPointerMove(c + vec2(30, 40));
        in.beginFrame();
        expectTouch(in, 0, TouchPhase::Moved, c + vec2(30, 40), {30, 40}, "spread");
        expectTouch(in, 1, TouchPhase::Moved, c - vec2(30, 40), {-30, -40}, "spread");

        in.injectKeyUp(modifier);  // the gesture lasts as long as the drag
        // The mouse goes from 130,140 to 60,130, a delta of −70,−10, and the mirrored touch from
        // 70,60 to 140,70. The two deltas are always opposite, since c stays fixed during the
        // drag.
        in.injectPointerMove(c + vec2(-40, 30));
        in.beginFrame();
        expectTouch(in, 0, TouchPhase::Moved, c + vec2(-40, 30), {-70, -10}, "twist");
        expectTouch(in, 1, TouchPhase::Moved, c - vec2(-40, 30), {70, 10}, "twist");

        in.beginFrame();
        expectTouch(in, 1, TouchPhase::Stationary, c - vec2(-40, 30), {0, 0}, "hold");

        // Both touches take the release position into account before they end: 80,115 for the
        // mouse and 120,85 for its mirror.
        in.injectPointerUp(c + vec2(-20, 15));
        in.beginFrame();
        expectTouch(in, 0, TouchPhase::Ended, c + vec2(-20, 15), {20, -15}, "release");
        expectTouch(in, 1, TouchPhase::Ended, c - vec2(-20, 15), {-20, 15}, "release");
        in.beginFrame();
        EXPECT_EQ(in.touchCount(), 0);

        // Without the modifier a drag is one touch.
        in.injectPointerDown(c);
        in.injectPointerMove(c + vec2(5, 5));
        in.beginFrame();
        EXPECT_EQ(in.touchCount(), 1);
    }
}

// --- Cancel and reset

TEST(FocusLoss, CancelsTouchesAndReleasesKeysWithoutUps) {
    InputState in;
    in.injectKeyDown(Key::W);
    in.injectKeyDown(Key::LeftCtrl);
    in.injectPointerDown({10, 10});  // with Ctrl: two touches
    in.injectPointerDown({70, 10}, 4);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 3);
    in.injectFocusLost();
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 3);
    for (const Touch& t : in.touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled) << t.fingerId;
    EXPECT_FALSE(in.key(Key::W));
    EXPECT_FALSE(in.keyUp(Key::W));
    EXPECT_FALSE(in.mouseButton(0));
    EXPECT_FALSE(in.mouseButtonUp(0));
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    // The late release after focus returns is harmless.
    in.injectPointerUp({10, 10});
    in.injectKeyUp(Key::W);
    in.beginFrame();
    EXPECT_FALSE(in.mouseButtonUp(0));
    EXPECT_FALSE(in.keyUp(Key::W));
}

// Input normally overtakes a press that is waiting, but not across a cancel: if Q went ahead, the
// cancel would then release it. Frame 1 shows the first tap, frame 2 its end, and frame 3 applies
// the second press, the cancel and Q, in that order.
TEST(FocusLoss, EventsBeforeTheCancelAreNotReorderedAfterIt) {
    InputState in;
    in.injectPointerDown({1, 1});
    in.injectPointerUp({1, 1});
    in.injectPointerDown({2, 2});  // carried over...
    in.injectFocusLost();          // ...so the cancel waits for it
    in.injectKeyDown(Key::Q);      // and so does what came after the cancel
    in.beginFrame();
    EXPECT_FALSE(in.keyDown(Key::Q));
    in.beginFrame();  // first tap Ended
    in.beginFrame();  // second press Began, then the cancel
    EXPECT_TRUE(in.mouseButtonDown(0));
    // The cancel has let go of the button within the same frame, so the press shows as down but
    // not held.
    EXPECT_FALSE(in.mouseButton(0));
    ASSERT_EQ(in.touchCount(), 1);
    // Began is still reported for a touch cancelled in its first frame; Canceled follows one frame
    // later, just as Ended does after a quick tap.
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.keyDown(Key::Q)) << "after the cancel, Q is pressed";
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(in.key(Key::Q));
}

TEST(Reset, DropsStateAndQueuedEvents) {
    InputState in;
    in.injectPointerDown({1, 1});
    in.injectKeyDown(Key::Z);
    in.injectWheel(1.0f);
    in.beginFrame();
    // These two are still in the queue when reset() is called, while the earlier input has become
    // state. Both have to go, and the first checks below run without a beginFrame() in between.
    in.injectPointerDown({5, 5}, 2);
    in.injectKeyDown(Key::X);
    in.reset();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.key(Key::Z));
    EXPECT_FALSE(in.mouseButton(0));
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.keyDown(Key::X));
    EXPECT_FALSE(in.anyKeyDown());
    EXPECT_EQ(in.scrollDelta(), vec2(0, 0));
    // The current and the previous position must be reset together, or the next frame would report
    // a jump.
    EXPECT_EQ(in.mouseDelta(), vec2(0, 0));
    // Input after a reset works as from scratch.
    in.injectPointerDown({8, 8});
    in.beginFrame();
    EXPECT_TRUE(in.mouseButtonDown(0));
    expectTouch(in, 0, TouchPhase::Began, {8, 8}, {0, 0}, "after reset");
}

// The moves overrun the queue's limit, and dropping them is harmless because each one replaces the
// position before it. A lost press or release would leave a button stuck or a click unseen. The
// final position comes from the release, 42,42, and the whole flood gives a single warning.
TEST(Queue, AFloodOfMotionIsDroppedButPressesSurvive) {
    LogCapture logs;
    InputState in;
    in.injectPointerDown({0, 0});
    for (int i = 0; i < 70000; ++i) in.injectPointerMove({float(i % 500), 1});
    in.injectPointerUp({42, 42});
    in.beginFrame();
    EXPECT_TRUE(in.mouseButtonDown(0));
    EXPECT_TRUE(in.mouseButtonUp(0));
    EXPECT_EQ(in.mousePosition(), vec2(42, 42));
    EXPECT_EQ(logs.lines.size(), 1u);
}

// --- Facade

TEST(Facade, AnswersNothingWithoutAStateAndForwardsWithOne) {
    // The pointer is shared by the whole test program, so the test sets its own starting point
    // instead of relying on what ran before.
    Input::setCurrent(nullptr);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::touches().empty());
    EXPECT_EQ(Input::getTouch(0).fingerId, -1);
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_FALSE(Input::getKey(Key::Escape));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_EQ(Input::mousePosition(), vec2(0, 0));

    InputState in;
    Input::setCurrent(&in);
    in.injectPointerDown({7, 9});
    in.injectKeyDown(Key::Escape);
    // The press is held, so the wheel only scrolls and the touch count stays at 1.
    in.injectWheel(-1.0f);
    in.beginFrame();
    EXPECT_EQ(Input::current(), &in);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).position, vec2(7, 9));
    EXPECT_EQ(Input::touches().size(), 1u);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), vec2(7, 9));
    EXPECT_EQ(Input::mouseDelta(), vec2(7, 9));
    EXPECT_EQ(Input::mouseScrollDelta(), vec2(0, -1));
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    EXPECT_TRUE(Input::getKey(Key::Escape));
    EXPECT_FALSE(Input::getKeyUp(Key::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    // The state is a local variable, so the facade must let go of it before the test returns and
    // the pointer dangles.
    Input::setCurrent(nullptr);
}

}  // namespace
}  // namespace platform
