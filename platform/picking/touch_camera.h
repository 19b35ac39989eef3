#pragma once
// The touch camera and object-picking layer. On the camera's object (or pointing at a
// camera) it turns this frame's touches into gestures, in its update:
//
//   one finger on a Pickable   selects it and drags it over a level plane through the
//                              point that was touched (it keeps its height)
//   one finger on empty space  pans the camera over the ground plane (y = groundHeight)
//   two fingers                zoom: the camera moves along its view towards or away from
//                              the ground point in the middle of the view; on desktop the
//                              mouse wheel reaches it as the engine's emulated pinch
//   a tap on empty space       deselects
//
// A finger that comes down over the UI (a button, a panel) is ignored for as long as it is
// down: it neither picks nor pans, whatever it moves over later. Only a lone finger picks;
// a finger that joins another one, or two that land in the same frame, make a pinch.
//
// The selection holds at most one Pickable, by Ref: a marker that is destroyed (or
// disabled) leaves the selection and ends its drag. `onSelecting` runs before a Pickable
// joins the selection, and only when it was not selected yet; listeners may deselect or
// destroy it (then it does not join).
//
// Bounds: the ground point in the middle of the view stays inside [panMin, panMax] (x, z)
// and the camera's distance from it inside [minDistance, maxDistance]; a scene that starts
// outside is brought inside on the first frame. The camera keeps its rotation throughout.
// Perspective cameras that look down at the ground; otherwise panning and zooming do
// nothing (logged once).

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/physics/physics.h"
#include "platform/picking/pickable.h"
#include "platform/render/camera.h"

namespace platform::picking {

class TouchCamera : public Component {
public:
    // ---- scene data ----
    Ref<render::Camera> camera;            // the view touches go through; none: the camera on this object
    int pickMask = kDefaultRaycastLayers;  // layers the pick ray sees (ignore-raycast left out)
    float pickDistance = 500;              // units
    float groundHeight = 0;                // world y of the plane panning slides over
    glm::vec2 panMin{-20, -20};            // bounds of the ground point in the middle of the view (x, z)
    glm::vec2 panMax{20, 20};
    float minDistance = 4;  // bounds of the camera's distance from that point, units
    float maxDistance = 60;
    float tapSlop = 12;  // pixels a finger may move and still tap (or not yet drag or pan)
    bool panEnabled = true;
    bool zoomEnabled = true;

    // Raised before a Pickable joins the selection.
    Event<Pickable&> onSelecting;

    // The selected Pickable, or null.
    Pickable* GetSelectedPickable() const;
    // Takes `pickable` out of the selection (it stops being dragged). False when it was not
    // selected (or is null).
    bool DeselectPickable(Pickable* pickable);
    // What a finger on an object does: raises onSelecting, then selects `pickable` in place
    // of the one selected before. False (and no event) when it is selected already, or is
    // not active and enabled.
    bool select(Pickable& pickable);
    void deselectAll();

    // The Pickable a finger drags now, or null.
    Pickable* draggedPickable() const;
    // The ground point in the middle of the view, and the camera's distance from it.
    glm::vec3 focusPoint() const;
    float distance() const;

    // The first enabled TouchCamera on an active object of the current world, or null.
    static TouchCamera* active();

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    enum class Role { Ignored, Drag, Free };
    struct Finger {
        int id = -1;
        Role role = Role::Free;
        glm::vec2 start{0};
        glm::vec2 last{0};
        bool moved = false;  // went past tapSlop
        bool multi = false;  // took part in a pinch: never a tap
        Ref<Pickable> item;  // Drag: what it drags
        float planeY = 0;    // Drag: height of the plane it drags over
        glm::vec3 grab{0};   // Drag: item position minus the touched point
    };

    render::Camera* view() const;
    Finger* finger(int id);
    void press(Finger& f, glm::vec2 at, bool mayPick);
    void drag(Finger& f, glm::vec2 at);
    void release(Finger& f);
    void gestures();
    bool groundPoint(glm::vec2 screen, float height, glm::vec3& out) const;
    bool lookFrame(glm::vec3& focus, float& dist) const;
    void place(glm::vec3 focus, float dist);
    void pan(glm::vec2 from, glm::vec2 to);
    void zoom(float ratio);

    std::vector<Finger> fingers_;
    Ref<Pickable> selected_;
    bool warnedView_ = false;
};

}  // namespace platform::picking
