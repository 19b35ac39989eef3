#pragma once
// Image (a sprite or plain colour, drawn simple, 9-sliced or filled) and RawImage (any
// texture, such as a camera's render texture, with a uv rectangle).

#include <memory>

#include "platform/render/sprite_display.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Fill origins, by method (the int `fillOrigin` holds one of these).
enum class OriginHorizontal { Left, Right };
enum class OriginVertical { Bottom, Top };
enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
enum class Origin180 { Bottom, Left, Top, Right };
enum class Origin360 { Bottom, Right, Top, Left };

class Image : public Graphic, public render::SpriteDisplay {
public:
    std::shared_ptr<render::Sprite> sprite;  // none: a plain colour rectangle
    std::shared_ptr<render::Sprite>& displayedSprite() override { return sprite; }
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;  // sliced: draw the middle
    // Sliced borders are drawn at border pixels * 100 / sprite pixelsPerUnit / this.
    float pixelsPerUnitMultiplier = 1;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (NaN counts as 0).
    void setFillAmount(float amount);

    void populate(UiMesh& mesh, float pixelScale) override;
    bool meshKey(std::uint64_t& key) const override;

private:
    void populateSimple(UiMesh& mesh, const Rect& r, glm::vec4 uv, const render::Texture* tex, glm::vec4 c);
    void populateSliced(UiMesh& mesh, const Rect& r, glm::vec4 uv, const render::Texture* tex, glm::vec4 c);
    void populateFilled(UiMesh& mesh, const Rect& r, glm::vec4 uv, const render::Texture* tex, glm::vec4 c);
    float fillAmount_ = 1;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<render::Texture> texture;  // none: white
    glm::vec4 uvRect{0, 0, 1, 1};              // x, y, width, height in uv units

    void populate(UiMesh& mesh, float pixelScale) override;
    bool meshKey(std::uint64_t& key) const override;
};

// The uv rectangle (u0, v0, u1, v1) of a sprite in its texture; the whole texture for none.
glm::vec4 spriteUv(const render::Sprite* sprite);

}  // namespace platform::ui
