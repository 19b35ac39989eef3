// The tap-smash splash: the app's own consent screen on the first run, then the title
// with a play button.
#include "platform/core/lookup.h"
#include "platform/render/camera.h"
#include "platform/scenes/scene_manager.h"
#include "platform/ui/builder.h"
#include "platform/ui/starfield.h"
#include "platform/ui/style.h"
#include "tapsmash/boot.h"
#include "tapsmash/constants.h"
#include "tapsmash/prefs_store.h"
#include "tapsmash/scene_fader.h"
#include "tapsmash/scenes/common.h"
#include "tapsmash/scenes/scenes.h"

namespace tapsmash::scenes {

namespace ui = platform::ui;
namespace style = platform::ui::style;

// Builds the consent screen and the title on every run, both filling the same canvas, and leaves
// the choice between them to the ConsentGate, which is given both. Neither is hidden here.
void buildSplashScene(platform::SceneBuilder& scene) {
    scene.object("Prefs").add<SmashPrefsInitializer>();
    scene.object("Main Camera").setTag(platform::kMainCameraTag).add<platform::render::Camera>();
    addSoundManager(scene);
    // The reference is kept because the play button below loads the game through this fader.
    SceneFader& fader = addFader(scene);
    scene.object("Splash Controller").add<SplashSceneController>();

    auto& canvas = ui::canvas(scene).gameObject();
    style::backdrop(canvas);

    // First run: the consent screen.
    auto& consent = ui::uiObject(canvas, "Consent Screen");
    ui::rect(consent).fill();
    auto& panel = style::panel(consent, "Panel", {820, 460});
    style::text(panel.gameObject(), "Heading", "Before you play", style::kHeadingSize, style::kText,
                ui::TextAnchor::MiddleCenter, true)
        .rectTransform()
        .at({0, 160});
    style::text(panel.gameObject(), "Body",
                "Tap Smash keeps your best score and games played on this device. Ads may be shown "
                "between games. You can change the sound at any time in the settings.",
                style::kBodySize, style::kText, ui::TextAnchor::MiddleCenter, false, {720, 160})
        .rectTransform()
        .at({0, 30});
    // Accept and Not Now get their listeners only at the end, because the gate they call does not
    // exist yet.
    auto& accept = style::primaryButton(panel.gameObject(), "Accept", "Accept", {280, 80});
    ui::rect(accept).at({-160, -140});
    auto& later = style::secondaryButton(panel.gameObject(), "Not Now", "Not now", {280, 80});
    // The same size and height as Accept, mirrored about the middle: centres 320 apart and 280
    // wide leave a gap of 40.
    ui::rect(later).at({160, -140});

    // Every later run: the title.
    auto& splash = ui::uiObject(canvas, "Splash Screen");
    ui::rect(splash).fill();
    style::text(splash, "Title", "TAP SMASH", 96, style::kText, ui::TextAnchor::MiddleCenter, true)
        .rectTransform()
        .at({0, 120});
    style::text(splash, "Tagline", "Protect the station. Smash everything.", style::kHeadingSize,
                style::kTextMuted)
        .rectTransform()
        .at({0, 30});
    auto& play = style::primaryButton(splash, "Play", "PLAY", {360, 100});
    ui::rect(play).at({0, -110});
    // Owned by nobody: without this scene's fader (a duplicate of a kept one) the game
    // scene still loads.
    platform::Ref<SceneFader> faderRef(&fader);
    // The Ref is captured by value, since the local variables are gone when the button is pressed,
    // and it is tested at each press, not once while building. If the fader no longer exists, the
    // game scene is loaded directly, without a fade.
    play.onClick.add([faderRef] {
        if (faderRef)
            faderRef->LoadSceneWithFade(SmashConstants::kGameScene, false);
        else
            platform::SceneManager::loadScene(SmashConstants::kGameScene);
    });

    // Created after both screens because it stores their addresses. Both answers go to the gate,
    // each to its own method, so what follows from a choice is decided there and not in this
    // function.
    auto& gate = scene.object("Consent Gate").add<ConsentGate>();
    gate.consentScreen = &consent;
    gate.splashScreen = &splash;
    accept.onClick.add(gate, &ConsentGate::ConsentChoiceOne);
    later.onClick.add(gate, &ConsentGate::ConsentChoiceTwo);
}

}  // namespace tapsmash::scenes
