// Legacy Animation: curve sampling, wrap modes, events per pass, play/crossFade rules
// and the property registry, on a bare World stepped with exact binary frame times.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/anim/animation.h"
#include "platform/anim/properties.h"
#include "platform/core/world.h"
#include "platform/log.h"

using namespace platform;

namespace {

// Sixteen frames make one second, so a frame count over 16 is the clip time at normal speed: 20
// frames are 1.25 s.
constexpr double kDt = 1.0 / 16;  // exact in binary, under the clock's 0.1 s cap

// Member order matters: members are initialised in declaration order, and root is created inside
// world, then anim on root.
struct Rig {
    World world;
    GameObject& root = world.createObject(world.activeScene(), "Root");
    Animation& anim = *root.addComponent<Animation>();
    // Steps many short frames rather than one long one, so half a second is step(8); a single dt
    // of 0.5 would run into the clock's cap.
    void step(int frames = 1, double dt = kDt) {
        for (int i = 0; i < frames; ++i) world.step(dt);
    }
    float x() const { return root.transform().localPosition().x; }
};

// x goes 0 -> 1 over one second.
AnimationClipRef slide(std::string name, WrapMode mode, float length = 1) {
    // The length moves the last key, so the slope is 1 / length and the clip's own length follows
    // from that key.
    auto c = std::make_shared<AnimationClip>(std::move(name), mode);
    c->curve("", AnimProperty::PositionX, AnimationCurve::linear({{0, 0}, {length, 1}}));
    return c;
}

// Two equal keys keep x constant while still giving the clip a length of 1 s. As x does not depend
// on the playhead, its value tells which clip drives the object, and in what share.
AnimationClipRef hold(std::string name, float x, WrapMode mode = WrapMode::Loop) {
    auto c = std::make_shared<AnimationClip>(std::move(name), mode);
    c->curve("", AnimProperty::PositionX, AnimationCurve::linear({{0, x}, {1, x}}));
    return c;
}

// Counts messages by name.
class EventLog : public Component {
public:
    // Reading with [] yields 0 for a name that never arrived, so tests can compare counts without
    // checking for presence.
    std::map<std::string, int> count;
    std::vector<std::any> params;
    // The name is captured by value because the handler runs long after this call and its argument
    // are gone.
    void listen(const std::string& name) {
        onMessage(name, [this, name](const std::any& a) {
            ++count[name];
            params.push_back(a);
        });
    }
};

// A component with a colour and a float that the registry exposes to curves.
class Tint : public Component {
public:
    glm::vec4 color{1, 1, 1, 1};
    float glow = 0;
};

// The function-local static runs the registration once per process, on the first call, however
// many tests call this. Getters answer nullopt and setters false when the object has no Tint,
// which is how a missing target is reported.
void registerTintProperties() {
    static const bool once = [] {
        anim::registerColorProperty("Tint.color", {[](GameObject& g) -> std::optional<glm::vec4> {
                                                       auto* t = g.getComponent<Tint>();
                                                       return t ? std::optional(t->color) : std::nullopt;
                                                   },
                                                   [](GameObject& g, glm::vec4 c) {
                                                       auto* t = g.getComponent<Tint>();
                                                       if (t) t->color = c;
                                                       return t != nullptr;
                                                   }});
        anim::registerFloatProperty("Tint.glow", {[](GameObject& g) -> std::optional<float> {
                                                      auto* t = g.getComponent<Tint>();
                                                      return t ? std::optional(t->glow) : std::nullopt;
                                                  },
                                                  [](GameObject& g, float v) {
                                                      auto* t = g.getComponent<Tint>();
                                                      if (t) t->glow = v;
                                                      return t != nullptr;
                                                  }});
        return true;
    }();
    (void)once;
}

}  // namespace

// Times before the first key, on keys, between them and after the last are all sampled, since each
// takes a different route through a curve.
TEST(AnimationCurve, SamplesAtATableOfTimes) {
    const auto lin = AnimationCurve::linear({{0, 0}, {1, 10}, {3, 0}});
    const auto step = AnimationCurve::steps({{0, 1}, {0.5f, 2}, {1, 3}});
    const auto smooth = AnimationCurve::smooth({{0, 0}, {1, 1}, {2, 0}});
    // Hermite with explicit slopes: 0 -> 1 leaving and arriving flat is smoothstep.
    const AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    };
    // At 2 the linear curve is half way from 10 down to 0, hence 5. The eased one follows 3t² -
    // 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. A step already shows its new value exactly
    // on the key.
    const Case cases[] = {
        {&lin, -1, 0},
        {&lin, 0, 0},
        {&lin, 0.25f, 2.5f},
        {&lin, 1, 10},
        {&lin, 2, 5},
        {&lin, 3, 0},
        {&lin, 9, 0},
        {&step, 0.49f, 1},
        {&step, 0.5f, 2},
        {&step, 0.99f, 2},
        {&step, 1, 3},
        {&smooth, 1, 1},
        {&smooth, 0, 0},
        {&ease, 0.5f, 0.5f},
        {&ease, 0.25f, 0.15625f},
        {&ease, 0.75f, 0.84375f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->evaluate(c.t), c.expected, 1e-5) << "t = " << c.t;
    EXPECT_LT(smooth.evaluate(0.5f), 1.f);
    // The linear curve gives 9 at 0.9, so the bound is 0.9, the height of a straight line from 0
    // to 1 there.
    EXPECT_GT(smooth.evaluate(0.9f), lin.evaluate(0.9f) / 10) << "rounded over the peak, not a straight line";
    // A curve without keys must evaluate to 0 instead of reading a key that is not there.
    EXPECT_EQ(AnimationCurve().evaluate(3), 0.f);
}

// Covers a child path and the empty path in one clip, with all three transform parts, so a mix-up
// of targets or axes shows.
TEST(Animation, ClipPoseFollowsTheCurvesFrameByFrame) {
    Rig r;
    GameObject& arm = r.root.child("Arm");
    auto clip = std::make_shared<AnimationClip>("Wave");
    clip->position("Arm", {{0, {0, 0, 0}}, {1, {2, 4, 0}}})
        .rotation("Arm", {{0, {0, 0, 0}}, {1, {0, 90, 0}}})
        .scale("", {{0, {1, 1, 1}}, {1, {3, 3, 3}}});
    r.anim.addClip(clip);
    EXPECT_FLOAT_EQ(r.anim.clipLength("Wave"), 1.f);
    r.anim.play("Wave");
    struct Case {
        int frames;
        float expected;  // fraction of the way
    };
    // The frames add up because one Rig plays through all rows: after 4, 8, 14 and 16 frames the
    // clip is at 0.25, 0.5, 0.875 and 1 s.
    const Case cases[] = {{4, 0.25f}, {4, 0.5f}, {6, 0.875f}, {2, 1.f}};
    for (const Case& c : cases) {
        r.step(c.frames);
        EXPECT_NEAR(arm.transform().localPosition().x, 2 * c.expected, 1e-5);
        EXPECT_NEAR(arm.transform().localPosition().y, 4 * c.expected, 1e-5);
        EXPECT_NEAR(arm.transform().localEulerAngles().y, 90 * c.expected, 1e-3);
        // Scale runs from 1 to 3, so the fraction is doubled and added to 1.
        EXPECT_NEAR(r.root.transform().localScale().z, 1 + 2 * c.expected, 1e-5);
    }
    EXPECT_FALSE(r.anim.isPlaying("Wave")) << "a Once clip stops at its end, on its last pose";
    // Further frames after the stop must leave the last pose in place rather than return the arm
    // to its first key.
    r.step(4);
    EXPECT_NEAR(arm.transform().localPosition().x, 2, 1e-5);
}

TEST(Animation, WrapModes) {
    struct Case {
        WrapMode mode;
        int frames;
        float x;
        bool playing;
    };
    // 20 frames are 1.25 s and 36 are 2.25 s. Loop shows 0.25 for both; PingPong is on its way
    // back at 1.25 s, so 0.75, and going forward again at 2.25 s, so 0.25. Default on a clip
    // behaves as Once.
    const Case cases[] = {
        {WrapMode::Once, 20, 1.f, false},        {WrapMode::Loop, 20, 0.25f, true},
        {WrapMode::Loop, 36, 0.25f, true},       {WrapMode::PingPong, 20, 0.75f, true},
        {WrapMode::PingPong, 36, 0.25f, true},   {WrapMode::ClampForever, 20, 1.f, true},
        {WrapMode::ClampForever, 60, 1.f, true}, {WrapMode::Default, 20, 1.f, false},
    };
    for (const Case& c : cases) {
        Rig r;
        r.anim.addClip(slide("S", c.mode));
        r.anim.play("S");
        r.step(c.frames);
        EXPECT_NEAR(r.x(), c.x, 1e-5) << "mode " << int(c.mode) << " after " << c.frames;
        EXPECT_EQ(r.anim.isPlaying("S"), c.playing) << "mode " << int(c.mode);
    }
    // A state's wrap mode overrides its clip's.
    Rig r;
    // With the clip's own Once, x would rest at 1 after 20 frames; the state's Loop brings it to
    // 0.25.
    r.anim.addClip(slide("S", WrapMode::Once));
    r.anim.state("S")->wrapMode = WrapMode::Loop;
    r.anim.play("S");
    r.step(20);
    EXPECT_NEAR(r.x(), 0.25f, 1e-5);
}

TEST(Animation, EventsFireOncePerPassWhateverTheFrameStep) {
    // A 0.25 s clip with events at its start, inside and at its end, played for 2.5 s in
    // small frames and in frames longer than the clip (speed 10): the counts are the
    // same, once each time the playhead passes an event.
    struct Case {
        WrapMode mode;
        int start, middle, end;
    };
    const Case cases[] = {
        // Passes start at 0, .25 ... 2.25 and end at .25 ... 2.25 (2.5 is not yet reached).
        {WrapMode::Loop, 10, 10, 9},
        // Turning round at an end touches it once; the middle is passed both ways.
        {WrapMode::PingPong, 5, 10, 5},
        {WrapMode::Once, 1, 1, 1},
        {WrapMode::ClampForever, 1, 1, 1},
    };
    for (const Case& c : cases) {
        for (float speed : {1.f, 10.f}) {
            Rig r;
            auto& log = *r.root.addComponent<EventLog>();
            // Listeners are in place before play, so the event at time 0 is counted too.
            for (const char* n : {"Start", "Middle", "End"}) log.listen(n);
            auto clip = std::make_shared<AnimationClip>("Tick", c.mode);
            clip->event(0, "Start").event(0.1f, "Middle", 7).event(0.25f, "End").setLength(0.25f);
            r.anim.addClip(clip);
            r.anim.state("Tick")->speed = speed;
            r.anim.play("Tick");
            // Both speeds cover 2.5 s of clip time: 40 frames of 1/16 s, or 4 frames of 0.625 s.
            // In the second case each frame spans two and a half passes, so one step has to
            // deliver the same event several times.
            r.step(static_cast<int>(40 / speed));
            const std::string what =
                "mode " + std::to_string(int(c.mode)) + " speed " + std::to_string(speed);
            EXPECT_EQ(log.count["Start"], c.start) << what;
            EXPECT_EQ(log.count["Middle"], c.middle) << what;
            EXPECT_EQ(log.count["End"], c.end) << what;
        }
    }
}

TEST(Animation, EventParametersAndHandlersThatStopTheAnimation) {
    Rig r;
    auto& log = *r.root.addComponent<EventLog>();
    auto clip = std::make_shared<AnimationClip>("Hit", WrapMode::Loop);
    clip->event(0.5f, "OnHit", std::string("left")).setLength(1);
    r.anim.addClip(clip);
    // Two handlers share this message. The first stops the animation in the middle of event
    // delivery, and the log must still receive that event.
    r.root.getComponent<EventLog>()->onMessage("OnHit", [&](const std::any&) { r.anim.stop(); });
    log.listen("OnHit");
    r.anim.play("Hit");
    r.step(20);
    // A Loop clip does not end by itself, so only the handler's stop can explain this.
    EXPECT_FALSE(r.anim.isPlaying());
    EXPECT_EQ(log.count["OnHit"], 1) << "stopped by its own event";
    // An ASSERT, because the next line indexes the vector and must not run if it is empty.
    ASSERT_EQ(log.params.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(log.params[0]), "left");
}

// Goes through one component's whole life in order; each block relies on the playing clip and the
// position left by the one before.
TEST(Animation, PlayDoesNotRewindTheClipThatIsPlaying) {
    Rig r;
    r.anim.addClip(slide("A", WrapMode::Once)).addClip(hold("B", 5));
    r.anim.play("A");
    r.step(8);
    r.anim.play("A");
    r.step(1);
    // 8 + 1 frames give 9/16; a rewind by the second play would give 1/16.
    EXPECT_NEAR(r.x(), 9 / 16.f, 1e-5) << "still going from where it was";
    r.anim.play("B");
    EXPECT_FALSE(r.anim.isPlaying("A")) << "playing another stops it";
    r.step();
    EXPECT_NEAR(r.x(), 5, 1e-5);
    r.anim.play("A");
    // 16 frames take A exactly to its 1 s end, so the play that follows meets a finished clip
    // rather than a running one.
    r.step(16);
    EXPECT_FALSE(r.anim.isPlaying("A"));
    r.anim.play("A");
    r.step(4);
    EXPECT_NEAR(r.x(), 0.25f, 1e-5) << "a finished clip plays again from its start";
    EXPECT_FALSE(r.anim.play("Missing"));

    // A clip added again under a taken name replaces the old one.
    r.anim.addClip(hold("A", 7));
    r.anim.play("A");
    r.step();
    EXPECT_NEAR(r.x(), 7, 1e-5);
    // B and the replaced A; a duplicate entry would make it 3.
    EXPECT_EQ(r.anim.clipCount(), 2);
}

TEST(Animation, CrossFadeBlendsThenLeavesOnlyTheTarget) {
    Rig r;
    r.anim.addClip(hold("Low", 0)).addClip(hold("High", 10));
    r.anim.play("Low");
    r.step();
    r.anim.crossFade("High", 1.f);
    r.step(8);
    // 8 of 16 fade frames give each clip half the weight: 0 * 0.5 + 10 * 0.5 = 5.
    EXPECT_NEAR(r.x(), 5, 1e-4) << "half way through the fade";
    EXPECT_TRUE(r.anim.isPlaying("Low"));
    r.step(8);
    EXPECT_NEAR(r.x(), 10, 1e-4);
    EXPECT_FALSE(r.anim.isPlaying("Low")) << "faded out and stopped";
    EXPECT_TRUE(r.anim.isPlaying("High"));
}

// The clip time is 4 * 2 / 16 = 0.5 s after the first frames. The frozen ones add nothing, and the
// last four bring it to 1 s, where Once stops.
TEST(Animation, SpeedPerStateAndScaledTime) {
    Rig r;
    r.anim.addClip(slide("S", WrapMode::Once));
    r.anim.state("S")->speed = 2;
    r.anim.play("S");
    r.step(4);
    EXPECT_NEAR(r.x(), 0.5f, 1e-5);
    Time::setTimeScale(0);
    r.step(4);
    EXPECT_NEAR(r.x(), 0.5f, 1e-5) << "frozen with the game";
    Time::setTimeScale(1);
    r.step(4);
    EXPECT_FALSE(r.anim.isPlaying());
}

TEST(Animation, ActiveColourAndFloatCurves) {
    registerTintProperties();
    Rig r;
    auto& tint = *r.root.addComponent<Tint>();
    // The channels differ from each other and from the default 1, so a curve that wrote more than
    // alpha would be noticed.
    tint.color = {0.2f, 0.4f, 0.6f, 1};
    GameObject& flash = r.root.child("Flash");
    auto clip = std::make_shared<AnimationClip>("Fade");
    clip->alpha("", "Tint.color", {{0, 1}, {1, 0}})
        .floatProperty("", "Tint.glow", AnimationCurve::linear({{0, 0}, {1, 2}}))
        .active("Flash", {{0, false}, {0.5f, true}});
    r.anim.addClip(clip);
    r.anim.play("Fade");
    // At 0.25 s alpha is 1 - 0.25, glow is 2 * 0.25, and Flash is still held off by its first key.
    r.step(4);
    EXPECT_NEAR(tint.color.a, 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(tint.color.r, 0.2f) << "an alpha curve leaves the colour alone";
    EXPECT_NEAR(tint.glow, 0.5f, 1e-5);
    EXPECT_FALSE(flash.activeSelf());
    // Now at exactly 0.5 s, on the key that switches Flash on: a step takes effect at its key, not
    // after it.
    r.step(4);
    EXPECT_TRUE(flash.activeSelf());
    r.step(8);
    EXPECT_NEAR(tint.color.a, 0.f, 1e-5);
    EXPECT_FLOAT_EQ(tint.color.b, 0.6f);
}

TEST(Animation, MissingTargetsAndPropertiesAreLoggedNotFatal) {
    // Declared outside the inner block, since the sink writes to it by reference for as long as it
    // is installed, including while the Rig is torn down.
    std::vector<std::string> lines;
    auto old =
        platform::log::setSink([&](platform::log::Level, std::string_view l) { lines.emplace_back(l); });
    {
        Rig r;
        auto clip = std::make_shared<AnimationClip>("Broken", WrapMode::Loop);
        clip->position("NoSuchChild", {{0, {0, 0, 0}}, {1, {1, 1, 1}}})
            .floatProperty("", "Nobody.registered", AnimationCurve::linear({{0, 0}, {1, 1}}))
            .curve("", AnimProperty::PositionY, AnimationCurve::linear({{0, 0}, {1, 2}}));
        r.anim.addClip(clip);
        r.anim.play("Broken");
        // Eight frames, and three position curves on the one missing path, give repeated chances
        // to log; one line per missing name is expected.
        r.step(8);
        EXPECT_NEAR(r.root.transform().localPosition().y, 1, 1e-5) << "the good curves still play";
    }
    // Put back before lines goes out of scope, as the lambda would otherwise hold a dangling
    // reference.
    platform::log::setSink(old);
    int warnings = 0;
    for (const auto& l : lines)
        warnings +=
            l.find("NoSuchChild") != std::string::npos || l.find("Nobody.registered") != std::string::npos;
    EXPECT_EQ(warnings, 2) << "one line each, not one a frame";
}

TEST(Animation, ChildrenBuiltAfterTheComponentAreFoundAndPlayAutomatically) {
    World w;
    GameObject& door = w.createObject(w.activeScene(), "Door");
    auto& anim = *door.addComponent<Animation>();
    // rotation() returns a reference to the temporary clip, so std::move is needed to move it into
    // the shared one instead of copying.
    anim.addClip(std::make_shared<AnimationClip>(std::move(
        AnimationClip("Swing", WrapMode::Loop).rotation("Hinge/Panel", {{0, {0, 0, 0}}, {1, {0, 80, 0}}}))));
    anim.defaultClip = "Swing";
    // Created after the clip was added but before the first step, so the path has to be resolved
    // later than addClip.
    GameObject& panel = door.child("Hinge").child("Panel");
    for (int i = 0; i < 8; ++i) w.step(kDt);
    // 8 frames are half of the 80 degree swing.
    EXPECT_NEAR(panel.transform().localEulerAngles().y, 40, 1e-3) << "started on its own in start()";
    EXPECT_EQ(door.getComponentInChildren<Animation>(), &anim);
}
