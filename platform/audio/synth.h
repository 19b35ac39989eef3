#pragma once
// The app's sounds, synthesized in code: interface clicks, coin jingles, stingers,
// shaped-noise effects and looping music beds. Each clip is built the first time it is
// asked for (or all at once with preloadAll() at start-up) and then shared.
//
//   source.clip = platform::audio::sounds().get(platform::audio::sound::menuMusic);

#include <span>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace platform::audio {

// Stable names of the library's clips.
namespace sound {
inline constexpr std::string_view click = "click";
inline constexpr std::string_view coin = "coin";
inline constexpr std::string_view levelComplete = "level_complete";
inline constexpr std::string_view levelFail = "level_fail";
inline constexpr std::string_view explosion = "explosion";
inline constexpr std::string_view glassBreak = "glass_break";
inline constexpr std::string_view footstep1 = "footstep_1";
inline constexpr std::string_view footstep2 = "footstep_2";
inline constexpr std::string_view footstep3 = "footstep_3";
inline constexpr std::string_view footstep4 = "footstep_4";
inline constexpr std::string_view powerUp = "power_up";
// Looping music beds (mono, a whole number of bars; the end runs into the start).
inline constexpr std::string_view menuMusic = "music_menu";
inline constexpr std::string_view missionsMusic = "music_missions";
inline constexpr std::string_view baseBuildMusic = "music_basebuild";
inline constexpr std::string_view planetSmashMusic = "music_planetsmash";
inline constexpr std::string_view tapSmashMusic = "music_tapsmash";
inline constexpr std::string_view birdSortMusic = "music_birdsort";
inline constexpr std::string_view horrorMusic = "music_horror";
inline constexpr std::string_view ballRunMusic = "music_ballrun";
inline constexpr std::string_view tapDotMusic = "music_tapdot";
}  // namespace sound

class SoundLibrary {
public:
    // The clip of that name, built on first use; null (with a log line) for an unknown name.
    AudioClipRef get(std::string_view name) const;
    bool has(std::string_view name) const;
    std::span<const std::string_view> names() const;
    // Builds every clip now, so no frame pays for it later.
    void preloadAll() const;
};

// The one library of the app.
const SoundLibrary& sounds();

}  // namespace platform::audio
