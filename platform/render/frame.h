#pragma once
// Building a camera's draw list, shared by both backends so that what the headless
// renderer records is exactly what the GL renderer draws.
//
// Order: render queue ascending. Within the opaque queues (up to 2500) items group by
// material, then mesh and texture, so equal items sit together for batching. From
// queue 2501 on (transparent) items go by sortingOrder, then back to front (farthest
// first), then creation order.

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/renderer.h"

namespace platform::render {

class Camera;
class RenderRegistry;

struct Frustum {
    glm::vec4 planes[6];
    static Frustum fromMatrix(const glm::mat4& viewProjection);
    bool intersects(const Bounds& b) const;
};

// True when `a` draws before `b`.
bool drawsBefore(const DrawItem& a, const DrawItem& b);

// Fills `out` (cleared first; its capacity is reused) with what `camera` draws, sorted.
void buildDrawList(const Camera& camera, const std::vector<Renderer*>& renderers, std::vector<DrawItem>& out);

// Whether a camera draws this frame: enabled, on an active object, non-empty viewport.
bool cameraDraws(const Camera& camera);

}  // namespace platform::render
