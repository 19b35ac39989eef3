// A steady UI frame (canvas pass, event system, hovering, dragging a slider) must not touch
// the heap once its buffers have grown. Counts every operator new in this binary while a flag
// is up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/display.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/pointer/pointer_router.h"
#include "platform/testing/allocation_counter.h"
#include "platform/ui/builder.h"
#include "platform/ui/starfield.h"
#include "platform/ui/style.h"

namespace {
using platform::testing::allocs::allocations;
using platform::testing::allocs::counting;
}  // namespace

namespace platform::ui {
namespace {

TEST(UiAllocations, SteadyFramesDoNotTouchTheHeap) {
    Display::setSize({1280, 720});
    World world;
    InputState input;
    Input::setCurrent(&input);
    pointer::install(world);  // what turns the input into UI events
    SceneBuilder s(world.activeScene());
    Canvas& c = canvas(s);
    style::backdrop(c.gameObject());
    Image& p = style::panel(c.gameObject(), "Panel", {800, 500});
    style::text(p.gameObject(), "Title", "Settings", style::kTitleSize, style::kText,
                TextAnchor::MiddleCenter, true);
    rect(style::primaryButton(p.gameObject(), "Play", "Play")).at({-200, 150});
    Slider& slider = style::slider(p.gameObject(), "Volume", 0, 1, 0.5f);
    rect(style::toggle(p.gameObject(), "Sound", "Sound", true)).at({0, -150});
    Image& ring = style::image(p.gameObject(), "Ring", style::kSuccess, style::circleSprite());
    ring.type = ImageType::Filled;
    ring.setFillAmount(0.3f);
    rect(ring).at({250, -150});

    auto frame = [&] {
        input.beginFrame();
        world.step(1.0 / 60);
    };
    // The slider spans screen x 440..840 at y 360; the button sits at (440, 510).
    auto session = [&] {
        for (int i = 0; i < 10; ++i) {
            input.injectPointerMove({440 + i * 2.0f, 510});  // hover over the button
            frame();
        }
        input.injectPointerDown({500, 360});
        frame();
        for (int i = 0; i < 40; ++i) {
            input.injectPointerMove({500 + (i % 20) * 15.0f, 360});
            frame();
        }
        input.injectPointerUp({700, 360});
        frame();
        frame();
    };
    session();  // grows every buffer
    session();
    allocations = 0;
    counting = true;
    session();
    counting = false;
    Input::setCurrent(nullptr);
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_NE(slider.value(), 0.5f) << "the session really dragged the slider";
}

}  // namespace
}  // namespace platform::ui
