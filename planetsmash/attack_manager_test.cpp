// The gameplay scene's buttons: attack groups, projectile locks and their rewarded unlock,
// restart, reload, home and the download cache.
#include <gtest/gtest.h>

#include "planetsmash/test_arena.h"
#include "platform/prefs/prefs.h"
#include "platform/render/texture.h"
#include "platform/services/app_services.h"
#include "platform/services/loading_screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"

using namespace planetsmash;
using planetsmash::testing::Arena;
using planetsmash::testing::scriptedAds;
using platform::GameObject;
using platform::Prefs;
using platform::services::Ads;

namespace {

// A single white pixel is enough, because the lock uses the sprite's name and not its picture.
std::shared_ptr<platform::render::Sprite> sprite(const std::string& name) {
    auto tex = platform::render::Texture::fromPixels(1, 1, {255, 255, 255, 255});
    return platform::render::Sprite::create(tex, name);
}

// A projectile button whose image shows `spriteName`, with a lock overlay on it.
struct LockedButton {
    GameObject* button = nullptr;
    GameObject* lock = nullptr;
    ProjectileAdUnlockButton* unlock = nullptr;
};

// The image gets its sprite before the lock is created, since the lock reads the sprite's name
// when it is enabled. With lockHasImage false the lock would take its key but then stop, with no
// handler bound.
LockedButton lockedButton(GameObject& canvas, const std::string& spriteName, bool lockHasImage = true) {
    LockedButton b;
    b.button = &platform::ui::uiObject(canvas, "Projectile " + spriteName);
    auto& image = b.button->add<platform::ui::Image>();
    if (!spriteName.empty()) image.sprite = sprite(spriteName);
    b.button->add<platform::ui::Button>();
    b.lock = &platform::ui::uiObject(*b.button, "Lock");
    if (lockHasImage) b.lock->add<platform::ui::Image>();
    b.lock->add<platform::ui::Button>();
    b.unlock = &b.lock->add<ProjectileAdUnlockButton>();
    return b;
}

// Makes a new canvas on each call, so a test that wants several buttons on one canvas keeps the
// returned reference.
GameObject& canvas() {
    auto& c = platform::ui::uiObject(platform::SceneManager::activeScene(), "Canvas");
    c.add<platform::ui::Canvas>();
    return c;
}

// Presses the Button component directly, so no pointer position or hit test is involved; the
// object must have a Button.
void click(GameObject& g) {
    g.getComponent<platform::ui::Button>()->press();
}

}  // namespace

// A key that was never saved reads as the default 0 and locks, just like a saved 0. The -3 case
// pins the comparison to "equal to zero", not "below one".
TEST(PlanetProjectileLock, ShowsWhileTheKeyHoldsZeroAndAnyOtherValueUnlocks) {
    struct Case {
        bool saved;
        int value;
        bool locked;
    };
    for (Case c : {Case{false, 0, true}, Case{true, 0, true}, Case{true, 2, false}, Case{true, 1, false},
                   Case{true, -3, false}}) {
        SCOPED_TRACE(::testing::Message() << "saved " << c.saved << " value " << c.value);
        Arena a;
        // Written before the lock exists, because the lock reads the value when it is enabled and
        // does not watch it afterwards.
        if (c.saved) Prefs::setInt("Projectile.Fire", c.value);
        LockedButton b = lockedButton(canvas(), "Projectile.Fire");
        a.h.step();
        EXPECT_EQ(b.unlock->prefKey, "Projectile.Fire") << "the key is the sprite's name";
        EXPECT_EQ(b.lock->activeSelf(), c.locked);
    }
}

TEST(PlanetProjectileLock, TheRewardUnlocksTheLockThatWasClickedAndButtonsSharingItsSprite) {
    Arena a;
    auto& c = canvas();
    LockedButton fire = lockedButton(c, "Projectile.Fire");
    LockedButton ice = lockedButton(c, "Projectile.Ice");
    LockedButton fireToo = lockedButton(c, "Projectile.Fire");
    // After this step each lock has its key and its click handler, which the presses below need.
    a.h.step();
    // The event system has another lock selected: the clicked one still counts.
    platform::ui::EventSystem::current()->setSelectedGameObject(ice.lock);
    click(*fire.lock);
    EXPECT_EQ(a.manager->PlayerPrefProjectile, "Projectile.Fire");
    EXPECT_EQ(a.manager->RewardedProjectile.get(), fire.lock);
    a.manager->ShowRewardedAd();
    // The result arrives through the ad callback, so some frames must pass before the saved value
    // is checked.
    a.h.step(3);
    EXPECT_EQ(Prefs::getInt("Projectile.Fire"), kProjectileUnlockedValue);
    EXPECT_EQ(Prefs::getInt("Projectile.Ice"), 0);
    // The manager hides this overlay itself through RewardedProjectile, without the lock being
    // enabled again.
    EXPECT_FALSE(fire.lock->activeSelf());
    EXPECT_TRUE(ice.lock->activeSelf());
    // The other button with the same sprite reads the same key the next time it shows.
    fireToo.button->setActive(false);
    // Showing the button again enables its lock child, whose onEnable now finds a value other than
    // zero and hides the overlay.
    fireToo.button->setActive(true);
    EXPECT_FALSE(fireToo.lock->activeSelf());
}

TEST(PlanetProjectileLock, ItsClickHandlerIsBoundOnceHoweverOftenItShows) {
    Arena a;
    LockedButton b = lockedButton(canvas(), "Projectile.Fire");
    a.h.step();
    // Hiding the parent also disables the lock, so each round runs onEnable again. Counting the
    // first time, that makes four runs.
    for (int i = 0; i < 3; ++i) {
        b.button->setActive(false);
        b.button->setActive(true);
    }
    // One handler for four runs; with one added per run the count would be 4, and a single press
    // would open the offer four times.
    EXPECT_EQ(b.lock->getComponent<platform::ui::Button>()->onClick.count(), 1u);
}

TEST(PlanetProjectileLock, ALockOnAnImageWithoutASpriteIsLeftAsTheSceneSetIt) {
    Arena a;
    // The parent has an Image but no sprite, so onEnable returns before it sets the key or binds a
    // handler.
    LockedButton b = lockedButton(canvas(), "");
    a.h.step();
    // Still active because it was created active; the early return changes nothing either way.
    EXPECT_TRUE(b.lock->activeSelf());
    EXPECT_EQ(b.unlock->prefKey, "");
    EXPECT_EQ(b.lock->getComponent<platform::ui::Button>()->onClick.count(), 0u);
    EXPECT_TRUE(a.h.logged("sits on no projectile image with a sprite"));
}

TEST(PlanetProjectileLock, NoVideoShowsOnlyTheNoInternetPanel) {
    Arena a;
    auto& offer = platform::SceneManager::activeScene().createObject("Offer");
    auto& none = platform::SceneManager::activeScene().createObject("No Internet");
    none.setActive(false);
    a.manager->RewardedVideoShowPanel = &offer;
    a.manager->InternectConnectPanel = &none;
    a.manager->PlayerPrefProjectile = "Projectile.Fire";
    scriptedAds().rewardedVideosReady = false;
    // Drops the calls recorded so far, so the count below covers only what ShowRewardedAd does.
    scriptedAds().clearCalls();
    a.manager->ShowRewardedAd();
    a.h.step(3);
    EXPECT_TRUE(none.activeSelf());
    // The offer was open before the request and has to stay open, as the manager merely adds the
    // notice to it.
    EXPECT_TRUE(offer.activeSelf());
    EXPECT_EQ(scriptedAds().count("showRewardedVideo"), 0);
    EXPECT_EQ(Prefs::getInt("Projectile.Fire"), 0);
}

// Feeds both results straight to the manager, with no ad shown. The refusal comes first, so the
// open panels and missing key can be checked before the reward changes them. No overlay is set
// here, which the hiding step tolerates.
TEST(PlanetProjectileLock, AWatchedVideoClosesThePanelsAndAnUnwatchedOneOnlyLogs) {
    Arena a;
    auto& offer = platform::SceneManager::activeScene().createObject("Offer");
    auto& none = platform::SceneManager::activeScene().createObject("No Internet");
    a.manager->RewardedVideoShowPanel = &offer;
    a.manager->InternectConnectPanel = &none;
    a.manager->PlayerPrefProjectile = "Projectile.Ice";
    a.manager->OnRewardedUnlockResult(false);
    EXPECT_TRUE(a.h.logged(kNoRewardLog));
    EXPECT_TRUE(offer.activeSelf());
    // Asks whether the key exists, because getInt would return 0 both for a missing key and for a
    // saved 0.
    EXPECT_FALSE(Prefs::hasKey("Projectile.Ice"));
    a.manager->OnRewardedUnlockResult(true);
    EXPECT_FALSE(offer.activeSelf());
    EXPECT_FALSE(none.activeSelf());
    EXPECT_EQ(Prefs::getInt("Projectile.Ice"), 2);
}

// No lock stored its key beforehand, so the save is refused with a warning while the rest of the
// reward handling still runs.
TEST(PlanetProjectileLock, ARewardWithNoLockPressedWritesNothing) {
    Arena a;
    a.manager->OnRewardedUnlockResult(true);
    EXPECT_TRUE(a.h.logged("no lock pressed"));
    EXPECT_FALSE(Prefs::hasKey(""));
}

TEST(PlanetProjectileLock, ARewardThatArrivesAfterTheSceneIsGoneStillUnlocks) {
    Arena a;
    a.manager->PlayerPrefProjectile = "Projectile.Nova";
    // The video lasts half a second, which leaves time to destroy the manager before the result
    // arrives.
    scriptedAds().showSeconds = 0.5;
    a.manager->ShowRewardedAd();
    // From here the callback finds no manager and must save through the key it copied when the
    // video was requested.
    platform::destroy(a.manager->gameObject());
    // One second of stepping covers the half-second video, so the callback has run before the
    // check.
    a.h.stepSeconds(1);
    EXPECT_EQ(Prefs::getInt("Projectile.Nova"), 2);
}

TEST(PlanetAttackPicker, AGroupShowsAloneAndAnyButTheLasersClearsTheSelection) {
    struct Case {
        AttackId group;
        bool clears;
    };
    // Takes the first group, the laser's and the last, which covers both outcomes and the upper
    // end of the list.
    for (Case c :
         {Case{AttackId::Attack1, true}, Case{AttackId::Attack6, false}, Case{AttackId::Attack9, true}}) {
        SCOPED_TRACE(static_cast<int>(c.group));
        Arena a({.column = 3, .extra = 70});
        // All groups start shown, so a group found hidden afterwards was hidden by SelectAttack.
        for (GameObject* g : a.groups) g->setActive(true);
        // The laser on: selected and lit.
        a.beam->OnButtonDown(0);
        a.h.tap({900, 360});
        a.h.press({900, 360});
        a.h.step();
        // The highlight is switched on by hand, so its check below shows that SelectAttack turned
        // it off.
        a.selected->setActive(true);
        auto& button = platform::SceneManager::activeScene().createObject("Button");
        auto* select = button.addComponent<AttackSelectButton>();
        select->AttackNumber = c.group;
        select->SelectAttack();
        // The enum value doubles as the list index: Attack6 is 5, so just the group at index 5 may
        // be active in that case.
        for (std::size_t i = 0; i < a.groups.size(); ++i)
            EXPECT_EQ(a.groups[i]->activeSelf(), i == static_cast<std::size_t>(c.group)) << "group " << i;
        // Expected for all three cases: the highlight goes out even when the laser's group is
        // opened.
        EXPECT_FALSE(a.selected->activeSelf());
        // The laser was selected above, so the flag stays set only in the case that does not clear
        // the selection.
        EXPECT_EQ(a.fire->IsLaserSelected, !c.clears);
        EXPECT_FALSE(a.fire->IsProjectileSelected);
        EXPECT_EQ(a.lines[0]->activeSelf(), !c.clears) << "the beam goes out with the laser's group";
    }
}

TEST(PlanetAttackPicker, TheButtonBindsItselfAndTooFewGroupsAreLogged) {
    // Seven groups cover indices 0 to 6, while Attack9 asks for index 8.
    Arena a({.attackGroups = 7});
    auto& button = platform::ui::uiObject(canvas(), "Attack9");
    button.add<platform::ui::Image>();
    button.add<platform::ui::Button>();
    button.add<AttackSelectButton>().AttackNumber = AttackId::Attack9;
    // The button binds its own click handler in start(), so a frame has to run before the click.
    a.h.step();
    for (GameObject* g : a.groups) g->setActive(true);
    click(button);
    EXPECT_TRUE(a.h.logged("7 attack groups in the scene, 9 expected"));
    // With its own group absent, the press still hides the seven that exist and shows none.
    for (GameObject* g : a.groups) EXPECT_FALSE(g->activeSelf());
}

// Runs each handler through a member function pointer in a fresh arena. Reload must match Restart
// in both scene and cache clears, and ClearDownloadCache has to clear once by itself.
TEST(PlanetAttackManager, RestartReloadAndHomeLoadTheirSceneAndClearTheCache) {
    struct Case {
        void (PlanetAttackManager::*handler)();
        const char* scene;
        int cacheClears;
    };
    using M = PlanetAttackManager;
    for (Case c : {Case{&M::Restart, kGameplayScene, 1}, Case{&M::ReloadGameplay, kGameplayScene, 1},
                   Case{&M::Home, kHomeScene, 1}, Case{&M::ClearDownloadCache, "", 1}}) {
        SCOPED_TRACE(c.scene);
        Arena a;
        auto* services = platform::services::AppServices::recording();
        // Stops the test here if there is no recording service, since the counts below dereference
        // the pointer.
        ASSERT_NE(services, nullptr);
        // Taken before the handler runs, so calls made while the arena was set up do not count;
        // just the difference is compared.
        const int before = services->count("clearDownloadCache");
        (a.manager->*c.handler)();
        EXPECT_EQ(platform::services::LoadingScreen::target(), c.scene);
        EXPECT_EQ(services->count("clearDownloadCache") - before, c.cacheClears);
    }
}
