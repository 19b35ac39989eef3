// Build index 0: the privacy splash over the space backdrop, and the persistent objects
// that must exist once for the hub and its modes.
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/log.h"
#include "shell/ads/banner_ads.h"
#include "shell/ads/remote_config_loader.h"
#include "shell/constants.h"
#include "shell/privacy_splash.h"
#include "shell/scenes/art.h"
#include "shell/scenes/scenes.h"
#include "shell/scenes/widgets.h"
#include "shell/sound_manager.h"
#include "shell/wallet.h"

namespace shell::scenes {

using namespace kit;
namespace ui = platform::ui;

namespace {

// Goes into the hidden PrivacyText label below, which the splash reads from when it types the
// policy out.
constexpr const char* kPolicyText =
    "Space Hub keeps your coins, progress and settings on this device only. Ads shown in the "
    "game come from our advertising partner, which may use a device identifier to choose "
    "them. You can read the full policy on our website at any time.";

// Reward of each mission level (index from 0) and the shop's prices.
const std::vector<int> kLevelRewards = {100, 120, 140, 160, 180, 200, 220, 250, 280, 320};
const std::vector<int> kProductPrices = {500, 1000, 2500};

// Adds a named child with its own audio source. playOnAwake is off, so the source stays silent
// until something plays it.
platform::AudioSource& source(platform::GameObject& parent, const char* name) {
    platform::GameObject& g = parent.child(name);
    auto& s = g.add<platform::AudioSource>();
    s.playOnAwake = false;
    return s;
}

}  // namespace

// Shared by the boot and hub builders, so a run that starts straight in the hub also gets its
// wallet and sound manager. Both store components receive the same rewards and prices; change them
// through the constants above so that the two stay in step.
void addPersistentObjects(platform::SceneBuilder& scene) {
    auto& wallet = scene.object("StoreScriptHandler_ZRV").add<StoreScriptHandler_ZRV>();
    wallet.rewardPerLevels = kLevelRewards;
    wallet.costOfProduct = kProductPrices;
    auto& twin = scene.object("StoreScriptHandler").add<StoreScriptHandler>();
    twin.rewardPerLevels = kLevelRewards;
    twin.costOfProduct = kProductPrices;

    platform::GameObject& soundObject = scene.object("SoundManager");
    // The sources first, so they exist when the manager wakes and sets them up.
    auto& music = source(soundObject, "Music");
    auto& sfx = source(soundObject, "Sfx");
    auto& jingles = source(soundObject, "Jingles");
    auto& sound = soundObject.add<Kessimar::SoundManager>();
    auto& library = platform::audio::sounds();
    sound.mainMenuSound = library.get(platform::audio::sound::menuMusic);
    sound.gamePlaySound = library.get(platform::audio::sound::missionsMusic);
    sound.buttonClick = library.get(platform::audio::sound::click);
    sound.levelFailed = library.get(platform::audio::sound::levelFail);
    sound.levelComplete = library.get(platform::audio::sound::levelComplete);
    // Music, effects and jingles each get a source of their own. All three are children of the
    // manager's object.
    sound.musicSource = &music;
    sound.sfxSource = &sfx;
    sound.levelFail_CompleteSource = &jingles;
}

// The hub builder calls this too, but only when neither corner banner controller has an instance
// yet, so after a normal boot these objects are made just once.
void addAdsGlue(platform::SceneBuilder& scene) {
    // Remote configuration and consent act on this scene's first frame; the corner banner
    // controllers live on for the whole run.
    scene.object("RemoteConfigLoader").add<RemoteConfigLoader>();
    scene.object("ConsentFormLoader").add<ConsentFormLoader>();
    scene.object("BottomLeftBannerAd").add<BottomLeftBannerAd>();
    scene.object("TopRightBannerAd").add<TopRightBannerAd>();
}

// Builds the scene from back to front, then wires the components together. The splash hides the
// policy panel and accepts the policy as it wakes, so its fields have to be filled in here, before
// the scene starts running.
void buildBootScene(platform::SceneBuilder& scene) {
    ui::Canvas& canvasComp = canvas(scene);
    platform::GameObject& root = canvasComp.gameObject();
    backdrop(root);

    // Made without a picture; the white tint leaves the sprite's own colours unchanged. The loader
    // at the end is given both this image and the planet.
    auto& splashImage = image(root, "SplashImage", glm::vec4(1));
    splashImage.raycastTarget = false;
    place(splashImage.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {300, 300});
    auto& title =
        label(root, "Title", "SPACE HUB", size::kTitle, color::kText, ui::TextAnchor::MiddleCenter, true);
    place(title.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -140}, {800, 80});
    auto& hint = label(root, "Hint", "Preparing for launch...", size::kBody, color::kMuted);
    place(hint.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 48}, {800, 40});

    // The policy panel: only shown when a scene binding asks to type the policy out.
    platform::GameObject& policyRoot = node(scene.scene(), "PolicyPanel", &root);
    stretch(policyRoot);
    modalBackground(policyRoot, "Dim");
    auto& card = panel(policyRoot, "Card");
    place(card.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {820, 520});
    auto& heading = label(card.gameObject(), "Heading", "Privacy policy", size::kHeading, color::kText,
                          ui::TextAnchor::MiddleCenter, true);
    place(heading.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -24}, {760, 56});
    auto& typed =
        label(card.gameObject(), "PolicyText", "", size::kBody, color::kText, ui::TextAnchor::UpperLeft);
    // The insets keep the text clear of its neighbours: the buttons below reach up to 32 + 72 =
    // 104, under the 130 left free, and the heading takes 24 + 56 = 80 of the 96 at the top.
    stretch(typed.gameObject(), {40, 130}, {40, 96});
    auto& policySource = label(card.gameObject(), "PrivacyText", kPolicyText, size::kBody);
    // This label only stores the text and is never meant to be seen, while `typed` starts empty
    // and is the one that fills up.
    policySource.gameObject().setActive(false);

    // Created before the buttons because their click handlers capture it by reference. That relies
    // on the splash and the buttons living in the same scene.
    auto& splash = scene.object("PrivacySplash").add<PrivacyPolicySplash>();
    auto& accept = button(card.gameObject(), "AcceptButton", "Accept", Style::Primary,
                          [&splash] { splash.AcceptOurPrivacyPolicy(); });
    // Both buttons are anchored at the card's bottom centre. This one has its pivot on the right
    // and ends 12 left of the middle; the website button has its pivot on the left and starts 12
    // right of it, leaving a gap of 24.
    place(accept.gameObject(), {0.5f, 0}, {1, 0}, {-12, 32}, {300, 72});
    // Both buttons start hidden, since they should appear only once the policy has been typed to
    // its end.
    accept.gameObject().setActive(false);
    auto& website = button(card.gameObject(), "WebsiteButton", "Read online", Style::Secondary,
                           [&splash] { splash.VisitWebsite(); });
    place(website.gameObject(), {0.5f, 0}, {0, 0}, {12, 32}, {300, 72});
    website.gameObject().setActive(false);

    // The panel is still active at this point; the splash hides it through this reference.
    splash.PolicyPanel = &policyRoot;
    splash.url = kWebsiteLink;
    splash.PrivacyText = &policySource;
    splash.text1 = &typed;
    // The splash shows entries 0 and 1 by index, so keep both of them in the list.
    splash.buttons = {&accept.gameObject(), &website.gameObject()};
    // Added during the build so that it is already listening when the splash accepts the policy on
    // waking.
    splash.OnAcceptPolicy.add([] { platform::log::info("privacy policy accepted"); });

    auto& loader = splash.gameObject().add<SplashScreenLoader>();
    loader.SplashImage = &splashImage;
    // The first call draws the 256x256 picture right here, during the scene build; later calls
    // reuse it.
    loader.splashSprite = art::splashPlanet();

    addPersistentObjects(scene);
    addAdsGlue(scene);
}

}  // namespace shell::scenes
