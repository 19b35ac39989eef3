#pragma once
// Canvas: the root of a UI tree and how it meets the screen.
//
//   ScreenSpaceOverlay  drawn over every camera; its world units are screen pixels.
//   ScreenSpaceCamera   placed `planeDistance` in front of `worldCamera`, filling its view
//                       (no camera: behaves as an overlay).
//   WorldSpace          a rectangle in the scene, sized by the scene; events use `worldCamera`
//                       (or the main camera).
// Screen-space canvases scale with the screen from `referenceResolution`, matching the shorter
// side (a 1920x1080 screen draws the 1280x720 layout at 1.5x; portrait 1080x1920 gives a
// 720-unit-wide canvas), or keep a constant `scaleFactor`.
// Canvases draw in ascending `sortingOrder` (ties: the one created first draws first); the
// topmost takes pointer events first. A Canvas below another canvas draws as part of the outer
// one, in hierarchy order (its own render mode and sort order are not used).
//
// The first Canvas to wake installs the UI systems: the event system (pointer events, frame
// step 4) and the canvas pass that fills the render overlay before the renderer draws.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<render::Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280, 720};
    // Used as the scale in ConstantPixelSize mode.
    float constantScaleFactor = 1;

    RectTransform& rectTransform() const;
    // Screen pixels per canvas unit (1 for world-space canvases: their pixels depend on the view).
    float scaleFactor() const;
    // The camera pointer events and screen conversions use: null for an overlay.
    const render::Camera* eventCamera() const;
    // Screen pixels per local unit at this canvas's plane (text rasterizes at this size).
    float pixelsPerUnit() const;
    // Canvas world point -> screen pixels.
    glm::vec2 toScreen(glm::vec3 world) const;
    // Re-fits a screen-space canvas to the screen (size, scale, camera plane). The UI systems
    // call it every frame; cheap when nothing changed.
    void refresh();

    // The outermost enabled canvas this one sits in (itself when it is a root).
    const Canvas& rootCanvas() const;

    // Creation order among canvases (draw-order tie-break).
    std::uint64_t creationIndex() const { return creationIndex_; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    float scale_ = 1;
    std::uint64_t creationIndex_ = 0;
};

// Fades and gates a whole subtree: `alpha` multiplies every graphic below, `interactable`
// false disables every Selectable below, `blocksRaycasts` false lets pointer rays pass
// through the subtree (it takes no events). Nested groups multiply.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// What the groups above (and on) an object allow.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState groupStateOf(const GameObject& object);

// Scale of a screen-space canvas for a screen: shorter screen side / shorter reference side.
float scaleForScreen(glm::vec2 screen, glm::vec2 reference);

}  // namespace platform::ui
