// Draws the banner views that are shown: a placeholder of the view's size at its place.
#include <map>

#include "platform/core/display.h"
#include "platform/core/system_order.h"
#include "platform/core/world.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/banner_view.h"
#include "platform/services/drawn.h"
#include "platform/ui/builder.h"
#include "platform/ui/image.h"
#include "platform/ui/style.h"
#include "platform/ui/text.h"

namespace platform::services {

namespace {

namespace style = ui::style;

// Keeps one placeholder object per banner view, made when the view is first seen visible. Hiding a
// view deactivates its object, so showing it again reuses the same one.
class BannerPlaceholders : public System {
public:
    void render() override {
        const auto& views = BannerAds::views();
        // Forget the placeholders of views that are gone.
        for (auto it = slots_.begin(); it != slots_.end();) {
            // The stored key is only compared here, not dereferenced, because the view behind it
            // may already have been destroyed.
            if (std::find(views.begin(), views.end(), it->first) == views.end()) {
                if (GameObject* g = it->second.get()) destroy(*g);
                it = slots_.erase(it);
            } else {
                ++it;
            }
        }
        bool any = false;
        for (const BannerView* view : views) {
            const bool visible = view->isVisible();
            auto it = slots_.find(view);
            if (!visible) {
                if (it != slots_.end())
                    if (GameObject* g = it->second.get()) g->setActive(false);
                continue;
            }
            any = true;
            // Builds the placeholder on first sight, and again if its object has been destroyed
            // meanwhile; insert_or_assign then replaces the dead reference.
            if (it == slots_.end() || !it->second) it = slots_.insert_or_assign(view, make(*view)).first;
            GameObject* g = it->second.get();
            // Placement is repeated at each render, so the placeholder follows a rectangle that
            // changes between frames.
            placeInPixels(ui::rect(*g), view->rect());
            g->setActive(true);
        }
        // Before any view has been visible there is no root, and nothing is done.
        if (GameObject* r = root_.get()) r->setActive(any);
    }

private:
    Ref<GameObject> make(const BannerView& view) {
        if (!root_) {
            root_ = Ref<GameObject>(&drawn::overlayRoot("Banner Views", style::kAdOrder - 10));
            root_->setActive(true);
        }
        // The size given here is provisional, as render places the plate on the view's own
        // rectangle right after make returns.
        ui::Image& plate = style::panel(*root_, "Banner " + view.unitId(), {300, 250});
        GameObject& p = plate.gameObject();
        ui::rect(style::text(p, "Label", "Advertisement", 20, style::kTextMuted, ui::TextAnchor::UpperCenter))
            .anchored({0, 0}, {1, 1})
            .fill({8, 8}, {-8, -8});
        // Other sizes get the plate and its label alone.
        if (view.size() == AdSize::MediumRectangle) {
            ui::rect(style::image(p, "Art", style::kSecondary, style::circleSprite(), {90, 90})).at({0, 10});
            ui::rect(
                style::text(p, "Name", "Space Hub", 28, style::kCoin, ui::TextAnchor::MiddleCenter, true))
                .at({0, -70});
        }
        return Ref<GameObject>(&p);
    }

    Ref<GameObject> root_;
    std::map<const BannerView*, Ref<GameObject>> slots_;
};

}  // namespace

void ensureBannerPlaceholders() {
    // Without a current world nothing is registered and the view goes undrawn for now.
    if (World* w = World::tryCurrent()) w->ensureSystem<BannerPlaceholders>(systemOrder::kBannerPlaceholders);
}

}  // namespace platform::services
