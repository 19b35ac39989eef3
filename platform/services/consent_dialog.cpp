/*
 * Draws the consent form from a world system that queues one callback per requested form. The
 * front callback belongs to the form on screen and the others wait their turn, all sharing one set
 * of drawn objects. present() shows the form and pauses the app; poll() watches the buttons, and
 * an answer hides the form, goes to the front callback and brings up the next one. There are no
 * locks, so all of it has to stay on the main thread.
 */
#include "platform/services/consent_dialog.h"
#include "platform/core/system_order.h"

#include <deque>

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/services/app_control.h"
#include "platform/services/drawn.h"
#include "platform/ui/builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/style.h"
#include "platform/ui/text.h"

namespace platform::services {

namespace {

namespace style = ui::style;
constexpr const char* kPauseReason = "consent";

class ConsentDialogSystem : public System {
public:
    // Only a form that finds the queue empty goes up now; poll() presents a later one once those
    // ahead of it are answered.
    void open(std::function<void(ConsentChoice)> done) {
        queue_.push_back(std::move(done));
        if (queue_.size() == 1) present();
    }

    // Null while the form is hidden, even though its objects stay around for reuse.
    GameObject* root() const { return showing_ ? root_.get() : nullptr; }

    // Showing the form pauses the app, so its buttons have to be read in paused frames.
    void pausedFrame(double) override { poll(); }
    void afterRoutines() override {
        // Without an app to pause the game keeps running; the dialog still answers.
        if (!appControl()) poll();
    }

private:
    void build() {
        // Ten above the order used for ads, so the form also covers a banner.
        GameObject& root = drawn::overlayRoot("Consent Form", style::kAdOrder + 10);
        root_ = Ref<GameObject>(&root);
        ui::Image& shade = style::image(root, "Shade", {0, 0, 0, 0.6f});
        ui::rect(shade).fill();
        ui::Image& panel = style::panel(root, "Panel", {760, 420});
        GameObject& p = panel.gameObject();
        ui::rect(style::text(p, "Title", "Your privacy", style::kHeadingSize, style::kText,
                             ui::TextAnchor::MiddleCenter, true, {680, 56}))
            .at({0, 140});
        ui::rect(style::text(p, "Body",
                             "We and our partners use data from this device to show ads that suit you and to "
                             "measure them. You can accept, or dismiss this form and decide later.",
                             style::kBodySize, style::kTextMuted, ui::TextAnchor::MiddleCenter, false,
                             {680, 150}))
            .at({0, 30});
        // The two buttons are 300 wide and sit 340 apart, at -170 and 170, which leaves a gap of
        // 40 between them.
        accept_ = Ref<ui::RectTransform>(&ui::rect(style::primaryButton(p, "Accept", "Accept", {300, 88})));
        accept_->setAnchoredPosition({-170, -130});
        dismiss_ =
            Ref<ui::RectTransform>(&ui::rect(style::secondaryButton(p, "Dismiss", "Dismiss", {300, 88})));
        dismiss_->setAnchoredPosition({170, -130});
    }

    void present() {
        if (!root_) build();
        showing_ = true;
        // Neither button starts armed, so nothing left over from the form before can count as an
        // answer to this one.
        acceptArmed_ = dismissArmed_ = false;
        root_->setActive(true);
        setPaused(true);
        log::info("consent: form shown");
    }

    void poll() {
        if (!showing_ || !accept_ || !dismiss_) return;
        // Both buttons are asked before either result is tested, so both armed flags stay up to
        // date. Should both report a release in the same poll, Accept wins.
        const bool accepted = drawn::released(*accept_, acceptArmed_);
        const bool dismissed = drawn::released(*dismiss_, dismissArmed_);
        if (!accepted && !dismissed) return;
        const ConsentChoice choice = accepted ? ConsentChoice::Accept : ConsentChoice::Dismiss;
        log::info("consent: form {}", accepted ? "accepted" : "dismissed");
        // The form is hidden and its entry taken off the queue before done() runs, since the
        // callback may open another form and must find the state settled.
        showing_ = false;
        if (GameObject* r = root_.get()) r->setActive(false);
        auto done = std::move(queue_.front());
        queue_.pop_front();
        // With another form waiting the pause is kept, so the game does not start up between two
        // forms.
        if (queue_.empty()) setPaused(false);
        if (done) done(choice);
        if (!queue_.empty()) present();
    }

    void setPaused(bool paused) {
        // Remembers what was asked for last, so a row of forms sends one pause and one resume.
        if (paused == paused_) return;
        paused_ = paused;
        if (AppControl* app = appControl()) paused ? app->pause(kPauseReason) : app->resume(kPauseReason);
    }

    Ref<GameObject> root_;
    Ref<ui::RectTransform> accept_, dismiss_;
    std::deque<std::function<void(ConsentChoice)>> queue_;
    bool showing_ = false;
    bool paused_ = false;
    bool acceptArmed_ = false, dismissArmed_ = false;
};

}  // namespace

void openConsentDialog(std::function<void(ConsentChoice)> done) {
    World::current().ensureSystem<ConsentDialogSystem>(systemOrder::kConsentDialog).open(std::move(done));
}

// Only looks: without a world or a dialog system the answer is null, and asking does not bring up
// a dialog.
GameObject* consentDialogRoot() {
    World* w = World::tryCurrent();
    auto* s = w ? w->findSystem<ConsentDialogSystem>() : nullptr;
    return s ? s->root() : nullptr;
}

}  // namespace platform::services
