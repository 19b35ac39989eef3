/*
 * Keeps a rectangle's anchors, pivot, size and anchored position in step with the transform's
 * local position. Setters store their values and call applyLayout, which writes the local position
 * and then lays out the children. Writes from elsewhere arrive through poseChanged, which derives
 * the anchored position instead. The applying_ flag tells the two directions apart.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace platform::ui {

RectTransform* rectOf(GameObject& object) {
    return dynamic_cast<RectTransform*>(&object.transform());
}

Rect RectTransform::parentRect() const {
    const RectTransform* p = parentRect_;
    // The cached parent is refreshed in poseChanged; until that runs after a re-parenting, the
    // cast finds the current one.
    if (parent() != parentSeen_) p = dynamic_cast<const RectTransform*>(parent());  // not yet told
    return p ? p->rect() : Rect{};
}

// Computed on demand up the chain of parents, with the pivot at the local origin. In a parent 800
// wide, anchors 0 and 1 with a sizeDelta of -40 give a width of 760, and a pivot of 0.5 puts x at
// -380.
Rect RectTransform::rect() const {
    Rect pr = parentRect();
    glm::vec2 size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    glm::vec2 min = -pivot_ * size;
    return {min.x, min.y, size.x, size.y};
}

// The point in the parent from which anchoredPosition is measured: the pivot's fraction of the way
// between the anchors.
glm::vec2 RectTransform::anchorReference() const {
    Rect pr = parentRect();
    glm::vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.min() + pr.size() * a;
}

void RectTransform::applyLayout() {
    glm::vec2 p = anchorReference() + anchoredPosition_;
    glm::vec3 cur = localPosition();
    if (cur.x != p.x || cur.y != p.y) {
        // Without the flag, poseChanged would treat this write as an outside move and lay out the
        // children a second time.
        applying_ = true;
        setLocalPosition({p.x, p.y, cur.z});
        applying_ = false;
    }
    // Runs even when the position is unchanged, because a new size alone moves anchored children.
    layoutChildren();
}

void RectTransform::layoutChildren() {
    for (Transform* c : children()) {
        if (auto* r = dynamic_cast<RectTransform*>(c)) r->applyLayout();
    }
}

void RectTransform::poseChanged() {
    if (parent() != parentSeen_) {
        // The cache is updated before the applying_ check and before anchorReference, which reads
        // the parent's rectangle.
        parentSeen_ = parent();
        parentRect_ = dynamic_cast<const RectTransform*>(parentSeen_);
    }
    if (applying_) return;
    // Someone wrote the local position (or re-parented us): the pivot's place is the truth.
    glm::vec3 lp = localPosition();
    anchoredPosition_ = glm::vec2(lp) - anchorReference();
    layoutChildren();
}

void RectTransform::setAnchorMin(glm::vec2 v) {
    anchorMin_ = v;
    applyLayout();
}
void RectTransform::setAnchorMax(glm::vec2 v) {
    anchorMax_ = v;
    applyLayout();
}
void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    applyLayout();
}
void RectTransform::setPivot(glm::vec2 v) {
    pivot_ = v;
    applyLayout();
}
void RectTransform::setAnchoredPosition(glm::vec2 v) {
    anchoredPosition_ = v;
    applyLayout();
}
void RectTransform::setSizeDelta(glm::vec2 v) {
    sizeDelta_ = v;
    applyLayout();
}

// Moves the lower left corner and leaves the upper right where it is. Raising the offset by 10
// with a pivot of 0.5 shrinks the size by 10 and shifts the position by 5.
void RectTransform::setOffsetMin(glm::vec2 v) {
    glm::vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (glm::vec2(1) - pivot_);
    applyLayout();
}

void RectTransform::setOffsetMax(glm::vec2 v) {
    glm::vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    applyLayout();
}

RectTransform& RectTransform::fill(glm::vec2 insetMin, glm::vec2 insetMax) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // offsetMin = insetMin, offsetMax = -insetMax.
    sizeDelta_ = -(insetMin + insetMax);
    // The lower edge lies sizeDelta * pivot below the anchored position, so adding that back puts
    // it at insetMin.
    anchoredPosition_ = insetMin + sizeDelta_ * pivot_;
    applyLayout();
    return *this;
}

void RectTransform::worldCorners(glm::vec3 out[4]) const {
    Rect r = rect();
    const glm::mat4& m = localToWorldMatrix();
    // Corners go counterclockwise in local space from the lower left.
    out[0] = glm::vec3(m * glm::vec4(r.x, r.y, 0, 1));
    out[1] = glm::vec3(m * glm::vec4(r.x + r.width, r.y, 0, 1));
    out[2] = glm::vec3(m * glm::vec4(r.x + r.width, r.y + r.height, 0, 1));
    out[3] = glm::vec3(m * glm::vec4(r.x, r.y + r.height, 0, 1));
}

bool RectTransform::screenPointToLocalPoint(glm::vec2 screen, const render::Camera* camera,
                                            glm::vec2& local) const {
    ScreenRay ray = screenRay(screen, camera);
    const glm::mat4& m = localToWorldMatrix();
    glm::vec3 origin(m[3]);
    glm::vec3 normal = glm::normalize(rotation() * glm::vec3(0, 0, 1));
    float denom = glm::dot(ray.direction, normal);
    // The ray runs parallel to the rectangle's plane, so there is no single hit point.
    if (std::abs(denom) < 1e-8f) return false;
    float t = glm::dot(origin - ray.origin, normal) / denom;
    // A camera ray must go forward to hit; the overlay ray is a line through the pixel.
    if (camera && t < 0) return false;
    glm::vec3 hit = ray.origin + ray.direction * t;
    glm::vec4 l = glm::inverse(m) * glm::vec4(hit, 1);
    local = {l.x, l.y};
    return true;
}

glm::vec2 RectTransform::localPointToScreenPoint(glm::vec2 local, const render::Camera* camera) const {
    return worldToScreen(transformPoint({local.x, local.y, 0}), camera);
}

bool RectTransform::containsScreenPoint(glm::vec2 screen, const render::Camera* camera) const {
    glm::vec2 local;
    // local is set only on a hit, so the rectangle test must come second.
    return screenPointToLocalPoint(screen, camera, local) && rect().contains(local);
}

}  // namespace platform::ui
