#pragma once
// Lays a UI text out in its rectangle: rich-text colour and bold tags, word wrap, line
// spacing, the nine alignments, cut-off lines and best fit. Produces one quad per glyph in
// screen pixels (origin top left), ready for the UI renderer.

#include <string>
#include <vector>

#include "client/font_atlas.h"
#include "platform/math/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bv::client {

struct TextStyle {
    float pixelSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical = VerticalWrapMode::Truncate;
    Color color = Color::White();
    bool operator==(const TextStyle&) const = default;
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // screen pixels
    float u0, v0, u1, v1;  // atlas
    Color color;
};

/// Screen rectangle with the origin at the top left, as UiNode::screenRect.
struct TextBox {
    float x, y, width, height;
    bool operator==(const TextBox&) const = default;
};

class TextLayout {
public:
    struct Char;
    /// Appends the glyphs of `text` to `out`; returns the number of lines laid out.
    static int Layout(const FontAtlas& font, const std::string& text, const TextStyle& style,
                      const TextBox& box, std::vector<GlyphQuad>& out);
    /// The largest whole font size from `minSize` to `maxSize` (canvas units, `unitScale`
    /// pixels each) at which every line fits the box; returned in pixels. `minSize` when
    /// even that does not fit.
    static float BestFitSize(const FontAtlas& font, const std::string& text, TextStyle style,
                             const TextBox& box, int minSize, int maxSize, float unitScale);
    /// Parses "<color=#rrggbb>", "<color=name>", "</color>", "<b>" and "</b>"; other text,
    /// and tags it does not know, stay as they are.
    struct Char {
        char32_t cp;
        Color color;
        bool bold;
    };
    static std::vector<Char> ParseRichText(const std::string& text, Color base, bool bold);

private:
    static bool Fits(const FontAtlas& font, const std::vector<Char>& chars, const TextStyle& style,
                     const TextBox& box);
    struct Line {
        size_t begin, end;  // into the characters
        float width;
    };
    static void BreakLines(const FontAtlas& font, const std::vector<Char>& chars, float scale,
                           float maxWidth, bool wrap, std::vector<Line>& lines);
};

}  // namespace bv::client
