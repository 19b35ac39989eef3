#pragma once
// The renderer backends: a System registered by the engine at order 100 whose render
// hook draws every camera and then the overlay pass, and clears the overlay. The GL
// backend draws to the window; the null backend (headless) records what it would draw.

#include <cstddef>
#include <cstdint>

#include "platform/core/system.h"

namespace platform::render {

struct FrameStats {
    int cameras = 0;
    int drawItems = 0;  // renderers drawn, over all cameras
    int drawCalls = 0;  // GL draw calls (null backend: batches it would issue)
    int particles = 0;  // particle quads
    std::size_t overlayQuads = 0;
};

class RenderBackend : public System {
public:
    RenderBackend();
    ~RenderBackend() override;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    virtual bool headless() const = 0;
    const FrameStats& lastFrame() const { return stats_; }
    std::int64_t framesRendered() const { return frames_; }

protected:
    FrameStats stats_;
    std::int64_t frames_ = 0;
};

// The backend alive now (the most recent one), or null.
RenderBackend* current();

}  // namespace platform::render
