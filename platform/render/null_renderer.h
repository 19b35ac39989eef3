#pragma once
// The headless backend: builds every camera's draw list exactly as the GL backend
// would and records it, with the overlay pass, for tests: what each camera drew, in
// order, and the last frame's overlay quads. Nothing touches a GPU.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/render/backend.h"
#include "platform/render/camera.h"
#include "platform/render/overlay.h"
#include "platform/render/renderer.h"

namespace platform::render {

class NullRenderer : public RenderBackend {
public:
    struct Draw {
        Ref<Renderer> renderer;
        const Material* material;
        int queue;
        int sortingOrder;
        float distance;
        bool mesh;
        std::uint32_t vertexCount;
    };
    struct CameraDraws {
        Ref<Camera> camera;
        std::vector<Draw> draws;
    };

    bool headless() const override { return true; }
    void render() override;

    // The last rendered frame, cameras in drawing order.
    std::span<const CameraDraws> cameras() const { return {cameras_.data(), cameraCount_}; }
    std::size_t cameraCount() const { return cameraCount_; }
    // Draws of the camera (null: of every camera).
    int drawCount(const Camera* camera = nullptr) const;
    // Was an object of this name drawn (by `camera`, or by any)?
    bool drew(std::string_view objectName, const Camera* camera = nullptr) const;
    // Object names in drawing order (for a test's messages; allocates).
    std::vector<std::string> drawnNames(const Camera* camera = nullptr) const;

    std::size_t overlayQuadCount() const { return overlayQuads_; }
    const std::vector<OverlayVertex>& overlayVertices() const { return overlayVertices_; }
    const std::vector<OverlayList::Batch>& overlayBatches() const { return overlayBatches_; }

private:
    std::vector<CameraDraws> cameras_;  // grows, never shrinks: cameraCount_ in use
    std::size_t cameraCount_ = 0;
    std::vector<DrawItem> scratch_;
    std::vector<OverlayVertex> overlayVertices_;
    std::vector<OverlayList::Batch> overlayBatches_;
    std::size_t overlayQuads_ = 0;
};

}  // namespace platform::render
