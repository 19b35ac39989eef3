/*
 * Builds UI objects for scene code in layers: node makes the object, image and label put a graphic
 * on it, and panel, modalBackground and button are built on those two. The graphic helpers return
 * the component, so a caller goes through gameObject() to position the result with place or
 * stretch. Nothing is kept between calls; the parent passed in decides where an object lands.
 */
#include "shell/scenes/widgets.h"

#include <memory>

#include "platform/ui/builder.h"
#include "platform/ui/starfield.h"
#include "platform/ui/style.h"
#include "shell/scenes/art.h"

namespace shell::scenes::kit {

namespace ui = platform::ui;

platform::GameObject& node(platform::Scene& scene, std::string name, platform::GameObject* parent) {
    return parent ? ui::uiObject(*parent, std::move(name)) : ui::uiObject(scene, std::move(name));
}

ui::RectTransform& rect(platform::GameObject& object) {
    // The pointer is dereferenced unchecked, so the object must already have a RectTransform, as
    // those made by node do. place and stretch inherit this precondition.
    return *ui::rectOf(object);
}

ui::Canvas& canvas(platform::SceneBuilder& scene, std::string name, int sortingOrder) {
    platform::GameObject& g = node(scene.scene(), std::move(name), nullptr);
    auto& c = g.add<ui::Canvas>();
    c.renderMode = ui::RenderMode::ScreenSpaceOverlay;
    c.scaleMode = ui::ScaleMode::ScaleWithScreenSize;
    c.referenceResolution = {1280, 720};
    c.sortingOrder = sortingOrder;
    return c;
}

ui::RectTransform& place(platform::GameObject& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset,
                         glm::vec2 size) {
    ui::RectTransform& r = rect(object);
    // Both anchors sit on one point, so the size delta below is the object's full size whatever
    // the parent measures: {260, 80} gives a 260 by 80 box.
    r.setAnchors(anchor, anchor);
    r.setPivot(pivot);
    r.setSizeDelta(size);
    r.setAnchoredPosition(offset);
    return r;
}

ui::RectTransform& stretch(platform::GameObject& object, glm::vec2 insetMin, glm::vec2 insetMax) {
    return rect(object).fill(insetMin, insetMax);
}

platform::GameObject& backdrop(platform::GameObject& parent) {
    return ui::style::backdrop(parent).gameObject();
}

ui::Image& image(platform::GameObject& parent, std::string name, glm::vec4 tint,
                 std::shared_ptr<platform::render::Sprite> sprite) {
    platform::GameObject& g = node(parent.scene(), std::move(name), &parent);
    auto& img = g.add<ui::Image>();
    img.color = tint;
    img.sprite = std::move(sprite);
    return img;
}

ui::Image& panel(platform::GameObject& parent, std::string name) {
    // A white tint leaves the sprite's own colours unchanged.
    auto& img = image(parent, std::move(name), glm::vec4(1), ui::style::panelSprite());
    img.type = ui::ImageType::Sliced;
    return img;
}

ui::Image& modalBackground(platform::GameObject& parent, std::string name) {
    // No sprite is passed, so this is a flat fill in kDim, whose 0.9 alpha lets a little of the
    // screen behind show through.
    auto& img = image(parent, std::move(name), color::kDim);
    stretch(img.gameObject());
    return img;
}

ui::Text& label(platform::GameObject& parent, std::string name, std::string text, int fontSize,
                glm::vec4 tint, ui::TextAnchor align, bool bold) {
    platform::GameObject& g = node(parent.scene(), std::move(name), &parent);
    auto& t = g.add<ui::Text>();
    t.setText(std::move(text));
    t.setFontSize(fontSize);
    t.setAlignment(align);
    t.setBold(bold);
    t.color = tint;
    // Text stays out of hit testing, so a label lying over a button does not catch the tap meant
    // for the graphic beneath it.
    t.raycastTarget = false;
    // Long text breaks at the box's width and may run past its bottom edge, so a box that is too
    // short still shows every line.
    t.settings.horizontalOverflow = ui::HorizontalWrap::Wrap;
    t.settings.verticalOverflow = ui::VerticalWrap::Overflow;
    return t;
}

ui::Button& button(platform::GameObject& parent, std::string name, std::string text, Style style,
                   std::function<void()> onClick) {
    // These are the Primary colours, which is why that case only breaks; the other styles replace
    // both.
    glm::vec4 fill = color::kPrimary, ink = color::kPrimaryText;
    switch (style) {
        case Style::Primary:
            break;
        case Style::Secondary:
            fill = color::kSecondary;
            ink = color::kSecondaryText;
            break;
        case Style::Danger:
            fill = color::kDanger;
            ink = color::kDangerText;
            break;
        case Style::Ghost:
            fill = ui::style::kPanelBorder;
            ink = color::kText;
            break;
    }
    auto& img = image(parent, std::move(name), fill, ui::style::buttonSprite());
    img.type = ui::ImageType::Sliced;
    auto& b = img.gameObject().add<ui::Button>();
    // The state tints act on the background image; the label keeps its ink colour.
    b.targetGraphic = &img;
    b.colors = ui::style::buttonTints();
    // Calling an empty std::function throws, so none is bound. A caller can still add handlers
    // through the returned button.
    if (onClick) b.onClick.add(std::move(onClick));
    if (!text.empty()) {
        auto& t = label(img.gameObject(), "Label", std::move(text), size::kButton, ink,
                        ui::TextAnchor::MiddleCenter, true);
        // The insets apply on each side, so a 260 by 80 button leaves its label 244 by 72.
        stretch(t.gameObject(), {8, 4}, {8, 4});
    }
    return b;
}

}  // namespace shell::scenes::kit
