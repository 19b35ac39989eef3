#pragma once
// Fonts: SDL2_ttf faces cached per (file, pixel size), each with its own glyph atlas, and the
// text layout (wrapping, alignment, best fit) the Text component and overlays use.
// Main thread only. A font file that will not open logs once and lays out nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

namespace fonts {
inline constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace fonts

struct Glyph {
    bool present = false;  // the font has it (missing ones draw nothing but advance)
    bool rasterized = false;
    int advance = 0;
    // Bitmap placement relative to the pen on the baseline, pixels, y up.
    int left = 0, bottom = 0, width = 0, height = 0;
    int page = -1;
    glm::vec4 uv{0};  // u0, v0, u1, v1
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The face of `path` at `pixelSize` (clamped to 1..512), opened on first use. Null when the
    // file cannot be opened (logged once per file).
    static FontFace* get(const std::string& path, int pixelSize);
    // Closes every cached face (tests use it to count atlas pages from scratch).
    static void clearCache();

    int pixelSize() const { return size_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }  // negative
    int lineSkip() const { return lineSkip_; }

    // Metrics only.
    const Glyph& glyph(char32_t c) { return entry(c); }
    // Metrics plus a place in an atlas page.
    const Glyph& rasterized(char32_t c);
    int kerning(char32_t prev, char32_t c);
    const render::Texture* page(int index) const;
    int pageCount() const { return static_cast<int>(pages_.size()); }

private:
    FontFace() = default;
    struct Page {
        std::shared_ptr<render::Texture> texture;
        int shelfY = 0, shelfHeight = 0, penX = 0;
    };
    bool place(int w, int h, int& page, int& x, int& y);
    Glyph& entry(char32_t c);

    void* font_ = nullptr;  // TTF_Font
    int size_ = 0;
    int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<Page> pages_;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };

struct TextSettings {
    std::string font = fonts::kRegular;
    int fontSize = 24;  // local units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;
    float lineSpacing = 1;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    // Screen pixels per local unit: glyphs are rasterized at fontSize * pixelScale.
    float pixelScale = 1;
    bool operator==(const TextSettings&) const = default;
};

struct LaidGlyph {
    glm::vec2 min, max;  // local units, inside the layout rectangle's frame
    glm::vec4 uv;
    int page;
};

struct TextLine {
    std::size_t firstGlyph = 0, glyphCount = 0;
    float width = 0;  // local units
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;
    FontFace* face = nullptr;
    int fontSize = 0;        // the size used (best fit may pick a smaller one)
    glm::vec2 extent{0, 0};  // the laid-out block's width and height, local units
    bool fits = true;        // every line fit in the rectangle, unbroken words and all
    void clear() {
        glyphs.clear();
        lines.clear();
        face = nullptr;
        fontSize = 0;
        extent = {0, 0};
        fits = true;
    }
};

// Lays `text` (UTF-8) out in `rect`. With `rasterize` the glyphs get atlas places (needed to
// draw; measuring does without). Returns false when the font could not be opened.
bool layoutText(std::string_view text, const Rect& rect, const TextSettings& settings, TextLayout& out,
                bool rasterize = true);

// Width and height the text needs without wrapping, in local units.
glm::vec2 measureText(std::string_view text, const TextSettings& settings);

// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes give U+FFFD.
char32_t decodeUtf8(std::string_view s, std::size_t& i);

}  // namespace platform::ui
