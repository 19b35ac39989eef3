#pragma once
// The transform of every UI element: a rectangle laid out inside its parent's rectangle.
//
// Layout (all in the parent's local units, the usual UI model):
//   anchors      anchorMin/anchorMax are fractions of the parent rectangle; equal anchors pin the
//                element to a point, different ones stretch it with the parent.
//   size         parent size * (anchorMax - anchorMin) + sizeDelta
//   position     the pivot sits at anchoredPosition from the anchor reference point
//                (the point between the anchors chosen by the pivot).
//   offsets      offsetMin/offsetMax are the lower-left and upper-right corners relative to the
//                lower-left and upper-right anchors.
// Changing the anchors keeps anchoredPosition and sizeDelta, and so the offsets: the rectangle
// moves and resizes with its new anchors, as safe-area fitting needs. Changing the pivot keeps
// anchoredPosition and sizeDelta too, so the rectangle shifts around its new pivot.
// The local position of the underlying Transform always holds the pivot's place in the parent;
// writing it directly moves anchoredPosition to match. A root rectangle (or one under a plain
// Transform) has a zero-sized parent, so its size is sizeDelta.

#include <glm/glm.hpp>

#include "platform/core/transform.h"

namespace platform::render {
class Camera;
}

namespace platform::ui {

// An axis-aligned rectangle: x, y the lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
public:
    RectTransform() = default;

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1) - pivot_); }

    void setAnchorMin(glm::vec2 v);
    void setAnchorMax(glm::vec2 v);
    void setAnchors(glm::vec2 min, glm::vec2 max);
    void setPivot(glm::vec2 v);
    void setAnchoredPosition(glm::vec2 v);
    void setSizeDelta(glm::vec2 v);
    // Move one corner, keeping the other corner where it is.
    void setOffsetMin(glm::vec2 v);
    void setOffsetMax(glm::vec2 v);

    // Scene-builder forms, chainable.
    RectTransform& anchored(glm::vec2 min, glm::vec2 max) {
        setAnchors(min, max);
        return *this;
    }
    RectTransform& at(glm::vec2 anchoredPos) {
        setAnchoredPosition(anchoredPos);
        return *this;
    }
    RectTransform& sized(glm::vec2 size) {
        setSizeDelta(size);
        return *this;
    }
    RectTransform& pivoted(glm::vec2 p) {
        setPivot(p);
        return *this;
    }
    // Stretch over the whole parent with the given insets (left/bottom, right/top).
    RectTransform& fill(glm::vec2 insetMin = {0, 0}, glm::vec2 insetMax = {0, 0});

    // The rectangle in local units, relative to the pivot.
    Rect rect() const;
    // The parent's rectangle (zero when the parent is not a RectTransform).
    Rect parentRect() const;
    // World positions of the corners: bottom-left, bottom-right, top-right, top-left.
    void worldCorners(glm::vec3 out[4]) const;

    // Screen <-> local. `camera` null means an overlay canvas (world units are screen pixels).
    // The local point is measured from the pivot. False when the screen ray misses the
    // rectangle's plane (it faces away or lies edge-on).
    bool screenPointToLocalPoint(glm::vec2 screen, const render::Camera* camera, glm::vec2& local) const;
    glm::vec2 localPointToScreenPoint(glm::vec2 local, const render::Camera* camera) const;
    bool containsScreenPoint(glm::vec2 screen, const render::Camera* camera) const;

protected:
    void poseChanged() override;

private:
    glm::vec2 anchorReference() const;
    // Puts the pivot where anchoredPosition says and re-lays out the children.
    void applyLayout();
    void layoutChildren();

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0, 0};
    glm::vec2 sizeDelta_{100, 100};
    bool applying_ = false;
    // The parent as a RectTransform (null under a plain Transform or at the top), found
    // again whenever the parent changes (poseChanged follows every re-parenting).
    const Transform* parentSeen_ = nullptr;
    const RectTransform* parentRect_ = nullptr;
};

// The RectTransform of a UI object (null when the object has a plain Transform).
RectTransform* rectOf(GameObject& object);

// Screen ray helpers shared by the layout and the event system. With no camera the ray runs
// along +Z through the pixel (overlay canvases live in screen pixels).
struct ScreenRay {
    glm::vec3 origin;
    glm::vec3 direction;
};
ScreenRay screenRay(glm::vec2 screen, const render::Camera* camera);
glm::vec2 worldToScreen(glm::vec3 world, const render::Camera* camera);

}  // namespace platform::ui
