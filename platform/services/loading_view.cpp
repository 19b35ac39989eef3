/*
 * Builds the overlay's objects on first show, then changes only the group's opacity and the bar's
 * fill on later calls. Hiding deactivates the root and keeps the objects for the next load.
 */
#include "platform/services/loading_view.h"

#include <algorithm>

#include "platform/core/lookup.h"
#include "platform/services/drawn.h"
#include "platform/ui/builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/style.h"
#include "platform/ui/text.h"

namespace platform::services {

namespace style = ui::style;

// The two pieces that show() updates, held as Refs that it tests before use.
struct LoadingView::Parts {
    Ref<ui::CanvasGroup> group;
    Ref<ui::Image> bar;
};

LoadingView::~LoadingView() {
    delete parts_;
}

void LoadingView::build() {
    GameObject& root = drawn::overlayRoot("Loading Screen", style::kLoadingOrder);
    root_ = Ref<GameObject>(&root);
    // show() builds again whenever root_ is empty, so an earlier set may still be held here; on
    // the first build this deletes null, which does nothing.
    delete parts_;
    parts_ = new Parts;
    parts_->group = Ref<ui::CanvasGroup>(root.getComponent<ui::CanvasGroup>());

    // A full-screen backdrop that also takes every press, so nothing under it reacts.
    ui::Image& back = style::image(root, "Backdrop", style::kBackgroundTop);
    ui::rect(back).fill();
    back.raycastTarget = true;
    style::backdrop(root);

    ui::Text& title = style::text(root, "Title", "Loading", style::kHeadingSize, style::kText,
                                  ui::TextAnchor::MiddleCenter, /*bold=*/true, {600, 60});
    ui::rect(title).at({0, 40});

    ui::Image& track = style::image(root, "Track", style::kPanel, style::roundedSprite(), {480, 20});
    track.type = ui::ImageType::Sliced;
    ui::rect(track).at({0, -30});
    ui::Image& bar =
        style::image(track.gameObject(), "Bar", style::kPrimary, style::roundedSprite(), {480, 20});
    // The bar keeps its full 480 width and draws a share of it from the left: a progress of 0.25
    // shows 120.
    bar.type = ui::ImageType::Filled;
    bar.fillMethod = ui::FillMethod::Horizontal;
    bar.fillOrigin = static_cast<int>(ui::OriginHorizontal::Left);
    bar.setFillAmount(0);
    parts_->bar = Ref<ui::Image>(&bar);
}

void LoadingView::show(float alpha, float progress) {
    if (!root_) build();
    GameObject* root = root_.get();
    if (!root->activeSelf()) root->setActive(true);
    if (auto* g = parts_->group.get()) g->alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (auto* b = parts_->bar.get()) b->setFillAmount(progress);
}

// Does nothing before the first show, when root_ is still empty.
void LoadingView::hide() {
    if (GameObject* root = root_.get()) root->setActive(false);
}

}  // namespace platform::services
