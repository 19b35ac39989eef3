// Event routing through whole scenes: the headless harness taps and drags at screen points.
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/display.h"
#include "platform/render/camera.h"
#include "platform/render/null_renderer.h"
#include "platform/testing/harness.h"
#include "platform/ui/builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/demo.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/style.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {
namespace {

// Records the drag and pointer events its object receives.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    // Kept in arrival order and never cleared, so a test can compare the whole sequence or count
    // one kind of event.
    std::vector<std::string> events;
    void onPointerDown(PointerEventData&) override { events.push_back("down"); }
    void onPointerUp(PointerEventData&) override { events.push_back("up"); }
    void onPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void onPointerExit(PointerEventData&) override { events.push_back("exit"); }
    void onBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void onDrag(PointerEventData&) override { events.push_back("drag"); }
    void onEndDrag(PointerEventData&) override { events.push_back("end"); }
    // A total since the recorder was added, so a later expectation includes what earlier gestures
    // logged.
    int count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
};

// Puts an Image and a Button on one object, placed relative to the parent's centre. The click
// listener holds `clicks` by reference, so the counter has to outlive the last click on the
// button.
Button& plainButton(GameObject& parent, const char* name, glm::vec2 at, glm::vec2 size, int& clicks) {
    GameObject& g = uiObject(parent, name);
    g.add<Image>();
    rect(g).at(at).sized(size);
    Button& b = g.add<Button>();
    b.onClick.add([&clicks] { ++clicks; });
    return b;
}

// The canvas is 1280x720 at scale 1: canvas point (0, 0) is screen (640, 360).
struct Routing : ::testing::Test {
    testing::Harness h;
    int backClicks = 0, frontClicks = 0, otherClicks = 0;
    // Set by build() and replaced by each further build(); these point into the loaded scene and
    // own nothing.
    Button* back = nullptr;
    Button* front = nullptr;
    Canvas* canvas = nullptr;

    // Back spans screen x 440..740, Front (drawn later) x 640..940; both y 260..460.
    void build(const std::function<void(SceneBuilder&, GameObject&)>& extra = {}) {
        // Each call loads a new scene but leaves the click counters as they are. `extra` runs
        // last, when `front` and `back` are already set, so it may use them.
        h.loadBuilt("Routing", [&](SceneBuilder& s) {
            canvas = &ui::canvas(s);
            back = &plainButton(canvas->gameObject(), "Back", {-50, 0}, {300, 200}, backClicks);
            front = &plainButton(canvas->gameObject(), "Front", {150, 0}, {300, 200}, frontClicks);
            if (extra) extra(s, canvas->gameObject());
        });
    }
    // Runs one full press and release, so a test can read the counters as soon as it returns.
    void click(glm::vec2 p) {
        h.tap(p);
        h.step();  // the release is reported the frame after the press
    }
};

TEST_F(Routing, TheTopmostTargetTakesTheClick) {
    build();
    std::vector<int> order;
    front->onClick.add([&order] { order.push_back(1); });
    front->onClick.add([&order] { order.push_back(2); });
    click({690, 360});  // both overlap here
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "listeners run in binding order";
    EXPECT_EQ(backClicks, 0);
    click({500, 360});  // only Back
    EXPECT_EQ(backClicks, 1);
    click({1000, 360});  // nothing
    // The sum is still one click each from before, so the tap on empty canvas reached neither
    // button.
    EXPECT_EQ(frontClicks + backClicks, 2);
}

TEST_F(Routing, DisabledAndGroupGatedButtonsGiveNoClick) {
    struct Case {
        const char* what;
        bool frontInteractable;
        bool groupInteractable;
        bool groupBlocks;
        int front, back;  // clicks expected from one tap on the overlap
    };
    // Only the last row changes what is hit. In the two middle rows Front still takes the ray and
    // swallows the tap, so Back must stay at 0 although it lies under the same point.
    const Case cases[] = {
        {"enabled", true, true, true, 1, 0},
        {"not interactable: still hit, no click", false, true, true, 0, 0},
        {"group not interactable: still hit, no click", true, false, true, 0, 0},
        {"group lets rays through: the button below clicks", true, true, false, 0, 1},
    };
    for (const Case& c : cases) {
        // The counters belong to the fixture and outlast the scene, so each case has to start them
        // at zero.
        frontClicks = backClicks = 0;
        CanvasGroup* group = nullptr;
        build([&](SceneBuilder&, GameObject&) { group = &front->gameObject().add<CanvasGroup>(); });
        front->setInteractable(c.frontInteractable);
        group->interactable = c.groupInteractable;
        group->blocksRaycasts = c.groupBlocks;
        // x 690 is inside both Back (440..740) and Front (640..940), so the tap shows which of the
        // two the ray reached.
        click({690, 360});
        EXPECT_EQ(frontClicks, c.front) << c.what;
        EXPECT_EQ(backClicks, c.back) << c.what;
    }
}

TEST_F(Routing, AClickNeedsPressAndReleaseOnTheSameTarget) {
    build();
    // The press lands where only Back is and the release where only Front is. The click handler
    // found at the release is then not the one that was pressed, so neither button counts.
    h.press({500, 360});  // on Back
    h.step();
    h.move({900, 360});  // over Front
    h.step();
    h.release({900, 360});
    h.step(2);
    EXPECT_EQ(backClicks, 0);
    EXPECT_EQ(frontClicks, 0);

    // A release on a raycast child of the pressed button still counts: the event bubbles up.
    Image& inner = style::image(back->gameObject(), "Icon", style::kWhite, {}, {40, 40});
    (void)inner;
    // The icon covers x 570..610, so this press hits Back itself while the release at 590 hits the
    // icon. Looking upwards from the icon leads to Back, the handler that was pressed.
    h.press({560, 360});
    h.step();
    h.release({590, 360});  // the icon, at Back's centre
    h.step(2);
    EXPECT_EQ(backClicks, 1);
}

TEST_F(Routing, HigherSortOrderWinsWhateverTheCreationOrder) {
    int topClicks = 0;
    build([&](SceneBuilder& s, GameObject& canvasObject) {
        // Made after the first canvas but ordered below it.
        Canvas& under = ui::canvas(s, "Under", -5);
        // Cover fills the whole 1280x720 canvas, so it also lies under both points tapped below
        // and would win at the first if creation order decided.
        plainButton(under.gameObject(), "Cover", {0, 0}, {1280, 720}, otherClicks);
        (void)canvasObject;
        Canvas& over = ui::canvas(s, "Over", 5);
        // Top spans x 90..190 and y 310..410, clear of Back and Front, so only Cover competes with
        // it at (140, 360).
        plainButton(over.gameObject(), "Top", {-500, 0}, {100, 100}, topClicks);
    });
    click({690, 360});
    EXPECT_EQ(frontClicks, 1) << "the default canvas (order 0) is above the order -5 one";
    click({140, 360});
    EXPECT_EQ(topClicks, 1);
}

TEST_F(Routing, DragBeginsPastTheThresholdAndCancelsTheClick) {
    Recorder* rec = nullptr;
    build([&](SceneBuilder&, GameObject& c) {
        GameObject& area = uiObject(c, "DragArea");
        area.add<Image>();
        // The area covers x 340..940 and y 10..210. Its centre is `start` below, which is also the
        // centre of the button inside it.
        rect(area).at({0, -250}).sized({600, 200});
        // The recorder sits on the area and not on the button, so a drag has to find its handler
        // by climbing from the button to the parent.
        rec = &area.add<Recorder>();
        // A button inside the draggable area: pressing it and dragging drags the area.
        plainButton(area, "Inside", {0, 0}, {100, 100}, backClicks);
    });
    const glm::vec2 start{640, 110};
    h.press(start);
    h.step();
    h.move(start + glm::vec2(6, 0));
    h.step();
    EXPECT_EQ(rec->count("begin"), 0) << "6 px is under the 10 px threshold";
    // The distance counts from the press, not from the last move: this step adds only 6 px, yet
    // the pointer is now 12 px away and past the threshold.
    h.move(start + glm::vec2(12, 0));
    h.step();
    EXPECT_EQ(rec->count("begin"), 1);
    // The frame that begins the drag also delivers the first drag event.
    EXPECT_EQ(rec->count("drag"), 1);
    h.move(start + glm::vec2(40, 0));
    h.step();
    h.step();  // no movement: no drag event
    EXPECT_EQ(rec->count("drag"), 2);
    h.release(start + glm::vec2(40, 0));
    h.step(2);
    EXPECT_EQ(rec->count("end"), 1);
    EXPECT_EQ(backClicks, 0) << "the drag took the press away from the button";

    // A press that stays within the threshold still clicks.
    h.press(start);
    h.step();
    // Five pixels on each axis is about 7.1 px in a straight line, still under 10.
    h.move(start + glm::vec2(5, 5));
    h.step();
    h.release(start + glm::vec2(5, 5));
    h.step(2);
    EXPECT_EQ(backClicks, 1);
    // Still the one from the first gesture, so the short press began no drag.
    EXPECT_EQ(rec->count("begin"), 1);
}

TEST_F(Routing, EnterAndExitFollowTheHoveredObject) {
    Recorder* rec = nullptr;
    build([&](SceneBuilder&, GameObject& c) {
        GameObject& zone = uiObject(c, "Zone");
        zone.add<Image>();
        // The zone covers x 140..340 and y 460..660; the 50 px child at its centre covers x
        // 215..265.
        rect(zone).at({-400, 200}).sized({200, 200});
        rec = &zone.add<Recorder>();
        style::image(zone, "Child", style::kWhite, {}, {50, 50});
    });
    h.move({240, 560});  // zone centre (its child): enter the zone once
    h.step();
    // x 180 is left of the child but inside the zone. The hit object changes from child to zone,
    // and as the zone is their common ancestor it gets neither an exit nor a second enter.
    h.move({180, 560});  // zone itself
    h.step();
    EXPECT_EQ(rec->events, std::vector<std::string>{"enter"});
    h.move({20, 20});
    h.step();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(Routing, HandlersMayDestroyOrHideWhatTheyAreCalledOn) {
    build();
    // Front destroys itself on click; Back hides the whole canvas on its press.
    front->onClick.add([this] { platform::destroy(front->gameObject()); });
    // x 900 is on Front alone (Back ends at 740), so once Front is gone nothing is left at this
    // point.
    click({900, 360});
    EXPECT_EQ(frontClicks, 1);
    // The object has left the scene by the time the click's frames are done. `front` must not be
    // used from here on.
    EXPECT_EQ(h.find("Canvas/Front"), nullptr);
    click({900, 360});  // where it was: nothing there now
    EXPECT_EQ(frontClicks, 1);

    // The recorder makes Back a drag handler as well. The 20 px drag below therefore begins on the
    // pressed object itself and the click survives, unlike a drag taken by a parent.
    Recorder* rec = &back->gameObject().add<Recorder>();
    // Bound after the counting listener, so the click is counted first and the canvas is hidden
    // afterwards, in the same round of listeners.
    back->onClick.add([this] { canvas->gameObject().setActive(false); });
    h.press({500, 360});
    h.step();
    h.move({520, 360});  // a drag that begins on the pressed object
    h.step();
    h.release({520, 360});
    h.step(2);
    EXPECT_EQ(rec->count("down"), 1);
    EXPECT_EQ(backClicks, 1);
    // Deactivating keeps the objects alive, which is why `rec` and `canvas` can still be read
    // here.
    EXPECT_FALSE(canvas->gameObject().activeSelf());
    click({500, 360});
    EXPECT_EQ(backClicks, 1) << "a hidden canvas takes no taps";
    EXPECT_FALSE(EventSystem::current()->isScreenPointOverUi({500, 360}));
}

TEST_F(Routing, TheHeadlessRendererRecordsWhatTheCanvasShows) {
    build();
    h.step();
    auto* null = h.engine().backend<render::NullRenderer>();
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->overlayQuadCount(), 2u) << "the two buttons";
    front->gameObject().setActive(false);
    // The count describes the last frame drawn, so hiding Front shows only after a step.
    h.step();
    EXPECT_EQ(null->overlayQuadCount(), 1u);
    h.step();
    EXPECT_EQ(null->overlayQuadCount(), 1u) << "one frame's quads, not an accumulation";
}

TEST_F(Routing, PressSelectsAndPressingNothingClearsTheSelection) {
    build();
    // Asked for after build(), because there is no event system before a canvas has woken.
    EventSystem* es = EventSystem::current();
    ASSERT_NE(es, nullptr);
    click({500, 360});
    EXPECT_EQ(es->currentSelectedGameObject(), &back->gameObject());
    click({900, 360});
    EXPECT_EQ(es->currentSelectedGameObject(), &front->gameObject());
    click({100, 100});
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
}

TEST_F(Routing, PointerOverUiIsPerTouch) {
    build();
    EventSystem* es = EventSystem::current();
    h.press({500, 360}, 1);  // a finger on Back
    h.press({100, 100}, 2);  // a finger on nothing
    h.step();
    const PointerEventData* a = nullptr;
    // The ids passed to h.press are not assumed to be the pointer ids; the scan finds the finger
    // on Back by its position.
    for (int id = 0; id < 4; ++id)
        if (const PointerEventData* p = es->pointer(id); p && p->position == glm::vec2(500, 360)) a = p;
    ASSERT_NE(a, nullptr);
    int onUi = 0, offUi = 0;
    for (int id = 0; id < 4; ++id) {
        const PointerEventData* p = es->pointer(id);
        if (!p) continue;
        (es->isPointerOverGameObject(id) ? onUi : offUi)++;
        EXPECT_EQ(es->isPointerOverGameObject(id), p->position == glm::vec2(500, 360));
    }
    // The totals prove that both fingers were live; the checks in the loop alone would also pass
    // with no pointer at all.
    EXPECT_EQ(onUi, 1);
    EXPECT_EQ(offUi, 1);
    // No finger is here, but the point lies on Front: this asks the canvases and not the pointer
    // state.
    EXPECT_TRUE(es->isScreenPointOverUi({900, 300}));
    EXPECT_FALSE(es->isScreenPointOverUi({1200, 700}));
}

TEST_F(Routing, SliderFollowsADragInWholeNumbers) {
    Slider* slider = nullptr;
    std::vector<float> seen;
    build([&](SceneBuilder&, GameObject& c) {
        slider = &style::slider(c, "Volume", 0, 10, 0, {400, 48});
        rect(*slider).at({0, -250});
        slider->setWholeNumbers(true);
        slider->onValueChanged.add([&seen](float v) { seen.push_back(v); });
    });
    // The handle travels over x 464..816 (half a handle in from each end of 440..840).
    h.drag({464, 110}, {816, 110}, 8);
    // The drag ends at the far end of the 352 px travel, so the value is the maximum.
    EXPECT_EQ(slider->value(), 10);
    ASSERT_FALSE(seen.empty());
    for (float v : seen) EXPECT_EQ(v, std::round(v));
    // Strictly rising, so a move that rounds to the value already set must raise no event.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    // (640 - 464) / 352 is 0.5 of the range 0..10, which gives 5.
    click({640, 110});  // the middle
    EXPECT_EQ(slider->value(), 5);
    slider->setValueWithoutNotify(2);
    EXPECT_EQ(seen.back(), 5) << "set without notify raises nothing";
}

TEST_F(Routing, ToggleFlipsOnClickAndCanBeSetSilently) {
    Toggle* toggle = nullptr;
    std::vector<bool> seen;
    build([&](SceneBuilder&, GameObject& c) {
        toggle = &style::toggle(c, "Sound", "Sound", true);
        rect(*toggle).at({0, -250});
        toggle->onValueChanged.add([&seen](bool on) { seen.push_back(on); });
    });
    click({640, 110});
    EXPECT_FALSE(toggle->isOn());
    // Turned on again without an event, so the next tap switches it off a second time and the log
    // holds two falses with no true between them.
    toggle->setIsOnWithoutNotify(true);
    click({640, 110});
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
    toggle->setIsOn(true);
    EXPECT_EQ(seen.back(), true);
}

TEST_F(Routing, ButtonTintFollowsHoverPressAndDisabled) {
    build();
    // Without a fade each tint is final after one step and can be compared exactly.
    back->colors.fadeDuration = 0;
    Graphic& g = *back->targetGraphic;
    h.move({500, 360});
    h.step();
    EXPECT_EQ(g.tint(), back->colors.highlightedColor);
    h.press({500, 360});
    h.step();
    EXPECT_EQ(g.tint(), back->colors.pressedColor);
    h.release({500, 360});
    h.step(2);
    EXPECT_EQ(g.tint(), back->colors.highlightedColor) << "the mouse is still over it";
    // No step follows, so the tint has to change within this call.
    back->setInteractable(false);
    EXPECT_EQ(g.tint(), back->colors.disabledColor);
}

// Averages two opposite corners. The result is used as a tap point, so it suits canvases whose
// world positions are screen pixels.
glm::vec2 screenCentre(GameObject& g) {
    glm::vec3 c[4];
    rect(g).worldCorners(c);
    return glm::vec2(c[0] + c[2]) * 0.5f;
}

TEST(DemoScene, ItsWidgetsAnswerTapsOnEveryScreenShape) {
    for (glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}, glm::ivec2{1024, 768}}) {
        testing::HarnessOptions options;
        options.screenSize = screen;
        testing::Harness h(options);
        h.loadBuilt("Demo", [](SceneBuilder& s) { demo::build(s); });
        // Lays the scene out, so that the corners read below are the final ones.
        h.step();
        GameObject* play = h.find("Canvas/Safe Area/Panel/Play");
        GameObject* sound = h.find("Canvas/Safe Area/Panel/Sound");
        Text* status = h.component<Text>("Canvas/Safe Area/Panel/Status");
        // A widget path that no longer exists gives null and ends the test here, before the
        // pointers are used.
        ASSERT_TRUE(play && sound && status);
        h.tap(screenCentre(*play));
        h.step();
        EXPECT_EQ(status->text(), "Play pressed") << screen.x << "x" << screen.y;
        h.tap(screenCentre(*sound));
        h.step();
        EXPECT_EQ(status->text(), "Sound off") << screen.x << "x" << screen.y;
        // The coin balance sits inside the top-left corner of the screen.
        glm::vec2 coins = screenCentre(*h.find("Canvas/Safe Area/Coins"));
        EXPECT_LT(coins.x, screen.x * 0.35f);
        EXPECT_GT(coins.y, screen.y * 0.85f);
        // A notch on the left pushes the top bar in by its width.
        GameObject* icon = h.find("Canvas/Safe Area/Coin Icon");
        float before = screenCentre(*icon).x;
        // At 1280x720 this is a 1160x720 area starting at x 120.
        Display::setSafeArea({{120, 0}, {glm::vec2(screen) - glm::vec2(120, 0)}});
        h.step();
        EXPECT_NEAR(screenCentre(*icon).x, before + 120, 0.5f);
        // The safe area is static state that outlives this harness, so it must be cleared before
        // the next screen size. The check above is an EXPECT, which lets the code get here even
        // when it fails.
        Display::clearSafeArea();
    }
}

// Canvases seen through a camera: events and drawing follow the projection.
TEST(CameraCanvas, ScreenSpaceCameraAndWorldSpaceCanvasesTakeTapsWhereTheyAreSeen) {
    testing::Harness h;
    int centre = 0, right = 0, world = 0;
    Canvas* cameraCanvas = nullptr;
    Canvas* worldCanvas = nullptr;
    h.loadBuilt("Cameras", [&](SceneBuilder& s) {
        GameObject& camObject = s.object("Main Camera");
        camObject.setTag(kMainCameraTag);
        camObject.at({0, 0, -10});
        render::Camera& cam = camObject.add<render::Camera>();

        cameraCanvas = &ui::canvas(s, "Camera Canvas");
        cameraCanvas->renderMode = RenderMode::ScreenSpaceCamera;
        cameraCanvas->worldCamera = &cam;
        cameraCanvas->planeDistance = 5;
        plainButton(cameraCanvas->gameObject(), "Centre", {0, 200}, {200, 100}, centre);
        plainButton(cameraCanvas->gameObject(), "Right", {400, 200}, {200, 100}, right);

        // A 4 x 3 world-unit board (400 x 300 canvas units at 0.01) at the origin, facing the camera.
        GameObject& board = uiObject(s.scene(), "Board");
        worldCanvas = &board.add<Canvas>();
        worldCanvas->renderMode = RenderMode::WorldSpace;
        rect(board).sized({400, 300});
        board.transform().setLocalScale(glm::vec3(0.01f));
        board.transform().setPosition({0, -1, 0});
        // The button covers the whole board, so the board's edge is also the edge of what can be
        // tapped.
        plainButton(board, "Board Button", {0, 0}, {400, 300}, world);
    });
    h.step();
    // The camera canvas fills the view: canvas (0, 200) is screen (640, 560).
    render::Camera* cam = render::Camera::main();
    ASSERT_NE(cam, nullptr);
    glm::vec2 p = glm::vec2(cam->worldToScreenPoint(rect(*h.find("Centre")).position()));
    EXPECT_NEAR(p.x, 640, 0.5);
    EXPECT_NEAR(p.y, 560, 0.5);
    h.tap({640, 560});
    h.step();
    h.tap({1040, 560});
    h.step();
    EXPECT_EQ(centre, 1);
    EXPECT_EQ(right, 1);

    // The board: 4 units wide at 10 units from a 60-degree camera spans a known part of the screen.
    glm::vec2 boardCentre = glm::vec2(cam->worldToScreenPoint({0, -1, 0}));
    h.tap(boardCentre);
    h.step();
    EXPECT_EQ(world, 1);
    // The board's right edge is at x 2, so this point misses it by 0.2 units.
    glm::vec2 outside = glm::vec2(cam->worldToScreenPoint({2.2f, -1, 0}));
    h.tap(outside);
    h.step();
    EXPECT_EQ(world, 1) << "just past the board's edge";

    // Drawn where it is seen: the board's quad corners land on the projected corners.
    render::OverlayList out;
    h.world().findSystem<UiSystem>()->draw(out);
    // The board is centred on (0, -1) and measures 4 x 3, so its lower-left corner is (0 - 2, -1 -
    // 1.5).
    glm::vec2 expectMin = glm::vec2(cam->worldToScreenPoint({-2, -2.5f, 0}));
    bool found = false;
    // Searches all vertices, because the list also holds the camera canvas and no order is
    // assumed.
    for (const auto& v : out.vertices())
        if (glm::distance(v.pos, expectMin) < 0.5f) found = true;
    EXPECT_TRUE(found) << "a vertex at the board's projected lower-left corner";
}

}  // namespace
}  // namespace platform::ui
