#pragma once
// The canvas pass: every frame, before the renderer draws (order 95), it lays the canvases
// out for the current screen and fills the render overlay with their graphics, in sort order.
// Installed by the first Canvas that wakes.

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/system.h"
#include "platform/render/overlay.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class Canvas;

class UiSystem : public System {
public:
    static constexpr int kOrder = 95;

    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    // Root canvases (not nested in another) in draw order, refreshed for the screen.
    const std::vector<Canvas*>& canvases();

    // Draws every canvas into `out` (the render overlay in the frame).
    void draw(render::OverlayList& out);
    // Starts each frame with an empty overlay even when no renderer consumes it (bare
    // worlds, tests), so it never grows without bound.
    void beginFrame() override;
    void render() override;

private:
    void drawObject(GameObject& object, Canvas& canvas, float pixelScale, float alpha,
                    render::OverlayList& out);
    std::vector<Ref<Canvas>> registered_;
    std::vector<Canvas*> sorted_;
    UiMesh mesh_;
};

}  // namespace platform::ui
