#pragma once
// GPU objects of textures and meshes freed on the CPU side are queued here and deleted
// by the GL renderer at the start of its next frame, while its context is current. A
// texture that outlives the renderer (a cached font page) just forgets its handle.

#include <vector>

namespace platform::render::gpu {

struct Garbage {
    std::vector<unsigned> textures;
    std::vector<unsigned> framebuffers;
    std::vector<unsigned> renderbuffers;
    std::vector<unsigned> buffers;
    std::vector<unsigned> vertexArrays;
    bool contextAlive = false;
    // Bumped for every GL context: handles made under an older one are stale, never deleted.
    unsigned generation = 0;
    bool owns(unsigned objectGeneration) const { return contextAlive && objectGeneration == generation; }
};

Garbage& garbage();

}  // namespace platform::render::gpu
