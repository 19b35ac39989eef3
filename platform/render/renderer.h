#pragma once
// Renderer components: what a camera draws. Each enabled renderer on an active object
// gives the frame one draw item per camera that sees it (its layer is in the camera's
// culling mask and its world bounds touch the view). Mesh renderers draw a mesh with
// a material; the 2D kinds (sprites, lines, particles) write camera-facing vertices.
//
// Materials: `sharedMaterial` is the material asset that may be shared by many
// renderers. material() returns this renderer's own copy, made from the shared one
// on first use and used from then on (the usual engine rule: editing it changes this
// renderer only). Assigning another sharedMaterial later replaces the copy.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform::render {

class Camera;
class Renderer;

// A vertex of 2D geometry, in world space.
struct DynVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

struct DrawItem {
    Renderer* renderer = nullptr;
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;        // null: 2D geometry from renderer->writeVertices
    const Texture* texture = nullptr;  // replaces the material's main texture when set
    glm::mat4 model{1};                // mesh draws
    glm::vec4 tint{1};                 // multiplies the material colour (mesh draws)
    int queue = 0;
    int sortingOrder = 0;
    float distance = 0;             // from the camera, for back-to-front sorting
    std::uint32_t vertexCount = 0;  // 2D geometry: vertices writeVertices will write
    std::uint64_t sequence = 0;     // renderer creation order: stable ties
};

class Renderer : public Component {
public:
    ~Renderer() override;

    // Scene data. Null: the default material of this renderer's kind.
    std::shared_ptr<Material> sharedMaterial;
    int sortingOrder = 0;  // transparent items: higher draws later (on top)

    Material& material();
    void setMaterial(std::shared_ptr<Material> m) { sharedMaterial = std::move(m); }
    // The material drawn with (sharedMaterial, or the kind's default).
    const Material& drawMaterial() const;

    // Axis-aligned world bounds of what is drawn.
    virtual Bounds bounds() const = 0;
    // True when some camera drew it in the last rendered frame.
    bool isVisible() const;

    // Frame building (backends): fills `item` for `camera`; false when there is nothing to draw.
    virtual bool collect(const Camera& camera, DrawItem& item);
    // 2D kinds: writes item.vertexCount vertices (triangle list) facing `camera`.
    virtual std::uint32_t writeVertices(const Camera& camera, DynVertex* out, std::uint32_t max);

    void markDrawn(std::int64_t frame) { drawnFrame_ = frame; }
    std::uint64_t sequence() const { return sequence_; }

protected:
    void onEnable() override;
    void onDisable() override;
    virtual const std::shared_ptr<Material>& defaultMaterial() const { return Material::defaultLit(); }

private:
    const Material* ownCopy_ = nullptr;
    std::uint64_t sequence_ = 0;
    std::int64_t drawnFrame_ = -100;
};

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;  // scene data; null draws nothing

    Bounds bounds() const override;
    bool collect(const Camera& camera, DrawItem& item) override;
};

}  // namespace platform::render
