/*
 * Copies a layout source onto the component's own object in each update(), either a followed
 * transform's position or the screen's safe area; without a target or a rectangle it warns and
 * leaves the object alone.
 */
#include "behaviours/layout_followers.h"

#include "behaviours/warn_once.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace behaviours {

namespace pf = platform;

void CanvasPositionFollower::update() {
    pf::Transform* followed = canvasTransform.get();
    if (!followed) {
        warnOnce(warned_, "CanvasPositionFollower", *this, "nothing to follow");
        return;
    }
    transform().setPosition(followed->position());
}

void SafeAreaAnchorUpdater::update() {
    pf::ui::RectTransform* rect = pf::ui::rectOf(gameObject());
    if (!rect) {
        warnOnce(warned_, "SafeAreaAnchorUpdater", *this, "the object has no RectTransform");
        return;
    }
    pf::ui::fitToSafeArea(*rect);
}

}  // namespace behaviours
