/*
 * Fits cameras and sprites to the current screen size and picks a random background. The three
 * components do not call each other, but the filler reads its renderer's sprite anew each frame,
 * so it adapts to whatever picture BackGroundChanger has put there. Absent cameras, renderers or
 * sprites lead to a log warning and no change.
 */
#include "behaviours/screen_fitting.h"

#include <cmath>

#include "behaviours/warn_once.h"
#include "platform/core/random.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/screen.h"

namespace behaviours {

namespace pf = platform;
namespace render = platform::render;

// ---- CameraAspectFitter ----

void CameraAspectFitter::start() {
    auto* camera = getComponent<render::Camera>();
    if (!camera) {
        pf::log::warn("CameraAspectFitter on '{}': no camera on the object", name());
        return;
    }
    const float width = static_cast<float>(pf::ui::Screen::width());
    // Both sizes are converted to float so that the division below keeps its fraction.
    const float height = static_cast<float>(pf::ui::Screen::height());
    // A minimised window (0 x 0) or an unset target has no aspect to keep.
    if (!(width > 0 && height > 0 && targetAspect > 0 && std::isfinite(targetAspect))) return;
    // For a 16:9 target on a 4:3 screen the ratio is 0.75, so a size of 5 becomes 6.67. The
    // division changes the camera's current size, so running it again would widen the view again.
    const float ratio = (width / height) / targetAspect;
    if (ratio < 1) camera->orthographicSize /= ratio;
}

// ---- SpriteScreenFiller ----

void SpriteScreenFiller::awake() {
    renderer_ = getComponent<render::SpriteRenderer>();
    camera_ = render::Camera::main();
}

void SpriteScreenFiller::update() {
    // A camera that woke after this object is taken on the first frame it is there.
    if (!camera_) camera_ = render::Camera::main();
    render::SpriteRenderer* renderer = renderer_.get();
    render::Camera* camera = camera_.get();
    // These are checked every frame, so scaling begins as soon as all three are there, even after
    // the warning.
    if (!renderer || !camera || !renderer->sprite) {
        warnOnce(warned_, "SpriteScreenFiller", *this,
                 !renderer ? "no sprite renderer on the object"
                           : (!camera ? "no main camera" : "the sprite renderer has no sprite"));
        return;
    }
    const glm::vec2 extent = renderer->sprite->worldSize() * 0.5f;
    const float width = static_cast<float>(pf::ui::Screen::width());
    const float height = static_cast<float>(pf::ui::Screen::height());
    if (!(extent.x > 0 && extent.y > 0 && width > 0 && height > 0)) return;

    const float viewHeight = 2 * camera->orthographicSize;
    const float screenAspect = width / height;
    const float spriteAspect = extent.x / extent.y;
    // Take a 16 x 9 sprite and a view 10 high. On a 2:1 screen the factor is 20 / 16 = 1.25 and
    // the height of 11.25 overflows. On 4:3 it is 10 / 9 and the width of 17.8 overflows the 13.3
    // in view.
    const float factor = screenAspect >= spriteAspect ? (viewHeight * screenAspect) / (2 * extent.x)
                                                      : viewHeight / (2 * extent.y);
    transform().setLocalScale(glm::vec3(factor));
}

// ---- BackGroundChanger ----

void BackGroundChanger::start() {
    if (sprites.empty()) {
        pf::log::warn("BackGroundChanger on '{}': no sprites to choose from", name());
        return;
    }
    render::SpriteRenderer* target = image.get();
    if (!target) {
        pf::log::warn("BackGroundChanger on '{}': no sprite renderer to show the background", name());
        return;
    }
    // The index goes straight into the vector, so it must stay below size(). The check for an
    // empty list above ensures there is at least one valid index.
    const int index = pf::Random::range(0, static_cast<int>(sprites.size()));
    target->sprite = sprites[static_cast<std::size_t>(index)];
}

}  // namespace behaviours
