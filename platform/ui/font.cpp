/*
 * Turns UTF-8 text into positioned, textured glyph quads with SDL_ttf. A process-wide cache hands
 * out one face per path and pixel size, and each face draws glyphs on first use into its own atlas
 * pages. Layout picks a size, breaks the text into lines measured in whole font pixels, then
 * places the quads and scales them back to the caller's units. Measuring runs the same layout
 * without drawing. Quads name their atlas page by index, so they mean something only together with
 * the face that the layout reports.
 */
#include "platform/ui/font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/log.h"

namespace platform::ui {

namespace {

// Also the limit for one glyph cell: with a pixel of padding on each side, the ink can be at most
// 510 pixels wide or high.
constexpr int kPageSize = 512;
constexpr int kPad = 1;  // empty pixels around each glyph so filtering never bleeds

// The cache owns the faces, so pointers handed out stay good until clearCache(). Failures are kept
// by path alone: one failed open blocks that file at sizes not yet loaded.
struct FontCache {
    bool ttfReady = false;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
    std::set<std::string> failed;  // files that would not open (logged once)
};

// Lives for the whole process and is never destroyed: freeing its atlas textures during static
// destruction would run after the renderer's own statics are gone.
FontCache& cache() {
    static FontCache* c = new FontCache;
    return *c;
}

}  // namespace

// Needs i < s.size() and moves i forward by at least one byte, so decoding loops end even on
// malformed input. A bad lead byte or a missing continuation byte gives U+FFFD. Example: C3 A9 has
// one extra byte; C3 & 1F is 3, and (3 << 6) | 29 is E9.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            // Skips only the bytes accepted so far, so the offending byte is decoded afresh. For
            // E2 41 this advances by one and the 'A' survives.
            i += k;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

FontFace* FontFace::get(const std::string& path, int pixelSize) {
    // Clamped before the key is built, so sizes 600 and 512 share one face.
    pixelSize = std::clamp(pixelSize, 1, 512);
    FontCache& fc = cache();
    auto key = std::make_pair(path, pixelSize);
    if (auto it = fc.faces.find(key); it != fc.faces.end()) return it->second.get();
    if (fc.failed.count(path)) return nullptr;
    if (!fc.ttfReady) {
        if (TTF_Init() != 0) {
            log::error("fonts: SDL_ttf would not start ({}); text draws nothing", TTF_GetError());
            // ttfReady stays false, so another font path tries to start the library again while
            // this one gives null.
            fc.failed.insert(path);
            return nullptr;
        }
        fc.ttfReady = true;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        log::error("fonts: cannot open '{}' ({}); text in it draws nothing", path, TTF_GetError());
        fc.failed.insert(path);
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    auto face = std::unique_ptr<FontFace>(new FontFace());
    face->font_ = f;
    face->size_ = pixelSize;
    face->ascent_ = TTF_FontAscent(f);
    // SDL_ttf reports the descent as a negative number, which is why heights are computed as
    // ascent minus descent.
    face->descent_ = TTF_FontDescent(f);
    face->lineSkip_ = TTF_FontLineSkip(f);
    // Taken before the move, which leaves `face` empty.
    FontFace* raw = face.get();
    fc.faces.emplace(key, std::move(face));
    return raw;
}

// Destroys the faces with their atlas pages, so FontFace pointers, including those in finished
// layouts, are invalid afterwards. Paths that failed are tried again.
void FontFace::clearCache() {
    cache().faces.clear();
    cache().failed.clear();
}

FontFace::~FontFace() {
    if (font_) TTF_CloseFont(static_cast<TTF_Font*>(font_));
}

// Fetches metrics only and touches no atlas, so text can be measured cheaply. Missing glyphs are
// cached too, with `present` false.
Glyph& FontFace::entry(char32_t c) {
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    Glyph g;
    auto* f = static_cast<TTF_Font*>(font_);
    // Control characters stay absent and take no width.
    if (c >= 0x20) {
        // What the font lacks shows as its replacement glyph rather than as nothing.
        char32_t source = TTF_GlyphIsProvided32(f, c) ? c : 0xFFFD;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        // The font may lack the replacement glyph as well; the entry then stays absent.
        if (TTF_GlyphIsProvided32(f, source) &&
            TTF_GlyphMetrics32(f, source, &minx, &maxx, &miny, &maxy, &adv) == 0) {
            g.present = true;
            g.advance = adv;
        }
    }
    // Node-based map: references stay valid as it grows.
    return glyphs_.emplace(c, g).first->second;
}

// Packs cells left to right in shelves, and only the last page is tried. With the pen at 500, a
// cell 20 wide would reach 520, so it opens a new shelf above the tallest cell of the current one.
// Sizes include padding; false means that the cell can never fit.
bool FontFace::place(int w, int h, int& page, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    if (!pages_.empty()) {
        Page& p = pages_.back();
        if (p.penX + w > kPageSize) {  // next shelf
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.penX = 0;
        }
        if (p.shelfY + h <= kPageSize) {
            x = p.penX;
            y = p.shelfY;
            p.penX += w;
            p.shelfHeight = std::max(p.shelfHeight, h);
            page = static_cast<int>(pages_.size()) - 1;
            return true;
        }
    }
    // A new page; the old ones stay alive, so quads already queued keep their texture.
    Page p;
    p.texture = render::Texture::fromPixels(kPageSize, kPageSize,
                                            std::vector<std::uint8_t>(kPageSize * kPageSize * 4, 0), true);
    p.penX = w;
    p.shelfHeight = h;
    pages_.push_back(std::move(p));
    page = static_cast<int>(pages_.size()) - 1;
    x = 0;
    y = 0;
    return true;
}

const Glyph& FontFace::rasterized(char32_t c) {
    Glyph& g = entry(c);
    if (g.rasterized || !g.present) return g;
    // Set before the work, so a glyph that fails or has no ink is not tried again on each layout.
    // It keeps its advance but gets no quad.
    g.rasterized = true;
    auto* f = static_cast<TTF_Font*>(font_);
    char32_t source = TTF_GlyphIsProvided32(f, c) ? c : 0xFFFD;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    TTF_GlyphMetrics32(f, source, &minx, &maxx, &miny, &maxy, &adv);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, source, SDL_Color{255, 255, 255, 255});
    if (!s) return g;  // a blank glyph (space) has no surface on some versions
    SDL_Surface* conv = s;
    // alphaAt reads alpha from the top eight bits of a 32-bit pixel, which holds only for this
    // format.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!conv) return g;
    }
    SDL_LockSurface(conv);
    auto alphaAt = [&](int x, int y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(conv->pixels) +
                                                           y * conv->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    // The box starts inside out, so x1 is still -1 when no pixel has ink and the glyph then takes
    // no atlas space.
    int x0 = conv->w, x1 = -1, y0 = conv->h, y1 = -1;
    for (int y = 0; y < conv->h; ++y)
        for (int x = 0; x < conv->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int page = 0, px = 0, py = 0;
        if (place(w + 2 * kPad, h + 2 * kPad, page, px, py)) {
            render::Texture& tex = *pages_[static_cast<std::size_t>(page)].texture;
            std::vector<std::uint8_t>& pixels = tex.pixels();
            // Atlas rows run bottom-up (row 0 = v 0), so the glyph's top row goes highest.
            for (int y = 0; y < h; ++y) {
                // For h = 10 and py = 0, surface row 0 goes to atlas row 10 and row 9 to row 1;
                // row 0 remains padding.
                int row = py + kPad + (h - 1 - y);
                for (int x = 0; x < w; ++x) {
                    std::size_t i = (static_cast<std::size_t>(row) * kPageSize + px + kPad + x) * 4;
                    pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
                    pixels[i + 3] = alphaAt(x0 + x, y0 + y);
                }
            }
            tex.markDirty();
            // The surface starts at the pen, or at minx when the glyph reaches left of it;
            // its row 0 is the ascent line.
            g.left = std::min(0, minx) + x0;
            // Distance from the baseline up to the lowest ink row. With an ascent of 20, last row
            // 19 gives 0 and last row 24 gives -5, a descender.
            g.bottom = ascent_ - (y1 + 1);
            g.width = w;
            g.height = h;
            g.page = page;
            float inv = 1.0f / kPageSize;
            g.uv = {(px + kPad) * inv, (py + kPad) * inv, (px + kPad + w) * inv, (py + kPad + h) * inv};
        } else {
            log::warn("fonts: glyph U+{:04X} at size {} is too large for the atlas", static_cast<unsigned>(c),
                      size_);
        }
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return g;
}

int FontFace::kerning(char32_t prev, char32_t c) {
    return TTF_GetFontKerningSizeGlyphs32(static_cast<TTF_Font*>(font_), prev, c);
}

const render::Texture* FontFace::page(int index) const {
    if (index < 0 || index >= pageCount()) return nullptr;
    return pages_[static_cast<std::size_t>(index)].texture.get();
}

// ---- layout ----------------------------------------------------------------------------

namespace {

struct Word {
    std::size_t begin, end;  // byte range in the text
};

// One pass of layout at one pixel size. Works in pixels; the caller scales.
struct Pass {
    FontFace& face;
    std::string_view text;
    float maxWidth;  // pixels; <= 0 or infinite: no wrapping
    bool wrap;

    struct Line {
        std::size_t begin, end;  // byte range (trailing spaces excluded from width)
        int width;
    };
    std::vector<Line>& lines;
    // Set when a line had to be split inside a word. fitsAt then rejects the size, and layoutText
    // reports that the text does not fit.
    bool brokeWord = false;

    // Measures a range from scratch, so its first character gets no kerning against the line
    // before.
    int advanceOf(std::size_t begin, std::size_t end) {
        int w = 0;
        char32_t prev = 0;
        for (std::size_t i = begin; i < end;) {
            char32_t c = decodeUtf8(text, i);
            if (prev) w += face.kerning(prev, c);
            w += face.glyph(c).advance;
            prev = c;
        }
        return w;
    }

    // Splits at newlines and yields at least one line, even for empty text. Callers rely on that
    // when they subtract one from the line count.
    void run() {
        lines.clear();
        std::size_t lineStart = 0;
        std::size_t i = 0;
        while (true) {
            std::size_t nl = text.find('\n', i);
            std::size_t paraEnd = nl == std::string_view::npos ? text.size() : nl;
            layParagraph(lineStart, paraEnd);
            if (nl == std::string_view::npos) break;
            i = lineStart = nl + 1;
        }
    }

    // Fills lines greedily. Example with 10 px per character, no kerning and maxWidth 40: in "aa
    // bb" the second b would reach 50, so "aa" is emitted and the scan restarts at the first b.
    void layParagraph(std::size_t begin, std::size_t end) {
        if (!wrap || !(maxWidth > 0) || std::isinf(maxWidth)) {
            lines.push_back({begin, end, advanceOf(begin, end)});
            return;
        }
        std::size_t lineBegin = begin;
        std::size_t lastBreak = std::string_view::npos;  // end of the last word that fit
        int width = 0;
        char32_t prev = 0;
        std::size_t i = begin;
        while (i < end) {
            std::size_t at = i;
            char32_t c = decodeUtf8(text, i);
            int w = face.glyph(c).advance + (prev ? face.kerning(prev, c) : 0);
            // A space never starts a new line itself; it only marks where the line may be broken
            // later.
            if (c == U' ') {
                lastBreak = at;
                width += w;
                prev = c;
                continue;
            }
            // The second condition keeps at least one character on a line. Without it a box
            // narrower than a glyph would loop forever.
            if (width + w > maxWidth && at > lineBegin) {
                if (lastBreak != std::string_view::npos && lastBreak > lineBegin) {
                    // Break at the last space; the next line starts after the spaces.
                    lines.push_back({lineBegin, lastBreak, advanceOf(lineBegin, lastBreak)});
                    std::size_t next = lastBreak;
                    while (next < end && text[next] == ' ') ++next;
                    lineBegin = next;
                } else {
                    // A word longer than the line: break inside it.
                    brokeWord = true;
                    lines.push_back({lineBegin, at, advanceOf(lineBegin, at)});
                    lineBegin = at;
                }
                lastBreak = std::string_view::npos;
                // Goes back to the new line's start, because characters after the break were
                // counted towards the old line.
                i = lineBegin;
                width = 0;
                prev = 0;
                continue;
            }
            width += w;
            prev = c;
        }
        // Trailing spaces take no width.
        std::size_t e = end;
        while (e > lineBegin && text[e - 1] == ' ') --e;
        lines.push_back({lineBegin, end, advanceOf(lineBegin, e)});
    }
};

// Shared by fitsAt and layoutText to reuse its storage. Each run() overwrites it, so lines are
// valid only until the next pass on this thread.
thread_local std::vector<Pass::Line> tLines;

bool fitsAt(FontFace& face, std::string_view text, const Rect& rect, const TextSettings& s) {
    float scale = s.pixelScale > 0 ? s.pixelScale : 1;
    Pass p{face, text, rect.width * scale, s.horizontalOverflow == HorizontalWrap::Wrap, tLines};
    p.run();
    float lineHeight = face.lineSkip() * s.lineSpacing;
    // Three lines with a skip of 20, ascent 15 and descent -4 need 2 * 20 + 19 = 59 pixels.
    float height = lineHeight * static_cast<float>(tLines.size() - 1) + (face.ascent() - face.descent());
    if (p.brokeWord) return false;
    for (auto& l : tLines)
        if (l.width > rect.width * scale + 0.5f) return false;
    return height <= rect.height * scale + 0.5f;
}

}  // namespace

// Returns false only when no face can be had. Text that overflows still returns true, with
// `out.fits` false. Without `rasterize` the lines and extent are filled but no glyphs.
bool layoutText(std::string_view text, const Rect& rect, const TextSettings& s, TextLayout& out,
                bool rasterize) {
    out.clear();
    float scale = s.pixelScale > 0 ? s.pixelScale : 1;
    auto pixelSizeFor = [&](int size) { return std::max(1, static_cast<int>(std::lround(size * scale))); };

    int size = s.fontSize;
    if (s.bestFit) {
        // The largest size in [minSize, maxSize] at which the text fits; minSize if none does.
        int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(s.minSize, s.maxSize);
        FontFace* probe = FontFace::get(s.font, pixelSizeFor(lo));
        if (!probe) return false;
        int best = lo;
        while (lo <= hi) {
            // Halving the range relies on smaller sizes fitting whenever a larger one does. For
            // 10..40 it tries 25, then 33 if that fits or 17 if not, at most five sizes in all.
            int mid = (lo + hi) / 2;
            // Each size tried opens a face that stays in the cache.
            FontFace* f = FontFace::get(s.font, pixelSizeFor(mid));
            if (f && fitsAt(*f, text, rect, s)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best;
    }
    FontFace* face = FontFace::get(s.font, pixelSizeFor(size));
    if (!face) return false;
    out.face = face;
    out.fontSize = size;

    // The size search leaves the lines of its last try in tLines, so the chosen size needs its own
    // pass.
    Pass p{*face, text, rect.width * scale, s.horizontalOverflow == HorizontalWrap::Wrap, tLines};
    p.run();
    const float inv = 1.0f / scale;
    const float lineHeight = face->lineSkip() * s.lineSpacing;
    const float glyphHeight = static_cast<float>(face->ascent() - face->descent());
    std::size_t lineCount = tLines.size();
    // Truncate: keep only the lines that fit wholly (at least nothing beyond the box).
    if (s.verticalOverflow == VerticalWrap::Truncate) {
        std::size_t fit = 0;
        while (fit < lineCount &&
               lineHeight * static_cast<float>(fit) + glyphHeight <= rect.height * scale + 0.5f)
            ++fit;
        lineCount = fit;
    }
    // The guard matters when truncation drops every line: the unsigned count minus one would wrap
    // around.
    float blockHeight = lineCount ? lineHeight * static_cast<float>(lineCount - 1) + glyphHeight : 0;
    out.fits = !p.brokeWord && lineCount == tLines.size();
    float maxLine = 0;

    // The alignment value counts row by row: 5 gives 5 % 3 = 2 (right) and 5 / 3 = 1 (middle).
    int hAlign = static_cast<int>(s.alignment) % 3;  // 0 left, 1 centre, 2 right
    int vAlign = static_cast<int>(s.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    float rectW = rect.width * scale, rectH = rect.height * scale;
    // In the middle case a box 100 high and a block 40 high give 70, leaving 30 on both sides. A
    // block taller than the box sticks out equally above and below.
    float top;  // pixels from the rect's bottom to the block's top
    if (vAlign == 0)
        top = rectH;
    else if (vAlign == 1)
        top = (rectH + blockHeight) * 0.5f;
    else
        top = blockHeight;

    for (std::size_t li = 0; li < lineCount; ++li) {
        const auto& line = tLines[li];
        if (line.width > rectW + 0.5f) out.fits = false;
        maxLine = std::max(maxLine, static_cast<float>(line.width));
        float x;
        if (hAlign == 0)
            x = 0;
        else if (hAlign == 1)
            x = std::floor((rectW - line.width) * 0.5f);
        else
            x = rectW - line.width;
        float baseline = std::round(top - face->ascent() - lineHeight * static_cast<float>(li));
        TextLine tl;
        tl.firstGlyph = out.glyphs.size();
        tl.width = line.width * inv;
        char32_t prev = 0;
        for (std::size_t i = line.begin; i < line.end;) {
            char32_t c = decodeUtf8(text, i);
            if (prev) x += face->kerning(prev, c);
            const Glyph& g = rasterize ? face->rasterized(c) : face->glyph(c);
            if (rasterize && g.page >= 0 && g.width > 0) {
                LaidGlyph lg;
                glm::vec2 min(x + g.left, baseline + g.bottom);
                // The rect's origin goes to pixels, the glyph offset is added, and the sum goes
                // back to the caller's units. At scale 2, an origin of 10 and an offset of 5
                // pixels give 12.5.
                lg.min = (glm::vec2(rect.x, rect.y) * scale + min) * inv;
                lg.max = lg.min + glm::vec2(g.width, g.height) * inv;
                lg.uv = g.uv;
                lg.page = g.page;
                out.glyphs.push_back(lg);
            }
            x += g.advance;
            prev = c;
        }
        // Counts quads, not characters, since spaces advance the pen without adding one.
        tl.glyphCount = out.glyphs.size() - tl.firstGlyph;
        out.lines.push_back(tl);
    }
    out.extent = {maxLine * inv, blockHeight * inv};
    return true;
}

// Wrapping, truncation and best fit are switched off because each would act on the empty rect
// passed below. Empty text measures zero wide and one line high; a font that cannot be loaded
// gives zero for both.
glm::vec2 measureText(std::string_view text, const TextSettings& settings) {
    TextSettings s = settings;
    s.horizontalOverflow = HorizontalWrap::Overflow;
    s.verticalOverflow = VerticalWrap::Overflow;
    s.bestFit = false;
    TextLayout l;
    if (!layoutText(text, Rect{0, 0, 0, 0}, s, l, false)) return {0, 0};
    return l.extent;
}

}  // namespace platform::ui
