#pragma once
// The screen-space 2D pass: drawn after every camera, in submission order, alpha
// blended, without depth. The UI fills it during its render hook (which runs before
// the renderer's); overlays such as the ad placeholder add to it the same way. The
// renderer clears it after each frame.

#include <cstddef>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace platform::render {

struct OverlayVertex {
    glm::vec2 pos;  // screen pixels, origin bottom-left
    glm::vec2 uv;
    glm::vec4 color;  // linear 0..1, not premultiplied
};

class OverlayList {
public:
    // One run of triangles with the same texture and clip rectangle.
    struct Batch {
        const Texture* texture;  // null = white
        glm::vec4 clip;          // x, y, w, h pixels; used when `clipped`
        bool clipped;
        std::size_t first;  // index into vertices()
        std::size_t count;  // vertices, a multiple of 3
    };

    // Corners in the order bottom-left, bottom-right, top-right, top-left.
    void addQuad(const Texture* tex, const OverlayVertex v[4], const glm::vec4* clipRect = nullptr);
    // A triangle list (3 vertices each).
    void addTriangles(const Texture* tex, std::span<const OverlayVertex> vertices,
                      const glm::vec4* clipRect = nullptr);
    void clear();

    std::size_t quadCount() const { return quads_; }
    std::size_t triangleCount() const { return vertices_.size() / 3; }
    bool empty() const { return vertices_.empty(); }
    const std::vector<OverlayVertex>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }

private:
    Batch& batchFor(const Texture* tex, const glm::vec4* clipRect);
    std::vector<OverlayVertex> vertices_;
    std::vector<Batch> batches_;
    std::size_t quads_ = 0;
};

// The frame's overlay list (one per process; the renderer draws and clears it).
OverlayList& overlay();

}  // namespace platform::render
