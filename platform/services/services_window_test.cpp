// The drawn stand-ins in a real window (Xvfb under CI): banner views at their corners,
// and the ad overlay over everything, read back from screenshots.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/files/files.h"
#include "platform/files/test_support.h"
#include "platform/runtime/modules.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/banner_view.h"
#include "platform/services/worker.h"

namespace platform::services {
namespace {

// One decoded screenshot: rgba holds four bytes a pixel, top row first, as stb_image returns it.
struct Shot {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // Bottom-left pixel coordinates, as everywhere in the engine.
    glm::ivec3 at(int x, int y) const {
        // Image rows run from the top, so y is flipped: in a 720-high shot y = 0 reads row 719 and
        // y = 719 reads row 0.
        const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

Shot screenshot(Engine& engine, const std::filesystem::path& file) {
    engine.requestScreenshot(file);
    // The file is loaded straight after this one frame, so the frame has to serve the request.
    engine.step();
    Shot s;
    int n = 0;
    // Asking for 4 channels fixes the buffer at w * h * 4 bytes whatever the file itself stores.
    stbi_uc* data = stbi_load(file.c_str(), &s.w, &s.h, &n, 4);
    if (!data) return {};
    s.rgba.assign(data, data + static_cast<std::size_t>(s.w) * s.h * 4);
    stbi_image_free(data);
    return s;
}

// The largest gap in any one channel, 0 to 255: (10, 20, 30) against (12, 50, 30) gives 30.
int difference(glm::ivec3 a, glm::ivec3 b) {
    const glm::ivec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z});
}
int brightness(glm::ivec3 c) {
    return c.x + c.y + c.z;
}

TEST(ServicesWindow, BannersSitAtTheirCornersAndTheAdOverlayCoversEverything) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    testsupport::TempDir dir;
    files::setDataFolder(dir.path());
    // Written before the engine exists, so service lookups find it from the start. An environment
    // variable of the same name would still win.
    ASSERT_TRUE(files::atomicWrite(dir / "settings.json", R"({"SPACEHUB_INTERNET": "on"})"));

    EngineConfig cfg;
    cfg.headless = false;
    cfg.vsync = false;
    cfg.windowSize = {1280, 720};
    cfg.title = "services test";
    cfg.buildList = {{"Blank", [](SceneBuilder&) {}}};
    Engine engine(cfg);
    ASSERT_TRUE(engine.ok()) << engine.error();
    installModules(engine);
    ASSERT_TRUE(engine.start("Blank"));
    ASSERT_EQ(engine.windowSize(), glm::ivec2(1280, 720));

    // The cast succeeds only if installModules chose the desktop backend over the scripted one.
    auto desktop = std::dynamic_pointer_cast<DesktopBannerBackend>(BannerAds::backend());
    ASSERT_TRUE(desktop) << "the app draws banner views";
    desktop->loadSeconds = 0;
    BannerView left("left", AdSize::MediumRectangle, AdPosition::BottomLeft);
    BannerView right("right", AdSize::MediumRectangle, AdPosition::TopRight);
    left.load({});
    right.load({});
    // The pool is drained before the step, so whatever the loads hand back to the main thread can
    // run in that frame.
    ASSERT_TRUE(WorkerPool::waitIdle());
    engine.step();
    const Shot banners = screenshot(engine, dir / "banners.png");
    ASSERT_EQ(banners.w, 1280);
    // The centre is clear of both plates: the left one spans x 0 to 300 and y 0 to 250, the right
    // one x 980 to 1280 and y 470 to 720.
    const glm::ivec3 background = banners.at(640, 360);
    // 300 x 250 px plates in the corners; nothing just beside them.
    EXPECT_GT(difference(banners.at(30, 125), background), 8);
    EXPECT_GT(difference(banners.at(1250, 595), background), 8);
    // Both points lie 30 px outside a plate's inner edge: 330 against 300, and 950 against 980.
    EXPECT_LT(difference(banners.at(330, 125), background), 8);
    EXPECT_LT(difference(banners.at(950, 595), background), 8);

    auto overlay = std::make_unique<OverlayAdsBackend>();
    overlay->loadSeconds = 0;
    Ads::setBackend(std::move(overlay));
    Ads::initializeAds();
    // Readiness arrives over frames, so step until it shows, for 10 frames at most.
    for (int i = 0; i < 10 && !Ads::isRewardedVideoReady(); ++i) engine.step();
    ASSERT_TRUE(Ads::isRewardedVideoReady());
    Ads::showInterstitial();
    engine.step();
    engine.step();
    ASSERT_TRUE(engine.paused());
    const Shot ad = screenshot(engine, dir / "ad.png");
    // The dark backdrop covers the game and the banners alike; the creative sits in the middle.
    EXPECT_LT(brightness(ad.at(200, 400)), brightness(background));
    // The same pixel inside the left banner in both shots, so a darker value means the backdrop
    // lies over the banner too.
    EXPECT_LT(brightness(ad.at(30, 125)), brightness(banners.at(30, 125)));
    EXPECT_GT(difference(ad.at(400, 300), ad.at(200, 400)), 8);

    files::setDataFolder({});
}

}  // namespace
}  // namespace platform::services
