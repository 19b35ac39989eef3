// Animator: parameters, transitions by condition and exit time, triggers, play, and
// clip events, on a bare World stepped with exact binary frame times.
#include <gtest/gtest.h>

#include <map>

#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/log.h"

using namespace platform;

namespace {

// A sixteenth of a second is exact in binary, and so are sums of frames: 12 steps give 0.75, not a
// value just under it. The exit-time checks rely on hitting such limits exactly.
constexpr double kDt = 1.0 / 16;

// Holds PositionX of the animated object itself (empty path) at x for the whole clip, so the
// object's x shows which state wrote the pose.
AnimationClipRef at(std::string name, float x, WrapMode mode = WrapMode::Loop, float length = 1) {
    auto c = std::make_shared<AnimationClip>(std::move(name), mode);
    c->curve("", AnimProperty::PositionX, AnimationCurve::linear({{0, x}, {length, x}}));
    return c;
}

// Members are initialised in the order they are declared: obj needs world, and animator needs obj.
struct Rig {
    World world;
    GameObject& obj = world.createObject(world.activeScene(), "Enemy");
    Animator& animator = *obj.addComponent<Animator>();
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(kDt);
    }
    float x() const { return obj.transform().localPosition().x; }
};

}  // namespace

// Built by a function: g++ 12 warns (falsely) about brace-initialised conditions in a table.
namespace {
AnimatorCondition cond(const char* parameter, ConditionMode mode, float threshold = 0) {
    AnimatorCondition c;
    c.parameter = parameter;
    c.mode = mode;
    c.threshold = threshold;
    return c;
}
}  // namespace

TEST(Animator, TransitionsFollowTheirConditions) {
    using Set = std::function<void(Animator&)>;
    struct Case {
        const char* what;
        AnimatorCondition condition;
        Set prime;  // makes the condition false to begin with
        Set set;
        bool moves;
    };
    // flag starts false, speed and count at 0, so IfNot, Less 0.5 and NotEqual 3 would hold from
    // the first frame. Those cases need a real prime; the others pass this one.
    const Set nothing = [](Animator&) {};
    const Case cases[] = {
        {"bool true", cond("flag", ConditionMode::If), nothing, [](Animator& a) { a.setBool("flag", true); },
         true},
        {"bool false", cond("flag", ConditionMode::If), nothing, nothing, false},
        {"bool not", cond("flag", ConditionMode::IfNot), [](Animator& a) { a.setBool("flag", true); },
         [](Animator& a) { a.setBool("flag", false); }, true},
        {"float above", cond("speed", ConditionMode::Greater, 0.5f), nothing,
         [](Animator& a) { a.setFloat("speed", 0.6f); }, true},
        {"float at", cond("speed", ConditionMode::Greater, 0.5f), nothing,
         [](Animator& a) { a.setFloat("speed", 0.5f); }, false},
        {"float below", cond("speed", ConditionMode::Less, 0.5f), [](Animator& a) { a.setFloat("speed", 1); },
         [](Animator& a) { a.setFloat("speed", 0.4f); }, true},
        {"int equal", cond("count", ConditionMode::Equals, 3), nothing,
         [](Animator& a) { a.setInteger("count", 3); }, true},
        {"int other", cond("count", ConditionMode::Equals, 3), nothing,
         [](Animator& a) { a.setInteger("count", 2); }, false},
        {"int not equal", cond("count", ConditionMode::NotEqual, 3),
         [](Animator& a) { a.setInteger("count", 3); }, [](Animator& a) { a.setInteger("count", 2); }, true},
        {"trigger", cond("go", ConditionMode::If), nothing, [](Animator& a) { a.setTrigger("go"); }, true},
        {"trigger reset", cond("go", ConditionMode::If), nothing,
         [](Animator& a) {
             a.setTrigger("go");
             a.resetTrigger("go");
         },
         false},
    };
    for (const Case& c : cases) {
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->addBool("flag").addFloat("speed").addInt("count").addTrigger("go");
        ctrl->addState("Idle", at("idle", 0)).addState("Walk", at("walk", 5));
        ctrl->addTransition({.from = "Idle", .to = "Walk", .conditions = {c.condition}});
        Rig r;
        r.animator.controller = ctrl;
        // Runs before the first step, so a value set on an Animator that has not ticked yet must
        // survive its first frame. If it were lost, "bool not" would go to Walk at once.
        c.prime(r.animator);
        r.step();
        EXPECT_EQ(r.animator.currentStateName(), "Idle") << c.what;
        c.set(r.animator);
        r.step();
        EXPECT_EQ(r.animator.currentStateName(), c.moves ? "Walk" : "Idle") << c.what;
        // With no duration the switch is immediate: the frame that takes the transition already
        // writes Walk's pose, 5.
        EXPECT_FLOAT_EQ(r.x(), c.moves ? 5.f : 0.f) << c.what;
    }
}

TEST(Animator, TriggersAreUsedUpAndAnyStateTransitionsWin) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->addTrigger("hit").addTrigger("die").addBool("walking");
    ctrl->addState("Idle", at("idle", 0)).addState("Hurt", at("hurt", 1, WrapMode::Once, 0.5f));
    ctrl->addState("Walk", at("walk", 2)).addState("Dead", at("dead", 3, WrapMode::Once));
    ctrl->addTransition({.from = "Idle", .to = "Hurt", .conditions = {{"hit"}}});
    ctrl->addTransition({.from = "Hurt", .to = "Idle", .hasExitTime = true, .exitTime = 1});
    ctrl->addTransition({.from = "Idle", .to = "Walk", .conditions = {{"walking"}}});
    ctrl->addTransition({.to = "Dead", .conditions = {{"die"}}});
    Rig r;
    r.animator.controller = ctrl;
    r.animator.setTrigger("hit");
    r.step();
    EXPECT_EQ(r.animator.currentStateName(), "Hurt");
    // The step above entered Hurt; 7 more frames bring it to 7/16 = 0.4375 s, short of the 0.5 s
    // clip. The 2 after that pass 0.5 s, and the way back to Idle needs no condition.
    r.step(7);
    EXPECT_EQ(r.animator.currentStateName(), "Hurt") << "waits for its exit time (0.5 s)";
    r.step(2);
    EXPECT_EQ(r.animator.currentStateName(), "Idle");
    r.step(10);
    EXPECT_EQ(r.animator.currentStateName(), "Idle") << "the trigger was used up";

    // Sets up a tie: in the next frame both Idle to Walk and the transition to Dead hold. The one
    // to Dead was added last, so the order of adding does not explain its win.
    r.animator.setBool("walking", true);
    r.animator.setTrigger("die");
    r.step();
    EXPECT_EQ(r.animator.currentStateName(), "Dead") << "from any state, checked first";
    // 20 frames are 1.25 s, longer than the 1 s Once clip, so this also checks that the last pose
    // stays after the end.
    r.step(20);
    EXPECT_EQ(r.animator.currentStateName(), "Dead");
    EXPECT_FLOAT_EQ(r.x(), 3);
}

TEST(Animator, LoopingExitTimeOpensOncePerLoop) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->addBool("stop");
    ctrl->addState("Run", at("run", 0)).addState("Rest", at("rest", 1));
    ctrl->addTransition(
        {.from = "Run", .to = "Rest", .conditions = {{"stop"}}, .hasExitTime = true, .exitTime = 0.75f});
    Rig r;
    r.animator.controller = ctrl;
    r.step(4);  // 0.25 of the loop
    // From here the condition holds all the time; only the exit time keeps the machine in Run
    // until frame 12, where 12/16 equals 0.75 exactly and counts as reached.
    r.animator.setBool("stop", true);
    r.step(7);  // 0.6875
    EXPECT_EQ(r.animator.currentStateName(), "Run");
    r.step();  // 0.75
    EXPECT_EQ(r.animator.currentStateName(), "Rest");
}

TEST(Animator, CrossFadeDurationBlendsThePose) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->addBool("go");
    ctrl->addState("A", at("a", 0)).addState("B", at("b", 8));
    ctrl->addTransition({.from = "A", .to = "B", .conditions = {{"go"}}, .duration = 0.5f});
    Rig r;
    r.animator.controller = ctrl;
    r.animator.setBool("go", true);
    r.step();
    EXPECT_TRUE(r.animator.isInTransition());
    EXPECT_EQ(r.animator.nextStateName(), "B");
    r.step(3);  // 4 of the 8 fade frames
    // The first frame only chose the transition, so 3 frames of fade have run: B weighs 3/8, A
    // 5/8, and 8 * 3/8 = 3.
    EXPECT_NEAR(r.x(), 3, 1e-4);
    r.step(5);  // the fade runs from the frame after the one that chose it
    EXPECT_FALSE(r.animator.isInTransition());
    EXPECT_EQ(r.animator.currentStateName(), "B");
    EXPECT_NEAR(r.x(), 8, 1e-4);
}

TEST(Animator, PlayJumpsAndKeepsTheCurrentStateGoing) {
    auto clip = std::make_shared<AnimationClip>("work", WrapMode::Loop);
    clip->curve("", AnimProperty::PositionX, AnimationCurve::linear({{0, 0}, {1, 1}}));
    auto ctrl = std::make_shared<AnimatorController>();
    // In this clip x equals the clip time, and speed 2 plays 0.125 s of it in a frame of 0.0625 s.
    ctrl->addState("Work_1", at("w1", 0)).addState("WalKK", clip, 2.f);
    Rig r;
    r.animator.controller = ctrl;
    EXPECT_EQ(r.animator.currentStateName(), "Work_1") << "the first state is the default";
    EXPECT_TRUE(r.animator.play("WalKK"));
    r.step(2);
    EXPECT_NEAR(r.x(), 0.25f, 1e-5) << "state speed 2";
    r.animator.play("WalKK");
    r.step();
    EXPECT_NEAR(r.x(), 0.375f, 1e-5) << "playing the current state does not restart it";
    // The 0.f selects the overload with a time, which rewinds even the current state: one frame
    // later x is 0.125, where going on would give 0.5.
    r.animator.play("WalKK", 0.f);
    r.step();
    EXPECT_NEAR(r.x(), 0.125f, 1e-5) << "an explicit time does";
    EXPECT_FALSE(r.animator.play("Nope"));
    EXPECT_EQ(r.animator.currentStateName(), "WalKK");
}

TEST(Animator, ClipEventsReachTheObject) {
    auto attack = std::make_shared<AnimationClip>("attack", WrapMode::Loop);
    // No curve gives this clip an extent, so its length is set by hand; the event then lies in the
    // middle of a 1 s loop.
    attack->event(0.5f, "AttackHitEvent").setLength(1);
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->addBool("attacking");
    ctrl->addState("Idle", nullptr).addState("Attack", attack);
    ctrl->addTransition({.from = "Idle", .to = "Attack", .conditions = {{"attacking"}}});
    Rig r;
    int hits = 0;
    auto* probe = r.obj.addComponent<Animator>();  // any component can take the message
    probe->onMessage("AttackHitEvent", [&](const std::any&) { ++hits; });
    r.animator.controller = ctrl;
    r.step(20);
    EXPECT_EQ(hits, 0);
    r.animator.setBool("attacking", true);
    // 48 frames are 3 s and reach the events at 0.5, 1.5 and 2.5 s. The count is 3 even if the
    // frame that enters Attack adds no time, as 47 frames still make 2.9375 s.
    r.step(16 * 3);
    EXPECT_EQ(hits, 3) << "once a loop";
}

TEST(Animator, UnknownOrMistypedParametersAreLoggedOnce) {
    std::vector<std::string> lines;
    // The new sink holds lines by reference, so the old one has to be back before lines goes out
    // of scope.
    auto old =
        platform::log::setSink([&](platform::log::Level, std::string_view l) { lines.emplace_back(l); });
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->addBool("walking").addState("Idle", at("idle", 0));
    {
        Rig r;
        r.animator.controller = ctrl;
        for (int i = 0; i < 5; ++i) {
            r.animator.setBool("walkin", true);
            r.animator.setFloat("walking", 1);
            r.step();
        }
        EXPECT_FALSE(r.animator.getBool("walking"));
        Rig bare;  // no controller: every call is a quiet no-op
        bare.animator.setTrigger("x");
        bare.step();
        EXPECT_EQ(bare.animator.currentStateName(), "");
    }
    platform::log::setSink(old);
    int about = 0;
    // The closing quote matters: a message that names "walking" does not contain it right after
    // walkin, so only the misspelt name is counted, once for five calls.
    for (const auto& l : lines) about += l.find("walkin\"") != std::string::npos;
    EXPECT_EQ(about, 1);
}
