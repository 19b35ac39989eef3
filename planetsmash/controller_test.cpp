// The attack controller: the remaining-parts label and the explosion threshold, the planet
// material chosen by the saved index, selection of projectiles and the launch gates.
#include <gtest/gtest.h>

#include "planetsmash/test_arena.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes/scene_manager.h"
#include "platform/ui/text.h"

using namespace planetsmash;
using planetsmash::testing::Arena;
using platform::GameObject;
using platform::Prefs;

// The table pins the rounding: the integer half of the standing count, plus one. 199 / 2 = 99
// gives "100%", 197 / 2 = 98 gives "99%". The added one means the number never reaches zero here:
// with 0 standing the label still reads "1%".
TEST(PlanetLabel, CountsHalfTheStandingPartsPlusOne) {
    struct Case {
        int standing;
        const char* label;
    };
    for (Case c : {Case{199, "100%"}, Case{198, "100%"}, Case{197, "99%"}, Case{196, "99%"}, Case{61, "31%"},
                   Case{60, "31%"}, Case{1, "1%"}, Case{0, "1%"}})
        EXPECT_EQ(MagicFireProjectile::labelFor(c.standing), c.label) << c.standing << " standing";
}

// The threshold compares an integer half with 30, so the limit sits between 60 and 59 standing
// parts: 60 / 2 = 30 is not below it, 59 / 2 = 29 is.
TEST(PlanetLabel, TheWholePlanetGoesWhenFewerThanSixtyPartsStand) {
    Arena a({.column = 1, .extra = 199});
    a.fire->ShowPercentage = &a.label();
    // The counts below depend on exactly 200 parts, so a differently sized arena stops the test
    // here.
    ASSERT_EQ(a.fire->PlannetParts.size(), 200u);
    // 140 reports leave 60 standing: still a number, nothing dissolves but the reported parts.
    for (int i = 0; i < 140; ++i) a.fire->ReportPartHit(*a.parts[static_cast<std::size_t>(i)]);
    EXPECT_EQ(a.fire->ShowPercentage->text(), "31%");
    EXPECT_FALSE(a.boom->activeSelf());
    // Part 150 has not been reported, so it stands for the parts that must stay whole at 60
    // standing.
    EXPECT_FALSE(Arena::dissolving(*a.parts[150]));
    // The 141st leaves 59: every part still listed dissolves at once, colliders off, and the
    // final text replaces the number. The parts stay listed.
    a.fire->ReportPartHit(*a.parts[140]);
    EXPECT_TRUE(a.boom->activeSelf());
    EXPECT_EQ(a.fire->ShowPercentage->text(), kFinalLabel);
    // Only reported parts leave the list, 200 - 141 = 59; the explosion itself removes none.
    EXPECT_EQ(a.fire->PlannetParts.size(), 59u);
    // Indices 0 to 140 were reported one by one, so the parts taken by the explosion start at 141.
    for (std::size_t i = 141; i < a.parts.size(); ++i) {
        EXPECT_TRUE(Arena::dissolving(*a.parts[i])) << i;
        EXPECT_FALSE(Arena::colliderOn(*a.parts[i])) << i;
    }
}

// Starts with 62 parts, two above the last count that does not explode, so a report wrongly
// counted twice would set off the explosion too early.
TEST(PlanetLabel, ReportsOfUnlistedPartsChangeNothingButRunTheTestAgain) {
    Arena a({.column = 2, .extra = 60});
    auto& text = a.label();
    a.fire->ShowPercentage = &text;
    a.fire->ReportPartHit(*a.parts[0]);  // 61 left: 31%
    EXPECT_EQ(text.text(), "31%");
    auto& stranger = platform::SceneManager::activeScene().createObject("Stranger");
    a.fire->ReportPartHit(stranger);
    EXPECT_EQ(a.fire->PlannetParts.size(), 61u);
    EXPECT_EQ(text.text(), "31%");
    a.fire->ReportPartHit(*a.parts[0]);  // reported twice: the list is unchanged
    EXPECT_EQ(a.fire->PlannetParts.size(), 61u);
    a.fire->ReportPartHit(*a.parts[1]);  // 60 left, 60 / 2 = 30: no explosion yet
    EXPECT_FALSE(a.boom->activeSelf());
    a.fire->ReportPartHit(*a.parts[2]);
    EXPECT_TRUE(a.boom->activeSelf());
}

// The threshold does not have to be crossed from above: one report leaves far fewer than 60
// standing, and that is enough.
TEST(PlanetLabel, APlanetOfFewerThanSixtyExplodesOnItsFirstReport) {
    Arena a({.column = 3, .extra = 10});
    a.fire->ReportPartHit(*a.parts[5]);
    EXPECT_TRUE(a.boom->activeSelf());
    EXPECT_TRUE(a.fire->exploded());
}

TEST(PlanetLabel, AReportedPartLosesItsFirstChild) {
    // One report leaves 70 parts, and 70 / 2 = 35 is not below 30, so no explosion interferes with
    // what is checked on this part.
    Arena a({.column = 1, .extra = 70});
    GameObject& part = *a.parts[3];
    GameObject& cracks = part.child("Cracks");
    part.child("Second");
    a.fire->ReportPartHit(part);
    EXPECT_FALSE(cracks.activeSelf());
    EXPECT_TRUE(part.childAt(1)->activeSelf());
}

// With four materials the valid indices are 0 to 3, so 4 and -1 test both sides of the range. With
// nothing saved the index reads as 0, which is valid and is not expected to log.
TEST(PlanetMaterial, EveryPartWearsTheSavedPlanetAndABadIndexShowsTheFirst) {
    struct Case {
        bool saved;
        int index;
        int shown;
    };
    for (Case c :
         {Case{false, 0, 0}, Case{true, 2, 2}, Case{true, 3, 3}, Case{true, 4, 0}, Case{true, -1, 0}}) {
        SCOPED_TRACE(::testing::Message() << "saved " << c.saved << " index " << c.index);
        platform::testing::Harness h;
        // The index is stored before the scene is built, so it is in place whenever the controller
        // reads it.
        if (c.saved) h.prefs().setInt(kSelectedPlanetKey, c.index);
        std::vector<std::shared_ptr<platform::render::Material>> mats;
        for (int i = 0; i < 4; ++i)
            mats.push_back(platform::render::Material::create(platform::render::ShaderKind::Lit));
        MagicFireProjectile* fire = nullptr;
        std::vector<GameObject*> parts;
        GameObject* planet = nullptr;
        h.loadBuilt(kGameplayScene, [&](platform::SceneBuilder& b) {
            fire = &b.object("Controller").add<MagicFireProjectile>();
            fire->PlannetMat = mats;
            planet = &b.object("Planet");
            // The planet starts hidden, so finding it active after one step proves that the
            // controller showed it.
            planet->setActive(false);
            fire->Plannet = planet;
            for (int i = 0; i < 3; ++i) {
                parts.push_back(&planetsmash::testing::makePart(planet->child("Part")));
                fire->Parts.push_back(parts.back());
            }
        });
        h.step();
        EXPECT_TRUE(planet->activeSelf()) << "the planet shows on the first frame";
        // This compares pointers: each part must hold the very material object from the list, not
        // one that merely looks the same.
        for (GameObject* p : parts)
            EXPECT_EQ(p->getComponent<platform::render::MeshRenderer>()->sharedMaterial,
                      mats[static_cast<std::size_t>(c.shown)]);
        if (c.shown != c.index) {
            EXPECT_TRUE(h.logged("is not one of the 4 planets"));
        }
    }
}

// Each refused case differs from "ready" in a single flag, so a failure points to one gate.
TEST(PlanetLaunch, FiresOnlyWithAProjectileSelectedNoneInFlightNoLaserAndSomethingAhead) {
    struct Case {
        const char* what;
        bool projectileSelected, laserSelected, inFlight, partAhead;
        bool launches;
    };
    for (Case c : {Case{"ready", true, false, false, true, true},
                   Case{"nothing selected", false, false, false, true, false},
                   Case{"laser selected", true, true, false, true, false},
                   Case{"one in flight", true, false, true, true, false},
                   Case{"nothing ahead of the camera", true, false, false, false, false}}) {
        SCOPED_TRACE(c.what);
        // With a column of 0 nothing is ahead of the camera, while the extra part keeps the planet
        // from being empty.
        Arena a({.column = c.partAhead ? 1 : 0, .extra = 1});
        a.fire->IsProjectileSelected = c.projectileSelected;
        a.fire->IsLaserSelected = c.laserSelected;
        a.fire->IsProjectileExist = c.inFlight;
        a.fire->FireAtAim();
        EXPECT_EQ(a.projectile().activeSelf(), c.launches);
        // A refused launch must leave the in-flight flag as it was: still set when a projectile
        // was already flying, still clear otherwise.
        EXPECT_EQ(a.fire->IsProjectileExist, c.launches || c.inFlight);
    }
}

TEST(PlanetLaunch, TheProjectileStartsAtALaunchPointAndCarriesTheNormalAhead) {
    Arena a;
    a.selectProjectile(1);
    a.fire->FireAtAim();
    GameObject& p = a.projectile(1);
    ASSERT_TRUE(p.activeSelf());
    const glm::vec3 at = p.transform().position();
    // Either launch point is accepted, since the test does not fix which one is picked.
    EXPECT_TRUE(glm::length(at - glm::vec3(-3, -2, -8)) < 1e-4f ||
                glm::length(at - glm::vec3(3, -2, -8)) < 1e-4f);
    // The camera looks along +Z at the cube's face at z = -0.5: the normal points back at it.
    EXPECT_NEAR(a.fire->impactNormal.z, -1.0f, 1e-4f);
    EXPECT_NEAR(a.flight(1).impactNormal.z, -1.0f, 1e-4f) << "the projectile copies this launch's normal";
    EXPECT_FALSE(a.projectile(0).activeSelf());
}

TEST(PlanetLaunch, SelectingAProjectileOutsideTheListChangesNothing) {
    Arena a;
    a.selectProjectile(1);
    // The arena's projectiles are 0 and 1, so 2 is the first index past the end. Starting from 1
    // rather than 0 also shows that a bad index does not fall back to the first projectile.
    for (int bad : {2, -1, 99}) {
        a.fire->ShootProjectile(bad);
        EXPECT_EQ(a.fire->currentProjectile, 1);
        EXPECT_TRUE(a.fire->IsProjectileSelected);
    }
    EXPECT_TRUE(a.h.logged("projectile 2 does not exist"));
    a.fire->IsLaserSelected = true;
    a.selectProjectile(0);
    EXPECT_FALSE(a.fire->IsLaserSelected) << "a projectile replaces the laser";
    EXPECT_EQ(a.fire->currentProjectile, 0);
}

TEST(PlanetLaunch, NoLaunchPointOrAMissingProjectileIsSkippedWithALogLine) {
    Arena a;
    a.selectProjectile(0);
    a.fire->spawnPosition.clear();
    a.fire->FireAtAim();
    EXPECT_FALSE(a.projectile().activeSelf());
    // The flag must stay clear after a failed launch; left set, it would block later launches as
    // if a projectile were in flight.
    EXPECT_FALSE(a.fire->IsProjectileExist);
    EXPECT_TRUE(a.h.logged("no launch points"));
    // The index is written directly because ShootProjectile refuses one outside the list. The
    // launch points are still empty here, so the missing projectile must be reported even without
    // any.
    a.fire->currentProjectile = 7;
    a.fire->FireAtAim();
    EXPECT_TRUE(a.h.logged("projectile 7 is not in the scene"));
}
