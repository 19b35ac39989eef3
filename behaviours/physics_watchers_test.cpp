// Wave, trigger and fall components in headless scenes.
#include <gtest/gtest.h>

#include <cmath>

#include "behaviours/constants.h"
#include "behaviours/physics_watchers.h"
#include "behaviours/test_scenes.h"
#include "platform/physics/physics.h"
#include "platform/ui/builder.h"
#include "platform/ui/text.h"

namespace behaviours {
namespace {

namespace pf = platform;
using pf::testing::Harness;

// The stay and log counts in the tests below rely on this frame length: one h.step() is then one
// physics step, so h.step(4) can be matched with exactly four stays.
pf::testing::HarnessOptions oneStepAFrame() {
    pf::testing::HarnessOptions o;
    o.frameDelta = 0.02;
    return o;
}

// Three bodies at unequal places get different pushes in the same step. For the second one, x is
// -2, so the x impulse is 0.5 * sin(0.02 - 2), about -0.459, and the 2 kg body must move at about
// -0.229.
TEST(WaveBobbing, PushesEachBodyWithTheWaveOfItsOwnPlace) {
    const glm::vec3 places[] = {{0.3f, 0, 1.2f}, {-2, 5, 0.5f}, {4, 0, -3}};
    Harness h(oneStepAFrame());
    std::vector<pf::Rigidbody*> bodies;
    h.loadBuilt("Sea", [&](pf::SceneBuilder& b) {
        for (glm::vec3 p : places) {
            auto& g = b.object("Buoy").at(p);
            g.add<pf::SphereCollider>();
            auto& body = g.add<pf::Rigidbody>();
            // Without gravity and starting at rest, the body gets its velocity from the wave
            // impulse alone, which is what the comparison of velocity with impulse / mass needs.
            body.setUseGravity(false);
            body.setMass(2);
            g.add<WaveBobbing>().waveHeight = 0.5f;
            // The pointers are stored in the order of places, so index i below names the same buoy
            // in both arrays.
            bodies.push_back(&body);
        }
    });
    h.step();  // one physics step, at game time 0.02
    const float t = 0.02f;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 p = places[i];
        const glm::vec3 impulse{0.5f * std::sin(t + p.x), 0, 0.5f * std::sin(t + p.z)};
        auto* wave = bodies[i]->getComponent<WaveBobbing>();
        EXPECT_NEAR(wave->waveImpulse().x, impulse.x, 1e-5f);
        EXPECT_EQ(wave->waveImpulse().y, 0.f);
        EXPECT_NEAR(wave->waveImpulse().z, impulse.z, 1e-5f);
        const glm::vec3 v = bodies[i]->velocity();
        EXPECT_NEAR(v.x, impulse.x / 2, 1e-4f) << "an instant impulse on a 2 kg body";
        EXPECT_NEAR(v.z, impulse.z / 2, 1e-4f);
        EXPECT_NEAR(glm::length(bodies[i]->angularVelocity()), 0, 1e-5f) << "pushed at its own position";
    }
}

// Ten steps run, so a warning repeated on each step would be counted ten times instead of once.
TEST(WaveBobbing, WithoutABodyItSaysSoOnce) {
    Harness h(oneStepAFrame());
    h.loadBuilt("Sea", [](pf::SceneBuilder& b) { b.object("Buoy").add<WaveBobbing>(); });
    h.step(10);
    EXPECT_EQ(testing::loggedTimes(h, "no rigidbody"), 1);
}

TEST(TaggedTriggerEvents, OnlyTaggedCollidersRaiseEnterStayAndExit) {
    Harness h(oneStepAFrame());
    TaggedTriggerEvents* zone = nullptr;
    h.loadBuilt("Garden", [&](pf::SceneBuilder& b) {
        auto& g = b.object("Zone");
        g.add<pf::BoxCollider>().setIsTrigger(true);
        zone = &g.add<TaggedTriggerEvents>();
        for (const char* name : {"Tagged", "Untagged"}) {
            // Both movers start 10 units from the zone, so no contact happens before the counting
            // handlers are attached below.
            auto& mover = b.object(name).at({10, 0, 0});
            mover.add<pf::SphereCollider>().setRadius(0.2f);
            // Kinematic bodies stay where the test puts them: neither gravity nor contacts move
            // them between steps.
            mover.add<pf::Rigidbody>().setIsKinematic(true);
            // The name is wrapped in a std::string because == on two const char pointers would
            // compare addresses, not letters.
            if (std::string(name) == "Tagged") mover.setTag(kTriggerTag);
        }
    });
    int enters = 0, stays = 0, exits = 0;
    zone->OnEnter.add([&] { ++enters; });
    zone->OnStay.add([&] { ++stays; });
    zone->OnExit.add([&] { ++exits; });
    pf::Transform& tagged = h.find("Tagged")->transform();
    pf::Transform& untagged = h.find("Untagged")->transform();

    // The untagged mover stays inside for the rest of the test, so the later counts also show that
    // its contact adds nothing while the tagged one is there.
    untagged.setPosition({0, 0, 0});
    h.step(5);
    EXPECT_EQ(enters + stays + exits, 0) << "an untagged collider raises nothing";

    tagged.setPosition({0, 0, 0});
    h.step();
    EXPECT_EQ(enters, 1);
    // The step of entry raises OnEnter without a stay, so five steps inside give one enter and
    // four stays.
    h.step(4);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(stays, 4) << "one stay a physics step";
    tagged.setPosition({10, 0, 0});
    // Three steps outside must still give a single exit and no further stay.
    h.step(3);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(stays, 4);
}

// Builds the fall scene and runs one frame, so the watcher has stored (1, 2, 3) before a test
// moves the player. The flags leave out the watched object or the text. The raw pointers refer to
// objects of the scene loaded in h and are of use only while h lives.
struct Fall {
    Harness h;
    pf::Transform* player = nullptr;
    pf::ui::Text* text = nullptr;
    explicit Fall(bool withCustomer = true, bool withText = true) {
        h.loadBuilt("Run", [&](pf::SceneBuilder& b) {
            player = &b.object("Player").at({1, 2, 3}).transform();
            auto& canvas = pf::ui::canvas(b);
            auto& label = pf::ui::uiObject(canvas.gameObject(), "Fall Message");
            if (withText) text = &label.add<pf::ui::Text>();
            auto& watcher = label.add<FallRespawnWatcher>();
            if (withCustomer) watcher.customer = player;
        });
        h.step();  // the start position is taken on the first frame
    }
    // Also returns an empty string when the scene was built without a text, so a test has to know
    // which of the two it asked for.
    std::string shown() const { return text ? text->text() : ""; }
};

TEST(FallRespawnWatcher, ShowsTheMessageBelowMinus3AndRespawnsBelowMinus30) {
    struct Step {
        float y;
        bool message;
        glm::vec3 after;
    };
    // The rows run in order on one scene, so each starts from the state the last one left. The
    // -30.1 row must clear the message that the -29.9 row showed, and the row at 0 checks that the
    // player is not sent back again after that.
    const Step steps[] = {
        {-2.9f, false, {1, -2.9f, 3}}, {-3.1f, true, {1, -3.1f, 3}}, {-29.9f, true, {1, -29.9f, 3}},
        {-30.1f, false, {1, 2, 3}},    {0, false, {1, 0, 3}},
    };
    Fall f;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.y);
        f.player->setPosition({1, s.y, 3});
        f.h.step();
        EXPECT_EQ(f.shown(), s.message ? kFallMessage : "");
        // The whole position is compared: above the respawn height the watcher must leave the
        // player exactly where the test put it.
        EXPECT_EQ(f.player->position(), s.after);
    }
}

TEST(FallRespawnWatcher, WithoutACustomerNothingHappensWithoutATextTheRespawnStillRuns) {
    {
        Fall none(false);
        // A text that is not empty shows whether the watcher writes at all: clearing it would be
        // noticed as well as showing the message.
        none.text->setText("Score 3");
        none.player->setPosition({0, -50, 0});
        none.h.step(3);
        EXPECT_EQ(none.shown(), "Score 3");
        EXPECT_EQ(none.player->position(), glm::vec3(0, -50, 0));
    }
    Fall mute(true, false);
    // At -50 the player is already below the respawn height, so this one frame must both move it
    // back and report the absent text.
    mute.player->setPosition({0, -50, 0});
    mute.h.step();
    EXPECT_EQ(mute.player->position(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(mute.h.logged("no text on the object"));
}

}  // namespace
}  // namespace behaviours
