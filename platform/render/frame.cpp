/*
 * Builds the sorted list of items that one camera draws. buildDrawList walks the renderers, drops
 * those that are disabled, masked out, decline to be collected or lie outside the camera's
 * Frustum, and sorts the rest with drawsBefore. cameraDraws is a separate test on the camera
 * itself, which buildDrawList does not repeat.
 */
#include "platform/render/frame.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace platform::render {

Frustum Frustum::fromMatrix(const glm::mat4& m) {
    // Rows of the matrix combined (Gribb & Hartmann), for GL's -1..1 clip depth.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    f.planes[0] = row(3) + row(0);
    f.planes[1] = row(3) - row(0);
    f.planes[2] = row(3) + row(1);
    f.planes[3] = row(3) - row(1);
    f.planes[4] = row(3) + row(2);
    f.planes[5] = row(3) - row(2);
    return f;
}

// A box is out once it lies wholly behind one plane; r is its half-size along n. The planes need
// not be unit length, since every term scales alike. With n = (1,0,0), w = 1, centre x = -3 and
// extents 1 the sum is -1, so the box is culled.
bool Frustum::intersects(const Bounds& b) const {
    for (const glm::vec4& p : planes) {
        glm::vec3 n(p);
        float r = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w + r < 0) return false;
    }
    return true;
}

bool drawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue >= RenderQueue::kFirstTransparent) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;  // farthest first
        // std::sort is not stable, so sequence settles ties and keeps equal items from swapping
        // between frames.
        return a.sequence < b.sequence;
    }
    if (a.material != b.material) return a.material->id() < b.material->id();
    if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
    if (a.texture != b.texture) return std::less<const Texture*>()(a.texture, b.texture);
    return a.sequence < b.sequence;
}

bool cameraDraws(const Camera& camera) {
    if (!camera.isActiveAndEnabled()) return false;
    glm::vec4 r = camera.pixelRect();
    return r.z >= 1 && r.w >= 1;
}

void buildDrawList(const Camera& camera, const std::vector<Renderer*>& renderers,
                   std::vector<DrawItem>& out) {
    out.clear();
    const Frustum frustum = Frustum::fromMatrix(camera.viewProjection());
    const glm::vec3 camPos = camera.transform().position();
    const glm::vec3 camFwd = camera.transform().forward();
    for (Renderer* r : renderers) {
        if (!r->isActiveAndEnabled()) continue;
        const int layer = r->gameObject().layer();
        // Layers outside 0..31 have no bit in the mask, so they skip this test and stay in.
        if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1 << layer))) continue;
        DrawItem item;
        item.renderer = r;
        const Material& m = r->drawMaterial();
        item.material = &m;
        item.queue = m.renderQueue();
        item.sortingOrder = r->sortingOrder;
        item.sequence = r->sequence();
        if (!r->collect(camera, item)) continue;
        const Bounds b = r->bounds();
        if (!frustum.intersects(b)) continue;
        // An orthographic view has no eye point to measure from, so depth along the view direction
        // orders its items.
        item.distance =
            camera.orthographic ? glm::dot(b.center - camPos, camFwd) : glm::length(b.center - camPos);
        out.push_back(item);
    }
    std::sort(out.begin(), out.end(), drawsBefore);
}

}  // namespace platform::render
