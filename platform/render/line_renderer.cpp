/*
 * Turns a list of points into a ribbon of triangles rebuilt for the camera that views it.
 * collect() announces how many vertices the line needs, and writeVertices() then fills a caller's
 * buffer with up to that many, so both must count segments alike. Every position passes through
 * one helper that applies the object's transform when the points are local.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/game_object.h"
#include "platform/log.h"
#include "platform/render/camera.h"

namespace platform::render {

void LineRenderer::setPosition(int index, glm::vec3 p) {
    if (index < 0 || index >= positionCount()) {
        log::warn("line renderer on {}: position {} out of range 0..{}", gameObject().name(), index,
                  positionCount() - 1);
        return;
    }
    positions[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0);
    return positions[static_cast<std::size_t>(index)];
}

// Does no range check, so callers must pass an index below positions.size().
glm::vec3 LineRenderer::worldPoint(std::size_t i) const {
    return useWorldSpace ? positions[i] : transform().transformPoint(positions[i]);
}

// An empty line gives a zero-sized box at the object. Otherwise the box grows by half the wider
// end on every axis, because the ribbon can face any way.
Bounds LineRenderer::bounds() const {
    if (positions.empty()) return {transform().position(), glm::vec3(0)};
    Bounds b{worldPoint(0), glm::vec3(0)};
    for (std::size_t i = 1; i < positions.size(); ++i) b.encapsulate(worldPoint(i));
    b.extents += glm::vec3(std::max(startWidth, endWidth) * 0.5f);
    return b;
}

// Six vertices (two triangles) per segment, plus a closing segment for a loop of three or more
// points: 4 points give 18 vertices open and 24 closed.
bool LineRenderer::collect(const Camera&, DrawItem& item) {
    if (positions.size() < 2) return false;
    std::size_t segments = positions.size() - 1 + (loop && positions.size() > 2 ? 1 : 0);
    item.vertexCount = static_cast<std::uint32_t>(segments * 6);
    return true;
}

std::uint32_t LineRenderer::writeVertices(const Camera& camera, DynVertex* out, std::uint32_t max) {
    const std::size_t n = positions.size();
    if (n < 2) return 0;
    const bool closed = loop && n > 2;
    const std::size_t count = closed ? n + 1 : n;  // a closed line repeats its first point
    auto point = [&](std::size_t i) { return worldPoint(i % n); };

    // The full length is needed first, since width, colour and stretched texture all depend on the
    // fraction of it covered so far.
    float total = 0;
    for (std::size_t i = 1; i < count; ++i) total += glm::length(point(i) - point(i - 1));
    const glm::vec3 camPos = camera.transform().position();
    const glm::vec3 camFwd = camera.transform().forward();

    // Half-width offset at point i, at right angles to both the line and the view. The tangent
    // spans both neighbours, so adjoining segments share one edge and leave no gap at the corner;
    // on a closed line the neighbours wrap round the seam.
    auto side = [&](std::size_t i, float width) {
        glm::vec3 p = point(i);
        glm::vec3 prev = i > 0 ? point(i - 1) : (closed ? point(n - 1) : p);
        glm::vec3 next = i + 1 < count ? point(i + 1) : (closed ? point(1) : p);
        glm::vec3 tangent = next - prev;
        // Coinciding neighbours give no direction, and normalising would then divide by zero.
        if (glm::dot(tangent, tangent) < 1e-12f) tangent = glm::vec3(1, 0, 0);
        // An orthographic camera looks along one direction everywhere; a perspective one sees each
        // point along its own ray.
        glm::vec3 view = camera.orthographic ? -camFwd : camPos - p;
        glm::vec3 s = glm::cross(tangent, view);
        float l = glm::length(s);
        // A segment pointing straight at the camera has no visible side; any will do.
        s = l > 1e-9f ? s / l : glm::vec3(0, 1, 0);
        return s * (width * 0.5f);
    };

    std::uint32_t written = 0;
    float along = 0;
    glm::vec3 prevP = point(0);
    float t0 = 0;
    glm::vec3 s0 = side(0, startWidth);
    // Stops before a segment that would not fit whole, so nothing is written past max.
    for (std::size_t i = 1; i < count && written + 6 <= max; ++i) {
        glm::vec3 p = point(i);
        along += glm::length(p - prevP);
        // With width 0.1 to 0.3 and points 1 and 3 units apart, the middle point has t1 = 1/4 and
        // width 0.15. A line of zero length uses 1 to avoid dividing by zero.
        float t1 = total > 0 ? along / total : 1.0f;
        glm::vec3 s1 = side(i, startWidth + (endWidth - startWidth) * t1);
        glm::vec4 c0 = startColor + (endColor - startColor) * t0;
        glm::vec4 c1 = startColor + (endColor - startColor) * t1;
        // along already includes this segment, so its length is taken off again to get the tiled
        // coordinate at the segment's start.
        float u0 = textureMode == LineTextureMode::Stretch ? t0 : (along - glm::length(p - prevP));
        float u1 = textureMode == LineTextureMode::Stretch ? t1 : along;
        DynVertex a{prevP - s0, {u0, 0}, c0}, b{prevP + s0, {u0, 1}, c0};
        DynVertex c{p + s1, {u1, 1}, c1}, d{p - s1, {u1, 0}, c1};
        out[written++] = a;
        out[written++] = b;
        out[written++] = c;
        out[written++] = a;
        out[written++] = c;
        out[written++] = d;
        prevP = p;
        t0 = t1;
        s0 = s1;
    }
    return written;
}

}  // namespace platform::render
