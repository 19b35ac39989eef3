// Touch orbit and aim (taps fire, drags turn), and the small planet-scene components.
#include <gtest/gtest.h>

#include "planetsmash/test_arena.h"
#include "platform/core/math.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

using namespace planetsmash;
using planetsmash::testing::Arena;
using platform::GameObject;

namespace {

constexpr glm::vec2 kCentre{640, 360};  // the camera's axis: the column of parts

// Puts the orbit component on the arena's planet and picks projectile 0, so a tap that counts has
// something to launch. The 70 extra parts keep one hit from ending the planet.
struct Orbit : Arena {
    TouchOrbitAim* orbit = nullptr;
    Orbit() : Arena({.column = 3, .extra = 70}) {
        orbit = planet->addComponent<TouchOrbitAim>();
        selectProjectile(0);
    }
    // Press at `from`, move by `offsets` (one frame each), release where it ended.
    void gesture(glm::vec2 from, std::initializer_list<glm::vec2> offsets) {
        h.press(from);
        h.step();
        glm::vec2 at = from;
        // Offsets count from the press point, not from the previous one: {20, 0}, {40, 0} ends 40
        // px to the right, not 60. An empty list releases where it pressed.
        for (glm::vec2 o : offsets) {
            at = from + o;
            h.move(at);
            h.step();
        }
        h.release(at);
        h.step();
    }
    float yaw() const { return platform::math::eulerAngles(planet->transform().localRotation()).y; }
};

}  // namespace

TEST(PlanetOrbit, ATouchThatStaysWithinTenPixelsIsATapAndFires) {
    struct Case {
        float moved;
        bool fires;
    };
    // The limit is inclusive: 10 px still fires, 10.5 px does not. Each case gets a fresh arena,
    // so no flight or drag carries over.
    for (Case c : {Case{0, true}, Case{6, true}, Case{10, true}, Case{10.5f, false}, Case{40, false}}) {
        SCOPED_TRACE(c.moved);
        Orbit o;
        const glm::vec3 markerBefore = o.marker->transform().position();
        o.gesture(kCentre, {{c.moved * 0.5f, 0}, {c.moved, 0}});
        EXPECT_EQ(o.projectile().activeSelf(), c.fires);
        EXPECT_EQ(o.marker->transform().position() != markerBefore, c.fires);
        // Read after the release, so the flag has to outlast the touch that set it.
        EXPECT_EQ(o.orbit->isDragging, !c.fires);
    }
}

TEST(PlanetOrbit, ATapPutsTheMarkerOnTheTappedPointOrTwentyUnitsOutWhenItMisses) {
    Orbit o;
    o.gesture(kCentre, {});
    EXPECT_NEAR(o.marker->transform().position().z, -0.5f, 0.02f) << "on the near part's face";
    EXPECT_EQ(o.marker->transform().rotation(), o.planet->transform().rotation());
    // Outlasts the 5 s flight limit, so the first projectile is put away before the second tap.
    o.h.stepSeconds(5.1);
    o.gesture({80, 650}, {});
    const auto ray = o.camera->screenPointToRay(glm::vec2(80, 650));
    EXPECT_LT(glm::length(o.marker->transform().position() - ray.getPoint(20)), 1e-3f);
}

TEST(PlanetOrbit, ADragTurnsByItsHorizontalMovementOnceItLeavesTheThreshold) {
    Orbit o;
    o.orbit->speed = 2;
    o.h.press(kCentre);
    o.h.step();
    o.h.move(kCentre + glm::vec2(8, 30));  // 31 px away; 8 px across
    o.h.step();
    // Leaving the threshold counts both axes, sqrt(8² + 30²) = 31 > 10, but the turn uses x alone:
    // 8 px x 2 = 16 degrees, with the pixels inside the threshold included.
    EXPECT_NEAR(o.yaw(), 16, 1e-3f) << "2 degrees per horizontal pixel";
    o.h.move(kCentre + glm::vec2(2, 3));  // back within the threshold: no turn
    o.h.step();
    EXPECT_NEAR(o.yaw(), 16, 1e-3f);
    o.h.release(kCentre + glm::vec2(2, 3));
    o.h.step();
    // The release is only 3.6 px from the press; judged by that distance alone it would be a tap
    // and fire.
    EXPECT_FALSE(o.projectile().activeSelf()) << "once a drag, always a drag";
}

TEST(PlanetOrbit, WithTheLaserSelectedATapLeavesTheMarkerButADragStillTurns) {
    Orbit o;
    o.beam->OnButtonDown(0);
    const glm::vec3 before = o.marker->transform().position();
    o.gesture(kCentre + glm::vec2(200, 0), {});
    EXPECT_EQ(o.marker->transform().position(), before);
    EXPECT_FALSE(o.projectile().activeSelf());
    o.orbit->speed = 2;
    o.gesture(kCentre + glm::vec2(200, 0), {{20, 0}, {40, 0}});
    // The second offset is the whole path, so 40 px x 2 = 80 degrees. Staying below 90 keeps the
    // Euler y angle unambiguous.
    EXPECT_NEAR(o.yaw(), 2 * 40, 1e-2f);
}

TEST(PlanetOrbit, TouchesOverTheUiAreLeftToIt) {
    Orbit o;
    auto& canvas = platform::ui::uiObject(platform::SceneManager::activeScene(), "Canvas");
    canvas.add<platform::ui::Canvas>();
    auto& panel = platform::ui::uiObject(canvas, "Panel");
    // The panel covers 0 to 300 px from the bottom left corner, so the tap at (100, 100) and the
    // drag ending at (160, 100) both stay on it.
    platform::ui::rect(panel).anchored({0, 0}, {0, 0}).pivoted({0, 0}).sized({300, 300}).at({0, 0});
    panel.add<platform::ui::Image>();
    o.h.step();
    o.gesture({100, 100}, {});
    EXPECT_FALSE(o.projectile().activeSelf());
    o.gesture({100, 100}, {{60, 0}});
    EXPECT_NEAR(o.yaw(), 0, 1e-4f);
}

TEST(PlanetSceneParts, ATimedDeactivatorSwitchesOffFourSecondsAfterTheActivationThatWokeIt) {
    Arena a;
    auto& g = platform::SceneManager::activeScene().createObject("Effect");
    // Switched off before the component is added, so the wait begins at the activation below and
    // not here.
    g.setActive(false);
    g.addComponent<TimedDeactivator>();
    g.setActive(true);
    a.h.stepSeconds(2);
    g.setActive(true);  // already active: the wait goes on
    // 2 + 1.95 = 3.95 s, just short of the limit; the next four frames cross it. Had the second
    // activation restarted the wait, the object would stay on until 6 s.
    a.h.stepSeconds(1.95);
    EXPECT_TRUE(g.activeSelf());
    a.h.step(4);
    EXPECT_FALSE(g.activeSelf());
    // Switched off early, then on again: a fresh four seconds.
    g.setActive(true);
    a.h.stepSeconds(1);
    g.setActive(false);
    g.setActive(true);
    // A first wait that survived the switch-off would end 3 s into this one, so being active at
    // 3.95 s shows that it was cancelled.
    a.h.stepSeconds(3.95);
    EXPECT_TRUE(g.activeSelf());
    a.h.step(4);
    EXPECT_FALSE(g.activeSelf());
}

TEST(PlanetSceneParts, ATargetLookerFacesItsTargetEveryFrame) {
    Arena a;
    auto& target = platform::SceneManager::activeScene().createObject("Target");
    auto& looker = platform::SceneManager::activeScene().createObject("Looker");
    looker.transform().setPosition({1, 2, 3});
    looker.addComponent<TargetLooker>()->Target = &target.transform();
    // The directions are +x, then -z; the second pass shows that the looker follows a target that
    // moves.
    for (glm::vec3 p : {glm::vec3(5, 2, 3), glm::vec3(1, 2, -9)}) {
        target.transform().setPosition(p);
        a.h.step();
        EXPECT_LT(glm::length(looker.transform().forward() - glm::normalize(p - glm::vec3(1, 2, 3))), 1e-4f);
    }
}

TEST(PlanetSceneParts, TheSceneStartAdIsAskedForOnce) {
    Arena a;
    auto& ads = planetsmash::testing::scriptedAds();
    ads.clearCalls();
    platform::SceneManager::activeScene().createObject("Start Ad").addComponent<PlanetSceneStartAdTrigger>();
    // Thirty frames, so a request repeated per frame would show up in the count.
    a.h.step(30);
    EXPECT_EQ(ads.count("showInterstitial"), 1);
}
