/*
 * Builds two sample canvases from the shared widgets and styles: an interactive hub screen and a
 * motionless test panel. In the hub, button, toggle and slider callbacks all write to one status
 * text, which they hold through a Ref. Two small components do the work of each frame: one sweeps
 * the filled images and the other keeps the content on the safe area. The test panel uses neither
 * and sets its fill amounts once.
 */
#include "platform/ui/demo.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/time/time.h"
#include "platform/ui/builder.h"
#include "platform/ui/screen.h"
#include "platform/ui/starfield.h"
#include "platform/ui/style.h"

namespace platform::ui::demo {

namespace {

// Sweeps a filled image and its percent label, so the demo shows motion.
class FillSweep : public Component {
public:
    // Both references are tested on each update, so either may stay unset; the bar's sweep has no
    // label.
    Ref<Image> image;
    Ref<Text> label;
    float period = 4;

protected:
    void update() override {
        // The position within the period, from 0 up to 1, is folded into a rise and a fall. With
        // period 4, second 1 gives t = 0.25 and 50%, second 2 gives 100%, and second 3 is back at
        // 50%.
        float t = static_cast<float>(std::fmod(Time::unscaledTime(), period) / period);
        float amount = t < 0.5f ? t * 2 : 2 - t * 2;
        if (Image* img = image.get()) img->setFillAmount(amount);
        if (Text* l = label.get())
            l->setText(fmt::format("{}%", static_cast<int>(std::lround(amount * 100))));
    }
};

// Keeps its rectangle on the safe area (the demo's stand-in for the scenes' fitters).
class SafeAreaKeeper : public Component {
protected:
    void update() override {
        // Fitting again on every update lets the rectangle follow a safe area that changes while
        // running.
        if (RectTransform* r = rectOf(gameObject())) fitToSafeArea(*r);
    }
};

}  // namespace

void build(SceneBuilder& scene) {
    using namespace style;
    Canvas& c = canvas(scene, "Canvas");
    GameObject& root = c.gameObject();
    backdrop(root);

    GameObject& safe = uiObject(root, "Safe Area");
    rect(safe).fill();
    safe.add<SafeAreaKeeper>();

    // Top bar: coins at the top-left, pause at the top-right.
    Image& coin = image(safe, "Coin Icon", kWhite, coinSprite(), {56, 56});
    // Anchor and pivot share the corner, so the position is the inset of the icon's own corner:
    // positive x goes right and negative y goes down.
    rect(coin).anchored({0, 1}, {0, 1}).pivoted({0, 1}).at({kSpacing * 2, -kSpacing * 2});
    Text& coins = text(safe, "Coins", "1,250", kHudSize, kCoin, TextAnchor::MiddleLeft, true, {240, 56});
    // The icon starts two spacings in and is 56 wide, so this leaves one spacing between icon and
    // number.
    rect(coins).anchored({0, 1}, {0, 1}).pivoted({0, 1}).at({kSpacing * 3 + 56, -kSpacing * 2});
    Button& pause = secondaryButton(safe, "Pause", "II", {72, 72});
    rect(pause).anchored({1, 1}, {1, 1}).pivoted({1, 1}).at({-kSpacing * 2, -kSpacing * 2});

    Image& card = panel(safe, "Panel", {760, 520});
    GameObject& p = card.gameObject();
    Text& title = text(p, "Title", "Space Hub", kTitleSize, kText, TextAnchor::MiddleCenter, true, {700, 72});
    rect(title).anchored({0.5f, 1}, {0.5f, 1}).pivoted({0.5f, 1}).at({0, -24});
    Text& status = text(p, "Status", "Pick a mode to start", kBodySize, kTextMuted, TextAnchor::MiddleCenter,
                        false, {700, 36});
    rect(status).anchored({0.5f, 1}, {0.5f, 1}).pivoted({0.5f, 1}).at({0, -100});
    // The callbacks below copy this Ref and test it when they run, because they outlive this
    // function and could outlive the text.
    Ref<Text> statusRef = &status;

    struct Mode {
        const char* name;
        ButtonStyle style;
        float x;
    };
    // Centres 240 apart with buttons 216 wide leave gaps of 24. The outer edges lie at 348 from
    // the middle, inside the panel's half width of 380.
    for (Mode s : {Mode{"Play", ButtonStyle::Primary, -240}, Mode{"Shop", ButtonStyle::Secondary, 0},
                   Mode{"Quit", ButtonStyle::Danger, 240}}) {
        Button& b = button(p, s.name, s.name, s.style, {216, 88});
        rect(b).at({s.x, 70});
        // The callback needs a name of its own, since s is gone once the loop moves on.
        std::string name = s.name;
        b.onClick.add([statusRef, name] {
            if (Text* t = statusRef.get()) t->setText(fmt::format("{} pressed", name));
            log::info("demo: {} pressed", name);
        });
    }

    Toggle& sound = toggle(p, "Sound", "Sound", true, {300, 64});
    // Centred at -190 and 300 wide, the toggle spans -340 to -40; the slider mirrors it from 40 to
    // 340.
    rect(sound).at({-190, -40});
    sound.onValueChanged.add([statusRef](bool on) {
        if (Text* t = statusRef.get()) t->setText(on ? "Sound on" : "Sound off");
    });
    Slider& volume = slider(p, "Volume", 0, 100, 70, {300, 40});
    rect(volume).at({190, -40});
    // With whole steps the cast to int in the callback drops no fraction.
    volume.setWholeNumbers(true);
    volume.onValueChanged.add([statusRef](float v) {
        if (Text* t = statusRef.get()) t->setText(fmt::format("Volume {}", static_cast<int>(v)));
    });

    // Progress: a ring and a bar.
    Image& ringBack = image(p, "Ring Back", rgb(0x2A3670), circleSprite(), {120, 120});
    rect(ringBack).at({-250, -170});
    // The ring and the hole are siblings on the same centre, created in drawing order. The hole
    // must come after the ring to cover its middle: 120 less 84 leaves a band 18 wide.
    Image& ring = image(ringBack.gameObject(), "Ring", kSuccess, circleSprite(), {120, 120});
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillOrigin = static_cast<int>(Origin360::Top);
    Image& hole = image(ringBack.gameObject(), "Hole", kPanel, circleSprite(), {84, 84});
    // Full opacity keeps the ring from showing through, whatever alpha the panel colour carries.
    hole.color.a = 1;
    Text& percent = text(ringBack.gameObject(), "Percent", "0%", kBodySize, kText, TextAnchor::MiddleCenter,
                         true, {84, 40});
    // The sweep sits on the panel and reaches its targets by reference, so a second one for the
    // bar can live on the same object.
    FillSweep& sweep = p.add<FillSweep>();
    sweep.image = &ring;
    sweep.label = &percent;

    Image& barBack = image(p, "Bar Back", rgb(0x2A3670), roundedSprite(), {400, 32});
    barBack.type = ImageType::Sliced;
    rect(barBack).at({90, -170});
    Image& bar = image(barBack.gameObject(), "Bar", kCoin, nullptr);
    // An inset of 4 on each side leaves 392 x 24 inside the 400 x 32 back.
    rect(bar).fill({4, 4}, {4, 4});
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    FillSweep& barSweep = p.add<FillSweep>();
    barSweep.image = &bar;
    // A different period keeps the bar out of step with the ring; it is full after 3 seconds, the
    // ring after 2.
    barSweep.period = 6;
    Text& barLabel =
        text(p, "Bar Label", "Loading", kBodySize, kTextMuted, TextAnchor::MiddleLeft, false, {400, 32});
    rect(barLabel).at({90, -130});
}

Canvas& addTestPanel(SceneBuilder& scene) {
    using namespace style;
    Canvas& c = canvas(scene, "Test Canvas", kPanelOrder);
    Image& card = panel(c.gameObject(), "Test Panel", {480, 260});
    // At (40, 40) the card reaches to (520, 300), which stays inside the lower-left quarter of a
    // 1280 x 720 layout.
    rect(card).anchored({0, 0}, {0, 0}).pivoted({0, 0}).at({40, 40});
    GameObject& p = card.gameObject();
    Text& heading =
        text(p, "Heading", "Mission 3", kHeadingSize, kText, TextAnchor::MiddleLeft, true, {420, 48});
    rect(heading).anchored({0, 1}, {0, 1}).pivoted({0, 1}).at({30, -24});
    Text& body = text(p, "Body", "Reach the beacon in 60 s", kBodySize, kTextMuted, TextAnchor::MiddleLeft,
                      false, {420, 36});
    rect(body).anchored({0, 1}, {0, 1}).pivoted({0, 1}).at({30, -80});
    Image& ring = image(p, "Ring", kSuccess, circleSprite(), {96, 96});
    rect(ring).anchored({0, 0}, {0, 0}).pivoted({0, 0}).at({30, 28});
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillOrigin = static_cast<int>(Origin360::Top);
    ring.setFillAmount(0.7f);
    Image& barBack = image(p, "Bar Back", rgb(0x2A3670), roundedSprite(), {280, 28});
    barBack.type = ImageType::Sliced;
    // The bar is centred on the ring: 62 + 14 and 28 + 48 are both 76. It begins at 160, to the
    // right of the ring's edge at 126.
    rect(barBack).anchored({0, 0}, {0, 0}).pivoted({0, 0}).at({160, 62});
    Image& bar = image(barBack.gameObject(), "Bar", kCoin, nullptr);
    rect(bar).fill({4, 4}, {4, 4});
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.setFillAmount(0.4f);
    return c;
}

}  // namespace platform::ui::demo
