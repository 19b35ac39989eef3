#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/display.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

namespace platform::ui {

namespace {

// How a canvas meets the screen this frame: everything its points' screen positions
// depend on besides their own pose.
std::uint64_t mappingOf(const render::Camera* camera) {
    MeshKey k;
    k.add(camera);
    k.add(Display::size());
    if (camera) {
        k.add(camera->viewProjection());
        k.add(camera->pixelRect());
    }
    return k.value();
}

}  // namespace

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
    std::erase_if(trees_, [&](const Tree& t) { return t.canvas == &canvas; });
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

// ---- the flattened trees ----------------------------------------------------------------

UiSystem::Tree& UiSystem::treeFor(Canvas& canvas) {
    for (Tree& t : trees_)
        if (t.canvas == &canvas) return t;
    Tree& t = trees_.emplace_back();
    t.canvas = &canvas;
    return t;
}

void UiSystem::flatten(Tree& tree) {
    const std::uint64_t now = tree.canvas->gameObject().scene().world().hierarchyVersion();
    if (tree.flattened && tree.hierarchy == now) return;
    // The kept meshes outlive the walk: a graphic found again gets its own back. Its mesh
    // is a function of what build() compares, so even a new graphic at a freed one's
    // address cannot be drawn from a stale mesh.
    for (Item& item : tree.items) spareItems_.push_back(std::move(item));
    tree.items.clear();
    tree.groups.clear();
    std::sort(spareItems_.begin(), spareItems_.end(),
              [](const Item& a, const Item& b) { return a.graphic < b.graphic; });
    flattenObject(tree.canvas->gameObject(), -1, tree);
    tree.hierarchy = now;
    tree.flattened = true;
    spareItems_.clear();  // what the walk did not find again is gone
}

void UiSystem::flattenObject(GameObject& object, int group, Tree& tree) {
    if (!object.activeInHierarchy() || object.destroyPending()) return;
    const auto& comps = object.components();
    const int above = group;
    for (auto& comp : comps) {
        auto* g = dynamic_cast<CanvasGroup*>(comp.get());
        if (!g || !g->enabled()) continue;
        tree.groups.push_back({g, group, !g->destroyPending(), false});
        group = static_cast<int>(tree.groups.size()) - 1;
    }
    if (group != above) tree.groups[static_cast<std::size_t>(group)].endsObject = true;
    if (auto* rt = dynamic_cast<RectTransform*>(&object.transform())) {
        for (auto& comp : comps) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || !g->enabled() || g->destroyPending()) continue;
            Item item;
            auto it = std::lower_bound(spareItems_.begin(), spareItems_.end(), g,
                                       [](const Item& a, const Graphic* p) { return a.graphic < p; });
            if (it != spareItems_.end() && it->graphic == g) {
                item = std::move(*it);  // (a graphic is in a tree once: it is not asked for again)
            }
            item.graphic = g;
            item.rect = rt;
            item.object = &object;
            item.group = group;
            item.hasInverse = false;
            tree.items.push_back(std::move(item));
        }
    }
    for (int i = 0; i < object.childCount(); ++i) flattenObject(*object.childAt(i), group, tree);
}

void UiSystem::evaluateGroups(Tree& tree) {
    for (Group& g : tree.groups) {
        const Group* up = g.parent >= 0 ? &tree.groups[static_cast<std::size_t>(g.parent)] : nullptr;
        g.alpha = (up ? up->alpha : 1.0f) * (g.countsAlpha ? g.group->alpha : 1.0f);
        g.hidden = (up && up->hidden) || (g.endsObject && g.alpha <= 0);
        g.blocked = (up && up->blocked) || !g.group->blocksRaycasts;
    }
}

// ---- drawing ----------------------------------------------------------------------------

void UiSystem::draw(render::OverlayList& out) {
    layout();
    stats_ = {};
    for (Canvas* c : sorted_) {
        Tree& tree = treeFor(*c);
        flatten(tree);
        drawTree(tree, out);
    }
}

void UiSystem::drawTree(Tree& tree, render::OverlayList& out) {
    Canvas& canvas = *tree.canvas;
    evaluateGroups(tree);
    const float pixelScale = canvas.pixelsPerUnit();
    const render::Camera* camera = canvas.eventCamera();
    const bool overlay = camera == nullptr;
    const std::uint64_t mapping = mappingOf(camera);
    for (Item& item : tree.items) {
        const Group* group = item.group >= 0 ? &tree.groups[static_cast<std::size_t>(item.group)] : nullptr;
        if (group && group->hidden) continue;  // a faded-out group hides its whole subtree
        Graphic& g = *item.graphic;
        glm::vec4 mul = g.tint();
        mul.a *= group ? group->alpha : 1.0f;
        if (mul.a <= 0 || g.color.a <= 0) continue;
        ++stats_.graphics;
        std::uint64_t key = 0;
        const bool keyed = g.meshKey(key);
        const glm::mat4& matrix = item.rect->localToWorldMatrix();
        const Rect area = item.rect->rect();
        if (!item.built || !keyed || key != item.key || mapping != item.mapping || mul != item.mul ||
            g.color != item.color || pixelScale != item.pixelScale || area != item.area ||
            matrix != item.matrix) {
            item.key = key;
            item.mapping = mapping;
            item.mul = mul;
            item.color = g.color;
            item.pixelScale = pixelScale;
            item.area = area;
            item.matrix = matrix;
            build(item, canvas, pixelScale, overlay);
            item.built = true;
            ++stats_.rebuilt;
        }
        // Quads were kept as their two triangles: one copy per run, as addQuad would add them.
        for (const Item::Run& r : item.runs)
            out.addTriangles(r.texture,
                             std::span<const render::OverlayVertex>(item.vertices.data() + r.first, r.count));
    }
}

void UiSystem::build(Item& item, Canvas& canvas, float pixelScale, bool overlay) {
    Graphic& g = *item.graphic;
    mesh_.clear();
    g.populate(mesh_, pixelScale);
    const glm::mat4& m = item.matrix;
    auto& verts = mesh_.vertices();
    for (auto& v : verts) {
        glm::vec3 world(m * glm::vec4(v.pos, 0, 1));
        v.pos = canvas.toScreen(world);
        v.color *= item.mul;
    }
    if (g.snapsToPixels() && overlay) {
        // Glyphs are rasterized at screen size: land each one on whole pixels.
        for (const auto& b : mesh_.batches()) {
            if (b.triangles) continue;
            for (std::size_t i = b.first; i + 4 <= b.first + b.count; i += 4) {
                glm::vec2 shift = glm::round(verts[i].pos) - verts[i].pos;
                for (std::size_t k = i; k < i + 4; ++k) verts[k].pos += shift;
            }
        }
    }
    item.vertices.clear();
    item.runs.clear();
    for (const auto& b : mesh_.batches()) {
        const std::size_t first = item.vertices.size();
        if (b.triangles) {
            item.vertices.insert(item.vertices.end(), verts.begin() + static_cast<std::ptrdiff_t>(b.first),
                                 verts.begin() + static_cast<std::ptrdiff_t>(b.first + b.count));
        } else {
            // bl, br, tr, tl -> (bl, br, tr) (bl, tr, tl): OverlayList::addQuad's order.
            for (std::size_t i = b.first; i + 4 <= b.first + b.count; i += 4) {
                const render::OverlayVertex* q = verts.data() + i;
                for (int k : {0, 1, 2, 0, 2, 3}) item.vertices.push_back(q[k]);
            }
        }
        item.runs.push_back({b.texture, first, item.vertices.size() - first});
    }
}

// ---- raycasts ---------------------------------------------------------------------------

RaycastResult UiSystem::raycast(glm::vec2 screen) {
    for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it) {
        Canvas& canvas = **it;
        Tree& tree = treeFor(canvas);
        flatten(tree);
        evaluateGroups(tree);
        const render::Camera* camera = canvas.eventCamera();
        const ScreenRay ray = screenRay(screen, camera);
        // Children draw over their parent and later siblings over earlier ones: the draw
        // order backwards.
        for (auto item = tree.items.rbegin(); item != tree.items.rend(); ++item) {
            if (item->group >= 0 && tree.groups[static_cast<std::size_t>(item->group)].blocked) continue;
            Graphic& g = *item->graphic;
            if (!g.raycastTarget) continue;
            // The screen point on the rectangle's plane, in its local units (as
            // RectTransform::screenPointToLocalPoint finds it, with the inverse kept).
            const RectTransform& rt = *item->rect;
            const glm::mat4& m = rt.localToWorldMatrix();
            const glm::vec3 origin(m[3]);
            const glm::vec3 normal = glm::normalize(rt.rotation() * glm::vec3(0, 0, 1));
            const float denom = glm::dot(ray.direction, normal);
            if (std::abs(denom) < 1e-8f) continue;
            const float t = glm::dot(origin - ray.origin, normal) / denom;
            if (camera && t < 0) continue;
            if (!item->hasInverse || item->inverseOf != m) {
                item->inverse = glm::inverse(m);
                item->inverseOf = m;
                item->hasInverse = true;
            }
            const glm::vec3 hit = ray.origin + ray.direction * t;
            const glm::vec4 l = item->inverse * glm::vec4(hit, 1);
            const glm::vec2 local{l.x, l.y};
            if (!rt.rect().contains(local) || !g.raycastLocal(local)) continue;
            RaycastResult r;
            r.gameObject = item->object;
            r.graphic = &g;
            r.canvas = &canvas;
            r.screenPosition = screen;
            return r;
        }
    }
    return {};
}

}  // namespace platform::ui
