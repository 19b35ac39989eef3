// The two planet scenes as built for the app, driven headless with scripted taps: choosing
// and unlocking a planet, smashing it to its explosion, the laser, the projectile unlock,
// and the layout on screens of every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "planetsmash/attack_controller.h"
#include "planetsmash/attack_manager.h"
#include "planetsmash/constants.h"
#include "planetsmash/laser_beam.h"
#include "planetsmash/scenes/art.h"
#include "planetsmash/scenes/scenes.h"
#include "planetsmash/selection_screen.h"
#include "planetsmash/test_arena.h"
#include "platform/core/display.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/services/ads.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

using namespace planetsmash;
using planetsmash::testing::scriptedAds;
using platform::GameObject;
using platform::Prefs;
using platform::services::Ads;

namespace {

// The home scene is built empty, because here it only has to exist as the place the Back button
// leads to.
std::vector<platform::SceneEntry> buildList() {
    return {{kHomeScene, [](platform::SceneBuilder&) {}},
            {kSelectionScene, scenes::buildSelectionScene},
            {kGameplayScene, scenes::buildGameplayScene}};
}

// Corners 0 and 2 are diagonal opposites, so their difference is the size. This holds for
// rectangles that are not rotated on the screen.
platform::ui::Rect screenRect(GameObject& g) {
    glm::vec3 c[4];
    platform::ui::rectOf(g)->worldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// Starts the harness and the ads but loads no scene: each test does that itself, so the ads layer
// is up before a scene's start asks it for an interstitial.
struct Play {
    platform::testing::Harness h;
    explicit Play(glm::ivec2 screen = {1280, 720}, double frameDelta = 1.0 / 30.0)
        : h({.buildList = buildList(), .screenSize = screen, .frameDelta = frameDelta}) {
        Ads::initializeAds();
    }
    GameObject& find(const char* path) {
        GameObject* g = h.find(path);
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }
    // A tap in the middle of a UI object, as a finger would press it.
    void press(const char* path) {
        GameObject& g = find(path);
        // The tap goes to a screen position and not to the object, so anything lying over the
        // button would receive it. A failed ASSERT leaves only this helper; the calling test goes
        // on.
        ASSERT_TRUE(g.activeInHierarchy()) << path << " is not shown";
        h.tap(screenRect(g).center());
        h.step();
    }
    void openGameplay() {
        // The scene change takes some frames, so wait for it, up to 300, then give the new scene
        // two frames to start up.
        ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == kGameplayScene; }, 300));
        h.step(2);
    }
    MagicFireProjectile& fire() { return *MagicFireProjectile::FIREPROJECTILE; }
    // Where the planet is on the screen, and its radius in pixels.
    std::pair<glm::vec2, float> planetOnScreen() {
        auto* camera = platform::render::Camera::main();
        const glm::vec3 centre = camera->worldToScreenPoint(glm::vec3(0));
        // The planet sits at the world origin. The edge point is offset along the camera's own
        // right axis, square to the view, so the projected distance is the full radius; a world
        // axis could come out foreshortened.
        const glm::vec3 edge =
            camera->worldToScreenPoint(camera->transform().right() * scenes::kPlanetRadius);
        return {glm::vec2(centre), glm::length(glm::vec2(edge) - glm::vec2(centre))};
    }
};

constexpr const char* kGroups = "Canvas/HUD/Attack Groups";

}  // namespace

TEST(PlanetScenes, APlanetUnlockedWithAVideoIsTheOneTheGameShows) {
    Play p;
    ASSERT_TRUE(p.h.load(kSelectionScene));
    p.h.step(2);
    auto& screen = *p.h.component<PlanetSelectionScreen>("Selection Screen");
    EXPECT_TRUE(p.find("Canvas/Screen/Play").activeSelf()) << "the first planet is free";
    EXPECT_EQ(screen.NameOfPlannet->text(), art::planetName(0));
    // Two steps from planet 0 reach planet 2, which is locked.
    p.press("Canvas/Screen/Right");
    p.press("Canvas/Screen/Right");
    EXPECT_EQ(screen.currentSelected, 2);
    EXPECT_EQ(screen.NameOfPlannet->text(), art::planetName(2));
    EXPECT_TRUE(p.find("Canvas/Screen/Lock").activeSelf());
    p.press("Canvas/Screen/Unlock");
    p.h.step(3);
    EXPECT_EQ(Prefs::getInt(PlanetSelectionScreen::unlockKey(2)), 1);
    EXPECT_FALSE(p.find("Canvas/Screen/Lock").activeSelf());
    p.press("Canvas/Screen/Play");
    p.openGameplay();
    // The choice crosses the scene change as an index in Prefs; the gameplay scene must then give
    // every part the material at that same index.
    EXPECT_EQ(Prefs::getInt(kSelectedPlanetKey), 2);
    const auto& mats = p.fire().PlannetMat;
    // Has to hold before mats[2] is read below.
    ASSERT_EQ(mats.size(), static_cast<std::size_t>(art::kPlanetCount));
    for (const auto& part : p.fire().Parts)
        ASSERT_EQ(part->getComponent<platform::render::MeshRenderer>()->sharedMaterial, mats[2]);
}

TEST(PlanetScenes, TheChipsJumpToAPlanetAndTheHighlightFollowsTheArrows) {
    Play p;
    ASSERT_TRUE(p.h.load(kSelectionScene));
    p.h.step(2);
    auto& screen = *p.h.component<PlanetSelectionScreen>("Selection Screen");
    auto& highlight = p.find("Canvas/Screen/Planet Chips/Highlight");
    // Jovia is index 3, so one press of Left afterwards must land on index 2, Glacia, and take the
    // highlight along.
    p.press("Canvas/Screen/Planet Chips/Jovia");
    EXPECT_EQ(screen.currentSelected, 3);
    EXPECT_TRUE(p.find("Planets/Jovia").activeSelf());
    EXPECT_LT(glm::distance(screenRect(highlight).center(),
                            screenRect(p.find("Canvas/Screen/Planet Chips/Jovia")).center()),
              1.0f);
    p.press("Canvas/Screen/Left");
    EXPECT_EQ(screen.currentSelected, 2);
    EXPECT_LT(glm::distance(screenRect(highlight).center(),
                            screenRect(p.find("Canvas/Screen/Planet Chips/Glacia")).center()),
              1.0f);
    p.press("Canvas/Screen/Back");
    ASSERT_TRUE(p.h.stepUntil([&] { return p.h.activeSceneName() == kHomeScene; }, 300));
}

// The whole road: a projectile, tapped at the planet again and again, with a turn of the
// planet now and then, until fewer than 60 parts stand and the rest blows apart.
TEST(PlanetScenes, ScriptedTapsSmashThePlanetToItsExplosion) {
    Play p({1280, 720}, 1.0 / 20.0);  // coarse frames: some 140 hits at 3 s each to play through
    ASSERT_TRUE(p.h.load(kGameplayScene));
    p.h.step(2);
    MagicFireProjectile& fire = p.fire();
    ASSERT_EQ(fire.PlannetParts.size(), static_cast<std::size_t>(scenes::kPlanetParts));
    auto* label = fire.ShowPercentage.get();
    EXPECT_EQ(label->text(), "100%");
    EXPECT_EQ(scriptedAds().count("showInterstitial"), 1) << "the scene-start ad";
    // The group has to be opened first: press() refuses a button that is not shown.
    p.press("Canvas/HUD/Attack Bar/Attack2");
    p.press("Canvas/HUD/Attack Groups/Group Fire/Fireball/Plate/Button");
    ASSERT_TRUE(fire.IsProjectileSelected);
    EXPECT_TRUE(fire.SelectedImage->activeSelf());

    // Measured once for the whole run: drags turn the planet in place, so its circle on the screen
    // stays the same.
    const auto [centre, radius] = p.planetOnScreen();
    // A fixed seed, so each run taps the same points.
    platform::Rng rng(7);
    int taps = 0, launches = 0;
    std::vector<int> counted;  // the label's number after each tap
    while (!fire.exploded() && taps < 400) {
        // One shot at a time: a hit keeps the flag set for 3 s, which is 60 of these 1/20 s
        // frames. These waiting frames do not count as taps.
        if (fire.IsProjectileExist) {
            p.h.step();
            continue;
        }
        // Comes before the 5th, 10th, 15th tap and so on. 60 px is well past the 10 px tap limit,
        // so this turns the planet and fires nothing.
        if (taps % 5 == 4) p.h.drag(centre, centre + glm::vec2(60, 0), 4);  // a quarter turn
        // Spread over the inner 80 % of the planet's circle, away from the rim where a ray could
        // slip past.
        p.h.tap(centre + rng.insideUnitCircle() * radius * 0.8f);
        ++taps;
        // Adds 1 when the tap launched something and 0 when it found nothing to aim at.
        launches += fire.IsProjectileExist;
        // std::stoi reads the digits of a text such as "97%" and stops at the sign. After the
        // explosion the label holds kFinalLabel instead of a count, so that reading is left out.
        if (!fire.exploded()) counted.push_back(std::stoi(label->text()));
    }
    ASSERT_TRUE(fire.exploded()) << taps << " taps, " << fire.PlannetParts.size() << " parts left";
    // Integer arithmetic: 150 taps would need more than 135 launches.
    EXPECT_GT(launches, taps * 9 / 10)
        << "the camera's aim finds the planet (or its core) on nearly every tap";
    EXPECT_EQ(label->text(), kFinalLabel);
    // It counted down all the way, never up.
    ASSERT_FALSE(counted.empty());
    // The planet blows up below 60 standing parts out of about 200, near 30 %, and the last
    // reading was taken before the final hit landed.
    EXPECT_LE(counted.back(), 31);
    // Sorted when read backwards means never rising when read forwards. Equal neighbours are
    // allowed, since one part is only about half a percent and two hits can show the same number.
    EXPECT_TRUE(std::is_sorted(counted.rbegin(), counted.rend()));
    // Rules out a label that stays put for long and then jumps: the way from 100 down to about 30
    // must show more than 25 different numbers.
    EXPECT_GT(std::set<int>(counted.begin(), counted.end()).size(), 25u);
    EXPECT_TRUE(fire.BigExplosion->activeSelf());
    // The parts still listed are those no projectile touched; the explosion itself must have
    // dissolved them and turned their colliders off.
    for (const auto& part : fire.PlannetParts) {
        EXPECT_FALSE(part->getComponent<platform::MeshCollider>()->enabled());
        EXPECT_TRUE(part->getComponent<platform::render::DissolveEffect>()->isDissolving());
    }
    // PartCracks looks at its part once a frame, so the cracks of parts dissolved by the explosion
    // need this frame to go. Parts is checked in full, with the ones hit earlier as well.
    p.h.step();
    for (const auto& part : fire.Parts)
        EXPECT_FALSE(part->childAt(0)->activeSelf()) << "no molten husk stays";
    // Just beyond the 4 s a TimedDeactivator waits by default.
    p.h.stepSeconds(4.1);
    EXPECT_FALSE(fire.BigExplosion->activeSelf()) << "its timer puts it away";
}

TEST(PlanetScenes, TheLaserCutsAPartForEachTouchAndAnotherGroupPutsItOut) {
    Play p;
    ASSERT_TRUE(p.h.load(kGameplayScene));
    p.h.step(2);
    MagicFireProjectile& fire = p.fire();
    p.press("Canvas/HUD/Attack Bar/Attack6");
    EXPECT_TRUE(p.find("Canvas/HUD/Attack Groups/Group Laser").activeSelf());
    p.press("Canvas/HUD/Attack Groups/Group Laser/Emerald/Plate/Button");
    ASSERT_TRUE(fire.IsLaserSelected);
    EXPECT_EQ(PlanetLaserBeam::BEAM->currentBeam, 1);
    const auto [centre, radius] = p.planetOnScreen();
    p.h.press(centre);
    p.h.step();
    EXPECT_TRUE(p.find("Orbit/Beam Looks/Emerald").activeSelf());
    // Press and held frame together cost one part, and the release costs none: the next tap brings
    // the count down by exactly one, to 197.
    EXPECT_EQ(fire.PlannetParts.size(), 198u);
    p.h.release(centre);
    p.h.step();
    p.h.tap(centre);
    EXPECT_EQ(fire.PlannetParts.size(), 197u);
    // Lit again, and a second finger picks another group.
    p.h.press(centre);
    p.h.step();
    ASSERT_TRUE(p.find("Orbit/Beam Looks/Emerald").activeSelf());
    const glm::vec2 fireGroup = screenRect(p.find("Canvas/HUD/Attack Bar/Attack2")).center();
    // Finger 0 stays down on the planet while finger 1 taps the other group, so the beam can only
    // go out because of the group change and not because its touch ended.
    p.h.press(fireGroup, 1);
    p.h.step();
    p.h.release(fireGroup, 1);
    p.h.step(2);
    EXPECT_FALSE(p.find("Orbit/Beam Looks/Emerald").activeSelf());
    EXPECT_FALSE(fire.IsLaserSelected);
    EXPECT_TRUE(p.find("Canvas/HUD/Attack Groups/Group Fire").activeSelf());
}

TEST(PlanetScenes, ALockedProjectileIsUnlockedWithAVideoOrMeetsTheNoInternetPanel) {
    Play p;
    ASSERT_TRUE(p.h.load(kGameplayScene));
    p.h.step(2);
    const char* lock = "Canvas/HUD/Attack Groups/Group Meteor/Iron Meteor/Plate/Button/Lock";
    ASSERT_TRUE(p.find(lock).activeSelf());
    // With no video ready, asking for one has to end in the No Internet panel and leave the lock
    // in place.
    scriptedAds().rewardedVideosReady = false;
    p.press(lock);
    EXPECT_TRUE(p.find("Canvas/HUD/Reward Panel").activeSelf());
    p.press("Canvas/HUD/Reward Panel/Card/Watch");
    EXPECT_TRUE(p.find("Canvas/HUD/No Internet Panel").activeSelf());
    p.press("Canvas/HUD/No Internet Panel/Card/OK");
    EXPECT_FALSE(p.find("Canvas/HUD/No Internet Panel").activeSelf());
    EXPECT_TRUE(p.find(lock).activeSelf());

    scriptedAds().rewardedVideosReady = true;
    // Pressed without opening the Reward panel again: closing the No Internet panel must have left
    // it up, so the player can retry.
    p.press("Canvas/HUD/Reward Panel/Card/Watch");
    p.h.step(3);
    EXPECT_FALSE(p.find("Canvas/HUD/Reward Panel").activeSelf());
    EXPECT_FALSE(p.find(lock).activeSelf());
    EXPECT_EQ(Prefs::getInt("Projectile.Iron Meteor"), kProjectileUnlockedValue);
    // The button that was covered by its lock now selects the projectile, index 1.
    p.press("Canvas/HUD/Attack Groups/Group Meteor/Iron Meteor/Plate/Button");
    EXPECT_EQ(p.fire().currentProjectile, 1);
}

// Every button and label of both screens on the screen, every button apart from the others
// and a finger wide, and nothing in the top banner's strip, from 4:3 to 21:9 and portrait.
TEST(PlanetScenes, TheScreensFitEveryShapeOfScreen) {
    struct Case {
        const char* what;
        glm::ivec2 screen;
    };
    for (Case c : {Case{"16:9", {1280, 720}}, Case{"4:3", {1024, 768}}, Case{"21:9", {2520, 1080}},
                   Case{"portrait phone", {1080, 1920}}, Case{"portrait tablet", {768, 1024}}}) {
        for (const char* scene : {kSelectionScene, kGameplayScene}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", " << scene);
            // A new harness for each pair of shape and scene, so every layout is built from
            // scratch at that size.
            Play p(c.screen);
            ASSERT_TRUE(p.h.load(scene));
            p.h.step(3);
            // For 1080 x 1920 the scale is 1.5. Rectangles count y from the bottom, so the banner
            // below becomes 480 x 75 with its lower left corner at (300, 1845).
            const float scale = static_cast<float>(std::min(c.screen.x, c.screen.y)) / 720.0f;
            const glm::vec2 size(c.screen);
            // The banner: 320 x 50 at the top centre, in units of the shorter side over 720.
            const platform::ui::Rect banner{size.x / 2 - 160 * scale, size.y - 50 * scale, 320 * scale,
                                            50 * scale};
            // Strict comparisons: rectangles that merely share an edge do not overlap.
            auto overlaps = [](const platform::ui::Rect& a, const platform::ui::Rect& b) {
                return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                       b.y < a.y + a.height;
            };
            std::vector<std::pair<std::string, platform::ui::Rect>> buttons;
            GameObject* canvas = p.h.find("Canvas");
            ASSERT_NE(canvas, nullptr);
            for (auto* b : canvas->getComponentsInChildren<platform::ui::Button>()) {
                // Locks sit on their buttons by design; the modal panels are closed.
                if (b->name() == "Lock") continue;
                buttons.emplace_back(b->name(), screenRect(b->gameObject()));
            }
            // Guards the loops below, which would pass without checking anything if the search
            // found no buttons.
            ASSERT_GE(buttons.size(), 8u);
            for (auto* t : canvas->getComponentsInChildren<platform::ui::Text>()) {
                const auto r = screenRect(t->gameObject());
                // Half a pixel of slack absorbs rounding in the layout. Labels are held to the
                // left and right edges and kept off the banner.
                EXPECT_GE(r.x, -0.5f) << t->name();
                EXPECT_LE(r.x + r.width, size.x + 0.5f) << t->name();
                EXPECT_FALSE(overlaps(r, banner)) << t->name() << " under the banner";
            }
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                const auto& [name, r] = buttons[i];
                EXPECT_GE(r.x, -0.5f) << name;
                EXPECT_GE(r.y, -0.5f) << name;
                EXPECT_LE(r.x + r.width, size.x + 0.5f) << name;
                EXPECT_LE(r.y + r.height, size.y + 0.5f) << name;
                // The shorter side decides: at least 64 units, which is 96 px less the slack on
                // the 2520 x 1080 screen.
                EXPECT_GE(std::min(r.width, r.height), 64 * scale - 0.5f) << name;
                EXPECT_FALSE(overlaps(r, banner)) << name << " under the banner";
                // Starting at i + 1 compares each pair once and never a button with itself.
                for (std::size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(overlaps(r, buttons[j].second)) << name << " overlaps " << buttons[j].first;
            }
        }
    }
    // The display size is global and the last case leaves it at 768 x 1024; without this, later
    // tests in the same process could start from a portrait screen.
    platform::Display::setSize({1280, 720});
}
