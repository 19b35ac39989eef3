// The virtual-axis registry and its desktop fallbacks, over injected input.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input.h"
#include "platform/input/virtual_axes.h"

namespace {

using platform::Input;
using platform::InputState;
using platform::Key;
using platform::VirtualAxes;

// The registry and the current input outlive a single test, so both are set up before each one and
// reset after it.
class VirtualAxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        VirtualAxes::clear();
        Input::setCurrent(&input);
    }
    void TearDown() override {
        // The input state is a member and dies with the fixture, so the pointer handed over in
        // SetUp is withdrawn first.
        Input::setCurrent(nullptr);
        VirtualAxes::clear();
    }
    InputState input;
};

TEST_F(VirtualAxesTest, RegisteredAxesAnswerByNameAndTheFirstOfANameStays) {
    auto first = platform::NewVirtualAxis("Horizontal");
    auto second = platform::NewVirtualAxis("Horizontal");
    EXPECT_TRUE(platform::RegisterVirtualAxis(first));
    EXPECT_FALSE(platform::RegisterVirtualAxis(second));  // logged; the first stays
    EXPECT_FALSE(platform::RegisterVirtualAxis(first));   // registering it again changes nothing
    EXPECT_FALSE(VirtualAxes::registerAxis(nullptr));
    platform::SetVirtualAxisValue(first, 0.75f);
    // This axis was refused, so the write reaches only its own object and the read by name still
    // gives 0.75.
    platform::SetVirtualAxisValue(second, -1.0f);
    EXPECT_FLOAT_EQ(VirtualAxes::axis("Horizontal"), 0.75f);

    platform::UnregisterVirtualAxis(second);  // not the registered one: nothing changes
    EXPECT_EQ(VirtualAxes::find("Horizontal"), first);
    platform::UnregisterVirtualAxis(first);
    EXPECT_FALSE(VirtualAxes::isRegistered("Horizontal"));
    EXPECT_FLOAT_EQ(VirtualAxes::axis("Horizontal"), 0.0f);  // back to the keyboard, nothing held

    // The test's own pointer keeps the axis alive after removal. It still holds 0.75 here, so
    // reading 0 shows that NaN overwrites the old value rather than being skipped.
    platform::SetVirtualAxisValue(first, std::nanf(""));
    EXPECT_EQ(first->value(), 0.0f);
}

TEST_F(VirtualAxesTest, DesktopDefaultsFromKeysAndMouseMovement) {
    struct Case {
        Key key;
        const char* axis;
        float value;
    };
    const Case cases[] = {
        {Key::D, "Horizontal", 1},     {Key::Right, "Horizontal", 1}, {Key::A, "Horizontal", -1},
        {Key::Left, "Horizontal", -1}, {Key::W, "Vertical", 1},       {Key::Up, "Vertical", 1},
        {Key::S, "Vertical", -1},      {Key::Down, "Vertical", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        input.injectKeyDown(c.key);
        input.beginFrame();
        EXPECT_FLOAT_EQ(VirtualAxes::axis(c.axis), c.value);
        // Without the release, keys would pile up across cases: D still held when A goes down
        // would give 0 instead of -1.
        input.injectKeyUp(c.key);
        input.beginFrame();
        EXPECT_FLOAT_EQ(VirtualAxes::axis(c.axis), 0.0f);
    }
    input.injectKeyDown(Key::A);
    input.injectKeyDown(Key::D);  // both ways at once cancel out
    input.beginFrame();
    EXPECT_FLOAT_EQ(VirtualAxes::axis("Horizontal"), 0.0f);

    // The first move fixes a known starting point. The second then differs by (30, -20) pixels,
    // which at 0.1 per pixel gives 3 and -2. A and D are still down but do not enter into the
    // mouse axes.
    input.injectPointerMove({100, 100});
    input.beginFrame();
    input.injectPointerMove({130, 80});
    input.beginFrame();
    EXPECT_FLOAT_EQ(VirtualAxes::axis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(VirtualAxes::axis("Mouse Y"), -2.0f);
    EXPECT_FLOAT_EQ(VirtualAxes::axis("No Such Axis"), 0.0f);
}

}  // namespace
