#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace platform::ui {

void UiSystem::add(Canvas& canvas) {
    for (auto& r : registered_)
        if (r.get() == &canvas) return;
    registered_.emplace_back(&canvas);
}

void UiSystem::remove(Canvas& canvas) {
    std::erase_if(registered_, [&](const Ref<Canvas>& r) { return !r || r.get() == &canvas; });
    // Disabled or destroyed: out of the laid-out list at once, so it never holds a canvas
    // that is gone.
    std::erase(sorted_, &canvas);
}

void UiSystem::layout() {
    sorted_.clear();
    std::erase_if(registered_, [](const Ref<Canvas>& r) { return !r; });
    for (auto& r : registered_) {
        Canvas* c = r.get();
        if (!c->isActiveAndEnabled()) continue;
        // A canvas inside another draws as part of it.
        GameObject* parent = c->gameObject().parentObject();
        bool nested = false;
        for (GameObject* g = parent; g && !nested; g = g->parentObject())
            if (auto* outer = g->getComponent<Canvas>(); outer && outer->enabled()) nested = true;
        if (nested) continue;
        sorted_.push_back(c);
    }
    // Insertion sort: stable, in place (std::stable_sort takes a heap buffer every call) and
    // quick for the handful of canvases a scene has.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex() < b->creationIndex();
    };
    for (std::size_t i = 1; i < sorted_.size(); ++i) {
        Canvas* c = sorted_[i];
        std::size_t j = i;
        for (; j > 0 && before(c, sorted_[j - 1]); --j) sorted_[j] = sorted_[j - 1];
        sorted_[j] = c;
    }
    for (Canvas* c : sorted_) c->refresh();
}

void UiSystem::beginFrame() {
    render::overlay().clear();
}

void UiSystem::render() {
    draw(render::overlay());
}

void UiSystem::draw(render::OverlayList& out) {
    layout();
    for (Canvas* c : sorted_) drawObject(c->gameObject(), *c, c->pixelsPerUnit(), 1.0f, out);
}

void UiSystem::drawObject(GameObject& object, Canvas& canvas, float pixelScale, float alpha,
                          render::OverlayList& out) {
    if (!object.activeInHierarchy() || object.destroyPending()) return;
    for (auto& comp : object.components()) {
        if (!comp->enabled() || comp->destroyPending()) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(comp.get())) alpha *= group->alpha;
    }
    if (alpha <= 0) return;  // a faded-out group hides its whole subtree
    const bool overlay = canvas.eventCamera() == nullptr;
    {
        for (auto& comp : object.components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || !g->enabled() || g->destroyPending()) continue;
            if (!dynamic_cast<RectTransform*>(&object.transform())) continue;
            glm::vec4 mul = g->tint();
            mul.a *= alpha;
            if (mul.a <= 0 || g->color.a <= 0) continue;
            mesh_.clear();
            g->populate(mesh_, pixelScale);
            const glm::mat4& m = object.transform().localToWorldMatrix();
            auto& verts = mesh_.vertices();
            for (auto& v : verts) {
                glm::vec3 world(m * glm::vec4(v.pos, 0, 1));
                v.pos = canvas.toScreen(world);
                v.color *= mul;
            }
            if (g->snapsToPixels() && overlay) {
                // Glyphs are rasterized at screen size: land each one on whole pixels.
                for (const auto& b : mesh_.batches()) {
                    if (b.triangles) continue;
                    for (std::size_t i = b.first; i + 4 <= b.first + b.count; i += 4) {
                        glm::vec2 shift = glm::round(verts[i].pos) - verts[i].pos;
                        for (std::size_t k = i; k < i + 4; ++k) verts[k].pos += shift;
                    }
                }
            }
            for (const auto& b : mesh_.batches()) {
                if (b.triangles) {
                    out.addTriangles(b.texture,
                                     std::span<const render::OverlayVertex>(verts.data() + b.first, b.count));
                } else {
                    for (std::size_t i = 0; i < b.count; i += 4)
                        out.addQuad(b.texture, verts.data() + b.first + i);
                }
            }
        }
    }
    for (int i = 0; i < object.childCount(); ++i)
        drawObject(*object.childAt(i), canvas, pixelScale, alpha, out);
}

}  // namespace platform::ui
