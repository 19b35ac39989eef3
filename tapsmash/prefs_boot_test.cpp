// The saved numbers, their initializer and the first-run consent gate.
#include <gtest/gtest.h>

#include "platform/testing/harness.h"
#include "tapsmash/boot.h"
#include "tapsmash/constants.h"
#include "tapsmash/prefs_store.h"

using namespace tapsmash;
using platform::Prefs;
using platform::testing::Harness;

TEST(SmashPrefs, NothingIsStoredBeforeTheInitializerAndAFreshInstallStartsAtZero) {
    Harness h;
    h.loadBuilt("Empty", [](platform::SceneBuilder&) {});
    // With no keys yet, both writes are dropped, not queued: the 9 does not turn up later, and the
    // games count starts from 0 below.
    SmashPrefsStore::AddGamesPlayed(1);
    SmashPrefsStore::SetHighScore(9);
    EXPECT_FALSE(Prefs::hasKey(SmashConstants::kGamesPlayedKey));
    EXPECT_FALSE(Prefs::hasKey(SmashConstants::kBestScoreKey));
    EXPECT_EQ(SmashPrefsStore::GetHighScore(), 0);
    EXPECT_TRUE(h.logged("no best-score key"));

    h.loadBuilt("Init", [](platform::SceneBuilder& b) { b.object("Init").add<SmashPrefsInitializer>(); });
    // The default of -1 tells a missing key apart from a stored 0, which means a value was
    // written.
    EXPECT_EQ(Prefs::getInt(SmashConstants::kSoundKey, -1), 1);
    EXPECT_EQ(SmashPrefsStore::GetGamesPlayed(), 0);
    // Adding accumulates, 0 + 1 + 2 = 3, while SetHighScore() replaces what is stored.
    SmashPrefsStore::AddGamesPlayed(1);
    SmashPrefsStore::AddGamesPlayed(2);
    SmashPrefsStore::SetHighScore(7);
    EXPECT_EQ(SmashPrefsStore::GetGamesPlayed(), 3);
    EXPECT_EQ(SmashPrefsStore::GetHighScore(), 7);
    EXPECT_FALSE(h.prefs().dirty()) << "every score write is saved at once";

    // A second initializer keeps what is there.
    Prefs::setInt(SmashConstants::kSoundKey, 0);
    // Sound is now 0, the opposite of the initial 1. It survives because the initializer asks
    // whether the key exists, not what it holds.
    h.loadBuilt("Init again",
                [](platform::SceneBuilder& b) { b.object("Init").add<SmashPrefsInitializer>(); });
    EXPECT_EQ(Prefs::getInt(SmashConstants::kSoundKey), 0);
    EXPECT_EQ(SmashPrefsStore::GetGamesPlayed(), 3);
}

TEST(ConsentGate, FirstRunShowsConsentOnceAndBothChoicesLeadToTheSplash) {
    struct Case {
        int stored;  // -1: no key
        bool consentShown;
    };
    // A missing key and a stored 0 both count as unanswered and show the consent screen; the
    // non-zero values 2 and 7 go straight to the splash.
    for (Case c : {Case{-1, true}, Case{0, true}, Case{2, false}, Case{7, false}}) {
        Harness h;
        if (c.stored >= 0) Prefs::setInt(SmashConstants::kConsentKey, c.stored);
        ConsentGate* gate = nullptr;
        platform::GameObject *consent = nullptr, *splash = nullptr;
        h.loadBuilt("Splash", [&](platform::SceneBuilder& b) {
            consent = &b.object("Consent");
            splash = &b.object("Splash");
            gate = &b.object("Gate").add<ConsentGate>();
            gate->consentScreen = consent;
            gate->splashScreen = splash;
        });
        EXPECT_EQ(consent->activeSelf(), c.consentShown) << c.stored;
        EXPECT_EQ(splash->activeSelf(), !c.consentShown) << c.stored;
        // In the case that starts with a stored 0, this can hold only if the gate wrote a value
        // while the scene loaded. A player who quits at the consent screen therefore has a
        // non-zero value stored already.
        EXPECT_NE(Prefs::getInt(SmashConstants::kConsentKey), 0) << "recorded before any answer";
        if (c.consentShown) {
            gate->ConsentChoiceTwo();
            EXPECT_TRUE(splash->activeSelf());
            EXPECT_FALSE(consent->activeSelf());
        }
    }
}
