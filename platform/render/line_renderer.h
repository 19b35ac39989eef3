#pragma once
// A polyline drawn as a camera-facing ribbon: width and colour interpolate from the
// first to the last point; the material's main texture runs along it, stretched once
// over the whole line or tiled once per world unit, then scaled and offset by the
// material's main texture scale/offset (a scrolling beam moves the offset).

#include <vector>

#include "platform/render/renderer.h"

namespace platform::render {

enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Renderer {
public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;  // false: positions are in the object's local space
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1};
    glm::vec4 endColor{1};
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n) { positions.resize(n > 0 ? static_cast<std::size_t>(n) : 0u); }
    void setPosition(int index, glm::vec3 p);  // out of range: logged, ignored
    glm::vec3 getPosition(int index) const;
    void setPositions(std::vector<glm::vec3> p) { positions = std::move(p); }
    void setWidth(float w) { startWidth = endWidth = w; }
    void setColors(glm::vec4 start, glm::vec4 end) {
        startColor = start;
        endColor = end;
    }

    Bounds bounds() const override;
    bool collect(const Camera& camera, DrawItem& item) override;
    std::uint32_t writeVertices(const Camera& camera, DynVertex* out, std::uint32_t max) override;

protected:
    const std::shared_ptr<Material>& defaultMaterial() const override { return Material::defaultLine(); }

private:
    glm::vec3 worldPoint(std::size_t i) const;
};

}  // namespace platform::render
