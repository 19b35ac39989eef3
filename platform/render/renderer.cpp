/*
 * Ties renderers to their world's registry and answers what a backend asks while building a frame.
 * Enabling adds a renderer to the registry and disabling removes it. In between, collect() fills a
 * draw item, and the base version declines, so a kind that doesn't override it draws nothing.
 */
#include "platform/render/renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/backend.h"
#include "platform/render/camera.h"
#include "platform/render/registry.h"

namespace platform::render {

Renderer::~Renderer() = default;

Material& Renderer::material() {
    // The raw pointer is only compared, never followed: after another sharedMaterial is assigned
    // the addresses differ and the next call clones again.
    if (!sharedMaterial || sharedMaterial.get() != ownCopy_) {
        const std::shared_ptr<Material>& source = sharedMaterial ? sharedMaterial : defaultMaterial();
        sharedMaterial = source->clone();
        ownCopy_ = sharedMaterial.get();
    }
    return *sharedMaterial;
}

const Material& Renderer::drawMaterial() const {
    return sharedMaterial ? *sharedMaterial : *defaultMaterial();
}

bool Renderer::isVisible() const {
    // Backends mark items with the number of the frame they are drawing, then count it.
    RenderBackend* b = current();
    // While frame 5 is the latest finished, framesRendered() is 6, so a mark of 5 passes and 4
    // doesn't.
    return b && drawnFrame_ >= 0 && drawnFrame_ == b->framesRendered() - 1;
}

void Renderer::onEnable() {
    RenderRegistry& reg = RenderRegistry::of(gameObject().scene().world());
    // Zero means unnumbered; a re-enabled renderer keeps its first number, so ties sort as before.
    if (sequence_ == 0) sequence_ = reg.nextSequence();
    reg.add(*this);
}

void Renderer::onDisable() {
    RenderRegistry::of(gameObject().scene().world()).remove(*this);
}

bool Renderer::collect(const Camera&, DrawItem&) {
    return false;
}
std::uint32_t Renderer::writeVertices(const Camera&, DynVertex*, std::uint32_t) {
    return 0;
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return {transform().position(), glm::vec3(0)};
    return mesh->bounds().transformed(transform().localToWorldMatrix());
}

bool MeshRenderer::collect(const Camera&, DrawItem& item) {
    if (!mesh || mesh->indices.empty()) return false;
    item.mesh = mesh.get();
    item.model = transform().localToWorldMatrix();
    return true;
}

}  // namespace platform::render
