// The UI manager's panel switches: the off-screen anchors of each slide, unscaled time,
// the same-panel and no-transition switches, a switch asked for during a slide; the
// menu's sound toggle and the back key.
#include <gtest/gtest.h>

#include "platform/prefs/prefs.h"
#include "platform/services/app_services.h"
#include "platform/testing/harness.h"
#include "platform/time/time.h"
#include "platform/ui/builder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/style.h"
#include "tapsmash/constants.h"
#include "tapsmash/ui_manager.h"

using namespace tapsmash;
using platform::Prefs;
using platform::Time;
using platform::testing::Harness;
using platform::ui::RectTransform;
using Type = PanelTransitionType;

namespace {

// Three panels filling one canvas, with A shown and current. Slides are linear and last one second
// per half, so the expected anchors at a given moment can be worked out by hand.
struct Panels : ::testing::Test {
    Harness h;
    SmashUIManager* ui = nullptr;
    RectTransform *a = nullptr, *b = nullptr, *c = nullptr;
    platform::ui::Toggle* toggle = nullptr;

    // Loads a fresh scene and replaces the pointers, so tests that loop over cases call it again
    // for each one.
    void build(bool toggleBuiltOn = true) {
        h.loadBuilt("Panels", [&](platform::SceneBuilder& s) {
            auto& canvas = platform::ui::canvas(s).gameObject();
            auto makePanel = [&canvas](const char* name, bool shown) {
                auto& g = platform::ui::uiObject(canvas, name);
                g.setActive(shown);
                return &platform::ui::rect(g).fill();
            };
            a = makePanel("A", true);
            b = makePanel("B", false);
            c = makePanel("C", false);
            toggle = &platform::ui::style::toggle(canvas, "Sound", "Sound", toggleBuiltOn);
            ui = &s.object("UI").add<SmashUIManager>();
            ui->musicToggle = toggle;
            // The scene has no sound manager, so a run of this handler logs a warning containing
            // "music toggle", which the toggle test looks for.
            toggle->onValueChanged.add([this](bool) { ui->OnMusicToggleChanged(); });
            ui->mainMenuPanel = panel(a, Type::FROM_UP_TO_DOWN);
            // Without a current panel ShowPanel would skip the leaving half, and the timings in
            // these tests would be a second too long.
            ui->currentPanel = ui->mainMenuPanel;
        });
        h.step();
        // Has to follow the step above, since start sets the scale back to 1.
        Time::setTimeScale(0);  // every slide runs on unscaled time
    }
    static CustomUIPanel panel(RectTransform* r, Type type) { return {r, 1.0f, Ease::Linear, type}; }
    static bool shown(const RectTransform* r) { return r->gameObject().activeSelf(); }
};

// A panel crosses one anchor unit per second here, so the tolerance of 0.02 allows a timing error
// of about a fiftieth of a second.
void expectAnchors(const RectTransform* r, glm::vec2 min, glm::vec2 max, const char* when) {
    EXPECT_NEAR(r->anchorMin().x, min.x, 0.02f) << when;
    EXPECT_NEAR(r->anchorMin().y, min.y, 0.02f) << when;
    EXPECT_NEAR(r->anchorMax().x, max.x, 0.02f) << when;
    EXPECT_NEAR(r->anchorMax().y, max.y, 0.02f) << when;
}

glm::vec2 half(glm::vec2 from, glm::vec2 to) {
    return (from + to) * 0.5f;
}

}  // namespace

TEST_F(Panels, TheOldPanelLeavesTowardsItsSideAndTheNewOneEntersFromItsOwn) {
    struct Case {
        Type out;
        glm::vec2 outMin, outMax;  // where the leaving panel goes
        Type in;
        glm::vec2 inMin, inMax;  // where the entering panel comes from
    };
    // No enumerator has this value, so it reaches the fallback at the end of offScreenAnchors.
    const Type outside = static_cast<Type>(7);
    // Each of the four directions appears once leaving and once entering, paired with a different
    // one, so mixing up the two panels' types would show.
    const Case cases[] = {
        {Type::FROM_RIGHT_TO_LEFT, {1, 0}, {2, 1}, Type::FROM_LEFT_TO_RIGHT, {-1, 0}, {0, 1}},
        {Type::FROM_LEFT_TO_RIGHT, {-1, 0}, {0, 1}, Type::FROM_UP_TO_DOWN, {0, 1}, {1, 2}},
        {Type::FROM_UP_TO_DOWN, {0, 1}, {1, 2}, Type::FROM_DOWN_TO_UP, {0, -1}, {1, 0}},
        {Type::FROM_DOWN_TO_UP, {0, -1}, {1, 0}, Type::FROM_RIGHT_TO_LEFT, {1, 0}, {2, 1}},
        {outside, {1, 1}, {1, 1}, outside, {1, 1}, {1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "out " << static_cast<int>(k.out) << ", in " << static_cast<int>(k.in));
        build();
        // Keeps A as the container and changes its direction, because the leaving half uses the
        // type stored in currentPanel.
        ui->currentPanel = panel(a, k.out);
        ui->ShowPanel(panel(b, k.in));

        // Half of the first second: a panel leaving to the right stands at {0.5, 0} to {1.5, 1}.
        h.stepSeconds(0.5);
        expectAnchors(a, half({0, 0}, k.outMin), half({1, 1}, k.outMax), "half-way out");
        EXPECT_TRUE(shown(a)) << "shown while it leaves";
        EXPECT_FALSE(shown(b));

        // Now 1.5 seconds in: the swap came at 1.0 and the new panel is half-way. One entering
        // from the left stands at {-0.5, 0} to {0.5, 1}.
        h.stepSeconds(1.0);
        expectAnchors(b, half(k.inMin, {0, 0}), half(k.inMax, {1, 1}), "half-way in");
        EXPECT_FALSE(shown(a));
        EXPECT_TRUE(shown(b));
        EXPECT_EQ(ui->currentPanel.panelContainer.get(), b);

        // Reaches 2.1 seconds, a little past the end at 2.0, so rounding to whole frames does not
        // matter.
        h.stepSeconds(0.6);
        expectAnchors(b, {0, 0}, {1, 1}, "in place");
        EXPECT_FALSE(ui->switching());
    }
}

TEST_F(Panels, TheCurrentPanelSlidesOutAndBackOnlyWhenTheSameChoiceIsAllowed) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        build();
        ui->letUserChooseTheSamePanel = allowed;
        // The main menu panel is already current, so this is the same-panel case, and the flag
        // alone decides whether it slides.
        ui->ShowPanel(ui->mainMenuPanel);
        EXPECT_EQ(ui->switching(), allowed);
        h.stepSeconds(0.5);
        if (allowed)
            expectAnchors(a, {0, 0.5f}, {1, 1.5f}, "half-way out");
        else
            expectAnchors(a, {0, 0}, {1, 1}, "untouched");
        h.stepSeconds(1.0);
        // The same anchors as on the way out, because a panel leaves and enters on the same side:
        // half-way between {0, 0} and {0, 1} is {0, 0.5}.
        if (allowed) expectAnchors(a, {0, 0.5f}, {1, 1.5f}, "half-way back in");
        h.stepSeconds(0.6);
        expectAnchors(a, {0, 0}, {1, 1}, "in place");
        EXPECT_TRUE(shown(a));
    }
}

TEST_F(Panels, WithoutTransitionsPanelsSwitchAtOnceAndKeepTheirAnchors) {
    build();
    ui->enablePanelsTransitions = false;
    // Unusual anchors, so a slide or a call to FinishPanelSwitch would be noticed: either would
    // overwrite them.
    b->setAnchors({0.2f, 0.3f}, {0.7f, 0.8f});
    ui->ShowPanel(panel(b, Type::FROM_RIGHT_TO_LEFT));
    EXPECT_FALSE(shown(a));
    EXPECT_TRUE(shown(b));
    EXPECT_EQ(ui->currentPanel.panelContainer.get(), b);
    EXPECT_FALSE(ui->switching());
    expectAnchors(b, {0.2f, 0.3f}, {0.7f, 0.8f}, "kept");
    expectAnchors(a, {0, 0}, {1, 1}, "kept");
}

TEST_F(Panels, ASwitchDuringASlideLandsTheRunningOneFirst) {
    struct Case {
        const char* what;
        bool backToTheFirst;  // else on to a third panel
    };
    for (Case k : {Case{"on to a third panel", false}, Case{"back to the panel that was leaving", true}}) {
        SCOPED_TRACE(k.what);
        build();
        ui->ShowPanel(panel(b, Type::FROM_LEFT_TO_RIGHT));
        // Stops before the swap at one second, while A is still current and B hidden. Finding B
        // current right after the next call therefore shows that the running slide was completed.
        h.stepSeconds(0.5);
        RectTransform* next = k.backToTheFirst ? a : c;
        ui->ShowPanel(panel(next, Type::FROM_DOWN_TO_UP));
        EXPECT_EQ(ui->currentPanel.panelContainer.get(), b) << "the first switch has landed";
        EXPECT_TRUE(shown(b));
        EXPECT_FALSE(shown(a));
        // Covers both halves of the second slide, which starts afresh with B leaving.
        h.stepSeconds(2.1);
        EXPECT_FALSE(ui->switching());
        EXPECT_EQ(ui->currentPanel.panelContainer.get(), next);
        expectAnchors(next, {0, 0}, {1, 1}, "in place");
        // Just the requested panel may be visible, whichever way the two slides overlapped.
        for (RectTransform* r : {a, b, c}) EXPECT_EQ(shown(r), r == next) << r->gameObject().name();
    }
}

TEST_F(Panels, APanelWithoutAContainerIsRefused) {
    build();
    // An empty container differs from A's, so the request passes the same-panel check and is
    // stopped by the container check, before anything has moved.
    ui->ShowPanel(panel(nullptr, Type::FROM_DOWN_TO_UP));
    EXPECT_TRUE(h.logged("has no container"));
    EXPECT_FALSE(ui->switching());
    EXPECT_EQ(ui->currentPanel.panelContainer.get(), a);
    EXPECT_TRUE(shown(a));
}

TEST_F(Panels, TheSoundToggleShowsTheSavedSettingWithoutChangingIt) {
    struct Case {
        int stored;
        bool builtOn;
    };
    // The toggle is built opposite to the stored value, so start has to flip it. If they agreed, a
    // change handler might stay silent even with an ordinary set.
    for (Case k : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(k.stored);
        // Stored before the build, because start reads it during the first step.
        Prefs::setInt(SmashConstants::kSoundKey, k.stored);
        h.clearLog();
        build(k.builtOn);
        EXPECT_EQ(toggle->isOn(), k.stored == 1);
        EXPECT_EQ(Prefs::getInt(SmashConstants::kSoundKey), k.stored);
        EXPECT_FALSE(h.logged("music toggle")) << "its change handler did not run";
    }
}

TEST_F(Panels, TheBackKeyQuits) {
    build();
    // The quit count comes from the recording backend, so the test stops at the assertion below if
    // another one is installed.
    auto* app =
        dynamic_cast<platform::services::RecordingAppServices*>(&platform::services::AppServices::backend());
    ASSERT_NE(app, nullptr);
    // Shows that building the scene asks for no quit, so the later count comes from the key.
    EXPECT_EQ(app->count("quit"), 0);
    h.input().injectKeyDown(platform::Key::Escape);
    h.step();
    // At least one rather than exactly one, since update calls quit on each frame the key is down.
    EXPECT_GE(app->count("quit"), 1) << "while the back key is held";
    h.input().injectKeyUp(platform::Key::Escape);
}
