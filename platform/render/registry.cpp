/*
 * Keeps flat lists of non-owning pointers to the cameras, renderers and lights that have joined,
 * so each must be removed before it is destroyed. The registry itself lives in its World as a
 * system, and cameras() puts its list in drawing order whenever it is asked.
 */
#include "platform/render/registry.h"
#include "platform/core/system_order.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace platform::render {

namespace {

template <class T>
void addOnce(std::vector<T*>& v, T& item) {
    // Adding twice is harmless, which keeps one removal enough to take an item out.
    if (std::find(v.begin(), v.end(), &item) == v.end()) v.push_back(&item);
}
template <class T>
void removeItem(std::vector<T*>& v, T& item) {
    auto it = std::find(v.begin(), v.end(), &item);
    // Erasing shifts the later items down and so keeps their order.
    if (it != v.end()) v.erase(it);
}
}  // namespace

RenderRegistry* RenderRegistry::current() {
    World* w = World::tryCurrent();
    return w ? &of(*w) : nullptr;
}

RenderRegistry& RenderRegistry::of(World& world) {
    return world.ensureSystem<RenderRegistry>(systemOrder::kRenderRegistry);
}

void RenderRegistry::add(Camera& c) {
    addOnce(cameras_, c);
}
void RenderRegistry::remove(Camera& c) {
    removeItem(cameras_, c);
}
void RenderRegistry::add(Renderer& r) {
    addOnce(renderers_, r);
}
void RenderRegistry::remove(Renderer& r) {
    removeItem(renderers_, r);
}
void RenderRegistry::add(Light& l) {
    addOnce(lights_, l);
}
void RenderRegistry::remove(Light& l) {
    removeItem(lights_, l);
}

const std::vector<Camera*>& RenderRegistry::cameras() {
    // Depth can change at run time; an insertion sort of a handful of cameras is free
    // and keeps equal depths in creation order.
    for (std::size_t i = 1; i < cameras_.size(); ++i) {
        Camera* c = cameras_[i];
        std::size_t j = i;
        auto before = [](const Camera* a, const Camera* b) {
            return a->depth < b->depth || (a->depth == b->depth && a->sequence() < b->sequence());
        };
        // Depths 0, 2, 1 move only the last camera, one place forward. An already sorted list
        // costs one comparison per camera.
        while (j > 0 && before(c, cameras_[j - 1])) {
            cameras_[j] = cameras_[j - 1];
            --j;
        }
        cameras_[j] = c;
    }
    return cameras_;
}

}  // namespace platform::render
