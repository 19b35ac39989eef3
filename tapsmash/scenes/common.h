#pragma once
// Pieces both tap-smash scenes use: the sound manager with the game's clips, the fader
// with its overlay template, and the game's palette.

#include <glm/vec4.hpp>

#include "platform/core/scene.h"
#include "platform/ui/style.h"

namespace tapsmash {
class SceneFader;
class SmashSoundManager;
}  // namespace tapsmash

namespace tapsmash::scenes {

namespace palette {
using platform::ui::style::rgb;
inline constexpr glm::vec4 rock = rgb(0x8A6F5A);
inline constexpr glm::vec4 rockDark = rgb(0x5B4636);
inline constexpr glm::vec4 rockLight = rgb(0xC29A74);
inline constexpr glm::vec4 satellite = rgb(0xC9D3E8);
inline constexpr glm::vec4 solarPanel = rgb(0x2F6BFF);
inline constexpr glm::vec4 comet = rgb(0x9FE8FF);
inline constexpr glm::vec4 cometDeep = rgb(0x3F7BFF);
inline constexpr glm::vec4 slowDown = rgb(0xC36BFF);
inline constexpr glm::vec4 doubleScore = rgb(0xFFD34D);
inline constexpr glm::vec4 station = rgb(0x39D98A);
inline constexpr glm::vec4 stationRing = rgb(0xFFB020);
inline constexpr glm::vec4 explosion = rgb(0xFF7A2F);
inline constexpr glm::vec4 danger = rgb(0xFF4D5E);
}  // namespace palette

SmashSoundManager& addSoundManager(platform::SceneBuilder& scene);
SceneFader& addFader(platform::SceneBuilder& scene);

}  // namespace tapsmash::scenes
