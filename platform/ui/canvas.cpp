/*
 * Fits root canvases to the screen and answers scale, camera and projection questions for the
 * whole tree below them. Waking installs the event and canvas systems, and enabling or disabling
 * adds the canvas to the UiSystem or removes it. refresh() computes the scale and writes the
 * RectTransform, and the scale queries read the stored result. A nested canvas passes those
 * queries to its outermost enabled canvas, so its own mode and scale do not count.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/display.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/system_order.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/ui/camera_bridge.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

namespace {
std::uint64_t gCanvasCounter = 0;
}

float scaleForScreen(glm::vec2 screen, glm::vec2 reference) {
    float s = std::min(screen.x, screen.y), r = std::min(reference.x, reference.y);
    // Written as a negated comparison so that a NaN s fails too. Returning 1 for an empty screen
    // or reference keeps refresh() from dividing by zero.
    if (!(s > 0) || !(r > 0)) return 1;
    return s / r;
}

// Walks from the object itself up to the root. Two enabled groups with alpha 0.5 give 0.25, and a
// flag that is off in one of them stays off. Disabled groups are skipped.
GroupState groupStateOf(const GameObject& object) {
    GroupState st;
    for (const GameObject* g = &object; g; g = g->parentObject()) {
        for (auto& c : g->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->enabled()) continue;
            st.alpha *= group->alpha;
            st.interactable = st.interactable && group->interactable;
            st.blocksRaycasts = st.blocksRaycasts && group->blocksRaycasts;
        }
    }
    return st;
}

RectTransform& Canvas::rectTransform() const {
    auto* r = dynamic_cast<RectTransform*>(&transform());
    if (!r) {
        log::error("'{}': a Canvas needs a RectTransform; create it with ui::canvas()", name());
        std::abort();
    }
    return *r;
}

void Canvas::awake() {
    // Counting starts at 1, so an index of 0 marks a canvas that has not woken.
    creationIndex_ = ++gCanvasCounter;
    if (!dynamic_cast<RectTransform*>(&transform())) {
        log::error("'{}': a Canvas needs a RectTransform (create it with ui::canvas()); it draws nothing",
                   name());
        return;
    }
    World& world = gameObject().scene().world();
    world.ensureSystem<EventSystem>(systemOrder::kUiEvents);
    world.ensureSystem<UiSystem>(systemOrder::kUiCanvas);
    refresh();
}

void Canvas::onEnable() {
    if (!dynamic_cast<RectTransform*>(&transform())) return;
    // Relies on awake() having installed the UiSystem; when none is found the canvas is simply not
    // registered.
    if (auto* ui = gameObject().scene().world().findSystem<UiSystem>()) ui->add(*this);
}

void Canvas::onDisable() {
    if (auto* ui = gameObject().scene().world().findSystem<UiSystem>()) ui->remove(*this);
}

const Canvas& Canvas::rootCanvas() const {
    // The walk goes on to the top instead of stopping at the first hit, so the last enabled canvas
    // found is the outermost one.
    const Canvas* root = this;
    for (GameObject* g = gameObject().parentObject(); g; g = g->parentObject())
        if (auto* c = g->getComponent<Canvas>(); c && c->enabled()) root = c;
    return *root;
}

const render::Camera* Canvas::eventCamera() const {
    // The root canvas is its own root, so this forwards once and cannot recurse further.
    if (const Canvas& root = rootCanvas(); &root != this) return root.eventCamera();
    switch (renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            // May be null when no camera is set; refresh() and pixelsPerUnit() then take their
            // overlay path.
            return worldCamera.get();
        case RenderMode::WorldSpace:
            return worldCamera ? worldCamera.get() : mainCamera();
    }
    return nullptr;
}

float Canvas::scaleFactor() const {
    if (const Canvas& root = rootCanvas(); &root != this) return root.scaleFactor();
    return scale_;
}

float Canvas::pixelsPerUnit() const {
    if (const Canvas& root = rootCanvas(); &root != this) return root.pixelsPerUnit();
    if (renderMode == RenderMode::ScreenSpaceOverlay || !eventCamera()) return scale_;
    // Project one canvas unit at the canvas's centre.
    const RectTransform& rt = rectTransform();
    glm::vec2 a = toScreen(rt.transformPoint({0, 0, 0}));
    glm::vec2 b = toScreen(rt.transformPoint({0, 1, 0}));
    float d = glm::length(b - a);
    // A canvas seen edge-on projects its unit to almost nothing, so 1 is returned instead of a
    // size near zero.
    return d > 0.01f ? d : 1.0f;
}

glm::vec2 Canvas::toScreen(glm::vec3 world) const {
    return worldToScreen(world, eventCamera());
}

void Canvas::refresh() {
    auto* rtp = dynamic_cast<RectTransform*>(&transform());
    // A nested canvas is laid out by its parent like any other element.
    if (!rtp || &rootCanvas() != this) return;
    RectTransform& rt = *rtp;
    glm::vec2 screen(Display::size());
    // The scene sizes a world-space canvas, so its rectangle is left untouched.
    if (renderMode == RenderMode::WorldSpace) {
        scale_ = 1;
        return;
    }
    scale_ = scaleMode == ScaleMode::ScaleWithScreenSize
                 ? scaleForScreen(screen, referenceResolution)
                 : (constantScaleFactor > 0 ? constantScaleFactor : 1);
    // A 1080 x 1920 screen with the default reference has scale 1080 / 720 = 1.5 and so a canvas
    // of 720 x 1280 units. As an overlay its centre goes to (540, 960).
    glm::vec2 size = screen / scale_;
    // Both anchors at one point make sizeDelta the full size of the canvas. The setters here and
    // below run only when a value differs, since this is called every frame.
    if (rt.anchorMin() != glm::vec2(0.5f) || rt.anchorMax() != glm::vec2(0.5f))
        rt.setAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    if (rt.pivot() != glm::vec2(0.5f)) rt.setPivot(glm::vec2(0.5f));
    if (rt.sizeDelta() != size) rt.setSizeDelta(size);

    const render::Camera* cam = eventCamera();
    glm::vec3 position, scale;
    glm::quat rotation{1, 0, 0, 0};
    if (renderMode == RenderMode::ScreenSpaceCamera && cam) {
        CameraPlane plane = cameraPlane(*cam, planeDistance, screen);
        position = plane.position;
        rotation = plane.rotation;
        // One canvas unit covers scale_ pixels, and each pixel covers unitsPerPixel world units:
        // 0.16 at scale 1.5 gives 0.24.
        scale = glm::vec3(plane.unitsPerPixel * scale_);
    } else {
        // Overlay: world units are screen pixels, the origin at the bottom-left.
        position = glm::vec3(screen * 0.5f, 0);
        scale = glm::vec3(scale_);
    }
    if (rt.position() != position) rt.setPosition(position);
    if (rt.rotation() != rotation) rt.setRotation(rotation);
    if (rt.localScale() != scale) rt.setLocalScale(scale);
}

}  // namespace platform::ui
