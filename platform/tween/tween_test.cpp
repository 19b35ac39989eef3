// Tweens stepped by a headless engine at 60 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/testing/harness.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"

namespace {

using platform::GameObject;
using platform::SceneBuilder;
using platform::Transform;
using platform::testing::Harness;
namespace tw = platform::tween;
using tw::Ease;
using tw::LoopType;

// Every test gets its own harness and a fresh scene of two objects at the origin. The tests count
// in whole frames of 1/60 s, so a duration in seconds times 60 gives the frame on which a tween
// has to end.
class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadBuilt("Tweens", [this](SceneBuilder& b) {
            a = &b.object("A");
            other = &b.object("B");
        });
    }
    Transform& ta() { return a->transform(); }
    float ax() { return ta().localPosition().x; }
    // Steps whole frames (1/60 s each).
    void frames(int n) { h.step(n); }

    // The harness owns the world. The two pointers below only borrow objects from it, so a test
    // that destroys one must not go through its pointer or ta() again.
    Harness h;
    GameObject* a = nullptr;
    GameObject* other = nullptr;
};

TEST_F(TweenFixture, MovesOverItsDurationAndEndsExactlyOnItsLastFrame) {
    int completed = 0, updates = 0;
    // Neither 0.1 nor 0.7 has an exact binary form, so adding up 0.1 + 0.6 could miss the target
    // by a rounding error. The exact comparison below therefore needs the end value itself to be
    // written on the last frame.
    ta().setLocalPosition({0.1f, 2, 3});
    auto t =
        tw::moveLocal(ta(), {0.7f, 2, 3}, 1.0f).onUpdate([&] { ++updates; }).onComplete([&] { ++completed; });
    EXPECT_TRUE(t.active());
    frames(30);  // made between frames: the next frame's time counts
    EXPECT_NEAR(ax(), 0.4f, 1e-5f);
    // After 59 of 60 frames x is about 0.69, so the tween may neither arrive nor report completion
    // a frame early.
    frames(29);
    EXPECT_LT(ax(), 0.7f);
    EXPECT_EQ(completed, 0);
    frames(1);                                               // 60 frames after the one it was made in
    EXPECT_EQ(ta().localPosition(), glm::vec3(0.7f, 2, 3));  // exactly, not nearly
    EXPECT_EQ(completed, 1);
    // onUpdate fires on each of the 60 frames, including the last one, which also fires
    // onComplete.
    EXPECT_EQ(updates, 60);
    EXPECT_FALSE(t.active());
    frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tw::activeCount(), 0);
}

// Makes a one-second tween in update (before the tween step) or lateUpdate (after it).
class Maker : public platform::Component {
public:
    bool late = false;
    // -1 means "not yet". madeFrame is also the guard that makes only one tween per component, and
    // endFrame stays -1 if the tween never completes.
    std::int64_t madeFrame = -1, endFrame = -1;

protected:
    void update() override {
        if (!late) make();
    }
    void lateUpdate() override {
        if (late) make();
    }

private:
    // Runs every frame from update or lateUpdate, but only the first call gets past the guard.
    void make() {
        if (madeFrame >= 0) return;
        madeFrame = platform::Time::frameCount();
        // The callback keeps this, so the component has to live until the tween ends a second
        // later.
        platform::tween::moveLocal(transform(), {1, 0, 0}, 1.0f).onComplete([this] {
            endFrame = platform::Time::frameCount();
        });
    }
};

// The frame in which a tween is made must not count towards its duration, whichever side of the
// tween step it is made on. If that frame's time counted for the early one, it would end at
// madeFrame + 59 and the two makers would disagree.
TEST_F(TweenFixture, ATweenMadeDuringAFrameEndsItsDurationAfterThatFrame) {
    auto* early = a->addComponent<Maker>();
    auto* late = other->addComponent<Maker>();
    // Must be set before the first frame, or update would make the tween itself.
    late->late = true;
    frames(3);
    frames(70);
    ASSERT_GE(early->madeFrame, 0);
    EXPECT_EQ(early->endFrame, early->madeFrame + 60);
    EXPECT_EQ(late->endFrame, late->madeFrame + 60);
}

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEndsAndOnStartFiresThen) {
    int started = 0;
    auto t = tw::moveLocal(ta(), {10, 0, 0}, 1.0f).setDelay(0.5f).onStart([&] { ++started; });
    frames(15);
    ta().setLocalPosition({4, 0, 0});  // moved by someone else while the tween waits
    // 15 + 14 = 29 frames, one short of the 30 that the 0.5 s delay takes, so onStart must still
    // be silent and the position untouched.
    frames(14);
    EXPECT_EQ(started, 0);
    EXPECT_FLOAT_EQ(ax(), 4);
    frames(1);  // 0.5 s after it was made
    EXPECT_EQ(started, 1);
    frames(30);
    // From 4 to 10 the halfway point is 7. Had the start been read when the tween was made, it
    // would be 5.
    EXPECT_NEAR(ax(), 7, 1e-4f);  // halfway from where it was when it started
    frames(30);
    EXPECT_FLOAT_EQ(ax(), 10);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(t.active());
}

// 31 frames are enough for a 0.5 s tween (30 frames) to finish on unscaled time, while scaled time
// does not advance at all. The two scaled tweens must stay active at their start values, including
// the one still in its delay.
TEST_F(TweenFixture, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesWait) {
    platform::Time::setTimeScale(0);
    tw::scale(ta(), 3.0f, 0.5f).setUnscaled();
    auto scaled = tw::moveLocal(other->transform(), {5, 0, 0}, 0.5f);
    auto delayed = tw::scale(other->transform(), 2.0f, 0.1f).setDelay(0.2f);  // scaled delay: never ends
    frames(31);
    EXPECT_EQ(ta().localScale(), glm::vec3(3));
    EXPECT_EQ(other->transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(other->transform().localScale(), glm::vec3(1));
    EXPECT_TRUE(scaled.active());
    EXPECT_TRUE(delayed.active());
    platform::Time::setTimeScale(1);
    // With the scale back at 1 the waiting tween needs its full 30 frames, since none of the
    // stopped time was counted.
    frames(31);
    EXPECT_EQ(other->transform().localPosition(), glm::vec3(5, 0, 0));
}

TEST_F(TweenFixture, LoopTypesTable) {
    struct Case {
        LoopType type;
        int loops;
        float atOneAndHalf;  // x after 1.5 passes of a 0 -> 1 tween
        float final;
    };
    // Restart and Yoyo both stand at 0.5 after 1.5 passes, one going up and the other coming back,
    // so only the final value tells them apart. Incremental starts each pass where the last one
    // ended: 1 + 0.5 = 1.5 midway through the second, and 3 after three.
    const Case cases[] = {
        {LoopType::Restart, 2, 0.5f, 1.0f},
        {LoopType::Yoyo, 2, 0.5f, 0.0f},  // back to the start after an even number of passes
        {LoopType::Yoyo, 3, 0.5f, 1.0f},
        {LoopType::Incremental, 3, 1.5f, 3.0f},
    };
    for (const auto& c : cases) {
        // Puts type and loop count into one number for the failure message; the loop counts are
        // below 10, so they stay in the last digit.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        // The previous case leaves x at its final value, and the tween takes its start from the
        // transform, so it has to be reset.
        ta().setLocalPosition({0, 0, 0});
        int completed = 0;
        auto t =
            tw::moveLocal(ta(), {1, 0, 0}, 1.0f).setLoops(c.loops, c.type).onComplete([&] { ++completed; });
        frames(90);
        EXPECT_NEAR(ax(), c.atOneAndHalf, 1e-4f);
        EXPECT_EQ(t.completedLoops(), 1);
        // The frames left until all passes are done: 30 for two loops, 90 for three.
        frames(60 * c.loops - 90);
        EXPECT_FLOAT_EQ(ax(), c.final);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.active());
    }
}

// A tween with -1 loops has no last pass, so onComplete can only come from complete(). That call
// goes to the end of the pass under way: pass index 40 runs from 0 to 1, so x ends at 1. In a
// backward pass the end would be 0.
TEST_F(TweenFixture, ForeverLoopsRunUntilKilledAndCompleteEndsThePass) {
    int completed = 0;
    auto t =
        tw::moveLocal(ta(), {1, 0, 0}, 0.5f).setLoops(-1, LoopType::Yoyo).onComplete([&] { ++completed; });
    frames(60 * 20 + 15);  // 40.5 passes: the 41st (an even index) runs forwards
    EXPECT_TRUE(t.active());
    EXPECT_NEAR(ax(), 0.5f, 1e-3f);
    EXPECT_EQ(t.completedLoops(), 40);
    t.complete();  // the end of the current pass, a forward one
    EXPECT_FLOAT_EQ(ax(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.active());
}

TEST_F(TweenFixture, EasingShapesTheProgress) {
    tw::moveLocal(ta(), {1, 0, 0}, 1.0f).setEase(Ease::OutQuad);
    tw::moveLocal(other->transform(), {1, 0, 0}, 1.0f).setEase(Ease::InOutSine);
    frames(30);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_NEAR(ax(), 0.75f, 1e-4f);
    EXPECT_NEAR(other->transform().localPosition().x, 0.5f, 1e-4f);
    // InOutSine passes through 0.5 at half time just as a linear tween does, so it is checked
    // again at three quarters, where linear would give 0.75.
    frames(15);
    EXPECT_NEAR(other->transform().localPosition().x, 0.85355339f, 1e-4f);  // (1 - cos(0.75 pi)) / 2
}

TEST_F(TweenFixture, RotationsTakeTheShortestArcAndEndExactly) {
    glm::quat end = platform::math::euler({0, 270, 0});
    tw::rotateLocal(ta(), end, 1.0f);
    frames(30);
    // 270 degrees one way is 90 the other: halfway is -45 (315), not 135.
    EXPECT_NEAR(ta().localEulerAngles().y, 315.0f, 1e-2f);
    frames(30);
    // Compared without tolerance: the last frame has to write the normalised target itself, not an
    // interpolated value close to it.
    EXPECT_EQ(ta().localRotation(), glm::normalize(end));
}

TEST_F(TweenFixture, GetterSetterTweensOfPlainValues) {
    // The getters and setters capture these locals by reference, so the locals have to outlive the
    // tweens. Both tweens end within the 30 frames stepped here.
    float value = 2;
    glm::vec2 v2{0, 0};
    auto t = tw::to([&] { return value; }, [&](float v) { value = v; }, 4.0f, 0.5f);
    tw::to([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2, -2), 0.5f).setEase(Ease::InQuad);
    // Half of 0.5 s: the linear value goes from 2 to 3, while InQuad gives 0.25 of the way, which
    // is 0.5 of 2 and -0.5 of -2.
    frames(15);
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    EXPECT_NEAR(v2.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v2.y, -0.5f, 1e-4f);
    frames(15);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(v2, glm::vec2(2, -2));
    EXPECT_FALSE(t.active());
}

TEST_F(TweenFixture, SequenceMembersReadTheirStartValueWhenTheyStart) {
    auto seq = tw::sequence();
    seq.appendInterval(1.0f).append(tw::moveLocal(ta(), {3, 0, 0}, 1.0f));
    frames(30);
    ta().setLocalPosition({1, 0, 0});  // after the sequence was built, before the member starts
    // Frame 90 is 0.5 s into the member, which starts at frame 60. A start value read when the
    // sequence was built would give 1.5 instead of 2.
    frames(30 + 30);
    EXPECT_NEAR(ax(), 2.0f, 1e-4f);  // halfway from 1, where it was when the member started
    frames(30);
    EXPECT_FLOAT_EQ(ax(), 3.0f);
    EXPECT_FALSE(seq.active());
}

// The timeline in seconds: the first move 0 to 1, the joined scale 0 to 0.5 beside it, the
// inserted move 0.25 to 0.5, the second move 1 to 2, and callbacks at 1.5 and 2. Inserting does
// not push the appended members back, so the whole lasts 2 s.
TEST_F(TweenFixture, SequenceAppendJoinInsertAndCallbacksKeepTheirTimes) {
    std::vector<std::string> events;
    auto frame = [&] { return std::to_string(platform::Time::frameCount()); };
    auto seq = tw::sequence();
    // The clock need not be at zero here, so the expected frames are counted from this one.
    const auto made = platform::Time::frameCount();  // the clock's frame when the sequence is made
    seq.append(tw::moveLocal(ta(), {1, 0, 0}, 1.0f).onComplete([&] { events.push_back("a@" + frame()); }))
        .join(tw::scale(ta(), 2.0f, 0.5f).onComplete([&] { events.push_back("join@" + frame()); }))
        .append(tw::moveLocal(ta(), {3, 0, 0}, 1.0f).onComplete([&] { events.push_back("b@" + frame()); }))
        .insert(0.25f, tw::moveLocal(other->transform(), {0, 1, 0}, 0.25f))
        .appendCallback([&] { events.push_back("end-callback@" + frame()); })
        .insertCallback(1.5f, [&] { events.push_back("mid-callback@" + frame()); })
        .onComplete([&] { events.push_back("sequence@" + frame()); });
    EXPECT_FLOAT_EQ(seq.sequenceDuration(), 2.0f);
    frames(15);
    EXPECT_EQ(other->transform().localPosition(), glm::vec3(0));  // the inserted member waits for 0.25 s
    frames(6);
    // 21 frames in, the inserted member has run 6 of its 15 frames: 6 / 15 = 0.4.
    EXPECT_NEAR(other->transform().localPosition().y, 0.4f, 1e-4f);
    frames(9);
    EXPECT_EQ(other->transform().localPosition(), glm::vec3(0, 1, 0));
    frames(125);
    auto at = [&](int seconds60) { return std::to_string(made + seconds60); };
    // Events come in order of time, not of adding: the callback at 1.5 s was added last but fires
    // before the second move ends. At frame 120 three fall together, and the member comes first,
    // then the callback at its end, then the sequence's own completion.
    const std::vector<std::string> expected = {"join@" + at(30),          "a@" + at(60),
                                               "mid-callback@" + at(90),  "b@" + at(120),
                                               "end-callback@" + at(120), "sequence@" + at(120)};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(ta().localPosition(), glm::vec3(3, 0, 0));
    EXPECT_EQ(ta().localScale(), glm::vec3(2));
}

// A handle still reaches its tween after the tween has joined a sequence, and a change through it
// must carry up through both levels of nesting. The inner sequence grows to 1.25 s while the scale
// keeps its place from 0.5 to 1, so the outer one ends with whichever member ends last.
TEST_F(TweenFixture, MembersSetUpAfterJoiningStretchTheirSequences) {
    auto inner = tw::sequence();
    auto member = tw::moveLocal(ta(), {1, 0, 0}, 0.5f);
    inner.append(member);
    auto outer = tw::sequence();
    outer.append(inner).append(tw::scale(ta(), 2.0f, 0.5f));
    EXPECT_FLOAT_EQ(outer.sequenceDuration(), 1.0f);
    member.setDelay(0.25f).setLoops(2);  // 0.25 + 2 x 0.5
    EXPECT_FLOAT_EQ(inner.sequenceDuration(), 1.25f);
    EXPECT_FLOAT_EQ(outer.sequenceDuration(),
                    1.25f);  // members keep their places: the scale still starts at 0.5
    frames(75);
    EXPECT_FLOAT_EQ(ax(), 1.0f);
    EXPECT_FLOAT_EQ(ta().localScale().x, 2.0f);
    EXPECT_FALSE(outer.active());
}

TEST_F(TweenFixture, ALongFrameRunsMembersInOrderAndTheSequenceCompletesOnce) {
    int completed = 0;
    auto seq = tw::sequence();
    seq.append(tw::moveLocal(ta(), {1, 0, 0}, 0.03f))
        .append(tw::moveLocal(ta(), {2, 0, 0}, 0.03f))
        .append(tw::moveLocal(ta(), {5, 0, 0}, 0.08f))
        .onComplete([&] { ++completed; });
    // The first two members use up 0.06 of the 0.1 s, which leaves 0.04 of the third's 0.08. Time
    // left over by one member must pass to the next within the same step, and each must write its
    // end value before the next reads its start.
    h.engine().world().step(0.1);    // one capped long frame: the first two end, the third is half done
    EXPECT_NEAR(ax(), 3.5f, 1e-4f);  // the third started from 2, where the second left it
    frames(10);
    EXPECT_FLOAT_EQ(ax(), 5.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, SequenceLoopsRewindTheirMembersAndRefireCallbacks) {
    int callbacks = 0, completed = 0;
    auto seq = tw::sequence();
    seq.append(tw::moveLocal(ta(), {1, 0, 0}, 0.5f))
        .appendCallback([&] { ++callbacks; })
        .append(tw::moveLocal(ta(), {1, 1, 0}, 0.5f))
        .setLoops(3)
        .onComplete([&] { ++completed; });
    frames(60 + 15);  // a quarter into the second pass
    EXPECT_EQ(callbacks, 1);
    // The first member is half done again, from its recorded start at the origin. Had it read its
    // start anew, it would begin at (1, 1, 0), where the first pass ended, with y at 0.5 by now.
    EXPECT_NEAR(ax(), 0.5f, 1e-4f);
    EXPECT_NEAR(ta().localPosition().y, 0.0f, 1e-6f);  // rewound to the first member's start
    // 210 frames in all, half a second more than the three passes need, so a fourth pass or a
    // second completion would show up in the counts.
    frames(15 + 120);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(ta().localPosition(), glm::vec3(1, 1, 0));
}

TEST_F(TweenFixture, SequencesRefuseMembersThatCannotJoin) {
    auto started = tw::moveLocal(ta(), {1, 0, 0}, 1.0f);
    // One frame is enough to count as started, which is what makes this tween unfit to join.
    frames(1);
    // An endless member has no end time, so a sequence could not place what follows it or know its
    // own duration.
    auto forever = tw::scale(ta(), 2.0f, 1.0f).setLoops(-1);
    h.clearLog();
    auto seq = tw::sequence();
    seq.append(started).append(forever).append(seq);
    // All three were refused, the last being the sequence itself, so nothing was added to the
    // duration.
    EXPECT_FLOAT_EQ(seq.sequenceDuration(), 0.0f);
    EXPECT_TRUE(h.logged("already started"));
    EXPECT_TRUE(h.logged("loops forever"));
    EXPECT_TRUE(started.active());  // refused members keep running on their own
    // The indirect case: inner already belongs to outer, so taking outer into inner would make
    // each one's duration depend on the other's.
    auto inner = tw::sequence();
    auto outer = tw::sequence();
    outer.append(inner);
    inner.append(outer);
    EXPECT_TRUE(h.logged("cannot contain itself"));
}

TEST_F(TweenFixture, ShakesMoveAndReturnExactlyToTheStart) {
    const glm::vec3 startPos{0.3f, -1.7f, 2.9f};
    const glm::quat startRot = glm::normalize(platform::math::euler({12.5f, 33.3f, -7.1f}));
    ta().setLocalPosition(startPos);
    ta().setLocalRotation(startRot);
    int completed = 0;
    tw::shakePosition(ta(), 0.7f, glm::vec3(0.5f, 0.5f, 0), 15, 90, true).onComplete([&] { ++completed; });
    tw::shakeRotation(ta(), 0.45f, 20.0f, 12, 60, false).setUnscaled();
    float maxOffset = 0, maxAngle = 0;
    // Both shakes (0.7 s and 0.45 s) end within these 60 frames, so the largest values cover their
    // whole run and the transform should be back at rest afterwards.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        maxOffset = std::max(maxOffset, glm::length(ta().localPosition() - startPos));
        maxAngle = std::max(maxAngle, platform::math::angle(ta().localRotation(), startRot));
        EXPECT_NEAR(ta().localPosition().z, startPos.z, 1e-6f);  // no strength on z: no motion on z
    }
    EXPECT_GT(maxOffset, 0.1f);
    // Each axis may move by at most its strength of 0.5, so the furthest point in the xy plane is
    // the corner at 0.5 x sqrt(2), about 0.707.
    EXPECT_LE(maxOffset, 0.5f * std::sqrt(2.0f) + 1e-4f);
    EXPECT_GT(maxAngle, 2.0f);
    EXPECT_EQ(ta().localPosition(), startPos);
    EXPECT_EQ(ta().localRotation(), startRot);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, ShakesAreTheSameForTheSameSeed) {
    auto run = [&](std::uint64_t seed) {
        // Shakes draw from the shared generator, so it has to be seeded before the shake is made.
        platform::Random::rng().seed(seed);
        ta().setLocalPosition({0, 0, 0});
        tw::shakePosition(ta(), 0.5f, 1.0f);
        std::vector<glm::vec3> path;
        for (int i = 0; i < 20; ++i) {
            frames(1);
            path.push_back(ta().localPosition());
        }
        // After 20 frames the 0.5 s shake is still running. It must be gone before the next run,
        // or two shakes would move the same transform.
        tw::killAll();
        frames(1);
        return path;
    };
    EXPECT_EQ(run(7), run(7));
    // Guards against a shake that ignores the generator, which would pass the check above.
    EXPECT_NE(run(7), run(8));
}

TEST_F(TweenFixture, KillCompleteAndKillByTargetOrAll) {
    int aDone = 0, bDone = 0;
    auto ka = tw::moveLocal(ta(), {1, 0, 0}, 1.0f).onComplete([&] { ++aDone; });
    auto ks = tw::scale(ta(), 3.0f, 1.0f).onComplete([&] { ++aDone; });
    tw::moveLocal(other->transform(), {1, 0, 0}, 1.0f).onComplete([&] { ++bDone; });
    // About halfway, so a killed tween has a position to stop at that is neither its start nor its
    // end.
    frames(1 + 30);
    EXPECT_TRUE(tw::isTweening(ta()));
    EXPECT_EQ(tw::killTweensOf(ta()), 2);
    EXPECT_FALSE(ka.active());
    EXPECT_FALSE(ks.active());
    EXPECT_FALSE(tw::isTweening(ta()));
    const glm::vec3 left = ta().localPosition();
    frames(40);
    EXPECT_EQ(ta().localPosition(), left);  // stopped where it was
    EXPECT_EQ(aDone, 0);                    // a kill is not a completion
    EXPECT_EQ(bDone, 1);                    // the other target's tween went on

    auto c = tw::moveLocal(ta(), {9, 0, 0}, 1.0f).onComplete([&] { ++aDone; });
    frames(10);
    c.complete();
    EXPECT_FLOAT_EQ(ax(), 9.0f);
    EXPECT_EQ(aDone, 1);
    c.complete();  // a finished tween's handle does nothing
    c.kill();
    EXPECT_EQ(aDone, 1);

    tw::moveLocal(ta(), {0, 0, 0}, 1.0f).onComplete([&] { ++aDone; });
    tw::moveLocal(other->transform(), {5, 0, 0}, 1.0f).onComplete([&] { ++bDone; });
    // No frame has run since these were made: completing must also work on tweens that have not
    // started yet. It returns how many it completed, and each fires onComplete once.
    EXPECT_EQ(tw::completeAll(), 2);
    EXPECT_FLOAT_EQ(ax(), 0.0f);
    EXPECT_FLOAT_EQ(other->transform().localPosition().x, 5.0f);
    EXPECT_EQ(aDone, 2);
    EXPECT_EQ(bDone, 2);
    tw::moveLocal(ta(), {1, 0, 0}, 1.0f);
    EXPECT_EQ(tw::killAll(), 1);
    frames(2);
    EXPECT_EQ(tw::activeCount(), 0);
}

TEST_F(TweenFixture, CompletingByTargetLeavesTweensItsCallbacksMake) {
    int chained = 0;
    // Declared before it is assigned because the lambda refers to it by reference; each tween made
    // hands it on as the next completion.
    std::function<void()> again;
    again = [&] {
        ++chained;
        tw::moveLocal(ta(), {0, 0, 0}, 1.0f).onComplete(again);  // each completion makes the next
    };
    tw::moveLocal(ta(), {5, 0, 0}, 1.0f).onComplete(again);
    // Only tweens that exist at the call may be completed. If the ones made by callbacks counted
    // too, this chain would never end.
    EXPECT_EQ(tw::completeTweensOf(ta()), 1);
    EXPECT_EQ(chained, 1);
    EXPECT_TRUE(tw::isTweening(ta()));  // the one its completion made runs on
    // A kill fires no completion, so the chain stops here, while the locals its callback refers to
    // still exist.
    EXPECT_EQ(tw::killTweensOf(ta()), 1);
    EXPECT_EQ(chained, 1);
}

TEST_F(TweenFixture, KillByTargetReachesSequenceMembersAndTheRestGoesOn) {
    int completed = 0;
    auto seq = tw::sequence();
    seq.append(tw::moveLocal(ta(), {1, 0, 0}, 0.5f))
        .join(tw::moveLocal(other->transform(), {2, 0, 0}, 0.5f))
        .onComplete([&] { ++completed; });
    frames(1 + 15);
    // Counts the one member that moves this target, not the sequence. The sequence itself must
    // stay alive for its other member and still complete.
    EXPECT_EQ(tw::killTweensOf(ta()), 1);
    const float left = ax();
    frames(30);
    EXPECT_FLOAT_EQ(ax(), left);
    EXPECT_FLOAT_EQ(other->transform().localPosition().x, 2.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, ADestroyedTargetStopsItsTweensWithoutCallbacks) {
    int callbacks = 0;
    tw::moveLocal(ta(), {1, 0, 0}, 1.0f).onUpdate([&] { ++callbacks; });
    float value = 0;
    // A getter/setter tween has no object of its own to watch, so setTarget ties its life to the
    // object.
    auto custom = tw::to([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).setTarget(*a);
    int seqDone = 0;
    auto seq = tw::sequence();
    seq.append(tw::scale(ta(), 2.0f, 0.5f)).join(tw::scale(other->transform(), 2.0f, 0.5f)).onComplete([&] {
        ++seqDone;
    });
    frames(10);
    const int before = callbacks;
    const float valueBefore = value;
    platform::destroy(*a);
    frames(60);  // ASan would catch a write to the freed transform
    EXPECT_EQ(callbacks, before);
    EXPECT_EQ(value, valueBefore);
    EXPECT_FALSE(custom.active());
    EXPECT_EQ(other->transform().localScale(), glm::vec3(2));  // the other member finished
    EXPECT_EQ(seqDone, 1);
    EXPECT_EQ(tw::activeCount(), 0);
}

// Callbacks change the set of tweens while it is being stepped: one adds a tween from its
// completion, the other kills the tween whose callback is running. Both handles are declared first
// because the lambdas capture them by reference.
TEST_F(TweenFixture, CallbacksMayStartKillAndChainTweens) {
    std::vector<int> order;
    tw::Tween second;
    tw::moveLocal(ta(), {1, 0, 0}, 0.1f).onComplete([&] {
        order.push_back(1);
        second = tw::moveLocal(ta(), {2, 0, 0}, 0.1f).onComplete([&] { order.push_back(2); });
    });
    tw::Tween self;
    self = tw::scale(ta(), 5.0f, 1.0f).onUpdate([&] {
        if (platform::Time::frameCount() > 3) self.kill();  // killing itself from its own callback
    });
    // The 0.1 s tweens take 6 frames each, and the second counts its time from the frame after the
    // one that made it. The two extra frames leave room for that.
    frames(1 + 6 + 1 + 6);
    EXPECT_FALSE(second.active()) << second.elapsed();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(ax(), 2.0f);
    EXPECT_FALSE(self.active());
    EXPECT_LT(ta().localScale().x, 5.0f);
}

// The inner block destroys the harness while the handle lives on. Through a handle whose world is
// gone, queries must report an inactive tween of zero length, and kill and the chained setters
// must do nothing.
TEST(TweenHandles, OutliveTheirWorldSafely) {
    tw::Tween t;
    {
        Harness h;
        h.loadBuilt("S", [](SceneBuilder& b) { b.object("A"); });
        t = tw::scale(h.find("A")->transform(), 2.0f, 1.0f);
        EXPECT_TRUE(t.active());
    }
    EXPECT_FALSE(t.active());
    t.kill();
    t.setEase(Ease::OutBounce).onComplete([] {});
    EXPECT_EQ(t.duration(), 0.0f);
}

TEST(TweenHandles, BadDurationsAreLoggedAndEndAtOnce) {
    Harness h;
    h.loadBuilt("S", [](SceneBuilder& b) { b.object("A"); });
    Transform& t = h.find("A")->transform();
    int completed = 0;
    // NaN makes every ordering comparison false, so a test such as elapsed >= duration would never
    // pass and the tween would run for ever. It has to be caught when the tween is made.
    tw::moveLocal(t, {1, 2, 3}, std::nanf("")).onComplete([&] { ++completed; });
    EXPECT_TRUE(h.logged("duration"));
    // One frame is enough: the tween still writes its end value and completes once, as a very
    // short one would.
    h.step();
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(completed, 1);
}

}  // namespace
