#pragma once
// Text: a UI label drawn with SDL2_ttf glyphs (DejaVu Sans), with alignment, wrapping and best
// fit. The layout is cached and redone only when the text, its settings, the rectangle or the
// canvas scale change.

#include <string>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class Text : public Graphic {
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }

    // Layout settings; changes take effect at the next layout.
    TextSettings settings;
    // Shorthands for the most used settings.
    int fontSize() const { return settings.fontSize; }
    void setFontSize(int s) { settings.fontSize = s; }
    void setAlignment(TextAnchor a) { settings.alignment = a; }
    void setBold(bool bold) { settings.font = bold ? fonts::kBold : fonts::kRegular; }

    // The layout for the current rectangle at `pixelScale` (the canvas's, when on one).
    const TextLayout& layout(float pixelScale);
    const TextLayout& layout();
    float preferredWidth();
    float preferredHeight();

    void populate(UiMesh& mesh, float pixelScale) override;
    bool snapsToPixels() const override { return true; }
    bool meshKey(std::uint64_t& key) const override;

private:
    bool stale(const Rect& r, float pixelScale) const;

    std::string text_;
    TextLayout layout_;
    // What the cached layout was made from.
    std::string laidText_;
    TextSettings laidSettings_;
    Rect laidRect_;
    bool laidValid_ = false;
    bool warnedMissing_ = false;
};

}  // namespace platform::ui
