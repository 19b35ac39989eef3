#pragma once
// Graphic: the base of everything a canvas draws (Image, RawImage, Text). A graphic emits its
// geometry in its rectangle's local units into a UiMesh; the canvas pass transforms it to the
// screen and hands it to the render overlay.
//
// Two colours multiply: `color` (scene data) and the renderer tint that Selectable transitions
// and toggles cross-fade (so a button's tint never overwrites the colour the builder chose).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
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

// A 64-bit fingerprint of the values a mesh is made from, for Graphic::meshKey: their bytes
// taken eight at a time, each word mixed in by multiply and rotate.
class MeshKey {
public:
    template <class T>
    MeshKey& add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "MeshKey::add: pass plain values (or a string)");
        return bytes(&value, sizeof(T));
    }
    MeshKey& add(std::string_view text) {
        add(text.size());
        return bytes(text.data(), text.size());
    }
    MeshKey& add(const std::string& text) { return add(std::string_view(text)); }
    std::uint64_t value() const { return h_; }

private:
    MeshKey& bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            mix(w);
        }
        if (n > 0) {
            std::uint64_t w = 0;
            std::memcpy(&w, p, n);
            mix(w ^ (static_cast<std::uint64_t>(n) << 56));
        }
        return *this;
    }
    void mix(std::uint64_t w) {
        h_ ^= w * 0x9E3779B97F4A7C15ULL;
        h_ = ((h_ << 27) | (h_ >> 37)) * 0xBF58476D1CE4E5B9ULL;
    }
    std::uint64_t h_ = 0x243F6A8885A308D3ULL;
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

    // The canvas pass keeps each graphic's mesh and calls populate() again only when what
    // it is made from changed: the rectangle, the pose, `color`, the tint, the group alpha,
    // the canvas's scale and camera, and what this reports. Set `key` to a fingerprint of
    // the graphic's own inputs (MeshKey) and return true; the default returns false: the
    // graphic draws from state the pass cannot see (or from the time) and is populated
    // every frame.
    virtual bool meshKey(std::uint64_t& key) const {
        (void)key;
        return false;
    }

private:
    glm::vec4 tintFrom_{1}, tintTo_{1};
    double tintStart_ = 0;
    float tintDuration_ = 0;
};

}  // namespace platform::ui
