/*
 * Collects a graphic's vertices into runs that share a texture and a topology, finds the
 * RectTransform and the canvas a graphic depends on, and computes its fading tint. The tint is
 * worked out from the clock whenever it is read, so a fade needs no update per frame.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/game_object.h"
#include "platform/log.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"

namespace platform::ui {

// Call it after the vertices are pushed: a new batch starts at the size minus `added`, so 4
// vertices pushed onto 8 start at 8. Only the last batch can grow, which keeps the drawing order.
void UiMesh::extend(const render::Texture* texture, bool triangles, std::size_t added) {
    if (!batches_.empty() && batches_.back().texture == texture && batches_.back().triangles == triangles) {
        batches_.back().count += added;
        return;
    }
    batches_.push_back({texture, triangles, vertices_.size() - added, added});
}

void UiMesh::addQuad(const render::Texture* texture, glm::vec2 min, glm::vec2 max, glm::vec4 uv,
                     glm::vec4 color) {
    vertices_.push_back({{min.x, min.y}, {uv.x, uv.y}, color});
    vertices_.push_back({{max.x, min.y}, {uv.z, uv.y}, color});
    vertices_.push_back({{max.x, max.y}, {uv.z, uv.w}, color});
    vertices_.push_back({{min.x, max.y}, {uv.x, uv.w}, color});
    extend(texture, false, 4);
}

void UiMesh::addQuad(const render::Texture* texture, const render::OverlayVertex v[4]) {
    for (int i = 0; i < 4; ++i) vertices_.push_back(v[i]);
    extend(texture, false, 4);
}

void UiMesh::addTriangle(const render::Texture* texture, const render::OverlayVertex& a,
                         const render::OverlayVertex& b, const render::OverlayVertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    extend(texture, true, 3);
}

RectTransform& Graphic::rectTransform() const {
    auto* r = dynamic_cast<RectTransform*>(&transform());
    if (!r) {
        log::error("'{}': a UI graphic needs a RectTransform; create the object with ui::uiObject()", name());
        std::abort();
    }
    return *r;
}

Canvas* Graphic::canvas() const {
    for (GameObject* g = &gameObject(); g; g = g->parentObject()) {
        if (auto* c = g->getComponent<Canvas>(); c && c->enabled()) return c;
    }
    return nullptr;
}

glm::vec4 Graphic::tint() const {
    if (tintDuration_ <= 0) return tintTo_;
    float t = static_cast<float>((Time::unscaledTime() - tintStart_) / tintDuration_);
    if (t >= 1) return tintTo_;
    return tintFrom_ + (tintTo_ - tintFrom_) * std::max(0.0f, t);
}

// Asking again for the current target changes nothing, so a running fade is not restarted. A new
// target fades from the tint shown now, which must be read before tintTo_ is replaced.
void Graphic::crossFadeColor(glm::vec4 target, float duration) {
    if (target == tintTo_) return;
    tintFrom_ = tint();
    tintTo_ = target;
    tintStart_ = Time::unscaledTime();
    tintDuration_ = std::max(0.0f, duration);
}

void Graphic::crossFadeAlpha(float alpha, float duration) {
    glm::vec4 t = tintTo_;
    t.a = alpha;
    crossFadeColor(t, duration);
}

}  // namespace platform::ui
