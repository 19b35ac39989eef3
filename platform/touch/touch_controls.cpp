/*
 * Merges on-screen sticks and buttons with keyboard and mouse input, and builds those controls in
 * a canvas. Controls add themselves to the current World's system when enabled and leave it when
 * disabled; the static queries check real input and then walk that system's lists. UI pointer
 * events set the press state of the controls, stamped with Time::frameCount(), so this-frame
 * answers expire without a reset. Sticks do not answer queries directly but write their position
 * into virtual axes, which namedAxisValue reads first. Key bindings and cursor state are shared by
 * the whole program, while control lists and mouse motion belong to a World.
 */
#include "platform/touch/touch_controls.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>

#include "platform/core/system_order.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/time/time.h"
#include "platform/ui/builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "platform/ui/style.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

// Must match the -2 that the header gives pointer_ and releasedPointer_ as their idle value, since
// onPointerDown compares against it to see whether a stick is free.
constexpr int kNoPointer = -2;
constexpr float kEdgeMargin = 48;

// Built on first use, so it is ready even for a call made during static initialisation. One name
// may appear in several pairs, one for each key bound to it.
std::vector<std::pair<std::string, Key>>& bindings() {
    static std::vector<std::pair<std::string, Key>> b{{TouchControls::kPauseButton, Key::Escape}};
    return b;
}

// Asks SDL itself whether its video subsystem is up, so the answer follows a later start or
// shutdown of video.
bool windowed() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// Stops at the first live button that satisfies `pred`. Refs whose button is gone are skipped, and
// without an installed system the answer is false.
template <class F>
bool anyButton(F&& pred) {
    TouchControlsSystem* sys = TouchControlsSystem::current();
    if (!sys) return false;
    for (const auto& ref : sys->buttons())
        if (TouchButton* b = ref.get(); b && pred(*b)) return true;
    return false;
}

bool mouseOverUiNow() {
    const ui::EventSystem* events = ui::EventSystem::current();
    return events && events->isPointerOverUi(ui::kMousePointerId);
}

// Whether mouse button `button`'s press is the UI's. The left button's press is when the
// touch it makes (at the mouse's position) is; another button's when the mouse was over
// UI as it went down.
bool mousePressOnUi(int button) {
    if (button == 0) {
        const glm::vec2 mouse = Input::mousePosition();
        for (const Touch& t : Input::touches())
            if (t.position == mouse && TouchControls::touchOnUi(t.fingerId)) return true;
        return false;
    }
    // In the frame of the press the UI is asked directly, because afterRoutines may not have
    // stored its note yet. Later frames read that note, as the mouse may have moved off the UI or
    // onto it since.
    if (Input::getMouseButtonDown(button)) return mouseOverUiNow();
    const TouchControlsSystem* sys = TouchControlsSystem::current();
    return sys && sys->mousePressOnUi(button);
}

// Later frames of a press of a button other than the left ask the system what it noted.
void watchMouseButtons(int button) {
    // The left button is left out because its press is traced through touches. For the others the
    // system has to exist by the time the button goes down, or no note is taken.
    if (button <= 0 || button >= mouseButtonCount) return;
    if (World* w = World::tryCurrent()) TouchControlsSystem::of(*w);
}

}  // namespace

// ---------------------------------------------------------------- queries

bool TouchControls::buttonPressedThisFrame(std::string_view name) {
    // Bound keys are tried first and work with no on-screen button present. After them, every
    // button with this name counts, through its own press or through the key it carries.
    for (const auto& [bound, key] : bindings())
        if (bound == name && Input::getKeyDown(key)) return true;
    return anyButton([&](const TouchButton& b) {
        if (b.buttonName != name) return false;
        return b.pressedThisFrame() || (b.key != Key::Unknown && Input::getKeyDown(b.key));
    });
}

bool TouchControls::buttonHeld(std::string_view name) {
    for (const auto& [bound, key] : bindings())
        if (bound == name && Input::getKey(key)) return true;
    return anyButton([&](const TouchButton& b) {
        if (b.buttonName != name) return false;
        return b.held() || (b.key != Key::Unknown && Input::getKey(b.key));
    });
}

bool TouchControls::keyPressedThisFrame(Key key) {
    if (Input::getKeyDown(key)) return true;
    // Buttons that stand for no key carry Key::Unknown, so without this guard asking for Unknown
    // would match all of them.
    return key != Key::Unknown &&
           anyButton([&](const TouchButton& b) { return b.key == key && b.pressedThisFrame(); });
}

bool TouchControls::keyHeld(Key key) {
    if (Input::getKey(key)) return true;
    return key != Key::Unknown && anyButton([&](const TouchButton& b) { return b.key == key && b.held(); });
}

bool TouchControls::pointerButtonPressedThisFrame(int button) {
    // Comes before the input check so that the system is installed on the first query, even one
    // made while no button is down.
    watchMouseButtons(button);
    if (Input::getMouseButtonDown(button) && !mousePressOnUi(button)) return true;
    // A pointerButton of -1 marks a button that stands for none; the range check keeps a query for
    // -1 from matching those.
    return button >= 0 &&
           anyButton([&](const TouchButton& b) { return b.pointerButton == button && b.pressedThisFrame(); });
}

bool TouchControls::pointerButtonHeld(int button) {
    watchMouseButtons(button);
    // The UI's claim lasts for the whole hold: a press that began on a dialog does not start to
    // count once the mouse is dragged off it.
    if (Input::getMouseButton(button) && !mousePressOnUi(button)) return true;
    return button >= 0 &&
           anyButton([&](const TouchButton& b) { return b.pointerButton == button && b.held(); });
}

glm::vec2 TouchControls::pointerPosition() {
    return Input::mousePosition();
}

bool TouchControls::touchOnControl(int fingerId) {
    TouchControlsSystem* sys = TouchControlsSystem::current();
    if (!sys) return false;
    for (const auto& ref : sys->buttons())
        if (TouchButton* b = ref.get(); b && b->holdsPointer(fingerId)) return true;
    for (const auto& ref : sys->sticks())
        if (TouchJoystick* s = ref.get(); s && s->holdsPointer(fingerId)) return true;
    return false;
}

bool TouchControls::touchOnUi(int fingerId) {
    // Controls are checked first because they also claim a finger in the frame it is released,
    // using their own record of it.
    if (touchOnControl(fingerId)) return true;
    const ui::EventSystem* events = ui::EventSystem::current();
    return events && events->isPressOverUi(fingerId);
}

int TouchControls::activeTouchCount() {
    int n = 0;
    for (const Touch& t : Input::touches())
        if (!touchOnUi(t.fingerId)) ++n;
    return n;
}

Touch TouchControls::touchAt(int index) {
    int n = 0;
    for (const Touch& t : Input::touches()) {
        if (touchOnUi(t.fingerId)) continue;
        // The index counts only touches that are not the UI's. With fingers 3 (on a button), 5 and
        // 7, touchAt(0) gives finger 5 and touchAt(1) gives finger 7. When the loop runs out, n is
        // the number of such touches, which the warning reports.
        if (n++ == index) return t;
    }
    log::warn("touch controls: touchAt({}) with {} touches", index, n);
    return Touch{};
}

float TouchControls::namedAxisValue(std::string_view name) {
    // A centred stick reads 0 and falls through, so keyboard and mouse keep working while a stick
    // is on screen.
    if (auto axis = VirtualAxes::find(name); axis && axis->value() != 0) return axis->value();
    if (cursorLock_ == CursorLockMode::Locked && windowed()) {
        // In relative mode the pointer stays put; the window reports the motion itself.
        TouchControlsSystem* sys = TouchControlsSystem::current();
        // The lock outlives a World, so the current one may have no system yet; the motion then
        // reads as zero.
        glm::vec2 d = sys ? sys->relativeMouseDelta() : glm::vec2(0);
        if (name == kMouseXAxis) return d.x * kMouseAxisPerPixel;
        if (name == kMouseYAxis) return d.y * kMouseAxisPerPixel;
    }
    return VirtualAxes::desktopAxis(name);
}

void TouchControls::bindKey(std::string_view buttonName, Key key) {
    // Unknown is refused because it marks the absence of a key. A pair already in the list is not
    // added again, so repeated setup calls do not grow it.
    if (key == Key::Unknown) return;
    for (const auto& [bound, k] : bindings())
        if (bound == buttonName && k == key) return;
    bindings().emplace_back(std::string(buttonName), key);
}

void TouchControls::resetBindings() {
    bindings() = {{kPauseButton, Key::Escape}};
}

// ---------------------------------------------------------------- cursor

void TouchControls::setCursorShown(bool shown) {
    if (cursorShown_ == shown) return;
    cursorShown_ = shown;
    applyCursor();
}

void TouchControls::setCursorLock(CursorLockMode mode) {
    // Done before the unchanged check on purpose: the lock state is shared by all Worlds, so
    // locking again in a new World changes no state but still has to install that World's system.
    if (mode == CursorLockMode::Locked)
        if (World* w = World::tryCurrent()) TouchControlsSystem::of(*w);  // to read relative motion
    if (cursorLock_ == mode) return;
    cursorLock_ = mode;
    applyCursor();
}

void TouchControls::applyCursor() {
    const char* lock = cursorLock_ == CursorLockMode::Locked ? "locked" : "free";
    if (!windowed()) {
        log::info("touch controls: no window; cursor {} and {} (nothing to change)",
                  cursorShown_ ? "shown" : "hidden", lock);
        return;
    }
    if (SDL_SetRelativeMouseMode(cursorLock_ == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE) != 0)
        log::warn("touch controls: cursor could not be {}: {}", lock, SDL_GetError());
    // Locking hides the cursor without touching cursorShown_, so unlocking brings back whatever
    // visibility was last asked for.
    SDL_ShowCursor(cursorShown_ && cursorLock_ != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
}

// ---------------------------------------------------------------- the system

TouchControlsSystem* TouchControlsSystem::current() {
    World* w = World::tryCurrent();
    return w ? w->findSystem<TouchControlsSystem>() : nullptr;
}

TouchControlsSystem& TouchControlsSystem::of(World& world) {
    return world.ensureSystem<TouchControlsSystem>(systemOrder::kTouchControls);
}

// Each flag is written only in the frame its button goes down and then stays until the next press,
// which is what lets a held button be judged by where it started. Index 0 is not used.
void TouchControlsSystem::afterRoutines() {
    for (int b = 1; b < mouseButtonCount; ++b)
        if (Input::getMouseButtonDown(b)) pressOnUi_[static_cast<std::size_t>(b)] = mouseOverUiNow();
}

bool TouchControlsSystem::mousePressOnUi(int button) const {
    return button > 0 && button < mouseButtonCount && pressOnUi_[static_cast<std::size_t>(button)];
}

void TouchControlsSystem::beginFrame() {
    // Cleared before the window check so that motion from an earlier frame is not reported again
    // when there is no window.
    relative_ = glm::vec2(0);
    if (!windowed()) return;
    int dx = 0, dy = 0;
    // SDL returns the motion since the previous call and resets it, so this must stay the one
    // reader per frame; a second caller would take part of the motion away.
    SDL_GetRelativeMouseState(&dx, &dy);
    relative_ = {static_cast<float>(dx), static_cast<float>(-dy)};  // SDL's y runs down
}

namespace {
// Drops refs to destroyed controls before adding, so the list does not fill with dead entries, and
// ignores a control that is already listed.
template <class T>
void addRef(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (const auto& r : list)
        if (r.get() == &item) return;
    list.emplace_back(&item);
}
template <class T>
void removeRef(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}
}  // namespace

void TouchControlsSystem::add(TouchButton& b) {
    addRef(buttons_, b);
}
void TouchControlsSystem::remove(TouchButton& b) {
    removeRef(buttons_, b);
}
void TouchControlsSystem::add(TouchJoystick& s) {
    addRef(sticks_, s);
}
void TouchControlsSystem::remove(TouchJoystick& s) {
    removeRef(sticks_, s);
}

// ---------------------------------------------------------------- buttons

bool TouchButton::pressedThisFrame() const {
    // The enabled check matters because onDisable leaves pressFrame_ as it is: a button pressed
    // and then disabled in the same frame no longer reports the press.
    return pressFrame_ == Time::frameCount() && isActiveAndEnabled();
}

bool TouchButton::holdsPointer(int fingerId) const {
    if (std::find(pointers_.begin(), pointers_.end(), fingerId) != pointers_.end()) return true;
    // Released this frame: the touch still shows (Ended) and is still the control's.
    return releasedPointer_ == fingerId && releaseFrame_ == Time::frameCount();
}

namespace {
// Pressed buttons darken as every button of the app does.
void tintPressed(GameObject& object, bool pressed) {
    // Read once, at the first press, and reused for every button after that. Objects without a
    // Graphic are left untinted.
    static const ui::ColorBlock tints = ui::style::buttonTints();
    if (auto* g = object.getComponent<ui::Graphic>())
        g->crossFadeColor(pressed ? tints.pressedColor : tints.normalColor, tints.fadeDuration);
}
}  // namespace

void TouchButton::onPointerDown(ui::PointerEventData& e) {
    // Several fingers may hold one button, each listed once. A second finger also renews
    // pressFrame_, so it counts as a new press while the first is still down.
    if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) == pointers_.end())
        pointers_.push_back(e.pointerId);
    pressFrame_ = Time::frameCount();
    tintPressed(gameObject(), true);
}

void TouchButton::onPointerUp(ui::PointerEventData& e) {
    std::erase(pointers_, e.pointerId);
    releasedPointer_ = e.pointerId;
    releaseFrame_ = Time::frameCount();
    // The normal colour returns only when the last finger lifts, in step with held().
    if (pointers_.empty()) tintPressed(gameObject(), false);
}

void TouchButton::onEnable() {
    if (World* w = World::tryCurrent()) TouchControlsSystem::of(*w).add(*this);
}

// Forgets the fingers so that held() does not stay true if their release never reaches a disabled
// button. The tint is reset first, while the list still tells whether the button was pressed.
void TouchButton::onDisable() {
    if (!pointers_.empty()) tintPressed(gameObject(), false);
    pointers_.clear();
    if (auto* sys = TouchControlsSystem::current()) sys->remove(*this);
}

// ---------------------------------------------------------------- joysticks

bool TouchJoystick::holdsPointer(int fingerId) const {
    return fingerId == pointer_ || (releasedPointer_ == fingerId && releaseFrame_ == Time::frameCount());
}

void TouchJoystick::start() {
    // A knob assigned by a builder wins. If no child named "Knob" with a UI rectangle exists, the
    // ref stays empty and publish moves nothing.
    if (knob) return;
    if (Transform* k = transform().find("Knob"))
        if (auto* r = ui::rectOf(k->gameObject())) knob = r;
}

void TouchJoystick::onEnable() {
    if (World* w = World::tryCurrent()) TouchControlsSystem::of(*w).add(*this);
    horizontal_ = VirtualAxes::create(horizontalAxisName);
    vertical_ = VirtualAxes::create(verticalAxisName);
    VirtualAxes::registerAxis(horizontal_);
    VirtualAxes::registerAxis(vertical_);
}

// Publishing zero first brings the stored value, both axes and the knob back to rest, so a stick
// disabled in mid-drag does not leave a character walking. Clearing pointer_ lets the next touch
// take the stick after it is enabled again.
void TouchJoystick::onDisable() {
    publish({0, 0});
    pointer_ = kNoPointer;
    VirtualAxes::unregisterAxis(horizontal_);
    VirtualAxes::unregisterAxis(vertical_);
    if (auto* sys = TouchControlsSystem::current()) sys->remove(*this);
}

void TouchJoystick::onPointerDown(ui::PointerEventData& e) {
    if (pointer_ != kNoPointer) return;  // one touch drives a stick
    pointer_ = e.pointerId;
    // The stick answers to the press itself, so a touch away from the centre deflects it before
    // any drag.
    follow(e);
}

void TouchJoystick::onInitializePotentialDrag(ui::PointerEventData& e) {
    // Lets the drag begin with the smallest movement; with a threshold, fine changes near the
    // press point would be ignored.
    e.useDragThreshold = false;
}

void TouchJoystick::onDrag(ui::PointerEventData& e) {
    if (e.pointerId == pointer_) follow(e);
}

void TouchJoystick::onPointerUp(ui::PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    // Records the finger before pointer_ is cleared, so holdsPointer can still claim it for the
    // rest of this frame and the ending touch is not taken for one in the world.
    releasedPointer_ = pointer_;
    releaseFrame_ = Time::frameCount();
    pointer_ = kNoPointer;
    publish({0, 0});
}

void TouchJoystick::follow(const ui::PointerEventData& e) {
    auto* rect = ui::rectOf(gameObject());
    if (!rect) {
        log::warn("{}: a touch joystick needs a UI rectangle", name());
        return;
    }
    glm::vec2 local;
    if (!rect->screenPointToLocalPoint(e.position, e.pressEventCamera(), local)) return;
    glm::vec2 half = rect->rect().size() * 0.5f;
    // A rectangle without area would cause a division by zero below; the stick keeps its last
    // value instead.
    if (half.x <= 0 || half.y <= 0) return;
    // Measured from the centre of the disc, whatever the pivot.
    glm::vec2 fromCentre = local - (rect->rect().center());
    // Each axis is divided by its own half size. On a 240 disc, a touch 60 right of the centre
    // gives (0.5, 0), and one at 120 right and 120 up gives (1, 1), which the length limit turns
    // into about (0.71, 0.71). Limiting the length rather than each axis keeps the direction and
    // stops diagonals from being faster.
    glm::vec2 v = fromCentre / half;
    float len = glm::length(v);
    if (len > 1) v /= len;
    publish(v);
}

// The single place where the stick's output changes, so value(), the two axes and the knob agree.
// The knob's offset reverses the division in follow: 0.5 on a 240 disc puts it 60 from its anchor.
void TouchJoystick::publish(glm::vec2 v) {
    value_ = v;
    VirtualAxes::setValue(horizontal_, v.x);
    VirtualAxes::setValue(vertical_, v.y);
    if (ui::RectTransform* k = knob.get()) {
        auto* rect = ui::rectOf(gameObject());
        glm::vec2 half = rect ? rect->rect().size() * 0.5f : glm::vec2(0);
        k->setAnchoredPosition(v * half);
    }
}

// ---------------------------------------------------------------- building

namespace {
namespace style = ui::style;
}

namespace {
// A disc in the panel colours: a border-coloured disc with the panel fill inside it (the
// rounded-panel look of the menus, made round). The outer disc takes the presses.
ui::Image& panelDisc(GameObject& parent, std::string name, float size, float fillAlpha) {
    ui::Image& border = style::image(parent, std::move(name), style::rgb(0x3A4C9A, 0.85f),
                                     style::circleSprite(), {size, size});
    // Held at zero so that a disc smaller than its border does not get a fill of negative size.
    const float inner = std::max(0.0f, size - 2 * (style::kBorderWidth + 1));
    ui::Image& fill = style::image(border.gameObject(), "Fill", style::rgb(0x1E2A5A, fillAlpha),
                                   style::circleSprite(), {inner, inner});
    // The fill covers most of the disc; as a raycast target it would be hit in place of the outer
    // object, which carries the control component.
    fill.raycastTarget = false;
    return border;
}
}  // namespace

TouchJoystick& touchJoystick(GameObject& parent, std::string name, std::string horizontalAxis,
                             std::string verticalAxis, float size) {
    ui::Image& disc = panelDisc(parent, std::move(name), size, 0.8f);
    ui::Image& knobImage = style::image(disc.gameObject(), "Knob", style::rgb(0x3FA7FF, 0.95f),
                                        style::circleSprite(), {size * 0.42f, size * 0.42f});
    // Presses pass through the knob to the disc below, where the TouchJoystick sits.
    knobImage.raycastTarget = false;
    auto& stick = disc.gameObject().add<TouchJoystick>();
    stick.horizontalAxisName = std::move(horizontalAxis);
    stick.verticalAxisName = std::move(verticalAxis);
    // Set here so that start() has no need to look the child up by name.
    stick.knob = &ui::rect(knobImage);
    return stick;
}

TouchButton& touchButton(GameObject& parent, const TouchButtonSpec& desc) {
    // A smaller requested size is raised to the minimum touch target, and the disc and label box
    // both use the raised value.
    float size = std::max(desc.size, style::kMinTouchTarget);
    ui::Image& disc = panelDisc(parent, desc.name, size, 0.92f);
    ui::rect(disc).anchored(desc.anchor, desc.anchor).at(desc.position);
    if (!desc.label.empty()) {
        ui::Text& label = style::text(disc.gameObject(), "Label", desc.label, style::kBodySize, style::kText,
                                      ui::TextAnchor::MiddleCenter, true, {size, size});
        label.raycastTarget = false;
    }
    auto& button = disc.gameObject().add<TouchButton>();
    // The object's name doubles as the name the queries look for, so renaming a spec changes what
    // game code has to ask for.
    button.buttonName = desc.name;
    button.key = desc.key;
    button.pointerButton = desc.pointerButton;
    return button;
}

TouchControlsHandles buildTouchControls(SceneBuilder& scene, const TouchControlsLayout& layout,
                                        std::string canvasName) {
    TouchControlsHandles out;
    ui::Canvas& canvas = ui::canvas(scene, std::move(canvasName), layout.sortingOrder);
    out.canvas = &canvas;
    // All controls hang below this object rather than the canvas, so their corner anchors refer to
    // the safe area and keep clear of notches and rounded corners.
    GameObject& safe = ui::uiObject(canvas.gameObject(), "Safe Area");
    ui::rect(safe).fill();
    ui::fitToSafeArea(ui::rect(safe));
    // Distance from the corner to the stick's centre: for the default size of 240 it is 120 + 48 =
    // 168, which puts the move stick at (168, 168) and the look stick at (-168, 168) from their
    // corners.
    const float half = layout.stickSize * 0.5f + kEdgeMargin;
    if (layout.moveStick) {
        out.moveStick = &touchJoystick(safe, "Move Stick", kHorizontalAxis, kVerticalAxis, layout.stickSize);
        ui::rect(*out.moveStick).anchored({0, 0}, {0, 0}).at({half, half});
    }
    if (layout.lookStick) {
        out.lookStick = &touchJoystick(safe, "Look Stick", kMouseXAxis, kMouseYAxis, layout.stickSize);
        ui::rect(*out.lookStick).anchored({1, 0}, {1, 0}).at({-half, half});
    }
    // The returned pointers follow the order of layout.buttons, so a caller can match them by
    // index. Sticks switched off in the layout stay null in the result.
    for (const auto& desc : layout.buttons) out.buttons.push_back(&touchButton(safe, desc));
    return out;
}

}  // namespace platform
