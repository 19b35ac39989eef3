#pragma once
// Cameras. A camera looks along its object's +Z (the world is left-handed), with +Y
// up. Enabled cameras on active objects draw every frame in ascending `depth` (ties:
// creation order); each clears per `clearFlags` inside its viewport `rect`, which is
// in 0..1 viewport units of its target (the window, or `targetTexture`).
//
// Screen points are pixels of the target with the origin at the bottom-left; a
// screen point's z is a distance in world units in front of the camera (along its
// forward axis, as the usual engines do). Viewport points run 0..1 likewise.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/texture.h"

namespace platform::render {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length
    glm::vec3 getPoint(float distance) const { return origin + direction * distance; }
};

enum class ClearFlags {
    SolidColor,  // colour and depth
    Skybox,      // a vertical gradient from `skyHorizonColor` (bottom) to `backgroundColor` (top)
    DepthOnly,   // keeps what earlier cameras drew
    Nothing,
};

// The app's deep-space colours (#0B1026 at the top, #1B2450 at the horizon): the window's
// background under everything, and the default sky.
inline constexpr glm::vec4 kDeepSpaceTop{11 / 255.f, 16 / 255.f, 38 / 255.f, 1};
inline constexpr glm::vec4 kDeepSpaceHorizon{27 / 255.f, 36 / 255.f, 80 / 255.f, 1};

class Camera : public Component {
public:
    // Scene data.
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees (perspective)
    float orthographicSize = 5;  // half the view height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // The default sky is the app's deep-space gradient (#1B2450 at the bottom to #0B1026
    // at the top); SolidColor clears to backgroundColor alone.
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor = kDeepSpaceTop;
    glm::vec4 skyHorizonColor = kDeepSpaceHorizon;
    float depth = 0;
    glm::vec4 rect{0, 0, 1, 1};                    // viewport: x, y, w, h in 0..1
    int cullingMask = -1;                          // bit n draws layer n
    std::shared_ptr<RenderTexture> targetTexture;  // none: the window

    // The main camera: the first enabled camera tagged "MainCamera" on an active object.
    static Camera* main();
    // Enabled cameras on active objects, in drawing order.
    static const std::vector<Camera*>& allCameras();

    // Target size in pixels (render texture or the display) and the viewport in pixels.
    glm::ivec2 targetSize() const;
    glm::vec4 pixelRect() const;  // x, y, w, h
    float pixelWidth() const { return pixelRect().z; }
    float pixelHeight() const { return pixelRect().w; }
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;  // view: camera space has +Z forward
    glm::mat4 projectionMatrix() const;     // camera space -> GL clip space
    glm::mat4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

    Ray screenPointToRay(glm::vec2 screen) const;
    Ray screenPointToRay(glm::vec3 screen) const { return screenPointToRay(glm::vec2(screen)); }
    Ray viewportPointToRay(glm::vec2 viewport) const;
    // z: distance in front of the camera along its forward axis.
    glm::vec3 screenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 viewportToWorldPoint(glm::vec3 viewport) const;
    // Returns (x, y) in pixels / viewport units and z = distance in front of the camera
    // (negative behind it).
    glm::vec3 worldToScreenPoint(glm::vec3 world) const;
    glm::vec3 worldToViewportPoint(glm::vec3 world) const;
    glm::vec2 screenToViewportPoint(glm::vec2 screen) const;
    glm::vec2 viewportToScreenPoint(glm::vec2 viewport) const;

    // Creation order among cameras, for stable depth ties.
    std::uint64_t sequence() const { return sequence_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::uint64_t sequence_ = 0;
};

}  // namespace platform::render
