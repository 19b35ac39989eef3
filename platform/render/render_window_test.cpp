// Screenshot tests of a small scene drawn by the GL renderer in a real window (Xvfb
// with Mesa's llvmpipe under CI): a lit cube, a transparent quad over it, a line and
// a particle burst. The frame is compared with a stored reference by a tolerant
// metric; a deliberately different control picture (and a blank frame) must fail it,
// so a wrong or empty frame cannot pass.
//
// SPACEHUB_UPDATE_RENDER_REFERENCE=1 rewrites the reference and control pictures.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/overlay.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/runtime/modules.h"
#include "platform/time/time.h"

namespace platform::render {
namespace {

namespace fs = std::filesystem;

struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
};

Image loadPng(const fs::path& file) {
    Image img;
    int n = 0;
    stbi_set_flip_vertically_on_load(0);
    stbi_uc* data = stbi_load(file.c_str(), &img.w, &img.h, &n, 4);
    if (!data) return {};
    img.rgba.assign(data, data + static_cast<std::size_t>(img.w) * img.h * 4);
    stbi_image_free(data);
    return img;
}

// Mean absolute difference per colour channel (0..255) and the share of pixels whose
// largest channel difference exceeds 48: small rasterisation differences pass, a
// missing or moved object does not.
struct Difference {
    double meanError = 255;
    double badPixels = 1;
    bool sameSize = false;
};

Difference compare(const Image& a, const Image& b) {
    Difference d;
    if (a.w != b.w || a.h != b.h || a.rgba.empty()) return d;
    d.sameSize = true;
    double sum = 0;
    std::size_t bad = 0;
    const std::size_t pixels = static_cast<std::size_t>(a.w) * a.h;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int diff = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
            sum += diff;
            worst = std::max(worst, diff);
        }
        if (worst > 48) ++bad;
    }
    d.meanError = sum / (pixels * 3.0);
    d.badPixels = double(bad) / double(pixels);
    return d;
}

bool matches(const Difference& d) {
    return d.sameSize && d.meanError <= 2.5 && d.badPixels <= 0.005;
}

constexpr glm::vec4 hex(unsigned rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// `variant` 0 is the reference scene; 1 is the control (a different cube colour, no
// transparent quad, the line elsewhere).
void buildScene(SceneBuilder& scene, int variant) {
    auto& camObj = scene.object("Main Camera");
    camObj.setTag(kMainCameraTag);
    camObj.at({0, 1.4f, -4.2f}).rotated({16, 0, 0});
    auto& cam = camObj.add<Camera>();
    cam.clearFlags = ClearFlags::Skybox;
    cam.fieldOfView = 55;

    auto& sun = scene.object("Sun").rotated({40, 60, 0}).add<Light>();
    sun.intensity = 1.0f;

    auto& ground = scene.object("Ground").at({0, -0.75f, 0}).scaled(0.5f).add<MeshRenderer>();
    ground.mesh = Mesh::primitive(PrimitiveType::Plane);
    ground.sharedMaterial = Material::create("Standard", hex(0x1E2A5A));

    auto& cube = scene.object("Cube").rotated({20, 35, 0}).add<MeshRenderer>();
    cube.mesh = Mesh::primitive(PrimitiveType::Cube);
    cube.sharedMaterial = Material::create("Standard", variant == 0 ? hex(0x3FA7FF) : hex(0xFF4D5E));
    cube.sharedMaterial->setFloat("_Glossiness", 0.6f);

    // A row of equal spheres: drawn as one instanced batch, so every instance's own
    // matrices must reach the GPU (a wrong instance layout scatters or flattens them).
    auto pearl = Material::create("Standard", hex(0x39D98A));
    for (int i = 0; i < 4; ++i) {
        auto& p = scene.object("Pearl").at({-1.5f + i * 1.0f, 1.45f, 1.2f}).scaled(0.45f).add<MeshRenderer>();
        p.mesh = Mesh::primitive(PrimitiveType::Sphere);
        p.sharedMaterial = pearl;
    }

    if (variant == 0) {
        auto& glass = scene.object("Glass").at({0.35f, 0.1f, -0.9f}).scaled(0.9f).add<MeshRenderer>();
        glass.mesh = Mesh::primitive(PrimitiveType::Quad);
        glass.sharedMaterial = Material::create("Unlit/Transparent", hex(0xFFB020, 0.55f));
    }

    auto& line = scene.object("Line").add<LineRenderer>();
    float y = variant == 0 ? 0 : 0.9f;
    line.positions = {{-1.6f, y - 0.6f, -0.3f}, {0, y + 0.5f, -0.3f}, {1.6f, y - 0.2f, -0.3f}};
    line.setWidth(0.07f);
    line.setColors(hex(0x39D98A), hex(0xFFD34D));

    auto& sparks =
        scene.object("Sparks").at({-1.1f, -0.2f, -0.6f}).rotated({-90, 0, 0}).add<ParticleSystem>();
    sparks.playOnAwake = false;
    sparks.startLifetime = 3;
    sparks.startSpeed = MinMax(0.6f, 1.2f);
    sparks.startSize = MinMax(0.08f, 0.16f);
    sparks.startColor = hex(0xFFD34D);
    sparks.rateOverTime = 0;
    sparks.shapeAngle = 30;
    sparks.shapeRadius = 0.1f;
    sparks.gravityModifier = 0.05f;
    sparks.sharedMaterial = Material::create("Particles/Additive");
}

// Fills the overlay as the UI pass does (before the renderer): a panel in the
// bottom-left corner and a checker image clipped to its left half.
class OverlayPanel : public System {
public:
    std::shared_ptr<Texture> checker = [] {
        std::vector<std::uint8_t> px(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                std::uint8_t v = ((x / 2 + y / 2) % 2) ? 255 : 40;
                std::uint8_t* p = px.data() + (y * 8 + x) * 4;
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
        return Texture::fromPixels(8, 8, std::move(px), false);
    }();
    void render() override {
        auto quad = [](glm::vec4 r, glm::vec4 c, OverlayVertex out[4]) {
            out[0] = {{r.x, r.y}, {0, 0}, c};
            out[1] = {{r.x + r.z, r.y}, {1, 0}, c};
            out[2] = {{r.x + r.z, r.y + r.w}, {1, 1}, c};
            out[3] = {{r.x, r.y + r.w}, {0, 1}, c};
        };
        OverlayVertex v[4];
        quad({8, 8, 96, 48}, hex(0x1E2A5A, 0.92f), v);
        overlay().addQuad(nullptr, v);
        quad({16, 16, 64, 32}, glm::vec4(1), v);
        glm::vec4 clip{16, 16, 32, 32};
        overlay().addQuad(checker.get(), v, &clip);
    }
};

// Draws the scene in a window and returns the screenshot (empty when no window).
Image renderScene(int variant, const fs::path& out, std::string* why) {
    EngineConfig cfg;
    cfg.headless = false;
    cfg.vsync = false;
    cfg.windowSize = {320, 240};
    cfg.title = "render test";
    cfg.buildList = {{"RenderTest", [variant](SceneBuilder& s) { buildScene(s, variant); }}};
    Engine engine(cfg);
    if (!engine.ok()) {
        *why = engine.error();
        return {};
    }
    installModules(engine);
    if (!engine.backend<GlRenderer>()) {
        *why = "no GL renderer installed";
        return {};
    }
    QualitySettings::setQualityLevel("Medium");  // 2x MSAA: the offscreen path
    engine.start("RenderTest");
    OverlayPanel panel;
    engine.world().addSystem(panel, 95);
    // Frozen time: only the explicit simulation below moves the particles.
    Time::setTimeScale(0);
    auto* sparks = GameObject::find("Sparks")->getComponent<ParticleSystem>();
    Random::initState(7);
    sparks->emit(60);
    for (int i = 0; i < 30; ++i) sparks->simulate(1 / 60.0f);
    engine.step();
    engine.step();
    engine.requestScreenshot(out);
    engine.step();
    Time::setTimeScale(1);
    QualitySettings::setQualityLevel(QualitySettings::kDefaultLevel);
    engine.world().removeSystem(panel);
    return loadPng(out);
}

fs::path testdata() {
    return fs::path(SPACEHUB_RENDER_TESTDATA);
}

class RenderWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    }
};

TEST_F(RenderWindow, SceneMatchesReferenceAndControlDoesNot) {
    const fs::path dir = fs::temp_directory_path() / "spacehub-render-test";
    fs::create_directories(dir);
    std::string why;
    Image frame = renderScene(0, dir / "frame.png", &why);
    ASSERT_FALSE(frame.rgba.empty()) << "no frame: " << why;

    if (std::getenv("SPACEHUB_UPDATE_RENDER_REFERENCE")) {
        Image control = renderScene(1, dir / "control.png", &why);
        ASSERT_FALSE(control.rgba.empty());
        fs::copy_file(dir / "frame.png", testdata() / "scene_reference.png",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(dir / "control.png", testdata() / "scene_control.png",
                      fs::copy_options::overwrite_existing);
    }

    Image reference = loadPng(testdata() / "scene_reference.png");
    Image control = loadPng(testdata() / "scene_control.png");
    ASSERT_FALSE(reference.rgba.empty()) << "missing " << (testdata() / "scene_reference.png");
    ASSERT_FALSE(control.rgba.empty()) << "missing " << (testdata() / "scene_control.png");

    Difference live = compare(frame, reference);
    EXPECT_TRUE(matches(live)) << "mean error " << live.meanError << ", bad pixels " << live.badPixels * 100
                               << "% (frame kept in " << (dir / "frame.png") << ")";

    Difference ctl = compare(frame, control);
    EXPECT_FALSE(matches(ctl)) << "the control picture passed: mean error " << ctl.meanError;
    EXPECT_FALSE(matches(compare(reference, control)));

    // A frame of only the background must fail too.
    Image blank = reference;
    for (std::size_t i = 0; i < blank.rgba.size(); i += 4) {
        blank.rgba[i] = 11;
        blank.rgba[i + 1] = 16;
        blank.rgba[i + 2] = 38;
    }
    EXPECT_FALSE(matches(compare(blank, reference)));
}

// What the picture must show, checked at points (independent of the stored image):
// the cube is blue and lit unevenly, the glass tints what is behind it orange, the
// sky is a gradient.
TEST_F(RenderWindow, SceneShowsItsObjects) {
    const fs::path dir = fs::temp_directory_path() / "spacehub-render-test";
    fs::create_directories(dir);
    std::string why;
    Image img = renderScene(0, dir / "frame-points.png", &why);
    ASSERT_FALSE(img.rgba.empty()) << why;
    auto px = [&](int x, int yFromBottom) {
        int y = img.h - 1 - yFromBottom;
        const std::uint8_t* p = img.rgba.data() + (static_cast<std::size_t>(y) * img.w + x) * 4;
        return glm::ivec3(p[0], p[1], p[2]);
    };
    // Top row and a row lower down in the sky differ (the gradient).
    glm::ivec3 top = px(10, img.h - 2), lower = px(10, img.h - 60);
    EXPECT_NE(top, lower);
    // Somewhere in the middle region there is clearly blue (the cube) and clearly
    // orange (the glass), and the cube has at least two shades (lighting).
    int blue = 0, orange = 0;
    std::vector<int> blueShades;
    for (int y = img.h / 4; y < img.h * 3 / 4; ++y)
        for (int x = img.w / 4; x < img.w * 3 / 4; ++x) {
            glm::ivec3 c = px(x, y);
            if (c.b > c.r + 40 && c.b > 90) {
                ++blue;
                blueShades.push_back(c.b / 16);
            }
            if (c.r > c.b + 60 && c.r > 120 && c.g > 50) ++orange;
        }
    EXPECT_GT(blue, 200);
    EXPECT_GT(orange, 200);
    std::sort(blueShades.begin(), blueShades.end());
    blueShades.erase(std::unique(blueShades.begin(), blueShades.end()), blueShades.end());
    EXPECT_GE(blueShades.size(), 2u);
    // The overlay: the panel colour at its corner (bottom-left origin), the checker's
    // light and dark cells inside the clip, and the panel (not the checker) right of it.
    glm::ivec3 panel = px(100, 12);
    EXPECT_NEAR(panel.r, 0x1E, 8);
    EXPECT_NEAR(panel.b, 0x5A, 10);
    glm::ivec3 light = px(18, 17), dark = px(34, 17);  // neighbouring 16 px cells
    EXPECT_GT(std::abs(light.r - dark.r), 100);
    glm::ivec3 clipped = px(60, 30);
    EXPECT_NEAR(clipped.b, panel.b, 12);
}

// A camera drawing into a render texture: the texture holds its picture (read back)
// and a material in the window shows it.
TEST_F(RenderWindow, RenderTextureShowsWhatItsCameraSees) {
    EngineConfig cfg;
    cfg.headless = false;
    cfg.vsync = false;
    cfg.windowSize = {160, 120};
    auto target = RenderTexture::create(64, 64);
    cfg.buildList = {{"RT", [target](SceneBuilder& s) {
                          auto& rtCam = s.object("Probe").at({100, 0, -3}).add<Camera>();
                          rtCam.targetTexture = target;
                          rtCam.clearFlags = ClearFlags::SolidColor;
                          rtCam.backgroundColor = {0, 0, 0, 1};
                          auto& red = s.object("Red").at({100, 0, 0}).add<MeshRenderer>();
                          red.mesh = Mesh::primitive(PrimitiveType::Cube);
                          red.sharedMaterial = Material::create("Unlit/Color", {1, 0, 0, 1});

                          auto& main = s.object("Main Camera").at({0, 0, -2});
                          main.setTag(kMainCameraTag);
                          auto& mainCam = main.add<Camera>();
                          mainCam.clearFlags = ClearFlags::SolidColor;
                          mainCam.backgroundColor = {0, 0, 1, 1};
                          auto& screen = s.object("Screen").scaled(3).add<MeshRenderer>();
                          screen.mesh = Mesh::primitive(PrimitiveType::Quad);
                          screen.sharedMaterial = Material::create("Unlit/Texture");
                          screen.sharedMaterial->setMainTexture(target);
                      }}};
    Engine engine(cfg);
    ASSERT_TRUE(engine.ok()) << engine.error();
    installModules(engine);
    QualitySettings::setQualityLevel("Low");
    engine.start("RT");
    engine.step();
    const fs::path file = fs::temp_directory_path() / "spacehub-render-test" / "rt.png";
    fs::create_directories(file.parent_path());
    engine.requestScreenshot(file);
    engine.step();
    ASSERT_TRUE(target->readPixels());
    // The probe sees the red cube in its centre and black around it.
    glm::vec4 centre = target->pixel(32, 32), corner = target->pixel(1, 1);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.b, 0.1f);
    EXPECT_LT(corner.r, 0.1f);
    // The window shows that picture on the quad: red in the middle, not the blue sky.
    Image img = loadPng(file);
    ASSERT_FALSE(img.rgba.empty());
    const std::uint8_t* mid = img.rgba.data() + (static_cast<std::size_t>(img.h / 2) * img.w + img.w / 2) * 4;
    EXPECT_GT(mid[0], 200);
    EXPECT_LT(mid[2], 60);
    QualitySettings::setQualityLevel(QualitySettings::kDefaultLevel);
}

}  // namespace
}  // namespace platform::render
