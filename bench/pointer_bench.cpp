// Pointer routing with four fingers down, headless: a HUD canvas over a field of 100
// colliders, three fingers on colliders and one on a HUD button, every finger moving a
// pixel each frame. Reports the frame time and, counted by probes that see every raycast,
// the UI raycasts and the physics (collider) raycasts made per frame, and how many
// collider drag events reached the colliders per frame (one per finger held on one).
#include <benchmark/benchmark.h>

#include <memory>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/testing/harness.h"
#include "platform/ui/builder.h"
#include "platform/ui/graphic.h"
#include "platform/ui/style.h"

namespace {

using namespace platform;

long gUiRaycasts = 0;
long gColliderRaycasts = 0;
long gDrags = 0;

// The topmost raycast target of the HUD, covering the screen: every UI raycast tests it
// first, and it never takes the pointer itself.
class UiRaycastProbe : public ui::Graphic {
public:
    void populate(ui::UiMesh&, float) override {}
    bool raycastLocal(glm::vec2) const override {
        ++gUiRaycasts;
        return false;
    }
};

// A wall behind the field: every pointer ray that is cast reaches it once.
class ColliderRaycastProbe : public BoxCollider {
protected:
    bool containsLocal(glm::vec3 p) const override {
        ++gColliderRaycasts;
        return BoxCollider::containsLocal(p);
    }
};

class Draggable : public Component {
public:
    void onMouseDrag() override { ++gDrags; }
};

void buildScene(SceneBuilder& b) {
    GameObject& cam = b.object("Main Camera").setTag(kMainCameraTag);
    cam.at({0, 0, -20});
    cam.add<render::Camera>();
    // 10 x 10 crates filling the view.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            GameObject& crate = b.object("Crate").at({(x - 4.5f) * 2.4f, (y - 4.5f) * 1.4f, 0});
            crate.add<BoxCollider>().setSize({2, 1.2f, 1});
            crate.add<Draggable>();
        }
    b.object("Wall").at({0, 0, 30}).add<ColliderRaycastProbe>().setSize({400, 400, 1});

    // A HUD: a top bar of chips and a corner of buttons, 40-odd graphics.
    ui::Canvas& canvas = ui::canvas(b, "HUD");
    GameObject& root = canvas.gameObject();
    ui::Image& bar = ui::style::panel(root, "TopBar", {1240, 96});
    ui::rect(bar).at({0, 300});
    for (int i = 0; i < 8; ++i) {
        ui::Image& chip = ui::style::panel(bar.gameObject(), "Chip", {130, 64});
        ui::rect(chip).at({-540.0f + i * 154.0f, 0});
        ui::style::text(chip.gameObject(), "Value", "1234", ui::style::kBodySize);
    }
    for (int i = 0; i < 6; ++i) {
        ui::Button& button = ui::style::primaryButton(root, "Action", "Go", {160, 80});
        ui::rect(button).at({-520.0f + (i % 3) * 176.0f, -290.0f + (i / 3) * 96.0f});
    }
    GameObject& probe = ui::uiObject(root, "Probe");
    ui::rect(probe).anchored({0, 0}, {1, 1});
    ui::rect(probe).setSizeDelta({0, 0});
    probe.add<UiRaycastProbe>();
}

void BM_FourFingers(benchmark::State& state) {
    log::setMinLevel(log::Level::Warn);
    testing::HarnessOptions options;
    options.captureLog = false;
    testing::Harness h(options);
    h.loadBuilt("Pointers", buildScene);
    h.step(3);
    const render::Camera* camera = render::Camera::main();
    auto at = [&](glm::vec3 world) { return glm::vec2(camera->worldToScreenPoint(world)); };
    // Fingers 0 (also the mouse), 1 and 3 on crates; finger 2 on a HUD button.
    const glm::vec2 fingers[4] = {at({-3.6f, 0.7f, 0}), at({6.0f, -2.1f, 0}), glm::vec2(640 - 520, 360 - 290),
                                  at({1.2f, 3.5f, 0})};
    for (int id = 0; id < 4; ++id) h.press(fingers[id], id);
    h.step(2);
    long frames = 0;
    gUiRaycasts = gColliderRaycasts = gDrags = 0;
    for (auto _ : state) {
        const float wiggle = (frames % 2) ? 1.0f : -1.0f;
        for (int id = 0; id < 4; ++id) h.move(fingers[id] + glm::vec2(wiggle, 0), id);
        h.step();
        ++frames;
    }
    const auto perFrame = [&](long n) { return static_cast<double>(n) / static_cast<double>(frames); };
    state.counters["ui_raycasts_per_frame"] = perFrame(gUiRaycasts);
    state.counters["collider_raycasts_per_frame"] = perFrame(gColliderRaycasts);
    state.counters["collider_drags_per_frame"] = perFrame(gDrags);
    for (int id = 0; id < 4; ++id) h.release(fingers[id], id);
    h.step(2);
}
BENCHMARK(BM_FourFingers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
