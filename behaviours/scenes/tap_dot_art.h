#pragma once
// The tap-dot scene's pictures, drawn by code once and shared: three deep-space backgrounds,
// the dot, its glow and the ring a press sends out.

#include <memory>
#include <vector>

#include "platform/render/texture.h"

namespace behaviours::scenes::art {

// 16:9 backgrounds: the app's deep-space gradient with stars and a nebula of its own colour.
const std::vector<std::shared_ptr<platform::render::Sprite>>& backgrounds();
// A shaded white orb (tint it), 128 pixels across.
std::shared_ptr<platform::render::Sprite> dot();
// A soft white glow fading to nothing at its edge, 128 pixels across.
std::shared_ptr<platform::render::Sprite> glow();
// A thin white ring, 128 pixels across.
std::shared_ptr<platform::render::Sprite> ring();

}  // namespace behaviours::scenes::art
