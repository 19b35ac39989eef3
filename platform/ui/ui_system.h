#pragma once
// The canvas pass. layout() sorts the enabled root canvases and fits them to the screen; it
// runs at two fixed points of the frame: at the start of the pointer step (the pointer
// router calls it, so raycasts see this frame's screen) and in this system's render hook,
// before it fills the render overlay with the canvases' graphics in sort order (so what
// update changed is drawn this frame). Queries never lay out. Installed by the first
// Canvas that wakes.

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/system.h"
#include "platform/render/overlay.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class Canvas;

class UiSystem : public System {
public:
    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    // Sorts the root canvases (not nested in another) into draw order and refreshes each
    // for the screen.
    void layout();
    // The root canvases in draw order, as the last layout() left them.
    [[nodiscard]] const std::vector<Canvas*>& canvases() const { return sorted_; }

    // Lays the canvases out and draws them into `out` (the render overlay in the frame).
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
