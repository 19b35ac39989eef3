/*
 * Guards the saved games count and best score: each access first checks that its key exists, and
 * each accepted write is followed at once by Prefs::save(). SmashPrefsInitializer::awake() creates
 * the keys that are missing, so it has to run before the first score is written; a refused write
 * is logged and lost.
 */
#include "tapsmash/prefs_store.h"

#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "tapsmash/constants.h"

namespace tapsmash {

using platform::Prefs;
namespace log = platform::log;

int SmashPrefsStore::GetGamesPlayed() {
    if (!Prefs::hasKey(SmashConstants::kGamesPlayedKey)) {
        log::error("tap-smash: no games-played key yet; reading 0");
        return 0;
    }
    return Prefs::getInt(SmashConstants::kGamesPlayedKey);
}

void SmashPrefsStore::AddGamesPlayed(int n) {
    if (!Prefs::hasKey(SmashConstants::kGamesPlayedKey)) {
        log::error("tap-smash: no games-played key yet; not counting the game");
        return;
    }
    const int value = Prefs::getInt(SmashConstants::kGamesPlayedKey) + n;
    Prefs::setInt(SmashConstants::kGamesPlayedKey, value);
    Prefs::save();
    log::info("tap-smash: games played {}", value);
}

int SmashPrefsStore::GetHighScore() {
    if (!Prefs::hasKey(SmashConstants::kBestScoreKey)) {
        log::error("tap-smash: no best-score key yet; reading 0");
        return 0;
    }
    return Prefs::getInt(SmashConstants::kBestScoreKey);
}

void SmashPrefsStore::SetHighScore(int value) {
    if (!Prefs::hasKey(SmashConstants::kBestScoreKey)) {
        log::error("tap-smash: no best-score key yet; not storing {}", value);
        return;
    }
    // The old value is not compared, so a 4 would replace a 9. Callers decide whether a score is a
    // new best.
    Prefs::setInt(SmashConstants::kBestScoreKey, value);
    Prefs::save();
    log::info("tap-smash: best score {}", value);
}

void SmashPrefsInitializer::awake() {
    if (!Prefs::hasKey(SmashConstants::kSoundKey)) {
        Prefs::setInt(SmashConstants::kSoundKey, 1);
        Prefs::save();
        log::info("tap-smash: sound setting created: {}", Prefs::getInt(SmashConstants::kSoundKey));
    }
    // Each key is checked by itself: a store with 12 games but no best score keeps the 12 and
    // gains only a best score of 0.
    for (const char* key : {SmashConstants::kGamesPlayedKey, SmashConstants::kBestScoreKey}) {
        if (Prefs::hasKey(key)) continue;
        Prefs::setInt(key, 0);
        Prefs::save();
        log::info("tap-smash: {} created: {}", key, Prefs::getInt(key));
    }
}

}  // namespace tapsmash
