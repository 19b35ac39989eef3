/*
 * Each update turns the frame's touches into a selection, an object drag, a pan or a zoom. A
 * finger gets a role when it lands and keeps it in fingers_ until it lifts, except that a drag
 * whose item is gone falls back to ignored. The steps run in a fixed order: drop lost fingers,
 * admit new ones, drag, pan or zoom, handle lifts, then store the positions that the next frame
 * measures from. Camera moves go through lookFrame, which reads the view as a ground point and a
 * distance, and place, which clamps both and writes the camera position back.
 */
#include "platform/picking/touch_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/lookup.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/pointer/pointer_router.h"

namespace platform::picking {

namespace {

// The one place the layer asks whether a finger came down over the UI: the pointer
// router's cache of this frame's pointer step (it runs before updates) answers per finger.
bool fingerOverUi(int fingerId) {
    // With no router there is no UI to block a finger, so the answer is false.
    const pointer::PointerRouter* router = pointer::PointerRouter::current();
    return router && router->isPointerOverUi(fingerId);
}

bool down(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

// Where the ray meets the level plane y = height, in front of its origin.
bool onPlane(const render::Ray& ray, float height, float maxDistance, glm::vec3& out) {
    // A ray almost level with the plane would divide by nearly zero. Otherwise, from y = 12 with
    // direction.y = -0.6 and height 0, t = -12 / -0.6 = 20.
    if (std::abs(ray.direction.y) < 1e-5f) return false;
    const float t = (height - ray.origin.y) / ray.direction.y;
    // A plane behind the origin gives a negative t; out is left untouched on every failure.
    if (t <= 0 || t > maxDistance) return false;
    out = ray.getPoint(t);
    return true;
}

constexpr float kFarPlane = 1e5f;

}  // namespace

// ---- selection ----

namespace {
// A marker counts from the moment it is destroyed (the object frees it at the end of the
// frame), or while it is disabled or its object inactive, as gone.
bool usable(const Pickable* p) {
    return p && !p->destroyPending() && !p->gameObject().destroyPending() && p->isActiveAndEnabled();
}
}  // namespace

// Filters on reading: selected_ may still hold a marker that is no longer usable, so code that
// needs a live selection asks here.
Pickable* TouchCamera::GetSelectedPickable() const {
    Pickable* p = selected_.get();
    return usable(p) ? p : nullptr;
}

bool TouchCamera::DeselectPickable(Pickable* pickable) {
    if (!pickable || selected_.get() != pickable) return false;
    selected_.reset();
    return true;
}

bool TouchCamera::select(Pickable& pickable) {
    // False also covers a marker that is selected already, so press checks the selection
    // afterwards instead of this result.
    if (!usable(&pickable) || GetSelectedPickable() == &pickable) return false;
    // Listeners run while the previous selection is still in place, and the Ref lets the marker be
    // checked again after they return.
    Ref<Pickable> ref = &pickable;
    onSelecting.invoke(pickable);
    // A listener may have taken it away again.
    if (!usable(ref.get())) return false;
    selected_ = ref;
    return true;
}

void TouchCamera::deselectAll() {
    selected_.reset();
}

Pickable* TouchCamera::draggedPickable() const {
    // An item that was deselected is not reported, even before the next drag call changes the
    // finger's role.
    for (const Finger& f : fingers_)
        if (f.role == Role::Drag && f.item && f.item.get() == GetSelectedPickable()) return f.item.get();
    return nullptr;
}

TouchCamera* TouchCamera::active() {
    if (!tryCurrentWorld()) return nullptr;
    for (TouchCamera* c : findObjectsOfType<TouchCamera>())
        if (c->enabled()) return c;
    return nullptr;
}

// ---- the view ----

render::Camera* TouchCamera::view() const {
    if (render::Camera* c = camera.get()) return c;
    return getComponent<render::Camera>();
}

// Fails without a camera, with an orthographic one, or when the view's centre misses the ground
// within kFarPlane. A camera at (0, 12, -12) aimed at the origin gives focus (0, 0, 0) and dist of
// about 16.97.
bool TouchCamera::lookFrame(glm::vec3& focus, float& dist) const {
    const render::Camera* cam = view();
    if (!cam || cam->orthographic) return false;
    const Transform& t = cam->transform();
    render::Ray ray{t.position(), t.forward()};
    if (!onPlane(ray, groundHeight, kFarPlane, focus)) return false;
    dist = glm::length(focus - ray.origin);
    return true;
}

glm::vec3 TouchCamera::focusPoint() const {
    glm::vec3 focus{0};
    float dist = 0;
    lookFrame(focus, dist);
    return focus;
}

float TouchCamera::distance() const {
    glm::vec3 focus{0};
    float dist = 0;
    lookFrame(focus, dist);
    return dist;
}

// Needs a non-null view, so callers run it after lookFrame has succeeded.
void TouchCamera::place(glm::vec3 focus, float dist) {
    render::Camera* cam = view();
    // Sorting each pair of bounds keeps std::clamp defined when a scene has them swapped. The y
    // members of panMin and panMax bound world z.
    focus.x = std::clamp(focus.x, std::min(panMin.x, panMax.x), std::max(panMin.x, panMax.x));
    focus.z = std::clamp(focus.z, std::min(panMin.y, panMax.y), std::max(panMin.y, panMax.y));
    focus.y = groundHeight;
    dist = std::clamp(dist, std::min(minDistance, maxDistance), std::max(minDistance, maxDistance));
    Transform& t = cam->transform();
    // The rotation is untouched, so stepping back along forward from the focus gives exactly that
    // focus and distance.
    t.setPosition(focus - t.forward() * dist);
}

bool TouchCamera::groundPoint(glm::vec2 screen, float height, glm::vec3& out) const {
    const render::Camera* cam = view();
    return cam && onPlane(cam->screenPointToRay(screen), height, kFarPlane, out);
}

void TouchCamera::pan(glm::vec2 from, glm::vec2 to) {
    glm::vec3 focus, a, b;
    float dist = 0;
    if (!panEnabled || !lookFrame(focus, dist)) return;
    // A finger above the horizon has no ground point, so the view stays put for that frame.
    if (!groundPoint(from, groundHeight, a) || !groundPoint(to, groundHeight, b)) return;
    // The ground point under the finger stays under it: the camera slides the other way.
    place(focus + (a - b), dist);
}

// The negated comparison rejects NaN as well as zero and negatives. Fingers going from 40 to 80
// pixels apart give ratio 2, which turns distance 20 into 10 before clamping.
void TouchCamera::zoom(float ratio) {
    glm::vec3 focus;
    float dist = 0;
    if (!zoomEnabled || !(ratio > 0) || !std::isfinite(ratio) || !lookFrame(focus, dist)) return;
    // Fingers spreading (ratio > 1) bring the camera closer.
    place(focus, dist / ratio);
}

void TouchCamera::start() {
    glm::vec3 focus;
    float dist = 0;
    if (lookFrame(focus, dist)) {
        // Placing the view where it already is applies the bounds.
        place(focus, dist);
    } else if (!warnedView_) {
        log::warn(
            "TouchCamera on '{}': no perspective camera looking down at the ground; it picks but does "
            "not pan or zoom",
            name());
        warnedView_ = true;
    }
}

void TouchCamera::onDisable() {
    // A finger still down when the layer is enabled again is then met mid-touch and ignored.
    fingers_.clear();
}

// ---- fingers ----

TouchCamera::Finger* TouchCamera::finger(int id) {
    // The pointer is good until fingers_ grows or shrinks.
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void TouchCamera::press(Finger& f, glm::vec2 at, bool mayPick) {
    f.start = f.last = at;
    if (fingerOverUi(f.id)) {
        f.role = Role::Ignored;
        return;
    }
    // Free is the fallback for each early return below: such a finger can still pan, pinch or tap
    // to deselect.
    f.role = Role::Free;
    const render::Camera* cam = view();
    if (!mayPick || !cam) return;
    const render::Ray ray = cam->screenPointToRay(at);
    std::optional<RaycastHit> hit = Physics::raycast(ray.origin, ray.direction, pickDistance, pickMask);
    if (!hit || !hit->collider) return;
    Pickable* p = hit->collider->getComponentInParent<Pickable>();
    if (!p && hit->rigidbody) p = hit->rigidbody->getComponentInParent<Pickable>();
    if (!usable(p)) return;
    select(*p);
    if (GetSelectedPickable() != p) return;  // a listener refused it
    f.role = Role::Drag;
    f.item = p;
    f.planeY = hit->point.y;
    // The offset keeps the object from jumping to the finger. With its centre at (0, 0.5, 0) and a
    // hit at (0.2, 1, -0.1), grab is (-0.2, -0.5, 0.1), and a later plane point (3.2, 1, -0.1)
    // puts the object at (3, 0.5, 0).
    f.grab = p->transform().position() - hit->point;
}

void TouchCamera::drag(Finger& f, glm::vec2 at) {
    Pickable* p = f.item.get();
    if (!p || p != GetSelectedPickable()) {
        // Destroyed, disabled or deselected: this finger is done with it.
        f.role = Role::Ignored;
        f.item.reset();
        return;
    }
    // Within the slop the object rests; once past it, the object catches up with the finger's
    // whole travel, because grab dates from the landing.
    if (!f.moved) return;
    glm::vec3 point;
    const render::Camera* cam = view();
    if (!cam || !onPlane(cam->screenPointToRay(at), f.planeY, pickDistance, point)) return;
    p->transform().setPosition(point + f.grab);
}

void TouchCamera::release(Finger& f) {
    if (f.role == Role::Free && !f.moved && !f.multi) deselectAll();
}

void TouchCamera::update() {
    InputState* in = Input::current();
    if (!in || !view()) return;
    const auto touches = in->touches();

    // Fingers the input no longer reports (a reset, a focus loss) are dropped unseen.
    std::erase_if(fingers_, [&](const Finger& f) {
        return std::none_of(touches.begin(), touches.end(),
                            [&](const Touch& t) { return t.fingerId == f.id; });
    });

    // Only a lone finger picks: none of ours was down before, and no other lands with it.
    int landing = 0;
    for (const Touch& t : touches)
        if (t.phase == TouchPhase::Began) ++landing;
    // Taken before this frame's fingers are added. An ignored finger, such as one held on a
    // button, does not stop another from picking.
    const bool othersDown = std::any_of(fingers_.begin(), fingers_.end(),
                                        [](const Finger& f) { return f.role != Role::Ignored; });

    for (const Touch& t : touches) {
        Finger* f = finger(t.fingerId);
        if (t.phase == TouchPhase::Began || !f) {
            // A reused id keeps its entry but starts from a fresh Finger.
            if (!f) f = &fingers_.emplace_back();
            *f = Finger{};
            f->id = t.fingerId;
            if (t.phase == TouchPhase::Began) {
                press(*f, t.position, landing == 1 && !othersDown);
            } else {
                f->role = Role::Ignored;  // first seen mid-touch: not ours to act on
                f->start = f->last = t.position;
            }
        }
        // Measured from the landing point and never reset, so a finger that wanders off and comes
        // back is still no tap.
        if (glm::length(t.position - f->start) > tapSlop) f->moved = true;
    }

    for (Finger& f : fingers_) {
        const Touch* t = nullptr;
        for (const Touch& x : touches)
            if (x.fingerId == f.id) t = &x;
        // t is set here: fingers without a touch were erased above. A lifting finger still applies
        // its final position.
        if (f.role == Role::Drag) drag(f, t->position);
    }
    // Must run before last is refreshed below, since pan and zoom compare it with the current
    // positions.
    gestures();

    for (const Touch& t : touches) {
        Finger* f = finger(t.fingerId);
        if (f && !down(t)) release(*f);
    }
    for (Finger& f : fingers_) {
        for (const Touch& t : touches)
            if (t.fingerId == f.id) f.last = t.position;
    }
    std::erase_if(fingers_, [&](const Finger& f) {
        return std::any_of(touches.begin(), touches.end(),
                           [&](const Touch& t) { return t.fingerId == f.id && !down(t); });
    });
}

void TouchCamera::gestures() {
    InputState* in = Input::current();
    std::vector<std::pair<Finger*, glm::vec2>> free;
    int busy = 0;  // fingers dragging
    for (Finger& f : fingers_) {
        for (const Touch& t : in->touches()) {
            if (t.fingerId != f.id || !down(t)) continue;
            if (f.role == Role::Free) free.emplace_back(&f, t.position);
            if (f.role == Role::Drag) ++busy;
        }
    }
    if (free.size() >= 2) {
        Finger& a = *free[0].first;
        Finger& b = *free[1].first;
        // The mark outlives the pinch, so the finger that stays down neither pans nor deselects.
        a.multi = b.multi = true;
        const float before = glm::length(a.last - b.last);
        const float now = glm::length(free[0].second - free[1].second);
        // A pair within a pixel of each other would give a huge or meaningless ratio. On the frame
        // a pair lands together the ratio is 1.
        if (before > 1 && now > 1) zoom(now / before);
        return;
    }
    if (free.size() == 1 && busy == 0) {
        Finger& f = *free[0].first;
        // Starts from the last position, so travel inside the slop is not made up, unlike in a
        // drag.
        if (f.moved && !f.multi) pan(f.last, free[0].second);
    }
}

}  // namespace platform::picking
