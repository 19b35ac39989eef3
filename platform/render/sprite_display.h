#pragma once
// Anything that shows one sprite at a time: a SpriteRenderer in the world, a UI Image on
// a canvas. A SpriteCollection drives either through this.

#include <memory>

#include "platform/render/texture.h"

namespace platform::render {

class SpriteDisplay {
public:
    // The sprite shown now (writable; none shows nothing, or the display's plain form).
    virtual std::shared_ptr<Sprite>& displayedSprite() = 0;

protected:
    ~SpriteDisplay() = default;
};

}  // namespace platform::render
