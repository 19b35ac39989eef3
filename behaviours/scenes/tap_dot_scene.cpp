// The tap-dot game's scene: the level designer's file.
#include "behaviours/constants.h"
#include "behaviours/layout_followers.h"
#include "behaviours/scenes/scenes.h"
#include "behaviours/scenes/tap_dot_art.h"
#include "behaviours/scenes/tap_dot_components.h"
#include "behaviours/screen_fitting.h"
#include "behaviours/tap_dot_game.h"
#include "behaviours/timed_sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scenes/scene_manager.h"
#include "platform/ui/builder.h"
#include "platform/ui/style.h"

namespace behaviours::scenes {

namespace pf = platform;
namespace render = platform::render;
namespace ui = platform::ui;
namespace style = platform::ui::style;

namespace {

// Sizes in screen pixels (one world unit each under the pixel camera).
constexpr float kDotSize = 96;
constexpr float kGlowSize = 200;
constexpr float kTouchRadius = 72;  // a generous target around the dot
constexpr glm::vec4 kDotColour = style::kCoin;

constexpr glm::vec2 kTopLeft{0, 1}, kTopRight{1, 1};
constexpr float kMargin = 16;

// A sprite object of `size` pixels across.
render::SpriteRenderer& sprite(pf::GameObject& g, std::shared_ptr<render::Sprite> s, float size,
                               glm::vec4 tint, int order) {
    auto& r = g.add<render::SpriteRenderer>();
    g.transform().setLocalScale(glm::vec3(size / s->worldSize().x));
    r.sprite = std::move(s);
    r.color = tint;
    r.sortingOrder = order;
    return r;
}

pf::Prefab rippleTemplate() {
    return pf::Prefab{"Ripple", [](pf::GameObject& g) {
                          sprite(g, art::ring(), kDotSize, kDotColour, 2);
                          auto& ring = g.add<RippleRing>();
                          ring.startSize = kDotSize;
                          ring.endSize = kDotSize * 2.4f;
                          ring.lifetime = 0.4f;
                          auto& pop = g.add<pf::AudioSource>();
                          pop.clip = pf::audio::sounds().get(pf::audio::sound::coin);
                          pop.volume = 0.5f;
                          g.add<DestroyAfterDelay>().destroyDelay = 0.45f;
                      }};
}

// A rounded chip in the top bar with a muted caption over a HUD number.
ui::Text& hudChip(pf::GameObject& bar, const char* name, const char* caption, float x, glm::vec4 colour) {
    auto& chip = style::panel(bar, name, {200, 76});
    ui::rect(chip).anchored(kTopLeft, kTopLeft).pivoted(kTopLeft).at({x, -kMargin});
    chip.raycastTarget = false;
    auto& label = style::text(chip.gameObject(), "Caption", caption, style::kBodySize, style::kTextMuted,
                              ui::TextAnchor::MiddleLeft, false, {90, 40});
    ui::rect(label).anchored({0, 0.5f}, {0, 0.5f}).pivoted({0, 0.5f}).at({16, 0});
    auto& value = style::text(chip.gameObject(), "Value", "0", style::kHudSize, colour,
                              ui::TextAnchor::MiddleRight, true, {96, 56});
    ui::rect(value).anchored({1, 0.5f}, {1, 0.5f}).pivoted({1, 0.5f}).at({-16, 0});
    // The chips only show: a press on them still reaches the dot drifting underneath.
    label.raycastTarget = false;
    value.raycastTarget = false;
    return value;
}

void goHome() {
    pf::SceneManager::loadScene(shell::kHomeScene);
}

}  // namespace

void buildTapDotScene(pf::SceneBuilder& scene) {
    // ---- the world, in screen pixels
    auto& cameraObject = scene.object("Main Camera").setTag(pf::kMainCameraTag);
    auto& camera = cameraObject.add<render::Camera>();
    camera.orthographic = true;
    camera.clearFlags = render::ClearFlags::SolidColor;
    camera.backgroundColor = style::kBackgroundTop;
    camera.farClipPlane = 1000;
    cameraObject.add<PixelCamera>();

    // One of three skies, riding with the camera and stretched over its whole view whatever
    // the screen's shape.
    auto& sky = cameraObject.child("Background").at({0, 0, 100 + PixelCamera::kDistance});
    auto& skySprite = sky.add<render::SpriteRenderer>();
    skySprite.sortingOrder = -10;
    auto& changer = sky.add<BackGroundChanger>();
    changer.sprites = art::backgrounds();
    changer.image = &skySprite;
    sky.add<SpriteScreenFiller>();

    auto& dot = scene.object("Dot");
    sprite(dot, art::dot(), kDotSize, kDotColour, 1);
    auto& glow = dot.child("Glow");
    sprite(glow, art::glow(), kGlowSize, glm::vec4(glm::vec3(kDotColour), 0.5f), 0);
    glow.transform().setLocalScale(glm::vec3(kGlowSize / kDotSize));

    // The game sits on a touch target that follows the dot (also once it is hidden, so the
    // presses that still count are where the dot's path goes).
    auto& carrier = scene.object("Tap Dot Game");
    auto& game = carrier.add<WanderingDotTapGame>();
    game.gameTime = 10;
    game.dot = &dot;
    carrier.add<CanvasPositionFollower>().canvasTransform = &dot.transform();
    carrier.add<pf::SphereCollider>().setRadius(kTouchRadius);
    carrier.add<TapRipple>().ripple = rippleTemplate();

    auto& music = scene.object("Music").add<pf::AudioSource>();
    music.clip = pf::audio::sounds().get(pf::audio::sound::tapDotMusic);
    music.loop = true;
    music.volume = 0.5f;

    // ---- the HUD
    auto& canvas = ui::canvas(scene, "Canvas", style::kHudOrder);
    auto& safe = ui::uiObject(canvas.gameObject(), "Safe Area");
    ui::rect(safe).fill();
    safe.add<SafeAreaAnchorUpdater>();

    auto& hud = safe.add<TapDotHud>();
    hud.game = &game;
    hud.scoreText = &hudChip(safe, "Score", "Score", kMargin, style::kCoin);
    hud.timeText = &hudChip(safe, "Time", "Time", kMargin + 216, style::kText);

    auto& home = style::secondaryButton(safe, "Home", "Home", {160, 76});
    ui::rect(home).anchored(kTopRight, kTopRight).pivoted(kTopRight).at({-kMargin, -kMargin});
    home.onClick.add(goHome);

    auto& hint =
        style::text(safe, "Hint", "Tap the dot as often as you can in ten seconds!", style::kBodySize,
                    style::kTextMuted, ui::TextAnchor::MiddleCenter, false, {900, 40});
    hint.raycastTarget = false;
    ui::rect(hint).anchored({0.5f, 0}, {0.5f, 0}).pivoted({0.5f, 0}).at({0, 32});
    hud.hint = &hint.gameObject();

    // Shown at the end. It takes no presses itself: taps around it still reach the game.
    auto& end = style::panel(safe, "End Panel", {560, 300});
    end.raycastTarget = false;
    auto& title = style::text(end.gameObject(), "Title", "Time's up!", style::kTitleSize, style::kText,
                              ui::TextAnchor::MiddleCenter, true, {520, 70});
    title.raycastTarget = false;
    ui::rect(title).at({0, 84});
    auto& result = style::text(end.gameObject(), "Result", "", style::kHeadingSize, style::kCoin,
                               ui::TextAnchor::MiddleCenter, true, {520, 50});
    result.raycastTarget = false;
    ui::rect(result).at({0, 10});
    auto& back = style::primaryButton(end.gameObject(), "Home", "Back to the hub", {320, 84});
    ui::rect(back).at({0, -84});
    back.onClick.add(goHome);
    end.gameObject().setActive(false);
    hud.endPanel = &end.gameObject();
    hud.resultText = &result;
}

}  // namespace behaviours::scenes
