// The touch-controls layer on a headless engine: sticks dragged with injected touches,
// buttons tapped, keys pressed, read back through the layer's queries from a component's
// update, as game code reads them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/pointer/physics_raycaster.h"
#include "platform/render/camera.h"
#include "platform/testing/harness.h"
#include "platform/time/time.h"
#include "platform/touch/touch_controls.h"
#include "platform/ui/builder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/style.h"
#include "platform/ui/text.h"

namespace {

using platform::Key;
using platform::SceneBuilder;
using platform::TouchControls;
using platform::testing::Harness;

// Records, every frame, the frames in which each query answered true.
class Probe : public platform::Component {
public:
    std::vector<std::function<bool()>> queries;
    std::vector<std::vector<std::int64_t>> hits;

protected:
    void update() override {
        hits.resize(queries.size());
        for (std::size_t i = 0; i < queries.size(); ++i)
            if (queries[i]()) hits[i].push_back(platform::Time::frameCount());
    }
};

class TouchControlsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::VirtualAxes::clear();
        TouchControls::resetBindings();
        h.loadBuilt("Touch", [this](SceneBuilder& b) {
            platform::TouchControlsLayout layout;
            layout.lookStick = true;
            layout.buttons = {
                {.name = "Jump", .label = "Jump", .anchor = {1, 0}, .position = {-100, 100}},
                {.name = "Interact", .label = "E", .key = Key::E, .anchor = {1, 0}, .position = {-100, 300}},
                {.name = "Fire",
                 .label = "Fire",
                 .pointerButton = 0,
                 .anchor = {1, 0},
                 .position = {-300, 300}},
            };
            controls = platform::buildTouchControls(b, layout);
            // The game's own HUD: a pause button at the top and a caption that only shows.
            auto& hud = platform::ui::canvas(b, "Hud", 5);
            pause = &platform::ui::style::button(hud.gameObject(), "PauseButton", "Pause");
            platform::ui::rect(*pause).at({0, 290});
            caption = &platform::ui::style::text(hud.gameObject(), "Caption", "Find the key", 32);
            caption->raycastTarget = false;
            // A world whose colliders take UI events too: a hit there is still the world's.
            auto& eye = b.object("Eye").setTag(platform::kMainCameraTag);
            eye.add<platform::render::Camera>();
            eye.add<platform::pointer::PhysicsRaycaster>();
            b.object("Wall").at({0, 0, 10}).add<platform::BoxCollider>().setSize({100, 100, 1});
            probe = &b.object("Probe").add<Probe>();
        });
    }
    void TearDown() override { platform::VirtualAxes::clear(); }
    // Press, one frame, release, one frame; returns the frame of the press.
    std::int64_t tapAt(glm::vec2 p) {
        h.press(p);
        h.step();
        const std::int64_t pressed = platform::Time::frameCount();
        h.release(p);
        h.step();
        return pressed;
    }
    // The centre of a control on the screen (the canvas draws 1:1 at 1280x720).
    glm::vec2 centreOf(platform::Component& c) {
        glm::vec3 corners[4];
        platform::ui::rectOf(c.gameObject())->worldCorners(corners);
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }

    Harness h;
    platform::TouchControlsHandles controls;
    platform::ui::Button* pause = nullptr;
    platform::ui::Text* caption = nullptr;
    Probe* probe = nullptr;
};

TEST_F(TouchControlsFixture, StickDragPublishesItsAxesClampedToOneAndReleasesToZero) {
    auto& stick = *controls.moveStick;
    const glm::vec2 c = centreOf(stick);
    EXPECT_EQ(c, glm::vec2(48 + 120, 48 + 120));  // bottom-left inside the safe area
    h.press(c);
    h.step();
    EXPECT_EQ(stick.value(), glm::vec2(0));
    h.move(c + glm::vec2(60, 30));
    h.step();
    EXPECT_NEAR(TouchControls::namedAxisValue("Horizontal"), 0.5f, 1e-5f);
    EXPECT_NEAR(TouchControls::namedAxisValue("Vertical"), 0.25f, 1e-5f);
    h.move(c + glm::vec2(-400, 400));  // far past the rim, diagonally
    h.step();
    EXPECT_NEAR(glm::length(stick.value()), 1.0f, 1e-5f);
    EXPECT_NEAR(platform::VirtualAxes::axis("Horizontal"), -0.70710678f, 1e-5f);
    EXPECT_NEAR(platform::VirtualAxes::axis("Vertical"), 0.70710678f, 1e-5f);
    EXPECT_NEAR(glm::length(stick.knob->anchoredPosition()), 120.0f, 1e-3f);  // the knob sits on the rim
    // The stick's touch is the stick's: not a touch for cameras, not a held left button.
    EXPECT_EQ(TouchControls::activeTouchCount(), 0);
    EXPECT_FALSE(TouchControls::pointerButtonHeld(0));
    EXPECT_EQ(controls.lookStick->value(), glm::vec2(0));  // the other stick is untouched
    h.release(c + glm::vec2(-400, 400));
    h.step();
    EXPECT_EQ(stick.value(), glm::vec2(0));
    EXPECT_EQ(TouchControls::namedAxisValue("Horizontal"), 0.0f);
    EXPECT_EQ(TouchControls::namedAxisValue("Vertical"), 0.0f);
    EXPECT_EQ(stick.knob->anchoredPosition(), glm::vec2(0));
    h.step();
    h.press({640, 500});  // a press off the controls is an ordinary touch and left button
    h.step();
    EXPECT_EQ(TouchControls::activeTouchCount(), 1);
    EXPECT_EQ(TouchControls::touchAt(0).position, glm::vec2(640, 500));
    EXPECT_TRUE(TouchControls::pointerButtonHeld(0));
}

TEST_F(TouchControlsFixture, KeysAndMouseDriveTheSameAxesWhileTheStickRests) {
    h.input().injectKeyDown(Key::D);
    h.step();
    EXPECT_EQ(TouchControls::namedAxisValue("Horizontal"), 1.0f);  // the resting stick does not mask the keys
    h.input().injectKeyUp(Key::D);
    h.step();
    EXPECT_EQ(TouchControls::namedAxisValue("Horizontal"), 0.0f);
    // Disabled, a stick's axes are gone from the registry.
    controls.moveStick->setEnabled(false);
    EXPECT_FALSE(platform::VirtualAxes::isRegistered("Horizontal"));
    EXPECT_TRUE(platform::VirtualAxes::isRegistered("Mouse X"));
    controls.moveStick->setEnabled(true);
    EXPECT_TRUE(platform::VirtualAxes::isRegistered("Vertical"));
}

TEST_F(TouchControlsFixture, PressedThisFrameIsTrueInExactlyOneFrame) {
    probe->queries = {
        [] { return TouchControls::buttonPressedThisFrame("Jump"); },
        [] { return TouchControls::keyPressedThisFrame(Key::E); },
        [] { return TouchControls::buttonPressedThisFrame("Interact"); },
        [] { return TouchControls::pointerButtonPressedThisFrame(0); },
        [] { return TouchControls::buttonPressedThisFrame(TouchControls::kPauseButton); },
        [] { return TouchControls::buttonHeld("Jump"); },
    };
    enum { Jump, KeyE, Interact, Pointer0, Pause, JumpHeld };
    auto frame = [] { return platform::Time::frameCount(); };

    const auto jumpFrame = tapAt(centreOf(*controls.buttons[0]));  // Jump
    h.step(3);
    const auto onScreenE = tapAt(centreOf(*controls.buttons[1]));  // the on-screen E
    h.step(3);
    h.key(Key::E);  // the keyboard's E
    const auto keyboardE = frame();
    h.step(3);
    const auto fireFrame = tapAt(centreOf(*controls.buttons[2]));  // Fire stands for the left button
    h.step(3);
    const auto clickFrame = tapAt({640, 500});  // a left click off the controls
    h.step(3);
    h.key(Key::Escape);
    const auto pauseFrame = frame();
    h.step(3);

    using Frames = std::vector<std::int64_t>;
    EXPECT_EQ(probe->hits[Jump], Frames{jumpFrame});
    EXPECT_EQ(probe->hits[KeyE], (Frames{onScreenE, keyboardE}));
    EXPECT_EQ(probe->hits[Interact], (Frames{onScreenE, keyboardE}));
    EXPECT_EQ(probe->hits[Pointer0], (Frames{fireFrame, clickFrame}));  // taps on Jump and E are not clicks
    EXPECT_EQ(probe->hits[Pause], Frames{pauseFrame});
    EXPECT_EQ(probe->hits[JumpHeld], Frames{jumpFrame});
}

TEST_F(TouchControlsFixture, PressesOnAnyUiAreTheUisNotTheWorlds) {
    // A tap on the pause button must not also fire the gun, a right click on it must not
    // zoom, and a finger on it is no camera drag; a caption that only shows blocks nothing,
    // and neither does the wall behind it, though its collider takes UI events.
    int paused = 0;
    pause->onClick.add([&paused] { ++paused; });
    probe->queries = {
        [] { return TouchControls::pointerButtonPressedThisFrame(0); },
        [] { return TouchControls::pointerButtonPressedThisFrame(1); },
        [] { return TouchControls::pointerButtonHeld(1); },
        [] { return TouchControls::activeTouchCount() > 0; },
    };
    enum { Fire, Zoom, ZoomHeld, Touching };
    using Frames = std::vector<std::int64_t>;
    auto frame = [] { return platform::Time::frameCount(); };
    auto forget = [&] {
        for (auto& frames : probe->hits) frames.clear();
    };
    const glm::vec2 onPause = centreOf(*pause), onCaption = centreOf(*caption), world{900, 500};

    tapAt(onPause);
    EXPECT_EQ(paused, 1);
    const auto captionTap = tapAt(onCaption);
    EXPECT_EQ(probe->hits[Fire], Frames{captionTap});
    EXPECT_EQ(probe->hits[Touching], (Frames{captionTap, captionTap + 1})) << "began and ended";
    forget();

    h.click(1, onPause);
    h.click(1, world);
    EXPECT_EQ(probe->hits[Zoom], Frames{frame() - 1}) << "only the click off the UI zooms";
    forget();
    // A right press that began on the button stays the UI's off it; one that began in the
    // world stays the world's over it.
    h.mouseDown(1, onPause);
    h.step();
    h.move(world);
    h.step(2);
    h.mouseUp(1, world);
    h.step();
    EXPECT_TRUE(probe->hits[ZoomHeld].empty());
    h.mouseDown(1, world);
    h.step();
    h.move(onPause);
    h.step(2);
    EXPECT_EQ(probe->hits[ZoomHeld].size(), 3u);
    h.mouseUp(1, onPause);
    h.step();
    forget();

    // Fingers likewise, dragged across: the press decides, in every frame of the touch.
    struct Drag {
        glm::vec2 from, to;
        std::size_t worldFrames;
    };
    for (const Drag& d : {Drag{onPause, world, 0}, Drag{world, onPause, 3}}) {
        forget();
        h.press(d.from, 1);
        h.step();
        h.move(d.to, 1);
        h.step();
        h.release(d.to, 1);
        h.step(2);
        EXPECT_EQ(probe->hits[Touching].size(), d.worldFrames) << "from " << d.from.x << "," << d.from.y;
    }
    EXPECT_EQ(paused, 1) << "a finger that slid onto the button did not click it";
}

TEST_F(TouchControlsFixture, HeldButtonsAndBoundKeys) {
    probe->queries = {[] { return TouchControls::buttonHeld("Jump"); },
                      [] { return TouchControls::buttonPressedThisFrame("Jump"); }};
    const glm::vec2 jump = centreOf(*controls.buttons[0]);
    h.press(jump);
    h.step(4);
    EXPECT_EQ(probe->hits[0].size(), 4u);
    EXPECT_EQ(probe->hits[1].size(), 1u);
    h.release(jump);
    h.step(2);
    EXPECT_EQ(probe->hits[0].size(), 4u);
    TouchControls::bindKey("Jump", Key::Space);
    h.key(Key::Space);
    EXPECT_EQ(probe->hits[1].size(), 2u);
    TouchControls::resetBindings();
    h.key(Key::Space);
    EXPECT_EQ(probe->hits[1].size(), 2u);
}

TEST_F(TouchControlsFixture, CursorStateWithoutAWindowIsRecordedAndLogged) {
    h.clearLog();
    TouchControls::setCursorShown(false);
    TouchControls::setCursorLock(platform::CursorLockMode::Locked);
    EXPECT_FALSE(TouchControls::cursorShown());
    EXPECT_EQ(TouchControls::cursorLock(), platform::CursorLockMode::Locked);
    EXPECT_TRUE(h.logged("no window"));
    // Headless there is no relative motion: the mouse axes still follow the mouse.
    h.move({100, 100});
    h.step();
    h.move({110, 100});
    h.step();
    EXPECT_FLOAT_EQ(TouchControls::namedAxisValue("Mouse X"), 1.0f);
    TouchControls::setCursorLock(platform::CursorLockMode::None);
    TouchControls::setCursorShown(true);
    EXPECT_TRUE(TouchControls::cursorShown());
    EXPECT_EQ(TouchControls::cursorLock(), platform::CursorLockMode::None);
}

TEST_F(TouchControlsFixture, TouchAtOutOfRangeIsLoggedAndCanceled) {
    h.clearLog();
    platform::Touch t = TouchControls::touchAt(3);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, platform::TouchPhase::Canceled);
    EXPECT_TRUE(h.logged("touchAt(3)"));
}

}  // namespace
