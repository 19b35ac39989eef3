// Timed destroy and the two sound components, in headless scenes: the silent audio device
// advances playback by exactly the frame time, so every play is seen on its frame.
#include <gtest/gtest.h>

#include <vector>

#include "behaviours/test_scenes.h"
#include "behaviours/timed_sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/physics.h"
#include "platform/testing/harness.h"

namespace behaviours {
namespace {

namespace pf = platform;
using pf::testing::Harness;

// Every value is 0.5 and the count follows the length: clipOf(5) holds 5 x 44100 = 220500 values.
pf::AudioClipRef clipOf(double seconds) {
    return pf::AudioClip::create("beep", 1,
                                 std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.5f));
}

// ---- DestroyAfterDelay ----

TEST(DestroyAfterDelay, DestroysItsObjectAfterTheDelayInGameTime) {
    struct Case {
        const char* what;
        float delay;
        double timeScale;
        int framesAlive;  // frames after which the object still exists
    };
    // Half speed adds 1/120 s of game time per 1/60 s frame, so a 1 s delay needs 120 frames
    // instead of 60.
    const Case cases[] = {
        // Started on frame 1; a 1 s wait resumes on frame 61 and the object goes at its end.
        {"one second", 1, 1, 60},
        {"half speed takes twice as long", 1, 0.5, 120},
        {"no delay: the next frame", 0, 1, 1},
        {"frozen time never runs out", 1, 0, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.loadBuilt("Effects", [&](pf::SceneBuilder& b) {
            auto& popup = b.object("Popup");
            popup.child("Label");
            popup.add<DestroyAfterDelay>().destroyDelay = c.delay;
        });
        // Held as Ref because the checks below run after the objects may be gone; a Ref then tests
        // false, where a raw pointer would dangle.
        pf::Ref<pf::GameObject> popup = h.find("Popup");
        pf::Ref<pf::GameObject> label = h.find("Label");
        pf::Time::setTimeScale(c.timeScale);
        h.step(c.framesAlive);
        EXPECT_TRUE(popup);
        h.step(1);
        // With the scale at 0 the only expectation is the one above, that the popup is still there
        // after 600 frames.
        if (c.timeScale > 0) {
            EXPECT_FALSE(popup);
            EXPECT_FALSE(label) << "the whole object goes";
        }
        // The scale is set through a static call rather than on this harness, so it is put back
        // before the next case builds its scene.
        pf::Time::setTimeScale(1);
    }
}

// A 0.5 s delay is 30 frames, and the object goes on the 31st. The first copy has lived 15 + 16 =
// 31 frames at the first check while the second has lived 16; 15 more bring the second to 31 as
// well. Each copy therefore counts from its own start.
TEST(DestroyAfterDelay, TemplatesCarryItIntoEveryCopy) {
    Harness h;
    h.loadBuilt("Run", [](pf::SceneBuilder&) {});
    const pf::Prefab spark{"Spark",
                           [](pf::GameObject& g) { g.add<DestroyAfterDelay>().destroyDelay = 0.5f; }};
    pf::Ref<pf::GameObject> first = pf::instantiate(spark, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    h.step(15);
    pf::Ref<pf::GameObject> second = pf::instantiate(spark, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    h.step(16);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    h.step(15);
    EXPECT_FALSE(second);
}

// ---- DelayedLoopSound ----

struct Speaker {
    Harness h;
    pf::AudioSource* source = nullptr;
    // A Ref, since the component may remove itself during the run and the tests ask whether it
    // did. The source outlives it, so a plain pointer is enough there.
    pf::Ref<DelayedLoopSound> component;
    Speaker(bool awake, bool loop, float wait, float loopWait) {
        h.loadBuilt("Sounds", [&](pf::SceneBuilder& b) {
            auto& g = b.object("Speaker");
            source = &g.add<pf::AudioSource>();
            auto& s = g.add<DelayedLoopSound>();
            s.playOnAwake = awake;
            s.loopCheck = loop;
            s.waitTime = wait;
            s.loopWaitTime = loopWait;
            // Far longer than any run here (125 frames are about 2 s), so the clip never ends by
            // itself and a second start can only come from the component.
            s.sound01 = clipOf(100);
            component = &s;
        });
    }
    // Frames (1-based) on which the clip started from its beginning.
    std::vector<int> plays(int frames) {
        std::vector<int> out;
        bool wasPlaying = false;
        double lastTime = 0;
        for (int f = 1; f <= frames; ++f) {
            h.step();
            const bool playing = source->isPlaying();
            // A start shows either as silence turning into playing or as a playback time that
            // failed to advance. The comparison must include equality: when the clip restarts on
            // two frames running, both end at the same time, and a strict "less than" would miss
            // the second start.
            if (playing && (!wasPlaying || source->time() <= lastTime + 1e-9)) out.push_back(f);
            wasPlaying = playing;
            lastTime = source->time();
        }
        return out;
    }
};

TEST(DelayedLoopSound, PlaysAtItsTimesAndRemovesItselfUnlessLooping) {
    struct Case {
        const char* what;
        bool awake, loop;
        float wait, loopWait;
        std::vector<int> plays;  // over 125 frames
        bool stays;
    };
    // In the fourth case the 0.5 s interval runs out at frame 30 but the 1 s wait only at frame
    // 60, so 60 is the second play. In the fifth the wait is over at frame 15 and the interval at
    // frame 30, so 30 is. From then on only the interval counts, 30 frames apart.
    const Case cases[] = {
        {"once, at the wait time", false, false, 1, 0, {60}, false},
        {"at once, then gone", true, false, 1, 0, {1}, false},
        {"from the wait time on, every interval", false, true, 1, 0.5f, {60, 90, 120}, true},
        {"at once, next at the later of the two times", true, true, 1, 0.5f, {1, 60, 90, 120}, true},
        {"at once, next after the interval", true, true, 0.25f, 0.5f, {1, 30, 60, 90, 120}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Speaker s(c.awake, c.loop, c.wait, c.loopWait);
        EXPECT_EQ(s.plays(125), c.plays);
        EXPECT_EQ(static_cast<bool>(s.component), c.stays);
        EXPECT_EQ(s.source->playOnAwake, c.awake) << "copied to the source";
        EXPECT_TRUE(s.h.find("Speaker")) << "the object stays";
    }
}

// The 0.5 s wait ends on frame 30. Each play resets the countdown to 0, which the next frame's
// delta takes below zero, so frames 30 to 40 give eleven starts.
TEST(DelayedLoopSound, NoIntervalRestartsTheClipEveryFrameOnceTheWaitIsOver) {
    Speaker s(false, true, 0.5f, 0);
    std::vector<int> expected;
    for (int f = 30; f <= 40; ++f) expected.push_back(f);
    EXPECT_EQ(s.plays(40), expected);
}

TEST(DelayedLoopSound, TheCopiedSettingOnlyMattersForLaterEnables) {
    Speaker s(false, false, 0.1f, 0);
    // Ten frames pass the 0.1 s wait, which is due on frame 6. By then the component has played
    // and removed itself, so after the stop below only the source's own setting could start the
    // clip again.
    s.h.step(10);
    ASSERT_TRUE(s.source->isPlaying());
    s.source->stop();
    pf::GameObject* g = s.h.find("Speaker");
    g->setActive(false);
    g->setActive(true);
    s.h.step();
    EXPECT_FALSE(s.source->isPlaying()) << "play-on-enable was switched off with the component's own";
}

TEST(DelayedLoopSound, WithoutASourceItSaysSoOnceAndPlaysNothing) {
    Harness h;
    h.loadBuilt("Sounds", [](pf::SceneBuilder& b) {
        auto& s = b.object("Mute").add<DelayedLoopSound>();
        // Looping with no wait makes the play due on each of the 30 frames, so the single log line
        // comes from the component's warned_ flag and not from a single attempt.
        s.loopCheck = true;
        s.waitTime = 0;
        s.sound01 = clipOf(1);
    });
    h.step(30);
    EXPECT_EQ(pf::AudioSystem::of(h.world()).voicesInUse(), 0);
    EXPECT_EQ(testing::loggedTimes(h, "no audio source"), 1);
}

// ---- ImpactSound ----

// A ball 0.1 above a floor, moving straight down at `speed` without gravity.
struct Drop {
    Harness h;
    pf::Rigidbody* ball = nullptr;
    explicit Drop(float speed) {
        h.loadBuilt("Run", [&](pf::SceneBuilder& b) {
            // The box is 1 high and centred at -0.5, which puts its top at y = 0. The piece's
            // centre at 0.6 then leaves the 0.1 gap, and it touches with its centre near 0.5.
            auto& floor = b.object("Floor").at({0, -0.5f, 0});
            floor.add<pf::BoxCollider>().setSize({10, 1, 10});
            auto& g = b.object("Piece").at({0, 0.6f, 0});
            g.add<pf::SphereCollider>();
            ball = &g.add<pf::Rigidbody>();
            ball->setUseGravity(false);
            g.add<ImpactSound>().collideSound = clipOf(5);
        });
        ball->setVelocity({0, -speed, 0});
    }
    std::vector<pf::GameObject*> oneShots() {
        std::vector<pf::GameObject*> out;
        // One-shots are recognised by name among the root objects, so a different object name
        // would make every count here read 0.
        for (pf::GameObject* g : h.world().activeScene().rootObjects())
            if (g->name() == "One shot audio") out.push_back(g);
        return out;
    }
};

TEST(ImpactSound, PlaysOnlyAboveTwoUnitsASecond) {
    struct Case {
        float speed;
        std::size_t sounds;
    };
    // The slowest ball crosses the 0.1 gap in 0.1 / 1.5 = 0.067 s, about four frames, so six steps
    // are enough for each speed to reach the floor. The pair 2.0 and 2.01 pins the limit as
    // exclusive.
    const Case cases[] = {{1.5f, 0}, {2.0f, 0}, {2.01f, 1}, {6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Drop d(c.speed);
        d.h.step(6);  // the contact begins on the way; its sound lasts longer than this
        EXPECT_EQ(d.oneShots().size(), c.sounds);
    }
}

TEST(ImpactSound, OncePerContactAtTheObjectsPlaceAtFullVolume) {
    Drop d(5);
    d.h.step(30);  // hits, then rests on the floor: stays are silent
    auto shots = d.oneShots();
    ASSERT_EQ(shots.size(), 1u);
    auto* source = shots[0]->getComponent<pf::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->volume, 1.f);
    // The centre is at 0.5 on exact contact, but a body moving at 5 units per second covers about
    // 0.08 in 1/60 s, so the tolerance allows for a contact noticed a little early or late.
    EXPECT_NEAR(shots[0]->transform().position().y, 0.5f, 0.12f) << "where the piece touched";
    // Lifted and thrown down again: a new contact, a second sound.
    d.ball->setPosition({0, 1, 0});
    d.ball->setVelocity({0, -5, 0});
    // Both drops together take 60 frames, about 1 s, and the clip lasts 5 s. The first one-shot is
    // therefore still present and the total is 2.
    d.h.step(30);
    EXPECT_EQ(d.oneShots().size(), 2u);
}

}  // namespace
}  // namespace behaviours
