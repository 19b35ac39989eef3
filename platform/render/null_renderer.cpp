/*
 * Draws nothing, but walks each drawing camera's sorted draw list and keeps what a test may want
 * to ask about. render() refills the per-camera records, the statistics and a copy of the overlay,
 * then empties the shared overlay list for the next frame. The query methods read only those
 * records, so they describe the latest render() call until the next one.
 */
#include "platform/render/null_renderer.h"

#include "platform/core/game_object.h"
#include "platform/render/frame.h"
#include "platform/render/particle_system.h"
#include "platform/render/registry.h"

namespace platform::render {

void NullRenderer::render() {
    stats_ = {};
    cameraCount_ = 0;
    if (RenderRegistry* reg = RenderRegistry::current()) {
        for (Camera* cam : reg->cameras()) {
            if (!cameraDraws(*cam)) continue;
            buildDrawList(*cam, reg->renderers(), scratch_);
            // Records from earlier frames are reused with their draw storage, so entries past
            // cameraCount_ are stale and every reader must stop at that count. Growing comes
            // before taking the reference, since it may move the records.
            if (cameraCount_ == cameras_.size()) cameras_.emplace_back();
            CameraDraws& rec = cameras_[cameraCount_++];
            rec.camera = cam;
            rec.draws.clear();
            // The calls the GL backend makes: opaque equal meshes instance together,
            // transparent meshes go one by one, consecutive 2D geometry of one material
            // and texture merges; a sky clear is one more.
            if (cam->clearFlags == ClearFlags::Skybox) ++stats_.drawCalls;
            const DrawItem* last = nullptr;
            for (const DrawItem& it : scratch_) {
                it.renderer->markDrawn(frames_);
                rec.draws.push_back({it.renderer, it.material, it.queue, it.sortingOrder, it.distance,
                                     it.mesh != nullptr, it.vertexCount});
                const bool transparent = it.queue >= RenderQueue::kFirstTransparent;
                bool joins = false;
                // Only the directly preceding item can be joined. Opaque meshes A, A, B with one
                // material and texture make two calls; the same three transparent make three.
                if (last && last->material == it.material && last->texture == it.texture) {
                    if (it.mesh)
                        joins = !transparent && last->mesh == it.mesh;
                    else
                        joins = !last->mesh;
                }
                if (!joins) ++stats_.drawCalls;
                last = &it;
                if (!it.mesh && dynamic_cast<const ParticleSystem*>(it.renderer))
                    stats_.particles += static_cast<int>(it.vertexCount / 6);
            }
            stats_.drawItems += static_cast<int>(scratch_.size());
            ++stats_.cameras;
        }
    }
    OverlayList& list = overlay();
    // The copy has to come before list.clear(). Batch offsets stay valid because they are indices
    // into the vertices copied with them.
    overlayVertices_.assign(list.vertices().begin(), list.vertices().end());
    overlayBatches_.assign(list.batches().begin(), list.batches().end());
    overlayQuads_ = list.quadCount();
    stats_.overlayQuads = overlayQuads_;
    stats_.drawCalls += static_cast<int>(overlayBatches_.size());
    list.clear();
    // Counted up last, so markDrawn() got the same frame number from all cameras of this frame.
    ++frames_;
}

int NullRenderer::drawCount(const Camera* camera) const {
    int n = 0;
    for (std::size_t i = 0; i < cameraCount_; ++i)
        if (!camera || cameras_[i].camera.get() == camera) n += static_cast<int>(cameras_[i].draws.size());
    return n;
}

bool NullRenderer::drew(std::string_view objectName, const Camera* camera) const {
    for (std::size_t i = 0; i < cameraCount_; ++i) {
        if (camera && cameras_[i].camera.get() != camera) continue;
        for (const Draw& d : cameras_[i].draws)
            if (Renderer* r = d.renderer.get(); r && r->gameObject().name() == objectName) return true;
    }
    return false;
}

// Gives one entry per draw, with a placeholder for a vanished renderer, so positions still match
// the recorded order.
std::vector<std::string> NullRenderer::drawnNames(const Camera* camera) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < cameraCount_; ++i) {
        if (camera && cameras_[i].camera.get() != camera) continue;
        for (const Draw& d : cameras_[i].draws)
            out.push_back(d.renderer ? d.renderer->gameObject().name() : std::string("<destroyed>"));
    }
    return out;
}

}  // namespace platform::render
