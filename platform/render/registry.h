#pragma once
// What the renderers draw: the enabled cameras, renderers and lights of one World, kept
// by the components themselves (they join in onEnable and leave in onDisable), so a
// frame walks flat lists instead of the object tree and allocates nothing.

#include <cstdint>
#include <vector>

#include "platform/core/system.h"

namespace platform {
class World;
}

namespace platform::render {

class Camera;
class Renderer;
class Light;

class RenderRegistry : public System {
public:
    // The registry of the current World (installed on first use); null without a World.
    static RenderRegistry* current();
    static RenderRegistry& of(World& world);

    void add(Camera& c);
    void remove(Camera& c);
    void add(Renderer& r);
    void remove(Renderer& r);
    void add(Light& l);
    void remove(Light& l);

    // Cameras sorted by depth, then creation order.
    const std::vector<Camera*>& cameras();
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }

    std::uint64_t nextSequence() { return ++sequence_; }

private:
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::uint64_t sequence_ = 0;
};

}  // namespace platform::render
