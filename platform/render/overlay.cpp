#include "platform/render/overlay.h"

namespace platform::render {

OverlayList& overlay() {
    static OverlayList list;
    return list;
}

OverlayList::Batch& OverlayList::batchFor(const Texture* tex, const glm::vec4* clipRect) {
    // Consecutive submissions with the same texture and clip share one draw; the
    // submission order is kept because only the last batch is ever extended.
    if (!batches_.empty()) {
        Batch& b = batches_.back();
        bool sameClip = clipRect ? (b.clipped && b.clip == *clipRect) : !b.clipped;
        if (b.texture == tex && sameClip) return b;
    }
    batches_.push_back({tex, clipRect ? *clipRect : glm::vec4(0), clipRect != nullptr, vertices_.size(), 0});
    return batches_.back();
}

void OverlayList::addQuad(const Texture* tex, const OverlayVertex v[4], const glm::vec4* clipRect) {
    Batch& b = batchFor(tex, clipRect);
    vertices_.push_back(v[0]);
    vertices_.push_back(v[1]);
    vertices_.push_back(v[2]);
    vertices_.push_back(v[0]);
    vertices_.push_back(v[2]);
    vertices_.push_back(v[3]);
    b.count += 6;
    ++quads_;
}

void OverlayList::addTriangles(const Texture* tex, std::span<const OverlayVertex> vertices,
                               const glm::vec4* clipRect) {
    const std::size_t n = vertices.size() - vertices.size() % 3;
    if (n == 0) return;
    Batch& b = batchFor(tex, clipRect);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(n));
    b.count += n;
    // Counted as quads too (two triangles each), so a count reads the same either way.
    quads_ += n / 6;
}

void OverlayList::clear() {
    vertices_.clear();
    batches_.clear();
    quads_ = 0;
}

}  // namespace platform::render
