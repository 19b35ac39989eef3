// The planet selection screen: the shown planet spins in space above its name; arrows page
// through the planets, the row of chips jumps to one, and the button below either plays the
// planet or, while it is locked, offers the video that unlocks it.
#include <string>
#include <vector>

#include "behaviours/layout_followers.h"
#include "behaviours/movers.h"
#include "planetsmash/constants.h"
#include "planetsmash/scenes/art.h"
#include "planetsmash/scenes/common.h"
#include "planetsmash/scenes/scenes.h"
#include "planetsmash/selection_screen.h"
#include "platform/audio/audio_source.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/ui/builder.h"
#include "platform/ui/event_system.h"
#include "platform/ui/narrow_layout.h"
#include "platform/ui/style.h"

namespace planetsmash::scenes {

namespace ui = platform::ui;
namespace style = platform::ui::style;
using platform::Ref;
using style::rgb;

namespace {

constexpr glm::vec3 kEye{0, 0, 8};
constexpr glm::vec3 kPlanetAt{0, 1.05f, 0};
constexpr float kShownRadius = 1.8f;
// Where the planet's centre falls on the screen, as a fraction of its height (the same in
// every shape of screen, since the camera's view angle is vertical).
constexpr float kPlanetScreenY = 0.614f;

std::vector<GameObject*> buildPlanets(platform::SceneBuilder& scene) {
    auto& root = scene.object("Planets").at(kPlanetAt);
    std::vector<GameObject*> planets;
    for (int i = 0; i < art::kPlanetCount; ++i) {
        auto& planet = root.child(art::planetName(i)).rotated({14, 0, -10});
        meshOn(planet.child("Body").scaled(kShownRadius * 2), render::Mesh::sphere(48, 24),
               art::planetMaterial(i));
        planet.add<behaviours::UpAxisSpinner>().speed = 14;
        // A soft glow of the planet's colour around it.
        particles(planet.child("Glow").at({0, 0, -1.2f}),
                  {.burst = 1,
                   .rate = 2,
                   .looping = true,
                   .lifetime = {2.0f, 2.4f},
                   .speed = 0,
                   .size = {kShownRadius * 3.0f, kShownRadius * 3.2f},
                   .color = glm::vec4(glm::vec3(art::planetAccent(i)), 0.22f),
                   .radius = 0.01f,
                   .sizeEnd = 1.0f,
                   .worldSpace = false});
        planet.setActive(i == 0);
        planets.push_back(&planet);
    }
    return planets;
}

}  // namespace

void buildSelectionScene(platform::SceneBuilder& scene) {
    auto& cameraObject = scene.object("Main Camera").setTag(platform::kMainCameraTag).at(kEye);
    cameraObject.transform().setRotation(platform::math::lookRotation(-kEye));
    cameraObject.add<render::Camera>().clearFlags = render::ClearFlags::Skybox;
    scene.object("Sun").add<render::Light>().transform().setForward(
        glm::normalize(glm::vec3(-0.6f, -0.35f, -0.72f)));
    buildSpace(scene, kEye, -kEye);
    const std::vector<GameObject*> planets = buildPlanets(scene);

    auto& screenObject = scene.object("Selection Screen");
    auto& screen = screenObject.add<PlanetSelectionScreen>();
    screen.ButtonSfx = &clickSource(screenObject);
    for (GameObject* p : planets) screen.objectSelected.push_back(p);

    auto& canvas = ui::canvas(scene, "Canvas", style::kHudOrder);
    auto& safe = ui::uiObject(canvas.gameObject(), "Screen");
    ui::rect(safe).fill();
    safe.add<behaviours::SafeAreaAnchorUpdater>();
    auto& narrow = safe.add<ui::NarrowLayout>();
    narrow.minWideWidth = 900;

    // Title, clear of the banner strip along the top; back to the hub in the corner.
    auto& title = style::text(safe, "Title", "CHOOSE A PLANET", style::kHeadingSize, style::kText,
                              ui::TextAnchor::MiddleCenter, true, {600, 50});
    title.rectTransform().anchored({0.5f, 1}, {0.5f, 1}).pivoted({0.5f, 1}).at({0, -64});
    narrow.add(title.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -168}, {600, 50});
    auto& back = style::secondaryButton(safe, "Back", "Back", {150, 64});
    ui::rect(back).anchored({0, 1}, {0, 1}).pivoted({0, 1}).at({24, -24});
    narrow.add(back.gameObject(), {0, 1}, {0, 1}, {24, -84}, {150, 64});
    back.onClick.add(screen, &PlanetSelectionScreen::BackBtn);

    // The lock over a locked planet: a dim disc, the padlock and the planet's name.
    auto& lock = ui::uiObject(safe, "Lock");
    ui::rect(lock).anchored({0.5f, kPlanetScreenY}, {0.5f, kPlanetScreenY}).sized({230, 230});
    auto& disc = lock.add<ui::Image>();
    disc.sprite = style::circleSprite();
    disc.color = rgb(0x0B1026, 0.6f);
    disc.raycastTarget = false;
    style::image(lock, "Padlock", style::kCoin, art::lockSprite(), {96, 96}).rectTransform().at({0, 30});
    style::text(lock, "Locked", "LOCKED", style::kBodySize, style::kCoin, ui::TextAnchor::MiddleCenter, true,
                {200, 30})
        .rectTransform()
        .at({0, -40});
    auto& smallName =
        style::text(lock, "Planet", "", 20, style::kText, ui::TextAnchor::MiddleCenter, false, {200, 26});
    smallName.rectTransform().at({0, -70});
    screen.Lock = &lock;
    screen.NameOfPlannetSmall = &smallName;

    // The planet's name under it.
    auto& name = style::text(safe, "Name", art::planetName(0), style::kTitleSize, style::kText,
                             ui::TextAnchor::MiddleCenter, true, {560, 70});
    name.rectTransform().anchored({0.5f, 0}, {0.5f, 0}).at({0, 250});
    narrow.add(name.gameObject(), {0.5f, 0}, {0.5f, 0.5f}, {0, 480}, {560, 70});
    screen.NameOfPlannet = &name;

    // The chips: one per planet; pressing one shows that planet.
    std::vector<Ref<GameObject>> chips;
    auto& row = ui::uiObject(safe, "Planet Chips");
    const float chip = 64, gap = 24;
    ui::rect(row).anchored({0.5f, 0}, {0.5f, 0}).sized({art::kPlanetCount * (chip + gap), chip}).at({0, 182});
    narrow.add(row, {0.5f, 0}, {0.5f, 0.5f}, {0, 380}, {art::kPlanetCount * (chip + gap), chip});
    auto& highlight = style::image(row, "Highlight", style::kCoin, art::ringSprite(), glm::vec2(chip + 26));
    highlight.raycastTarget = false;
    screen.SelectedImageForPlannet = &highlight;
    for (int i = 0; i < art::kPlanetCount; ++i) {
        auto& c = iconButton(row, art::planetName(i),
                             art::orbIcon(std::string("Chip.") + art::planetName(i), art::planetAccent(i)),
                             "", glm::vec2(chip), rgb(0x1E2A5A, 0.9f));
        ui::rect(c).at({(static_cast<float>(i) - (art::kPlanetCount - 1) / 2.0f) * (chip + gap), 0});
        chips.push_back(&c.gameObject());
        // A chip pages to its planet, then takes the highlight.
        c.onClick.add(screen, [i](PlanetSelectionScreen& s) {
            while (s.currentSelected < i) s.leftRightState(true);
            while (s.currentSelected > i) s.leftRightState(false);
            s.SelectPlannet();
        });
    }
    ui::rect(highlight).at({-(art::kPlanetCount - 1) / 2.0f * (chip + gap), 0});
    highlight.transform().setAsLastSibling();

    // The arrows beside the planet; after paging the chip highlight follows.
    auto followChip = [chips](PlanetSelectionScreen& s) {
        const auto i = static_cast<std::size_t>(s.currentSelected);
        auto* events = ui::EventSystem::current();
        if (events && i < chips.size() && chips[i]) events->setSelectedGameObject(chips[i].get());
        s.SelectPlannet();
    };
    for (bool right : {false, true}) {
        auto& arrow =
            iconButton(safe, right ? "Right" : "Left", art::arrowSprite(), "", {96, 96}, rgb(0x1E2A5A, 0.9f));
        ui::rect(arrow)
            .anchored({0.5f, kPlanetScreenY}, {0.5f, kPlanetScreenY})
            .at({right ? 330.0f : -330.0f, 0});
        narrow.add(arrow.gameObject(), {0.5f, kPlanetScreenY}, {0.5f, 0.5f}, {right ? 300.0f : -300.0f, -300},
                   {96, 96});
        if (!right) arrow.transform().find("Icon")->setLocalScale({-1, 1, 1});
        arrow.onClick.add(screen, [right, followChip](PlanetSelectionScreen& s) {
            s.leftRightState(right);
            followChip(s);
        });
        (right ? screen.rightButton : screen.leftButton) = &arrow.gameObject();
    }

    // Play the shown planet, or unlock it with a video.
    auto& play = style::primaryButton(safe, "Play", "PLAY", {300, 88});
    ui::rect(play).anchored({0.5f, 0}, {0.5f, 0}).pivoted({0.5f, 0}).at({0, 48});
    play.onClick.add(screen, &PlanetSelectionScreen::selectedPlayer);
    narrow.add(play.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 250}, {300, 88});
    screen.selectPlayer = &play.gameObject();
    auto& buy = style::secondaryButton(safe, "Unlock", "Unlock with a video", {420, 88});
    ui::rect(buy).anchored({0.5f, 0}, {0.5f, 0}).pivoted({0.5f, 0}).at({0, 48});
    buy.onClick.add(screen, [](PlanetSelectionScreen& s) {
        if (s.ButtonSfx) s.ButtonSfx->play();
        s.WatchAdAndBuyProduct();
    });
    narrow.add(buy.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 250}, {420, 88});
    screen.buyPlayer = &buy.gameObject();
}

}  // namespace planetsmash::scenes
