/*
 * Turns a camera's pose, lens and viewport into matrices, and converts points between screen,
 * viewport and world. The screen conversions go through viewport units, and these go to the world
 * through camera space, where +Z is forward. The viewport in pixels is worked out from the
 * target's size on each call, so a resize takes effect at once. Enabling and disabling enters the
 * camera in the world's registry and takes it out; the static lookups read the current registry.
 */
#include "platform/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/display.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/registry.h"

namespace platform::render {

// Null without a current registry, or when no listed camera has the tag.
Camera* Camera::main() {
    RenderRegistry* reg = RenderRegistry::current();
    if (!reg) return nullptr;
    Camera* best = nullptr;
    // The first one created wins, whatever the drawing order.
    for (Camera* c : reg->cameras())
        if (c->compareTag(kMainCameraTag) && (!best || c->sequence() < best->sequence())) best = c;
    return best;
}

const std::vector<Camera*>& Camera::allCameras() {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::vector<Camera*> none;
    RenderRegistry* reg = RenderRegistry::current();
    return reg ? reg->cameras() : none;
}

void Camera::onEnable() {
    RenderRegistry& reg = RenderRegistry::of(gameObject().scene().world());
    // 0 means no number yet. It is given once, so a camera enabled again keeps its place in the
    // creation order.
    if (sequence_ == 0) sequence_ = reg.nextSequence();
    reg.add(*this);
}

void Camera::onDisable() {
    RenderRegistry::of(gameObject().scene().world()).remove(*this);
}

glm::ivec2 Camera::targetSize() const {
    if (targetTexture) return targetTexture->size();
    return Display::size();
}

glm::vec4 Camera::pixelRect() const {
    glm::vec2 size(targetSize());
    // The viewport is clipped to the target, as a rect partly outside it would be.
    float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
    // The edges are clamped, not the size: x = -0.25 with width 0.5 leaves 0 to 0.25, a quarter of
    // the target.
    float x1 = std::clamp(rect.x + rect.z, 0.f, 1.f), y1 = std::clamp(rect.y + rect.w, 0.f, 1.f);
    return {x0 * size.x, y0 * size.y, std::max(0.f, x1 - x0) * size.x, std::max(0.f, y1 - y0) * size.y};
}

float Camera::aspect() const {
    glm::vec4 r = pixelRect();
    // An empty viewport gives 1, which avoids a division by zero.
    return r.w > 0 ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The camera's pose without its scale: a scaled camera object must not squash the view.
    const Transform& t = transform();
    glm::mat4 world = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, since either matrix divides by their difference.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    float a = aspect();
    if (orthographic) {
        float h = orthographicSize;
        return glm::orthoLH_NO(-h * a, h * a, -h, h, n, f);
    }
    // At 180 degrees the tangent of the half angle has no finite value.
    float fov = std::clamp(fieldOfView, 0.01f, 179.f);
    return glm::perspectiveLH_NO(glm::radians(fov), a, n, f);
}

glm::vec2 Camera::screenToViewportPoint(glm::vec2 screen) const {
    glm::vec4 r = pixelRect();
    return {r.z > 0 ? (screen.x - r.x) / r.z : 0.f, r.w > 0 ? (screen.y - r.y) / r.w : 0.f};
}

glm::vec2 Camera::viewportToScreenPoint(glm::vec2 viewport) const {
    glm::vec4 r = pixelRect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w};
}

Ray Camera::viewportPointToRay(glm::vec2 viewport) const {
    const Transform& t = transform();
    glm::quat rot = t.rotation();
    glm::vec2 ndc = viewport * 2.0f - 1.0f;
    Ray ray;
    if (orthographic) {
        float h = orthographicSize;
        // Orthographic rays are parallel: the viewport point moves the origin and leaves the
        // direction alone.
        glm::vec3 local(ndc.x * h * aspect(), ndc.y * h, nearClipPlane);
        ray.origin = t.position() + rot * local;
        ray.direction = glm::normalize(rot * glm::vec3(0, 0, 1));
        return ray;
    }
    float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.f)) * 0.5f);
    glm::vec3 dir(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
    // From the near plane, as the usual engines do, so near geometry is not missed
    // behind the lens.
    ray.direction = glm::normalize(rot * dir);
    // dir is not normalized and has z = 1, so this scaling lands exactly on the near plane, even
    // off the axis.
    ray.origin = t.position() + rot * (dir * nearClipPlane);
    return ray;
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    return viewportPointToRay(screenToViewportPoint(screen));
}

glm::vec3 Camera::viewportToWorldPoint(glm::vec3 viewport) const {
    const Transform& t = transform();
    glm::quat rot = t.rotation();
    glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    float z = viewport.z;
    glm::vec3 local;
    if (orthographic) {
        float h = orthographicSize;
        local = {ndc.x * h * aspect(), ndc.y * h, z};
    } else {
        float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.f)) * 0.5f);
        // The view widens with distance: at 90 degrees tanHalf is 1, so the top edge at z = 10 is
        // 10 units up.
        local = {ndc.x * tanHalf * aspect() * z, ndc.y * tanHalf * z, z};
    }
    return t.position() + rot * local;
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screen) const {
    glm::vec2 vp = screenToViewportPoint(glm::vec2(screen));
    return viewportToWorldPoint({vp.x, vp.y, screen.z});
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world) const {
    const Transform& t = transform();
    // Undoes position and rotation but not scale, to agree with the view matrix.
    glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    float z = local.z;
    glm::vec2 ndc;
    if (orthographic) {
        float h = orthographicSize;
        ndc = {local.x / (h * aspect()), local.y / h};
    } else {
        float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.f)) * 0.5f);
        // A point on the camera plane has no projection; keep it finite.
        float d = std::abs(z) < 1e-6f ? 1e-6f : z;
        // Behind the camera d is negative and x and y come out mirrored, so callers need the sign
        // of the returned z.
        ndc = {local.x / (d * tanHalf * aspect()), local.y / (d * tanHalf)};
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, z};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
    glm::vec3 vp = worldToViewportPoint(world);
    glm::vec2 s = viewportToScreenPoint(glm::vec2(vp));
    return {s.x, s.y, vp.z};
}

}  // namespace platform::render
