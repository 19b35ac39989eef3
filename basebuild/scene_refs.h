#pragma once
// Guarded access to the scene objects the managers hold: the scene data should set every
// one of them, and a missing one (an unset field, a short array, an object destroyed with
// its scene) is skipped with a log line naming it instead of taking the game down.

#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace basebuild {

// `object`, or null with a log line naming `field` (and `index` when it is an entry of an array).
platform::GameObject* required(const platform::Ref<platform::GameObject>& object, std::string_view owner,
                               std::string_view field);
platform::GameObject* required(const std::vector<platform::Ref<platform::GameObject>>& list, int index,
                               std::string_view owner, std::string_view field);

// Shows or hides a required object (nothing but the log line when it is missing).
void setShown(const platform::Ref<platform::GameObject>& object, bool shown, std::string_view owner,
              std::string_view field);
void setShown(const std::vector<platform::Ref<platform::GameObject>>& list, int index, bool shown,
              std::string_view owner, std::string_view field);

// True when the required object exists and is active itself.
bool isShown(const platform::Ref<platform::GameObject>& object, std::string_view owner,
             std::string_view field);

}  // namespace basebuild
