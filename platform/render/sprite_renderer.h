#pragma once
// 2D sprites in the world: a textured quad of the sprite's size (its rect over its
// pixels-per-unit) around its pivot, on the object's XY plane, in the transparent
// queue ordered by sortingOrder, then back to front.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_display.h"
#include "platform/render/texture.h"

namespace platform::render {

class SpriteRenderer : public Renderer, public SpriteDisplay {
public:
    std::shared_ptr<Sprite> sprite;  // none: draws nothing
    std::shared_ptr<Sprite>& displayedSprite() override { return sprite; }
    glm::vec4 color{1};
    bool flipX = false;
    bool flipY = false;

    Bounds bounds() const override;
    bool collect(const Camera& camera, DrawItem& item) override;
    std::uint32_t writeVertices(const Camera& camera, DynVertex* out, std::uint32_t max) override;

protected:
    const std::shared_ptr<Material>& defaultMaterial() const override { return Material::defaultSprite(); }

private:
    void corners(glm::vec3 out[4], glm::vec2 uv[4]) const;
};

// Sprites by name (a character's frames, a HUD counter's digits). setSprite puts the
// named one on the target, a SpriteRenderer or a UI Image; an unknown name keeps the
// current frame and logs.
class SpriteCollection : public Component {
public:
    std::vector<std::shared_ptr<Sprite>> sprites;
    // A component that shows sprites (SpriteRenderer, ui::Image); empty: the first such
    // component on this object.
    Ref<Component> target;

    std::shared_ptr<Sprite> find(std::string_view name) const;
    bool setSprite(std::string_view name);
};

}  // namespace platform::render
