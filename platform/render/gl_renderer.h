#pragma once
// The OpenGL 3.3 core backend (through libepoxy). Created by the engine after its
// window and GL context exist and are current; draws every frame:
//   1 cameras with a render texture, then window cameras, each in depth order:
//     clear per the camera, opaque queues (instanced batches by material and mesh),
//     then transparent queues back to front (2D geometry merged per material);
//   2 the overlay pass in window pixels.
// The 3D pass draws into an offscreen target when the quality level asks for MSAA or
// a lower resolution, and is resolved/scaled into the window before the overlay.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/backend.h"
#include "platform/render/renderer.h"

namespace platform::render {

class Camera;
class Texture;
class RenderTexture;
struct OverlayVertex;

// One instanced mesh draw's data: the model matrix and its normal matrix (inverse
// transpose, worked out on the CPU so the vertex shader inverts nothing per vertex).
struct GlInstance {
    glm::mat4 model;
    glm::vec3 normal[3];
};

class GlRenderer : public RenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;

    bool headless() const override { return false; }
    // False when the shaders did not build (logged); the renderer then draws nothing.
    bool ok() const { return ok_; }
    void render() override;

    // The window's current pixels, RGBA rows top row first (reads the back buffer).
    std::vector<std::uint8_t> readPixels(glm::ivec2& size) const;

private:
    struct Batch {
        const Material* material;
        const Mesh* mesh;  // null: 2D vertices
        const Texture* texture;
        std::uint32_t first;  // instance index or first vertex
        std::uint32_t count;  // instances or vertices
    };
    struct Program {
        unsigned id = 0;
        int viewProj = -1, camPos = -1, color = -1, emission = -1, texST = -1, tex = -1, lit = -1,
            vertexColor = -1, dissolve = -1, dissolveAmount = -1, edgeColor = -1, edgeWidth = -1, gloss = -1,
            lightDir = -1, lightColor = -1, ambient = -1, fogMode = -1, fogParams = -1, fogColor = -1,
            perPixel = -1;
    };

    bool buildPrograms();
    void drainGarbage();
    void drawCamera(Camera& camera, glm::ivec2 windowTarget, unsigned windowFbo);
    void clearCamera(const Camera& camera, glm::vec4 viewport);
    void drawList(const Camera& camera);
    void drawOverlay(glm::ivec2 window);
    void drawScreenQuad(glm::vec4 rect, glm::vec4 bottom, glm::vec4 top, glm::ivec2 target);
    void bindTexture(const Texture* texture, bool repeat);
    bool uploadMesh(const Mesh& mesh);
    bool prepareRenderTexture(RenderTexture& rt);
    void ensureSceneTarget(glm::ivec2 size, int samples);
    void applyMaterial(const Material& m, const Texture* texture);

    bool ok_ = false;
    unsigned generation_ = 0;
    Program scene_;
    unsigned overlayProgram_ = 0;
    int overlayScreen_ = -1, overlayTex_ = -1;

    unsigned instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    unsigned dynVao_ = 0, dynVbo_ = 0;
    std::size_t dynCapacity_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0;
    std::size_t overlayCapacity_ = 0;

    // Offscreen 3D target (MSAA / resolution scale) and its resolve target.
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    unsigned resolveFbo_ = 0, resolveColor_ = 0;
    glm::ivec2 sceneSize_{0, 0};
    int sceneSamples_ = -1;

    std::vector<DrawItem> items_;
    std::vector<Batch> batches_;
    std::vector<GlInstance> instances_;
    std::vector<DynVertex> dynVertices_;
    std::vector<Camera*> order_;
    const Material* boundMaterial_ = nullptr;
    const Texture* boundTexture_ = nullptr;
};

}  // namespace platform::render
