#pragma once
// Text constants of the tap-smash game: tags, preference keys, scene and object names,
// links and log texts.

#include "shell/shared_constants.h"

namespace tapsmash {

struct SmashConstants {
    // Tags on the flying templates and the target.
    static constexpr const char* kDestroyableTag = "Destroyable";
    static constexpr const char* kPowerUpTag = "PowerUp";
    static constexpr const char* kTargetTag = "Target";

    // Preference keys (ints).
    static constexpr const char* kSoundKey = "TapSmash.Sound";
    static constexpr const char* kGamesPlayedKey = "TapSmash.GamesPlayed";
    static constexpr const char* kBestScoreKey = "TapSmash.BestScore";
    static constexpr const char* kConsentKey = "TapSmash.ConsentShown";

    // The fallback more-games link, also the default of every link of SmashGameConfig.
    static constexpr const char* kMoreGamesUrl = "https://example.com/space-hub/more-games";

    // Scenes.
    static constexpr const char* kGameScene = shell::kTapSmashGameScene;
    static constexpr const char* kSplashScene = "TapSmashSplash";
    static constexpr const char* kHomeScene = shell::kHomeScene;
    static constexpr const char* kStartScene = shell::kStartScene;

    // Object names and text prefixes.
    static constexpr const char* kPoolObjectName = "Pool Manager";
    static constexpr const char* kLivesPrefix = "Lives: ";
    static constexpr const char* kGamesPlayedPrefix = "Games played: ";
};

}  // namespace tapsmash
