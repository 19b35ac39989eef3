/*
 * Paints the shared UI sprites pixel by pixel and assembles menu widgets from them. A shading
 * function gives the colour at each pixel centre, the pixels become a texture, and the texture
 * becomes a sprite that is built on first request and then handed out from a static. Widget
 * helpers create a child object under the parent, add the graphics, size the rectangles, and add
 * the interactive component after the graphic it points to. Buttons, toggles and sliders share one
 * tint block and a minimum touch size.
 */
#include "platform/ui/style.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/builder.h"
#include "platform/ui/starfield.h"

namespace platform::ui::style {

namespace {

// The sprites are drawn at twice the reference resolution (200 pixels per unit), so corners
// stay smooth on screens up to twice the reference size.
constexpr float kOversample = 2;

// Eases from 0 at e0 to 1 at e1 with flat ends. The edges may be given in descending order, which
// reverses the ramp, but they must differ because their difference is the divisor.
float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Signed distance from a rounded rectangle centred at the origin (negative inside).
float roundedBoxDistance(glm::vec2 p, glm::vec2 half, float radius) {
    // Shrinking the box by the radius leaves an inner box whose distance field, less the radius,
    // has round corners. On a straight side q.x equals the radius, so the result is 0 there; deep
    // inside, both parts of q are negative and the min term supplies the distance.
    glm::vec2 q = glm::abs(p) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

struct Rgba {
    float r, g, b, a;
};

// Draws a w x h texture by calling `shade(x, y)` at every pixel centre (y up).
template <class F>
std::shared_ptr<render::Texture> paint(int w, int h, F&& shade) {
    // Widening before the multiplication keeps the byte count out of int arithmetic.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba c = shade(x + 0.5f, y + 0.5f);
            std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            // Clamping comes before the conversion because a channel above 1 would not fit a byte:
            // 1.1 * 255 is about 281.
            px[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255));
            px[i + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255));
            px[i + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255));
            px[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.f, 1.f) * 255));
        }
    }
    return render::Texture::fromPixels(w, h, std::move(px), true);
}

// Gives all four sides the same slice border, measured in texture pixels, so callers pass a value
// that is already oversampled.
std::shared_ptr<render::Sprite> sliced(std::shared_ptr<render::Texture> tex, std::string name, float border) {
    auto s = render::Sprite::create(std::move(tex), std::move(name), 100 * kOversample);
    s->border = glm::vec4(border);
    return s;
}

// A rounded rectangle texture: `fill` inside, an optional border ring, an optional darker
// lip at the bottom. Sized so the 9-slice centre is a few pixels wide.
std::shared_ptr<render::Sprite> roundedRect(const char* name, glm::vec4 fill, glm::vec4 border,
                                            float borderWidth, float lip) {
    const float r = kCornerRadius * kOversample;
    const float bw = borderWidth * kOversample;
    const float lipPx = lip * kOversample;
    const float edge = r + lipPx + 2;  // slice border: corner plus lip plus a margin
    // Twice the border plus 8 leaves a centre of about 8 pixels to stretch. For the button, 32 +
    // 10 + 2 gives an edge of 44 and a 96 pixel square; for the panel, 32 + 2 gives 34 and a 76
    // pixel square.
    const int size = static_cast<int>(std::ceil(edge)) * 2 + 8;
    const glm::vec2 half(size * 0.5f);
    auto tex = paint(size, size, [&](float x, float y) {
        glm::vec2 p(x - half.x, y - half.y);
        // The shape is inset by one pixel so that its soft edge, which reaches 0.75 pixels outside
        // the outline, fits within the texture.
        float d = roundedBoxDistance(p, half - glm::vec2(1), r);
        float coverage = 1 - smoothstep(-0.75f, 0.75f, d);
        glm::vec4 c = fill;
        if (bw > 0) {
            // With a 2 unit border bw is 4, so the mix rises from fill to border as d goes from
            // -4.75 to -3.25 and stays at the border colour out to the edge.
            float ring = smoothstep(-bw - 0.75f, -bw + 0.75f, d);  // 1 within bw of the edge
            c = glm::mix(fill, border, ring);
        }
        if (lipPx > 0 && y < lipPx + 1) {
            // The lip: the bottom band shaded darker, so a tinted button reads as raised.
            float k = smoothstep(lipPx + 1, lipPx - 1, y);
            // The edges above are passed in descending order, so k grows downwards: with a lip of
            // 10 pixels it is 0 at y = 11, 0.5 at 10 and 1 from 9 down. Full shade leaves 72% of
            // the colour, and alpha is untouched.
            c = glm::vec4(glm::vec3(c) * (1 - 0.28f * k), c.a);
        }
        return Rgba{c.r, c.g, c.b, c.a * coverage};
    });
    return sliced(std::move(tex), name, edge);
}

}  // namespace

// The shared sprites live for the whole process and are never destroyed, like the font cache:
// their textures must not be freed during static destruction.
template <class F>
std::shared_ptr<render::Sprite>* keep(F&& make) {
    return new std::shared_ptr<render::Sprite>(make());
}

std::shared_ptr<render::Sprite> panelSprite() {
    // The static is set on the first call, and later calls copy the same pointer. A change made to
    // the returned sprite therefore shows in every widget that uses it.
    static const auto* s = keep([] {
        // The panel colours are baked into the texture, unlike the white sprites that take their
        // colour from the Image. The border is opaque although the fill has an alpha of 0.92.
        return roundedRect("ui/panel", kPanel, glm::vec4(glm::vec3(kPanelBorder), 1), kBorderWidth, 0);
    });
    return *s;
}

std::shared_ptr<render::Sprite> buttonSprite() {
    static const auto* s = keep([] { return roundedRect("ui/button", kWhite, kWhite, 0, 5); });
    return *s;
}

std::shared_ptr<render::Sprite> roundedSprite() {
    static const auto* s = keep([] { return roundedRect("ui/rounded", kWhite, kWhite, 0, 0); });
    return *s;
}

std::shared_ptr<render::Sprite> circleSprite() {
    static const auto* s = keep([] {
        const int n = 64;
        auto tex = paint(n, n, [&](float x, float y) {
            // The radius is 30.5 in a 64 pixel square. Alpha falls to 0 one pixel beyond it, at
            // 31.5, so the disc is not cut off at the texture's sides.
            float d = glm::length(glm::vec2(x, y) - glm::vec2(n * 0.5f)) - (n * 0.5f - 1.5f);
            float a = 1 - smoothstep(-1.0f, 1.0f, d);
            return Rgba{1, 1, 1, a};
        });
        // Half the density of the other sprites: 100 pixels per unit rather than 200.
        return render::Sprite::create(std::move(tex), "ui/circle", 100 * kOversample / 2);
    });
    return *s;
}

std::shared_ptr<render::Sprite> coinSprite() {
    static const auto* s = keep([] {
        const int n = 96;
        const glm::vec2 c(n * 0.5f);
        const glm::vec4 gold = kCoin, rim = rgb(0xE0A000), shine = rgb(0xFFF1B0);
        auto tex = paint(n, n, [&](float x, float y) {
            glm::vec2 p = glm::vec2(x, y) - c;
            float r = glm::length(p);
            // This makes the outer radius 46, so the face runs to about 36, the rim colour is full
            // from 38, and alpha fades out between 45 and 47.
            float outer = n * 0.5f - 2;
            float a = 1 - smoothstep(outer - 1, outer + 1, r);
            // Rim ring, face, and a small highlight towards the top-left.
            float ringMix = smoothstep(outer - 10, outer - 8, r);
            glm::vec4 col = glm::mix(gold, rim, ringMix);
            // The highlight is strongest 14 pixels left of and above the centre and falls off
            // linearly to nothing 18 pixels away.
            float hl = std::max(0.0f, 1 - glm::length(p - glm::vec2(-14, 14)) / 18);
            col = glm::mix(col, shine, hl * 0.7f);
            // An embossed inner circle.
            float inner = std::abs(r - (outer - 18));
            // A thin ring at radius 28, full within half a pixel and gone at 2. It is mixed after
            // the highlight, so it stays visible across it.
            col = glm::mix(col, rim, (1 - smoothstep(0.5f, 2.0f, inner)) * 0.8f);
            return Rgba{col.r, col.g, col.b, a};
        });
        return render::Sprite::create(std::move(tex), "ui/coin", 100 * kOversample);
    });
    return *s;
}

ButtonColors colorsOf(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return {kPrimary, kPrimaryText};
        case ButtonStyle::Secondary:
            return {kSecondary, kSecondaryText};
        case ButtonStyle::Danger:
            return {kDanger, kDangerText};
    }
    // Reached only by a value outside the enumerators, which then gets the primary colours.
    return {kPrimary, kPrimaryText};
}

// Returns a new block on each call, so one widget's tints can be altered without touching the
// others.
ColorBlock buttonTints() {
    ColorBlock b;
    b.normalColor = {1, 1, 1, 1};
    b.highlightedColor = {1.1f, 1.1f, 1.1f, 1};
    b.pressedColor = {0.82f, 0.82f, 0.82f, 1};
    b.disabledColor = {0.55f, 0.55f, 0.62f, 0.55f};
    b.fadeDuration = 0.08f;
    return b;
}

Image& panel(GameObject& parent, std::string name, glm::vec2 size) {
    GameObject& g = uiObject(parent, std::move(name));
    Image& img = g.add<Image>();
    img.sprite = panelSprite();
    img.type = ImageType::Sliced;
    // Only a size with both components zero means stretch; {0, 300} is taken literally.
    if (size == glm::vec2(0, 0))
        rect(g).fill();
    else
        rect(g).sized(size);
    return img;
}

Text& text(GameObject& parent, std::string name, std::string value, int fontSize, glm::vec4 color,
           TextAnchor alignment, bool bold, glm::vec2 size) {
    GameObject& g = uiObject(parent, std::move(name));
    Text& t = g.add<Text>();
    t.setText(std::move(value));
    t.setFontSize(fontSize);
    t.setBold(bold);
    t.setAlignment(alignment);
    t.color = color;
    t.raycastTarget = false;  // labels never steal presses from what they label
    if (size == glm::vec2(0, 0)) {
        // Measured after the font size, weight and text are set, since the result depends on them.
        // Empty text still gets a box at least fontSize + 8 high, for example 32 at size 24. The
        // box is not resized when the text changes later.
        glm::vec2 need = measureText(t.text(), t.settings);
        size = {std::ceil(need.x) + 8, std::ceil(std::max(need.y, static_cast<float>(fontSize))) + 8};
    }
    rect(g).sized(size);
    return t;
}

// Unlike panel() and text(), a zero size has no special meaning here. Callers that lay the image
// out themselves leave the default size and override it afterwards.
Image& image(GameObject& parent, std::string name, glm::vec4 color, std::shared_ptr<render::Sprite> sprite,
             glm::vec2 size) {
    GameObject& g = uiObject(parent, std::move(name));
    Image& img = g.add<Image>();
    img.color = color;
    img.sprite = std::move(sprite);
    rect(g).sized(size);
    return img;
}

Button& button(GameObject& parent, std::string name, std::string label, ButtonStyle style, glm::vec2 size) {
    GameObject& g = uiObject(parent, std::move(name));
    ButtonColors colors = colorsOf(style);
    Image& bg = g.add<Image>();
    bg.sprite = buttonSprite();
    bg.type = ImageType::Sliced;
    bg.color = colors.fill;
    // Each axis is raised on its own, so a request for {100, 40} becomes {100, 64}.
    size = glm::max(size, glm::vec2(kMinTouchTarget));
    rect(g).sized(size);
    Button& b = g.add<Button>();
    b.targetGraphic = &bg;
    b.colors = buttonTints();
    Text& t = text(g, "Label", std::move(label), kButtonSize, colors.text, TextAnchor::MiddleCenter, true);
    // Fill the button (less its lip) so long labels wrap or shrink rather than spill.
    rect(t).fill({12, 5}, {12, 0});
    // Best fit may shrink the label from 30 down to 14. In the default 320 x 88 button the label
    // has 296 x 83 to fit into.
    t.settings.bestFit = true;
    t.settings.minSize = 14;
    t.settings.maxSize = kButtonSize;
    return b;
}

Button& primaryButton(GameObject& parent, std::string name, std::string label, glm::vec2 size) {
    return button(parent, std::move(name), std::move(label), ButtonStyle::Primary, size);
}
Button& secondaryButton(GameObject& parent, std::string name, std::string label, glm::vec2 size) {
    return button(parent, std::move(name), std::move(label), ButtonStyle::Secondary, size);
}
Button& dangerButton(GameObject& parent, std::string name, std::string label, glm::vec2 size) {
    return button(parent, std::move(name), std::move(label), ButtonStyle::Danger, size);
}

// Finds the label by the child name that button() gives it, so renaming that child makes this
// return null.
Text* labelOf(Button& button) {
    Transform* t = button.transform().find("Label");
    return t ? t->getComponent<Text>() : nullptr;
}

Toggle& toggle(GameObject& parent, std::string name, std::string label, bool on, glm::vec2 size) {
    GameObject& g = uiObject(parent, std::move(name));
    const float h = std::max(size.y, kMinTouchTarget);
    rect(g).sized({std::max(size.x, kMinTouchTarget), h});
    // An invisible hit area over the whole row, so the label is tappable too.
    Image& hit = g.add<Image>();
    hit.color = {1, 1, 1, 0};

    // The square takes three quarters of the row: 48 in the default height of 64.
    const float box = h * 0.75f;
    Image& background = image(g, "Background", rgb(0x2A3670), roundedSprite(), {box, box});
    background.type = ImageType::Sliced;
    rect(background).anchored({0, 0.5f}, {0, 0.5f}).pivoted({0, 0.5f}).at({0, 0});
    Image& check = image(background.gameObject(), "Checkmark", kSuccess, roundedSprite());
    check.type = ImageType::Sliced;
    check.pixelsPerUnitMultiplier = 2;  // a tighter corner on the smaller square
    // The inset scales with the square: about 8.6 on each side of 48, leaving a mark about 30.7
    // wide.
    rect(check).fill(glm::vec2(box * 0.18f), glm::vec2(box * 0.18f));

    Text& t = text(g, "Label", std::move(label), kBodySize, kText, TextAnchor::MiddleLeft, false);
    rect(t).fill({box + kSpacing, 0}, {0, 0});

    Toggle& tg = g.add<Toggle>();
    tg.targetGraphic = &background;
    tg.colors = buttonTints();
    tg.graphic = &check;
    // Set last, once the checkmark is attached, so the starting state has a graphic to act on.
    tg.setIsOnWithoutNotify(on);
    return tg;
}

Slider& slider(GameObject& parent, std::string name, float min, float max, float value, glm::vec2 size) {
    GameObject& g = uiObject(parent, std::move(name));
    rect(g).sized({size.x, std::max(size.y, kMinTouchTarget)});
    Image& hit = g.add<Image>();
    hit.color = {1, 1, 1, 0};

    Image& track = image(g, "Background", rgb(0x2A3670), roundedSprite());
    track.type = ImageType::Sliced;
    rect(track).anchored({0, 0.5f}, {1, 0.5f}).sized({0, size.y * 0.4f});
    // The handle's centre travels between half a handle in from either end; the fill
    // reaches from the track's left end to the handle's centre.
    const float d = size.y;
    const float rowHeight = std::max(size.y, kMinTouchTarget);
    GameObject& fillArea = uiObject(g, "Fill Area");
    // The area is one handle narrower than the track and centred on it: with the default 400 x 48
    // it is 352 wide and starts 24 in.
    rect(fillArea).anchored({0, 0.5f}, {1, 0.5f}).sized({-d, size.y * 0.4f});
    Image& fill = image(fillArea, "Fill", kSecondary, roundedSprite());
    fill.type = ImageType::Sliced;
    // The negative inset pushes the fill's left end back over those 24 units to the start of the
    // track.
    rect(fill).fill({-d / 2, 0}, {0, 0});
    GameObject& handleArea = uiObject(g, "Handle Slide Area");
    rect(handleArea).fill({d / 2, 0}, {d / 2, 0});
    Image& handle = image(handleArea, "Handle", kText, circleSprite());
    // The handle stretches with the row's height, so its height is given as a difference: 48 - 64
    // = -16 brings a 64 high row back to a 48 high, round handle.
    rect(handle).anchored({0, 0}, {0, 1}).sized({d, d - rowHeight});

    Slider& s = g.add<Slider>();
    s.targetGraphic = &handle;
    s.colors = buttonTints();
    s.fillRect = &rect(fill);
    s.handleRect = &rect(handle);
    // The range goes in before the value, so a start value of 50 in 0 to 100 is not held against
    // whatever range the slider began with.
    s.setMinValue(min);
    s.setMaxValue(max);
    s.setValueWithoutNotify(value);
    return s;
}

Starfield& backdrop(GameObject& parent) {
    GameObject& g = uiObject(parent, "Backdrop");
    rect(g).fill();
    // First among its siblings puts it behind them, even when the menu's other elements were
    // created earlier.
    g.transform().setAsFirstSibling();
    return g.add<Starfield>();
}

}  // namespace platform::ui::style
