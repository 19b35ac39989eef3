#pragma once
// Fitting 2D views to the device screen: CameraAspectFitter widens an orthographic camera
// once so a target aspect stays fully visible on narrower screens, SpriteScreenFiller scales
// its sprite every frame to cover the main camera's whole view, BackGroundChanger shows one
// sprite chosen at random when the scene starts.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform::render {
class Camera;
class SpriteRenderer;
struct Sprite;
}  // namespace platform::render

namespace behaviours {

// On its first frame: when the screen is narrower than `targetAspect` (width / height), the
// orthographic size of the camera on its object grows by targetAspect / screen aspect, so the
// target's whole width stays visible. A wider screen, a 0-sized screen or a target of 0 or
// less changes nothing.
class CameraAspectFitter : public platform::Component {
public:
    float targetAspect = 0;

protected:
    void start() override;
};

// Every frame, scales its object uniformly so its sprite covers the main camera's whole view
// (matching the view's width on screens at least as wide as the sprite, else its height) and
// crops the overflow. The scale comes from the sprite's own size, never from the renderer's
// world bounds (those already hold this scale). A sprite of 0 extent skips the frame.
class SpriteScreenFiller : public platform::Component {
protected:
    void awake() override;
    void update() override;

private:
    platform::Ref<platform::render::SpriteRenderer> renderer_;
    platform::Ref<platform::render::Camera> camera_;
    bool warned_ = false;
};

// On its first frame, puts one of `sprites`, chosen uniformly at random, on `image`.
class BackGroundChanger : public platform::Component {
public:
    std::vector<std::shared_ptr<platform::render::Sprite>> sprites;
    platform::Ref<platform::render::SpriteRenderer> image;

protected:
    void start() override;
};

}  // namespace behaviours
