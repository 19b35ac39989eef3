#pragma once
// Graphic: the base of everything a canvas draws (Image, RawImage, Text). A graphic emits its
// geometry in its rectangle's local units into a UiMesh; the canvas pass transforms it to the
// screen and hands it to the render overlay.
//
// Two colours multiply: `color` (scene data) and the renderer tint that Selectable transitions
// and toggles cross-fade (so a button's tint never overwrites the colour the builder chose).

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/overlay.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

class Canvas;

// Geometry of one graphic in local units, reused from frame to frame.
class UiMesh {
public:
    struct Batch {
        const render::Texture* texture;  // null = white
        bool triangles;                  // false: quads of 4 vertices (bl, br, tr, tl)
        std::size_t first, count;        // vertex range
    };
    void clear() {
        vertices_.clear();
        batches_.clear();
    }
    // Corners bl, br, tr, tl in local units; uv rectangle as (u0, v0, u1, v1).
    void addQuad(const render::Texture* texture, glm::vec2 min, glm::vec2 max, glm::vec4 uv, glm::vec4 color);
    void addQuad(const render::Texture* texture, const render::OverlayVertex v[4]);
    void addTriangle(const render::Texture* texture, const render::OverlayVertex& a,
                     const render::OverlayVertex& b, const render::OverlayVertex& c);

    std::vector<render::OverlayVertex>& vertices() { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }

private:
    void extend(const render::Texture* texture, bool triangles, std::size_t added);
    std::vector<render::OverlayVertex> vertices_;
    std::vector<Batch> batches_;
};

class Graphic : public Component {
public:
    glm::vec4 color{1, 1, 1, 1};
    // Whether pointer raycasts can hit it (and so whether it blocks what lies below).
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // The nearest enabled Canvas among its ancestors (itself included), or null.
    Canvas* canvas() const;

    // The renderer tint, faded over `duration` seconds of unscaled time (0 = at once).
    void crossFadeColor(glm::vec4 target, float duration);
    void crossFadeAlpha(float alpha, float duration);
    glm::vec4 tint() const;

    // Emits geometry in local units. `pixelScale` is screen pixels per local unit (text
    // picks its glyph size with it).
    virtual void populate(UiMesh& mesh, float pixelScale) = 0;

    // Quads moved onto whole screen pixels on overlay canvases (crisp glyphs).
    virtual bool snapsToPixels() const { return false; }

    // Raycast test after the rectangle test (Text and Image may refine it); default: hit.
    virtual bool raycastLocal(glm::vec2 /*local*/) const { return true; }

private:
    glm::vec4 tintFrom_{1}, tintTo_{1};
    double tintStart_ = 0;
    float tintDuration_ = 0;
};

}  // namespace platform::ui
