// The laser: when a touch lights it, what it dissolves, how its texture tiles, switching it
// off, and the picker of looks.
#include <gtest/gtest.h>

#include "planetsmash/test_arena.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"

using namespace planetsmash;
using planetsmash::testing::Arena;
using platform::GameObject;

namespace {

constexpr glm::vec2 kOpen{900, 360};    // a screen point with no UI on it
constexpr glm::vec2 kOverUi{100, 100};  // on the panel addPanel puts in the lower left

// A UI panel over the lower left of the screen.
void addPanel() {
    // Anchor, pivot and position are all zero, so the panel spans 0 to 300 on both axes: kOverUi
    // (100, 100) falls inside it and kOpen (900, 360) outside.
    auto& canvasObject = platform::ui::uiObject(platform::SceneManager::activeScene(), "Canvas");
    canvasObject.add<platform::ui::Canvas>();
    auto& panel = platform::ui::uiObject(canvasObject, "Panel");
    platform::ui::rect(panel).anchored({0, 0}, {0, 0}).pivoted({0, 0}).sized({300, 300}).at({0, 0});
    panel.add<platform::ui::Image>();
}

// Goes through the button handler, so it sets both selection flags as well as the look.
void selectLaser(Arena& a, int look = 0) {
    a.beam->OnButtonDown(look);
}

// Reads the line object's own active flag, which StartBeam() sets and EndBeam() clears.
bool lit(const Arena& a, int look = 0) {
    return a.lines[static_cast<std::size_t>(look)]->activeSelf();
}

}  // namespace

// The first case meets every condition and each later one breaks exactly one, so a failure points
// at a single check in update().
TEST(PlanetLaser, LightsOnlyForOneFingerOutsideTheUiWithTheLaserSelected) {
    struct Case {
        const char* what;
        bool laser, projectile;
        int fingers;
        glm::vec2 at;
        bool lights;
    };
    for (Case c : {Case{"one finger, laser", true, false, 1, kOpen, true},
                   Case{"laser not selected", false, false, 1, kOpen, false},
                   Case{"a projectile selected too", true, true, 1, kOpen, false},
                   Case{"two fingers", true, false, 2, kOpen, false},
                   Case{"over the UI", true, false, 1, kOverUi, false}}) {
        SCOPED_TRACE(c.what);
        Arena a({.column = 3, .extra = 70});
        addPanel();
        a.h.step();
        // The flags are written directly because OnButtonDown() always clears the projectile flag
        // and could not produce the case with both set.
        a.fire->IsLaserSelected = c.laser;
        a.fire->IsProjectileSelected = c.projectile;
        a.h.press(c.at);
        // Pressed before the step, so the first touch begins in a frame that already holds two
        // touches.
        if (c.fingers == 2) a.h.press(c.at + glm::vec2(80, 0), 1);
        a.h.step();
        EXPECT_EQ(lit(a), c.lights);
        // The part falls in the same frame the beam lights, since StartBeam() casts the ray
        // itself.
        EXPECT_EQ(!a.standing(a.column[0]), c.lights);
    }
}

TEST(PlanetLaser, AHeldBeamDissolvesTheFirstPartOnlyAndEachTouchTheNext) {
    Arena a({.column = 3, .extra = 70});
    selectLaser(a);
    a.h.press(kOpen);
    // Thirty frames with the finger down: update() sees neither a beginning nor an end after the
    // first, so no further ray is cast.
    a.h.step(30);
    EXPECT_TRUE(lit(a));
    EXPECT_FALSE(a.standing(a.column[0]));
    EXPECT_TRUE(Arena::dissolving(*a.column[0]));
    EXPECT_FALSE(Arena::colliderOn(*a.column[0]));
    EXPECT_TRUE(a.standing(a.column[1])) << "holding the finger does not cut deeper";
    a.h.release(kOpen);
    a.h.step();
    EXPECT_FALSE(lit(a));
    EXPECT_FALSE(a.starts[0]->activeSelf());
    // The first part's collider is off by now, so this ray passes it and meets the second.
    a.h.tap(kOpen);
    EXPECT_FALSE(a.standing(a.column[1]));
    EXPECT_TRUE(a.standing(a.column[2]));
}

TEST(PlanetLaser, ABeamStaysOnWhenTheLiftIsOverTheUiOrOneOfTwoFingersLifts) {
    Arena a({.column = 3, .extra = 70});
    addPanel();
    a.h.step();
    selectLaser(a);
    a.h.press(kOpen);
    a.h.step();
    // The finger goes down in the open and lifts over the panel, so only the end of the touch is
    // dropped by the UI check.
    a.h.move(kOverUi);
    a.h.step();
    a.h.release(kOverUi);
    a.h.step();
    EXPECT_TRUE(lit(a)) << "an end over the UI is not seen";

    a.h.step(2);
    // The beam is still lit from the first half. This touch runs StartBeam() again on the same
    // objects.
    a.h.press(kOpen);
    a.h.step();
    a.h.press(kOpen + glm::vec2(100, 0), 1);
    a.h.step();
    a.h.release(kOpen + glm::vec2(100, 0), 1);
    a.h.step();
    EXPECT_TRUE(lit(a)) << "two touches that frame: the lift is not seen";
}

// Uses look 1, which also shows that the line, start and end are taken from the same index.
TEST(PlanetLaser, TheBeamRunsToTheEndMarkerAndTilesItsTextureByTheHitDistance) {
    Arena a({.column = 3, .extra = 70});
    selectLaser(a, 1);
    a.h.press(kOpen);
    a.h.step();
    auto* line = a.lines[1]->getComponent<platform::render::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->getPosition(0), glm::vec3(0, 0, -6));
    // The ray stops near z = -0.5, yet the drawn end lies at z = 30; the hit affects only the
    // tiling checked below.
    EXPECT_EQ(line->getPosition(1), glm::vec3(0, 0, 30)) << "drawn to the end marker, not to the hit";
    EXPECT_EQ(a.ends[1]->transform().position(), glm::vec3(0, 0, 30));
    EXPECT_EQ(a.starts[1]->transform().position(), glm::vec3(0, 0, -6));
    EXPECT_LT(glm::length(a.starts[1]->transform().forward() - glm::vec3(0, 0, 1)), 1e-5f)
        << "start faces the end";
    EXPECT_LT(glm::length(a.ends[1]->transform().forward() - glm::vec3(0, 0, -1)), 1e-5f)
        << "end faces the start";
    // The hit is the near face at z = -0.5, pulled back by beamEndOffset (1): 4.5 units of
    // beam at 3 units a repeat (within the collision margin Bullet keeps round a hull).
    const auto& m = *line->sharedMaterial;
    EXPECT_NEAR(m.mainTextureScale().x, 4.5f / 3.0f, 0.02f);
    EXPECT_FLOAT_EQ(m.mainTextureScale().y, 1);
    // One press makes one UpdateBeam() call, so the offset has moved by a single frame at the
    // default scroll speed of 8.
    EXPECT_NEAR(m.mainTextureOffset().x, -static_cast<float>(platform::Time::deltaTime()) * 8, 1e-5f);
}

TEST(PlanetLaser, AMissTilesOneHundredTimesTheUnnormalisedDirection) {
    // With no column nothing stands on the ray, so UpdateBeam() takes its miss branch.
    Arena a({.column = 0, .extra = 70});
    selectLaser(a);
    a.h.press(kOpen);
    a.h.step();
    const auto& m = *a.lines[0]->getComponent<platform::render::LineRenderer>()->sharedMaterial;
    // Origin (0, 0, -6) to the marker (0, 0, 30): 36 units, times 100, over 3.
    EXPECT_NEAR(m.mainTextureScale().x, 3600.0f / 3.0f, 1e-2f);
}

TEST(PlanetLaser, SomethingThatIsNotAPartStopsTheBeamButIsLeftAlone) {
    Arena a({.column = 2, .extra = 70});
    GameObject& shield = platform::SceneManager::activeScene().createObject("Shield");
    // Puts the cube between the beam's origin at z = -6 and the first part, whose near face is at
    // z = -0.5.
    shield.transform().setPosition({0, 0, -3});
    auto* collider = platform::addMeshCollider(
        shield, *platform::render::Mesh::primitive(platform::render::PrimitiveType::Cube),
        platform::MeshShape::ConvexHull);
    ASSERT_NE(collider, nullptr);
    a.h.step();
    selectLaser(a);
    a.h.tap(kOpen);
    // The shield has a mesh collider but no dissolve effect, and UpdateBeam() acts only on objects
    // with both.
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(a.standing(a.column[0])) << "the shield is in front";
    // 2 column parts and 70 extra ones: none was taken off the list.
    EXPECT_EQ(a.fire->PlannetParts.size(), 72u);
}

TEST(PlanetLaser, StopAndEndDoNothingBeforeTheFirstBeamThenPutItOut) {
    Arena a({.column = 3, .extra = 70});
    a.lines[0]->setActive(true);  // as a scene might leave it
    // everLit_ is still false, so both calls return before touching the line or the end marker.
    a.beam->EndBeam();
    a.beam->StopBeam();
    EXPECT_TRUE(a.lines[0]->activeSelf());
    EXPECT_TRUE(a.beamEndPosition->activeSelf());
    // Switched off by hand so that the check after the press proves the beam itself turned it on.
    a.lines[0]->setActive(false);

    selectLaser(a);
    a.h.press(kOpen);
    a.h.step();
    ASSERT_TRUE(lit(a));
    a.beam->StopBeam();
    EXPECT_FALSE(lit(a));
    EXPECT_FALSE(a.starts[0]->activeSelf());
    EXPECT_FALSE(a.ends[0]->activeSelf());
    // Hiding this object is what StopBeam() adds to EndBeam().
    EXPECT_FALSE(a.beamEndPosition->activeSelf());
}

TEST(PlanetLaser, TheScatterEffectShowsWhileTheBeamIsOnAndTheCameraSeesAPart) {
    Arena a({.column = 3, .extra = 70});
    selectLaser(a);
    a.h.press(kOpen);
    a.h.step();
    EXPECT_TRUE(a.scatter->activeSelf()) << "at once";
    // The loop never hides the effect, so the test does it to notice the next switch-on. At 0.4 s
    // the half-second wait is still running; another 0.15 s makes 0.55 s and passes it.
    a.scatter->setActive(false);
    a.h.stepSeconds(0.4);
    EXPECT_FALSE(a.scatter->activeSelf());
    a.h.stepSeconds(0.15);
    EXPECT_TRUE(a.scatter->activeSelf()) << "and every half second";
    a.h.release(kOpen);
    a.h.step();
    a.scatter->setActive(false);
    // Long enough for two more checks, had the loop kept running.
    a.h.stepSeconds(1);
    EXPECT_FALSE(a.scatter->activeSelf()) << "the loop stops with the beam";
}

TEST(PlanetLaser, ChoosingALookSelectsTheLaserAndBadLooksOrSceneDataAreSkipped) {
    Arena a({.column = 3, .extra = 70});
    // Starts with the projectile selected, so the test sees the button clear that flag and not
    // just find it unset.
    a.fire->IsProjectileSelected = true;
    a.beam->OnButtonDown(1);
    EXPECT_TRUE(a.fire->IsLaserSelected);
    EXPECT_FALSE(a.fire->IsProjectileSelected);
    EXPECT_EQ(a.beam->currentBeam, 1);
    // This arena has two looks, 0 and 1, so 2 is the first number past the end.
    a.beam->OnButtonDown(2);
    EXPECT_EQ(a.beam->currentBeam, 1);
    EXPECT_TRUE(a.h.logged("look 2 does not exist"));

    // Look 1 still has a line and a start but no end. The length check refuses the whole beam, so
    // nothing lights and no ray is cast.
    a.beam->beamEnds.pop_back();
    a.h.tap(kOpen);
    EXPECT_FALSE(lit(a, 1));
    EXPECT_TRUE(a.h.logged("the looks are 2 lines, 2 starts and 1 ends"));
    EXPECT_TRUE(a.standing(a.column[0]));
}

TEST(PlanetLaser, ANonPositiveTileLengthKeepsTheTilingButStillFires) {
    Arena a({.column = 3, .extra = 70});
    // Zero would be a divisor in the tiling, so UpdateBeam() skips that step and logs it. The hit
    // comes earlier in the call and still counts.
    a.beam->textureLengthScale = 0;
    selectLaser(a);
    a.h.tap(kOpen);
    EXPECT_FALSE(a.standing(a.column[0]));
    const auto& m = *a.lines[0]->getComponent<platform::render::LineRenderer>()->sharedMaterial;
    EXPECT_EQ(m.mainTextureScale(), glm::vec2(1, 1));
    EXPECT_TRUE(a.h.logged("textureLengthScale 0 must be positive"));
}

TEST(PlanetLaserPicker, PagesWrapAroundAndShowTheLookName) {
    Arena a({.column = 1, .beamLooks = 3});
    auto& label = a.label();
    a.beam->textBeamName = &label;
    a.beam->NextBeam();
    EXPECT_EQ(a.beam->currentBeam, 1);
    EXPECT_EQ(label.text(), "Look 1");
    a.beam->NextBeam();
    // Three calls in all on three looks: 0 to 1, 1 to 2, then 2 back to 0.
    a.beam->NextBeam();
    EXPECT_EQ(a.beam->currentBeam, 0) << "wraps from the last to the first";
    a.beam->PreviousBeam();
    EXPECT_EQ(a.beam->currentBeam, 2) << "and back";
    EXPECT_EQ(label.text(), "Look 2");
}

// Builds the same objects under two scene names, so the name alone decides whether start() fills
// the label and slider.
TEST(PlanetLaserPicker, OutsideTheGameplaySceneThePickerShowsItsStartingValues) {
    for (const char* scene : {"Laser Lab", kGameplayScene}) {
        SCOPED_TRACE(scene);
        platform::testing::Harness h;
        PlanetLaserBeam* beam = nullptr;
        platform::ui::Text* label = nullptr;
        platform::ui::Slider* offset = nullptr;
        h.loadBuilt(scene, [&](platform::SceneBuilder& b) {
            auto& canvas = platform::ui::uiObject(b.scene(), "Canvas");
            canvas.add<platform::ui::Canvas>();
            label = &platform::ui::uiObject(canvas, "Name").add<platform::ui::Text>();
            offset = &platform::ui::uiObject(canvas, "Offset").add<platform::ui::Slider>();
            // Widens the range so that both 2.5 and the later 4 fit on the slider.
            offset->setMaxValue(10);
            beam = &b.object("Laser").add<PlanetLaserBeam>();
            beam->beamLines = {&b.object("Ruby"), &b.object("Jade")};
            // Not 0, so the label reading "Jade" shows that the name is taken before start()
            // resets the selection.
            beam->currentBeam = 1;
            beam->beamEndOffset = 2.5f;
            beam->textBeamName = label;
            beam->endOffSetSlider = offset;
        });
        h.step();
        const bool lab = std::string(scene) != kGameplayScene;
        EXPECT_EQ(label->text(), lab ? "Jade" : "");
        EXPECT_FLOAT_EQ(offset->value(), lab ? 2.5f : 0.0f);
        EXPECT_EQ(beam->currentBeam, 0) << "every scene starts on the first look";
        // Unlike the starting values, the slider's handler works in both scenes.
        offset->setValue(4);
        beam->SetBeamEndOffset();
        EXPECT_FLOAT_EQ(beam->beamEndOffset, 4);
    }
}
