#include "shell/safe_area_fitter.h"

#include "platform/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace shell {

void SafeAreaFitter::update() {
    platform::ui::RectTransform* rect = platform::ui::rectOf(gameObject());
    if (!rect) {
        if (!warned_) platform::log::warn("SafeAreaFitter on '{}': the object has no RectTransform", name());
        warned_ = true;
        return;
    }
    // A minimised window reports a 0x0 screen: the anchors keep their last good values.
    platform::ui::fitToSafeArea(*rect);
}

}  // namespace shell
