// Geometry the canvas pass emits: fills, slices, text layout, canvas scaling and visibility.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/display.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/render/overlay.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/style.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {
namespace {

// Area covered by a mesh (quads and triangles), in local units squared.
float meshArea(UiMesh& mesh) {
    // Half the cross product of two edges. The absolute value makes winding irrelevant, so
    // clockwise and counter-clockwise fills measure alike.
    auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    };
    float area = 0;
    auto& v = mesh.vertices();
    for (const auto& b : mesh.batches()) {
        if (b.triangles) {
            for (std::size_t i = b.first; i < b.first + b.count; i += 3)
                area += cross(v[i].pos, v[i + 1].pos, v[i + 2].pos);
        } else {
            // A quad is split along the diagonal from vertex 0 to vertex 2, which is exact for
            // convex quads. Overlapping pieces count twice, so the tests below notice overlap as
            // well as gaps.
            for (std::size_t i = b.first; i < b.first + b.count; i += 4)
                area +=
                    cross(v[i].pos, v[i + 1].pos, v[i + 2].pos) + cross(v[i].pos, v[i + 2].pos, v[i + 3].pos);
        }
    }
    return area;
}

// A world with one root canvas on a 1280x720 screen, where the canvas scale is 1 and a canvas unit
// is a pixel. The screen size is set through static calls and outlives a test, so TearDown puts it
// back for whichever test runs next.
struct UiWorld : ::testing::Test {
    World world;
    Canvas* canvas = nullptr;
    void SetUp() override {
        Display::setSize({1280, 720});
        SceneBuilder s(world.activeScene());
        // The qualification is needed: inside the fixture the member `canvas` hides the function
        // of the same name.
        canvas = &ui::canvas(s);
    }
    void TearDown() override { Display::setSize({1280, 720}); }
    GameObject& root() { return canvas->gameObject(); }
    // Runs the world's own UI pass into a new list, so each call shows one complete frame and
    // nothing left from the one before.
    render::OverlayList draw() {
        render::OverlayList out;
        world.findSystem<UiSystem>()->draw(out);
        return out;
    }
};

TEST_F(UiWorld, FillAmountIsClampedAndNaNCountsAsEmpty) {
    Image& img = style::image(root(), "Bar");
    // NaN needs its own case because every ordered comparison with it is false, so a plain clamp
    // can let it through. A stored NaN would fail the check below, as it equals nothing.
    const float in[] = {-0.5f, 0.0f, 0.3f, 1.0f, 7.0f, std::nanf("")};
    const float out[] = {0.0f, 0.0f, 0.3f, 1.0f, 1.0f, 0.0f};
    for (int i = 0; i < 6; ++i) {
        img.setFillAmount(in[i]);
        EXPECT_FLOAT_EQ(img.fillAmount(), out[i]) << "input " << in[i];
    }
}

// Checks every fill method by area alone: the emitted shapes must cover `amount` of the rectangle,
// however many quads and triangles they are made of.
TEST_F(UiWorld, FilledImagesCoverTheirShareOfTheRectangle) {
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.6f},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.5f},
        {"radial 360 half", FillMethod::Radial360, 0, true, 0.5f},
        {"radial 360 one eighth ccw", FillMethod::Radial360, 2, false, 0.125f},
        {"radial 360 three quarters", FillMethod::Radial360, 1, true, 0.75f},
        {"radial 360 full", FillMethod::Radial360, 3, true, 1.0f},
        {"radial 180 half", FillMethod::Radial180, 0, true, 0.5f},
        {"radial 90 half", FillMethod::Radial90, 0, true, 0.5f},
        {"radial 90 full ccw", FillMethod::Radial90, 2, false, 1.0f},
    };
    // The radial amounts in the table sweep multiples of 45 degrees, where a square's area is
    // proportional to the angle: one eighth of a full turn from the centre is 45 degrees and
    // covers 5000 of 40000. At other angles, or in an oblong rectangle, the share would differ
    // from the amount.
    Image& img =
        style::image(root(), "Fill", style::kWhite, {}, {200, 200});  // square: angles split areas evenly
    img.type = ImageType::Filled;
    UiMesh mesh;
    for (const Case& c : cases) {
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.setFillAmount(c.amount);
        // The mesh's add methods only append, so clearing it keeps the previous case's area out of
        // this one.
        mesh.clear();
        img.populate(mesh, 1);
        EXPECT_NEAR(meshArea(mesh), 200 * 200 * c.amount, 1.0f) << c.what;
    }
    img.setFillAmount(0);
    mesh.clear();
    img.populate(mesh, 1);
    EXPECT_TRUE(mesh.vertices().empty()) << "an empty fill draws nothing";
}

// The rectangle is centred on the local origin and runs from -100 to 100. A quarter of its 200
// units is 50, so the right edge of the fill lies at -50, and u stops at 0.25 there. Vertices 0
// and 1 are the bottom left and bottom right corners.
TEST_F(UiWorld, HorizontalFillFromTheLeftStartsAtTheLeftEdge) {
    Image& img = style::image(root(), "Bar", style::kWhite, {}, {200, 40});
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Horizontal;
    img.setFillAmount(0.25f);
    UiMesh mesh;
    img.populate(mesh, 1);
    ASSERT_EQ(mesh.vertices().size(), 4u);
    EXPECT_FLOAT_EQ(mesh.vertices()[0].pos.x, -100);
    EXPECT_FLOAT_EQ(mesh.vertices()[1].pos.x, -50);
    EXPECT_FLOAT_EQ(mesh.vertices()[1].uv.x, 0.25f) << "the texture is cut, not squeezed";
}

TEST_F(UiWorld, SlicedImagesKeepBordersAndShrinkThemInSmallRects) {
    Image& img = style::image(root(), "Panel", style::kWhite, style::panelSprite(), {400, 300});
    img.type = ImageType::Sliced;
    UiMesh mesh;
    img.populate(mesh, 1);
    // Three columns by three rows, the centre included, give 9 quads and 36 vertices. Their areas
    // must add up to the whole 400 by 300 panel, with no gap or overlap.
    EXPECT_EQ(mesh.vertices().size(), 9u * 4);
    EXPECT_NEAR(meshArea(mesh), 400 * 300, 0.5f);
    // The corner quad is as large as the border in canvas units, whatever the rect size.
    const auto& v = mesh.vertices();
    // Borders are stored in sprite pixels and become canvas units at 100 units per world unit, so
    // a sprite with 100 pixels per unit keeps its border number unchanged.
    float border = style::panelSprite()->border.x * 100 / style::panelSprite()->pixelsPerUnit;
    EXPECT_NEAR(v[1].pos.x - v[0].pos.x, border, 1e-3);

    // With 10 units of width the columns must stay between -5 and 5. The area check catches
    // columns that overlap, and the loop catches any that stick out of the rectangle.
    rect(img).sized({10, 300});  // narrower than two borders
    mesh.clear();
    img.populate(mesh, 1);
    EXPECT_NEAR(meshArea(mesh), 10 * 300, 0.5f) << "borders shrink to fit instead of overlapping";
    for (const auto& vert : mesh.vertices()) {
        EXPECT_GE(vert.pos.x, -5 - 1e-3);
        EXPECT_LE(vert.pos.x, 5 + 1e-3);
    }
}

// The scale is the shorter screen side over 720, and the canvas size is the screen divided by that
// scale. For 2520x1080 this is 1080 / 720 = 1.5, giving 1680 by 720 units; in portrait the width
// takes the part of the shorter side, so 1080x1920 gives 720 by 1280.
TEST_F(UiWorld, CanvasScalesWithTheShorterSide) {
    struct Case {
        glm::ivec2 screen;
        float scale;
        glm::vec2 size;  // canvas units
    };
    const Case cases[] = {
        {{1280, 720}, 1.0f, {1280, 720}},       {{1920, 1080}, 1.5f, {1280, 720}},
        {{2520, 1080}, 1.5f, {1680, 720}},       // 21:9
        {{1024, 768}, 768 / 720.f, {960, 720}},  // 4:3
        {{1080, 1920}, 1.5f, {720, 1280}},       // portrait
    };
    for (const Case& c : cases) {
        Display::setSize(c.screen);
        // Brings the canvas up to date with the new screen size directly, as no frame is drawn in
        // this test.
        canvas->refresh();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        Rect r = canvas->rectTransform().rect();
        EXPECT_NEAR(r.width, c.size.x, 1e-2);
        EXPECT_NEAR(r.height, c.size.y, 1e-2);
        // The canvas's corners are the screen's corners.
        glm::vec3 corners[4];
        canvas->rectTransform().worldCorners(corners);
        // Corner 0 is the bottom left and corner 2 the top right, so these two pin the whole
        // rectangle. The world units of an overlay canvas are screen pixels.
        EXPECT_NEAR(corners[0].x, 0, 1e-2);
        EXPECT_NEAR(corners[2].x, c.screen.x, 1e-2);
        EXPECT_NEAR(corners[2].y, c.screen.y, 1e-2);
    }
}

TEST_F(UiWorld, ANestedCanvasIsLaidOutByItsParent) {
    Display::setSize({1920, 1080});
    GameObject& inner = uiObject(root(), "Inner");
    rect(inner).sized({200, 100});
    rect(inner).at({300, 0});
    Canvas& nested = inner.add<Canvas>();
    // A low order of its own must not turn the nested canvas into a separate root: its dot still
    // has to come out exactly once.
    nested.sortingOrder = -50;
    style::image(inner, "Dot", style::kWhite, {}, {10, 10});
    auto out = draw();
    EXPECT_EQ(rect(inner).rect().width, 200) << "not resized to the screen";
    EXPECT_FLOAT_EQ(nested.scaleFactor(), 1.5f);
    EXPECT_FLOAT_EQ(nested.pixelsPerUnit(), 1.5f);
    ASSERT_EQ(out.quadCount(), 1u) << "drawn once, with its parent";
    // The screen centre is at 960 pixels. The dot's left edge is 300 - 5 = 295 units to the right
    // of it, which at 1.5 pixels per unit is 442.5, so the vertex lands at 1402.5.
    EXPECT_NEAR(out.vertices()[0].pos.x, 960 + (300 - 5) * 1.5f, 1e-3);
}

TEST_F(UiWorld, OnlyVisibleGraphicsReachTheOverlay) {
    Image& a = style::image(root(), "A");
    Image& b = style::image(root(), "B");
    GameObject& groupObject = uiObject(root(), "Group");
    CanvasGroup& group = groupObject.add<CanvasGroup>();
    style::image(groupObject, "C");
    EXPECT_EQ(draw().quadCount(), 3u);

    // Two different switches: B's whole object is made inactive, while A loses only its Image
    // component. Either one must be enough to take the graphic out, leaving C.
    b.gameObject().setActive(false);
    a.setEnabled(false);
    EXPECT_EQ(draw().quadCount(), 1u);
    group.alpha = 0;
    // Zero alpha must remove the quad itself, not send a fully transparent one to the overlay.
    EXPECT_EQ(draw().quadCount(), 0u) << "a faded-out group draws nothing";
    group.alpha = 0.5f;
    auto out = draw();
    ASSERT_EQ(out.quadCount(), 1u);
    // The group's alpha is multiplied into the vertex colour, here 1 * 0.5.
    EXPECT_FLOAT_EQ(out.vertices()[0].color.a, 0.5f);
    canvas->setEnabled(false);
    EXPECT_EQ(draw().quadCount(), 0u);
}

// Each image has its own colour, so the colour at the start of a quad tells which graphic was
// drawn there. The lower canvas is created last, which shows that the sort order decides and not
// the order of creation.
TEST_F(UiWorld, GraphicsDrawInHierarchyOrderAndCanvasesInSortOrder) {
    style::image(root(), "First", {1, 0, 0, 1});
    Image& parent = style::image(root(), "Second", {0, 1, 0, 1});
    style::image(parent.gameObject(), "Child", {0, 0, 1, 1});
    SceneBuilder s(world.activeScene());
    Canvas& below = ui::canvas(s, "Below", -1);
    style::image(below.gameObject(), "Under", {1, 1, 0, 1});
    auto out = draw();
    ASSERT_EQ(out.quadCount(), 4u);
    // Triangles are emitted per quad, so every 6th vertex starts a new quad.
    auto colorOf = [&](int quad) { return out.vertices()[static_cast<std::size_t>(quad) * 6].color; };
    EXPECT_EQ(colorOf(0), glm::vec4(1, 1, 0, 1)) << "the order -1 canvas first";
    EXPECT_EQ(colorOf(1), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(colorOf(2), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(colorOf(3), glm::vec4(0, 0, 1, 1)) << "children over their parent";
}

TEST_F(UiWorld, RawImagesShowTheirTextureAndImagesTheirSpriteRect) {
    auto target = render::RenderTexture::create(256, 128);
    GameObject& g = uiObject(root(), "View");
    RawImage& raw = g.add<RawImage>();
    raw.texture = target;
    // The rectangle is x, y, width and height, so u runs from 0.25 to 0.25 + 0.5 = 0.75.
    raw.uvRect = {0.25f, 0, 0.5f, 1};
    rect(g).sized({256, 128});

    auto sheet = render::Texture::fromPixels(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
    auto icon = std::make_shared<render::Sprite>();
    icon->texture = sheet;
    // Sprite rectangles are in texture pixels counted from the lower left. On this 64 by 32 sheet,
    // x from 32 to 64 gives u from 0.5 to 1, and y from 0 to 16 gives v from 0 to 0.5.
    icon->rect = {32, 0, 32, 16};  // the lower-right quarter
    style::image(root(), "Icon", style::kWhite, icon, {50, 50});

    auto out = draw();
    // Different textures cannot share a batch, so the two graphics give two, in the order they
    // were created. The first quad fills vertices 0 to 5 and the second 6 to 11, which the loops
    // below rely on.
    ASSERT_EQ(out.batches().size(), 2u);
    EXPECT_EQ(out.batches()[0].texture, target.get()) << "the camera's render texture itself";
    EXPECT_EQ(out.batches()[1].texture, sheet.get());
    float uMin = 1, uMax = 0, vMax = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        uMin = std::min(uMin, out.vertices()[i].uv.x);
        uMax = std::max(uMax, out.vertices()[i].uv.x);
    }
    EXPECT_FLOAT_EQ(uMin, 0.25f);
    EXPECT_FLOAT_EQ(uMax, 0.75f);
    // Only the minimum is reset: the second loop does not touch uMax, and vMax has not been used
    // yet.
    uMin = 1;
    for (std::size_t i = 6; i < 12; ++i) {
        uMin = std::min(uMin, out.vertices()[i].uv.x);
        vMax = std::max(vMax, out.vertices()[i].uv.y);
    }
    EXPECT_FLOAT_EQ(uMin, 0.5f);
    EXPECT_FLOAT_EQ(vMax, 0.5f);
}

TEST_F(UiWorld, ASpriteCollectionSwitchesAnImagesSpriteByName) {
    auto sheet = render::Texture::fromPixels(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
    // Both frames are cut from one sheet and differ only in x. The second starts at pixel 32 of
    // 64, so an image that shows it has a smallest u of 0.5.
    auto frame = [&](const char* name, float x) {
        return std::make_shared<render::Sprite>(
            render::Sprite{sheet, {x, 0, 32, 32}, {0.5f, 0.5f}, {}, 100, name});
    };
    auto one = frame("OneBall", 0), two = frame("TwoBalls", 32);
    // A HUD icon with its own collection, and a counter driven from another object.
    Image& icon = style::image(root(), "Icon", style::kWhite, one, {50, 50});
    // This collection has no target set and drives the Image on its own object. The one below is
    // given a target and changes the counter instead of the Image beside it.
    auto& own = icon.gameObject().add<render::SpriteCollection>();
    own.sprites = {one, two};
    Image& counter = style::image(root(), "Counter", style::kWhite, nullptr, {50, 50});
    auto& remote = style::image(root(), "Hud", style::kWhite, nullptr, {10, 10})
                       .gameObject()
                       .add<render::SpriteCollection>();
    remote.sprites = {one, two};
    remote.target = &counter;

    EXPECT_TRUE(own.setSprite("TwoBalls"));
    EXPECT_EQ(icon.sprite, two);
    EXPECT_TRUE(remote.setSprite("OneBall"));
    EXPECT_EQ(counter.sprite, one);
    auto out = draw();
    float uMin = 1;
    // The icon was the first graphic created, so its quad is the first six vertices.
    for (std::size_t i = 0; i < 6; ++i) uMin = std::min(uMin, out.vertices()[i].uv.x);
    EXPECT_FLOAT_EQ(uMin, 0.5f) << "the icon draws the second frame";

    EXPECT_FALSE(own.setSprite("ThreeBalls"));
    EXPECT_EQ(icon.sprite, two) << "an unknown name keeps the frame";
    // A target that shows no sprites is refused.
    remote.target = &icon.gameObject().transform();
    EXPECT_FALSE(remote.setSprite("TwoBalls"));
    EXPECT_EQ(counter.sprite, one);
}

TEST(TextLayout, WrapsAtSpacesAndKeepsLinesInsideTheBox) {
    TextSettings s;
    s.fontSize = 24;
    TextLayout l;
    // One TextLayout is passed to several calls here, so the line counts further down also check
    // that layoutText replaces the earlier result instead of adding to it.
    ASSERT_TRUE(layoutText("alpha beta gamma delta", Rect{0, 0, 140, 400}, s, l));
    ASSERT_GE(l.lines.size(), 2u);
    // Half a unit of slack leaves room for rounding in the glyph advances.
    for (const TextLine& line : l.lines) EXPECT_LE(line.width, 140.5f);
    EXPECT_TRUE(l.fits);
    // No word is split: every line starts with a letter after a space in the source.
    TextLayout one;
    // The word fits the box when laid out alone, so wrapping the full text never has a reason to
    // split it.
    ASSERT_TRUE(layoutText("alpha", Rect{0, 0, 140, 400}, s, one));
    EXPECT_EQ(one.lines.size(), 1u);

    s.horizontalOverflow = HorizontalWrap::Overflow;
    ASSERT_TRUE(layoutText("alpha beta gamma delta", Rect{0, 0, 140, 400}, s, l));
    EXPECT_EQ(l.lines.size(), 1u) << "overflow keeps one line";
    // The single line is wider than 140, and `fits` must say so even though overflowing was asked
    // for.
    EXPECT_FALSE(l.fits);

    s.horizontalOverflow = HorizontalWrap::Wrap;
    ASSERT_TRUE(layoutText("first\nsecond", Rect{0, 0, 400, 400}, s, l));
    EXPECT_EQ(l.lines.size(), 2u) << "explicit line breaks";

    // Every piece of the broken word lies inside the 60 units, yet `fits` is false, because
    // breaking a word counts as not fitting. Best fit depends on this to prefer a smaller size
    // over a split word.
    ASSERT_TRUE(layoutText("Supercalifragilistic", Rect{0, 0, 60, 400}, s, l));
    EXPECT_GE(l.lines.size(), 3u) << "a word wider than the box breaks inside";
    EXPECT_FALSE(l.fits);
}

TEST(TextLayout, TruncateDropsLinesThatDoNotFit) {
    TextSettings s;
    s.fontSize = 24;
    TextLayout l;
    // Four lines at size 24 need more than the 60 units of height. Truncation drops whole lines,
    // and `fits` is how the caller learns that text is missing.
    ASSERT_TRUE(layoutText("one\ntwo\nthree\nfour", Rect{0, 0, 300, 60}, s, l));
    EXPECT_LT(l.lines.size(), 4u);
    EXPECT_FALSE(l.fits);
    // The box's bottom is y = 0, with one unit of slack for glyph bitmaps that end on whole
    // pixels.
    for (const LaidGlyph& g : l.glyphs) EXPECT_GE(g.min.y, -1.0f) << "nothing drawn below the box";
    s.verticalOverflow = VerticalWrap::Overflow;
    ASSERT_TRUE(layoutText("one\ntwo\nthree\nfour", Rect{0, 0, 300, 60}, s, l));
    EXPECT_EQ(l.lines.size(), 4u);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    TextSettings s;
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 40;
    TextLayout roomy, tight, hopeless;
    ASSERT_TRUE(layoutText("Play", Rect{0, 0, 400, 100}, s, roomy));
    // There is room for far more, but the search stops at maxSize.
    EXPECT_EQ(roomy.fontSize, 40);
    ASSERT_TRUE(layoutText("Watch a video for 200 coins", Rect{0, 0, 200, 60}, s, tight));
    EXPECT_LT(tight.fontSize, 40);
    // Strictly between the limits, so the result comes from the search and not from one of its
    // ends.
    EXPECT_GT(tight.fontSize, 10);
    EXPECT_TRUE(tight.fits);
    // One size larger would not fit.
    TextSettings bigger = s;
    bigger.bestFit = false;
    bigger.fontSize = tight.fontSize + 1;
    TextLayout check;
    layoutText("Watch a video for 200 coins", Rect{0, 0, 200, 60}, bigger, check);
    EXPECT_FALSE(check.fits);
    ASSERT_TRUE(layoutText("Watch a video for 200 coins", Rect{0, 0, 20, 8}, s, hopeless));
    EXPECT_EQ(hopeless.fontSize, 10) << "nothing fits: the minimum size";
}

TEST(TextLayout, MalformedInputLaysOutSafely) {
    TextSettings s;
    TextLayout l;
    // A stray continuation byte and a truncated sequence each become one replacement glyph.
    ASSERT_TRUE(
        layoutText("a\x80"
                   "b\xE2\x82",
                   Rect{0, 0, 400, 100}, s, l));
    EXPECT_EQ(l.glyphs.size(), 4u);
    std::size_t i = 0;
    // The three bytes carry the bits 0010, 000010 and 101100, which join to 20AC in hex. The index
    // must end up after all three, or the next call would start in the middle of the sequence.
    EXPECT_EQ(decodeUtf8("\xE2\x82\xAC", i), U'\u20AC');
    EXPECT_EQ(i, 3u);
    ASSERT_TRUE(layoutText("", Rect{0, 0, 400, 100}, s, l));
    EXPECT_TRUE(l.glyphs.empty());
    s.fontSize = 0;  // clamped to a 1-pixel face rather than failing
    EXPECT_TRUE(layoutText("x", Rect{0, 0, 400, 100}, s, l));
    s.fontSize = 24;
    s.bestFit = true;
    s.minSize = 30;  // min above max: the range is taken either way round
    s.maxSize = 12;
    ASSERT_TRUE(layoutText("Play", Rect{0, 0, 400, 100}, s, l));
    // The limits 30 and 12 are read as the range 12 to 30. The box is roomy, so the larger end is
    // picked.
    EXPECT_EQ(l.fontSize, 30);
}

TEST(TextLayout, AlignmentPlacesTheBlock) {
    TextSettings s;
    s.fontSize = 24;
    s.horizontalOverflow = HorizontalWrap::Overflow;
    // Centred on the origin, so its edges are at -200 and 200 across and at -50 and 50 up, and
    // centred text must balance around x = 0.
    const Rect box{-200, -50, 400, 100};
    // Returns the box around all glyph bitmaps. The starting corners are far outside on the wrong
    // side, so the first glyph replaces both.
    auto bounds = [&](TextAnchor a) {
        s.alignment = a;
        TextLayout l;
        EXPECT_TRUE(layoutText("Hi", box, s, l));
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const LaidGlyph& g : l.glyphs) {
            lo = glm::min(lo, g.min);
            hi = glm::max(hi, g.max);
        }
        return std::pair{lo, hi};
    };
    auto [ulLo, ulHi] = bounds(TextAnchor::UpperLeft);
    auto [mcLo, mcHi] = bounds(TextAnchor::MiddleCenter);
    auto [lrLo, lrHi] = bounds(TextAnchor::LowerRight);
    // The tolerances are there because bitmaps do not fill their cells: a glyph has a little space
    // at its sides, and the top of the H lies below the font's ascent. For the same reason the
    // last check asks only for the lowest 20 units, as the baseline sits above the descent.
    EXPECT_NEAR(ulLo.x, -200, 3);
    EXPECT_NEAR(ulHi.y, 50, 8);
    EXPECT_NEAR((mcLo.x + mcHi.x) / 2, 0, 3);
    EXPECT_NEAR(lrHi.x, 200, 3);
    EXPECT_LT(lrLo.y, -30);
}

TEST(TextLayout, GlyphsAreRasterizedOncePerSizeIntoAnAtlas) {
    // Faces are cached for the whole process, so without this an earlier test's glyphs could
    // already fill pages and the page count would depend on the order of the tests.
    FontFace::clearCache();
    TextSettings s;
    s.fontSize = 30;
    TextLayout l;
    ASSERT_TRUE(layoutText("Hello", Rect{0, 0, 400, 100}, s, l));
    FontFace* face = l.face;
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->pageCount(), 1);
    const render::Texture* atlas = face->page(0);
    // The revision is read after the first layout has drawn its glyphs. If the second layout wrote
    // to the atlas again, the number would have moved.
    std::uint64_t revision = atlas->revision();
    ASSERT_TRUE(layoutText("Hello", Rect{0, 0, 400, 100}, s, l));
    EXPECT_EQ(atlas->revision(), revision) << "the same glyphs are not drawn again";
    // The atlas holds real coverage where the glyph is.
    const LaidGlyph& h = l.glyphs[0];
    float maxAlpha = 0, outside = 0;
    for (int y = static_cast<int>(h.uv.y * atlas->height()); y < static_cast<int>(h.uv.w * atlas->height());
         ++y)
        for (int x = static_cast<int>(h.uv.x * atlas->width()); x < static_cast<int>(h.uv.z * atlas->width());
             ++x)
            maxAlpha = std::max(maxAlpha, atlas->pixel(x, y).a);
    // The padding row under the glyph stays empty, so neighbours never bleed in.
    int below = static_cast<int>(h.uv.y * atlas->height()) - 1;
    for (int x = static_cast<int>(h.uv.x * atlas->width()); x < static_cast<int>(h.uv.z * atlas->width());
         ++x)
        outside = std::max(outside, atlas->pixel(x, below).a);
    EXPECT_GT(maxAlpha, 0.9f);
    EXPECT_EQ(outside, 0.0f);
    // One pixel more is enough to need a new face, since the cache is keyed by file and pixel
    // size.
    s.fontSize = 31;
    ASSERT_TRUE(layoutText("Hello", Rect{0, 0, 400, 100}, s, l));
    EXPECT_NE(l.face, face) << "another size, another face and atlas";
}

TEST_F(UiWorld, AMissingFontLogsAndDrawsNothing) {
    std::vector<std::string> lines;
    // The sink writes into the local `lines`, so the previous one must be put back before the test
    // ends; otherwise later messages would go to a vector that no longer exists.
    auto previous = log::setSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    Text& t =
        style::text(root(), "Broken", "Hello", 24, style::kText, TextAnchor::MiddleCenter, false, {200, 50});
    t.settings.font = "/nonexistent/NoSuchFont.ttf";
    UiMesh mesh;
    t.populate(mesh, 1);
    // The text changes between the two calls, so the second cannot simply reuse the first layout
    // and has to ask for the font again.
    t.setText("Hello again");
    t.populate(mesh, 1);
    log::setSink(previous);
    EXPECT_TRUE(mesh.vertices().empty());
    int mentions = 0;
    // Each line adds 0 or 1, so this counts the lines that name the file.
    for (auto& l : lines) mentions += l.find("NoSuchFont") != std::string::npos;
    EXPECT_EQ(mentions, 1) << "logged once, not every frame";
}

TEST_F(UiWorld, TextRasterizesAtTheCanvasScale) {
    Display::setSize({1920, 1080});
    // Needed before the layout is read: the text takes its pixel scale from the canvas, and no
    // frame is drawn here that would bring it up to date.
    canvas->refresh();
    Text& t =
        style::text(root(), "Label", "Coins", 40, style::kText, TextAnchor::MiddleCenter, false, {300, 80});
    const TextLayout& l = t.layout();
    ASSERT_NE(l.face, nullptr);
    EXPECT_EQ(l.face->pixelSize(), 60) << "40 units at 1.5x are 60 screen pixels";
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

// The canvas pass keeps each graphic's mesh: a frame where nothing changed populates
// nothing (the starfield, drawn from the time, excepted) and draws the same vertices; each
// kind of change rebuilds what it touched, and what is drawn then is what a pass that
// kept nothing draws.
TEST(CanvasPassKeptMeshes, OnlyWhatChangedIsRebuiltAndTheResultMatchesAFreshPass) {
    // This test does not use the fixture, so it sets the screen size itself.
    Display::setSize({1280, 720});
    // Three graphics in all: the panel, its title, and an icon on an object that also carries a
    // CanvasGroup. The group therefore affects only the icon, which is why fading it rebuilds one
    // mesh, while moving the panel or resizing the screen rebuilds all three.
    struct Menu {
        World world;
        Canvas* canvas;
        Image* panel;
        Text* title;
        Image* icon;
        CanvasGroup* group;
        Menu() {
            SceneBuilder s(world.activeScene());
            canvas = &ui::canvas(s);
            panel = &style::panel(canvas->gameObject(), "Panel", {800, 500});
            title = &style::text(panel->gameObject(), "Title", "Levels", style::kTitleSize);
            GameObject& box = uiObject(panel->gameObject(), "Box");
            group = &box.add<CanvasGroup>();
            icon = &box.add<Image>();
            rect(*icon).sized({64, 64});
            world.step(1.0 / 60.0);
        }
        UiSystem& ui() { return *world.findSystem<UiSystem>(); }
        std::vector<render::OverlayVertex> draw() {
            render::OverlayList out;
            ui().draw(out);
            return out.vertices();
        }
    };
    // The comparison is exact, with no tolerance: a kept mesh must give the very same floats as
    // one made anew, and a small difference would mean that something stale was reused.
    auto same = [](const std::vector<render::OverlayVertex>& a, const std::vector<render::OverlayVertex>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].pos != b[i].pos || a[i].uv != b[i].uv || a[i].color != b[i].color) return false;
        return true;
    };
    struct Change {
        const char* what;
        std::function<void(Menu&)> apply;
        int rebuilt;  // graphics populated again
    };
    const std::vector<Change> changes = {
        {"nothing", [](Menu&) {}, 0},
        {"a text", [](Menu& m) { m.title->setText("Worlds"); }, 1},
        {"a colour",
         [](Menu& m) {
             m.icon->color = {1, 0, 0, 1};
         },
         1},
        {"a fill",
         [](Menu& m) {
             m.icon->type = ImageType::Filled;
             m.icon->setFillAmount(0.4f);
         },
         1},
        {"a group's alpha", [](Menu& m) { m.group->alpha = 0.5f; }, 1},
        {"a size",
         [](Menu& m) {
             rect(*m.icon).setSizeDelta({80, 40});
         },
         1},
        {"the panel's place (all below it move)",
         [](Menu& m) {
             rect(*m.panel).at({30, -20});
         },
         3},
        {"the screen",
         [](Menu&) {
             Display::setSize({1920, 1080});
         },
         3},
        {"a new graphic", [](Menu& m) { uiObject(m.panel->gameObject(), "Extra").add<Image>(); }, 1},
    };
    for (const Change& c : changes) {
        // Every case gets its own menu on a screen of the starting size, so changes do not pile up
        // and the case that resizes the screen does not affect the next one.
        Display::setSize({1280, 720});
        Menu kept;
        // The first draw fills the kept meshes and the second must find them all usable. Without
        // the pair, the count after the change would include meshes that had never been made.
        kept.draw();
        kept.draw();
        EXPECT_EQ(kept.ui().lastDraw().rebuilt, 0) << "a steady frame";
        c.apply(kept);
        const auto drawn = kept.draw();
        // Read before the second system draws, and from the kept system, as each system counts its
        // own work.
        EXPECT_EQ(kept.ui().lastDraw().rebuilt, c.rebuilt) << c.what;
        // What a pass that has kept nothing draws of the changed menu.
        UiSystem fresh;
        fresh.add(*kept.canvas);
        render::OverlayList out;
        fresh.draw(out);
        EXPECT_TRUE(same(drawn, out.vertices())) << c.what;
        // Confirms that the reference really made every mesh itself; had it reused any, the
        // comparison above would prove less.
        EXPECT_EQ(fresh.lastDraw().rebuilt, fresh.lastDraw().graphics);
    }
}

}  // namespace
}  // namespace platform::ui
