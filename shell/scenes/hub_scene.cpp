// Build index 1: the hub. Coin balance top-left, shop, sound and settings top-right, the
// five modes in the middle, the +200 coins video bottom-left, links and quit bottom-right;
// the shop, settings and loading panels above everything.
#include "platform/core/bind.h"
#include "platform/core/lookup.h"
#include "platform/ui/narrow_layout.h"
#include "platform/ui/style.h"
#include "shell/ads/banner_ads.h"
#include "shell/constants.h"
#include "shell/main_menu.h"
#include "shell/safe_area_fitter.h"
#include "shell/scenes/art.h"
#include "shell/scenes/scenes.h"
#include "shell/scenes/widgets.h"

namespace shell::scenes {

using namespace kit;
namespace ui = platform::ui;
using Kessimar::MainMenu_ZRV;

namespace {

constexpr glm::vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0},
    kCenter{0.5f, 0.5f};
constexpr float kMargin = 24;

// A modal panel: a dimmer over the whole screen and a card in the middle with a heading.
platform::GameObject& modal(platform::GameObject& parent, const char* name, const char* heading,
                            glm::vec2 size, platform::GameObject*& card) {
    platform::GameObject& root = node(parent.scene(), name, &parent);
    stretch(root);
    modalBackground(root, "Dim");
    auto& c = panel(root, "Card");
    place(c.gameObject(), kCenter, kCenter, {0, 0}, size);
    auto& h = label(c.gameObject(), "Heading", heading, size::kHeading, color::kText,
                    ui::TextAnchor::MiddleCenter, true);
    place(h.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -20}, {size.x - 48, 56});
    card = &c.gameObject();
    return root;
}

}  // namespace

void buildHubScene(platform::SceneBuilder& scene) {
    auto& menu = scene.object("MainMenu").add<MainMenu_ZRV>();
    // Every button clicks; mode buttons then do their work. Bound to the menu: a click
    // after the menu is gone does nothing.
    auto clickThen = [&menu](void (MainMenu_ZRV::*handler)()) {
        return platform::bind(menu, [handler](MainMenu_ZRV& m) {
            m.PlayButtonClickSound();
            (m.*handler)();
        });
    };

    ui::Canvas& canvasComp = canvas(scene);
    platform::GameObject& root = canvasComp.gameObject();
    backdrop(root);

    platform::GameObject& safe = node(scene.scene(), "SafeArea", &root);
    stretch(safe);
    safe.add<SafeAreaFitter>();
    // Portrait screens: the top bar drops below the top banner's strip, the modes stack two
    // by two and the video offer sits above the links, all centred.
    auto& narrow = safe.add<platform::ui::NarrowLayout>();
    narrow.minWideWidth = 896;  // the 852-unit row of modes with room to spare (5:4 still fits)

    // ---- top bar ----
    platform::GameObject& top = node(scene.scene(), "TopBar", &safe);
    rect(top).anchored({0, 1}, {1, 1});
    rect(top).setPivot({0.5f, 1});
    rect(top).setSizeDelta({0, 120});
    rect(top).setAnchoredPosition({0, 0});
    narrow.add(top, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -56}, {0, 120}});

    auto& coins = panel(top, "Coins");
    place(coins.gameObject(), kTopLeft, kTopLeft, {kMargin, -kMargin}, {250, 72});
    auto& coinIcon = image(coins.gameObject(), "CoinIcon", glm::vec4(1), ui::style::coinSprite());
    coinIcon.raycastTarget = false;
    place(coinIcon.gameObject(), {0, 0.5f}, {0, 0.5f}, {12, 0}, {52, 52});
    auto& coinText = label(coins.gameObject(), "CoinText", "0", size::kHud, color::kCoin,
                           ui::TextAnchor::MiddleLeft, true);
    place(coinText.gameObject(), {0, 0.5f}, {0, 0.5f}, {76, 0}, {164, 56});
    coinText.settings.horizontalOverflow = ui::HorizontalWrap::Overflow;
    coinText.settings.bestFit = true;
    coinText.settings.minSize = 20;
    coinText.settings.maxSize = size::kHud;

    auto& settingsButton =
        button(top, "SettingsButton", "\u2699", Style::Ghost, platform::bind(menu, [](MainMenu_ZRV& m) {
                   m.PlayButtonClickSound();
                   m.settingsDialougStatus(true);
               }));
    place(settingsButton.gameObject(), kTopRight, kTopRight, {-kMargin, -kMargin}, {72, 72});
    auto& soundButton = button(top, "SoundButton", "", Style::Ghost, clickThen(&MainMenu_ZRV::SoundToggle));
    place(soundButton.gameObject(), kTopRight, kTopRight, {-kMargin - 88, -kMargin}, {72, 72});
    auto& soundIcon = image(soundButton.gameObject(), "Icon", glm::vec4(1), art::soundOnIcon());
    soundIcon.raycastTarget = false;
    place(soundIcon.gameObject(), kCenter, kCenter, {0, 0}, {52, 52});
    auto& shopButton =
        button(top, "ShopButton", "Shop", Style::Secondary, clickThen(&MainMenu_ZRV::GotoShop));
    // Narrow enough to clear the top banner's strip on a 4:3 screen.
    place(shopButton.gameObject(), kTopRight, kTopRight, {-kMargin - 176, -kMargin}, {116, 72});

    // ---- title ----
    auto& title =
        label(safe, "Title", "SPACE HUB", size::kTitle, color::kText, ui::TextAnchor::MiddleCenter, true);
    place(title.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -112}, {700, 70});
    narrow.add(title.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -176}, {672, 70});
    auto& subtitle = label(safe, "Subtitle", "Choose your mission, commander", size::kBody, color::kMuted);
    place(subtitle.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -176}, {700, 36});
    narrow.add(subtitle.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -240}, {672, 36});

    // ---- the five modes: three over two ----
    platform::GameObject& modes = node(scene.scene(), "Modes", &safe);
    place(modes, kCenter, kCenter, {0, -40}, {852, 244});
    narrow.add(modes, kCenter, kCenter, {0, -20}, {672, 332});
    struct Mode {
        const char* name;
        const char* text;
        void (MainMenu_ZRV::*handler)();
        glm::vec2 at;
        glm::vec2 narrowAt;
    };
    const Mode list[] = {
        {"Missions", "Missions", &MainMenu_ZRV::SurvivalMode, {-292, 67}, {-172, 116}},
        {"BaseBuilding", "Base Building", &MainMenu_ZRV::CityMode, {0, 67}, {172, 116}},
        {"RocketLaunch", "Rocket Launch", &MainMenu_ZRV::RocketMode, {292, 67}, {-172, 0}},
        {"TapSmash", "Tap Smash", &MainMenu_ZRV::SavePlannet, {-146, -67}, {172, 0}},
        {"PlanetSmash", "Planet Smash", &MainMenu_ZRV::OrvaneMode, {146, -67}, {0, -116}},
    };
    for (const Mode& mode : list) {
        auto& b = button(modes, mode.name, mode.text, Style::Primary, clickThen(mode.handler));
        place(b.gameObject(), kCenter, kCenter, mode.at, {268, 110});
        narrow.add(b.gameObject(), kCenter, kCenter, mode.narrowAt, {328, 100});
    }

    // ---- rewarded coins ----
    auto& video = panel(safe, "VideoPanel");
    place(video.gameObject(), kBottomLeft, kBottomLeft, {kMargin, kMargin}, {380, 96});
    narrow.add(video.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, kMargin + 96}, {380, 96});
    auto& videoText = label(video.gameObject(), "Offer", "Free coins", size::kBody, color::kText,
                            ui::TextAnchor::MiddleLeft, true);
    place(videoText.gameObject(), {0, 0.5f}, {0, 0.5f}, {20, 0}, {150, 48});
    auto& watch = button(video.gameObject(), "WatchButton", "\u25B6 +200", Style::Secondary,
                         clickThen(&MainMenu_ZRV::WatchVideo));
    place(watch.gameObject(), {1, 0.5f}, {1, 0.5f}, {-14, 0}, {190, 68});

    // ---- links and quit ----
    platform::GameObject& links = node(scene.scene(), "Links", &safe);
    place(links, kBottomRight, kBottomRight, {-kMargin, kMargin}, {400, 72});
    narrow.add(links, {0.5f, 0}, {0.5f, 0}, {0, kMargin}, {400, 72});
    struct Link {
        const char* name;
        const char* text;
        void (MainMenu_ZRV::*handler)();
        float x;
    };
    const Link linkList[] = {
        {"RateButton", "\u2605", &MainMenu_ZRV::rateUsApp, 0},
        {"MoreAppsButton", "\u22EF", &MainMenu_ZRV::OpenMoreapps, 80},
        {"PrivacyButton", "i", &MainMenu_ZRV::OpenPrivacyLink, 160},
    };
    for (const Link& l : linkList) {
        auto& b = button(links, l.name, l.text, Style::Ghost, clickThen(l.handler));
        place(b.gameObject(), {0, 0.5f}, {0, 0.5f}, {l.x, 0}, {64, 64});
    }
    auto& quit = button(links, "QuitButton", "Quit", Style::Danger, clickThen(&MainMenu_ZRV::Exitbtn));
    place(quit.gameObject(), {1, 0.5f}, {1, 0.5f}, {0, 0}, {150, 64});

    // ---- panels (above the menu, hidden) ----
    platform::GameObject* card = nullptr;
    platform::GameObject& shop = modal(root, "Shop", "Shop", {640, 470}, card);
    // While the shop is open the bottom-left banner shows beside it.
    shop.add<BannerOnEnable>().IsEnableBoth = false;
    struct Offer {
        const char* name;
        const char* text;
        void (MainMenu_ZRV::*handler)();
        Style style;
        float y;
    };
    const Offer offers[] = {
        {"UnlockMissions", "Unlock all missions", &MainMenu_ZRV::UnlockAllMissions, Style::Primary, 110},
        {"RemoveAds", "Remove ads", &MainMenu_ZRV::RemoveAdsAndBanner, Style::Secondary, 20},
        {"UnlockEverything", "Everything + 500 coins", &MainMenu_ZRV::UnlockEverything, Style::Primary, -70},
    };
    for (const Offer& o : offers) {
        auto& b = button(*card, o.name, o.text, o.style, clickThen(o.handler));
        place(b.gameObject(), kCenter, kCenter, {0, o.y}, {460, 72});
    }
    platform::Ref<platform::GameObject> shopRef = &shop;
    auto& closeShop =
        button(*card, "CloseButton", "Close", Style::Ghost, platform::bind(menu, [shopRef](MainMenu_ZRV& m) {
            m.PlayButtonClickSound();
            if (shopRef) shopRef->setActive(false);
        }));
    place(closeShop.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 28}, {220, 64});
    shop.setActive(false);

    // Its rows stay clear of the two corner banners that open with it, down to 4:3 screens.
    platform::GameObject& settings = modal(root, "Settings", "Settings", {540, 470}, card);
    // Both corner banners frame the settings card.
    settings.add<DualBannerOnEnable>();
    const Offer settingsRows[] = {
        {"RateButton", "Rate the app", &MainMenu_ZRV::rateUsApp, Style::Primary, 110},
        {"MoreAppsButton", "More games", &MainMenu_ZRV::OpenMoreapps, Style::Secondary, 20},
        {"PrivacyButton", "Privacy policy", &MainMenu_ZRV::OpenPrivacyLink, Style::Secondary, -70},
    };
    for (const Offer& o : settingsRows) {
        auto& b = button(*card, o.name, o.text, o.style, clickThen(o.handler));
        place(b.gameObject(), kCenter, kCenter, {0, o.y}, {360, 72});
    }
    auto& closeSettings =
        button(*card, "CloseButton", "Close", Style::Ghost, platform::bind(menu, [](MainMenu_ZRV& m) {
            m.PlayButtonClickSound();
            m.settingsDialougStatus(false);
        }));
    place(closeSettings.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 28}, {220, 64});
    settings.setActive(false);

    platform::GameObject& loading = node(scene.scene(), "LoadingPanel", &root);
    stretch(loading);
    // The loading panel hides the hub completely: its own backdrop, swallowing taps.
    modalBackground(loading, "Blocker").color = glm::vec4(0);  // invisible, still takes taps
    backdrop(loading);
    auto& loadingTitle =
        label(loading, "Title", "Loading", size::kHeading, color::kText, ui::TextAnchor::MiddleCenter, true);
    place(loadingTitle.gameObject(), kCenter, kCenter, {0, 70}, {600, 56});
    auto& barBack = image(loading, "BarBack", glm::vec4(0x2A / 255.f, 0x38 / 255.f, 0x78 / 255.f, 1),
                          ui::style::roundedSprite());
    barBack.type = ui::ImageType::Sliced;
    place(barBack.gameObject(), kCenter, kCenter, {0, 0}, {640, 36});
    auto& bar = image(barBack.gameObject(), "Bar", color::kSuccess);
    bar.type = ui::ImageType::Filled;
    bar.fillMethod = ui::FillMethod::Horizontal;
    bar.fillOrigin = static_cast<int>(ui::OriginHorizontal::Left);
    bar.setFillAmount(0);
    stretch(bar.gameObject(), {4, 4}, {4, 4});
    auto& percent = label(loading, "Percent", std::string("0") + kPercentSuffix, size::kBody, color::kMuted);
    place(percent.gameObject(), kCenter, kCenter, {0, -52}, {300, 40});
    loading.setActive(false);

    // ---- the menu's scene data ----
    menu.LoadingBar = &bar;
    menu.loading_Text = &percent;
    menu.loadingPanel = &loading;
    menu.loadingDelayTime = 0.5f;
    menu.settingsDialoug = &settings;
    menu.Shop = &shop;
    menu.soundButton = &soundIcon;
    menu.soundOn = art::soundOnIcon();
    menu.SoundOff = art::soundOffIcon();
    menu.UserCoinsText = &coinText;
    menu.VideoPanel = &video.gameObject();

    // Started straight into the hub (or after a wallet was lost): the persistent objects.
    addPersistentObjects(scene);
    // The boot scene's controllers live on; a second pair made here would cover the top bar
    // and the video offer with banners of their own for three seconds after every visit.
    if (!BottomLeftBannerAd::Instance && !TopRightBannerAd::Instance) addAdsGlue(scene);
}

}  // namespace shell::scenes
