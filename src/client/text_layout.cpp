/*
 * Turns a string with simple markup into positioned glyph quads. ParseRichText gives every
 * character its own colour and weight, BreakLines groups the characters into measured lines, and
 * Layout aligns those lines in the box and emits the quads. BestFitSize parses once and then tries
 * sizes through Fits, which uses the same BreakLines, so measuring and drawing agree on where
 * lines break. Nothing is kept between calls.
 */
#include "client/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bv::client {
namespace {

struct NamedColor {
    const char* name;
    Color color;
};

// The names rich text knows, as the editor the game was written in spells them.
constexpr NamedColor kNamedColors[] = {
    {"red", Color::Rgb8(255, 0, 0)},       {"green", Color::Rgb8(0, 128, 0)},
    {"blue", Color::Rgb8(0, 0, 255)},      {"yellow", Color::Rgb8(255, 255, 0)},
    {"white", Color::Rgb8(255, 255, 255)}, {"black", Color::Rgb8(0, 0, 0)},
    {"orange", Color::Rgb8(255, 165, 0)},  {"cyan", Color::Rgb8(0, 255, 255)},
    {"magenta", Color::Rgb8(255, 0, 255)}, {"grey", Color::Rgb8(128, 128, 128)},
    {"gray", Color::Rgb8(128, 128, 128)},  {"lime", Color::Rgb8(0, 255, 0)},
};

// Accepts "#rrggbb", "#rrggbbaa" or an exact lower-case name, and returns false for anything else.
// The caller's alpha is used as it is, except with eight digits, where it multiplies the written
// one: "80" under an alpha of 0.5 gives about 0.25.
bool ParseColor(const std::string& v, Color& out, float alpha) {
    if (!v.empty() && v[0] == '#' && (v.size() == 7 || v.size() == 9)) {
        char* end = nullptr;
        const unsigned long n = std::strtoul(v.c_str() + 1, &end, 16);
        // strtoul stops at the first character that is not a hex digit, so "#12zz56" is refused
        // here.
        if (*end != '\0') return false;
        if (v.size() == 7) {
            out = Color::Rgb8(static_cast<int>((n >> 16) & 255), static_cast<int>((n >> 8) & 255),
                              static_cast<int>(n & 255));
            out.a = alpha;
        } else {
            out = Color::Rgb8(static_cast<int>((n >> 24) & 255), static_cast<int>((n >> 16) & 255),
                              static_cast<int>((n >> 8) & 255), static_cast<int>(n & 255));
            out.a *= alpha;
        }
        return true;
    }
    for (const NamedColor& c : kNamedColors) {
        if (v == c.name) {
            out = c.color;
            out.a = alpha;
            return true;
        }
    }
    return false;
}

// Newlines are left out because BreakLines handles them before it asks about spaces.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

// Colours form a stack with the base at the bottom, so "</color>" returns to the enclosing colour.
// Bold is a depth count, so nested "<b>" tags need as many closings. Tags left open simply last to
// the end of the text.
std::vector<TextLayout::Char> TextLayout::ParseRichText(const std::string& text, Color base,
                                                        bool bold) {
    std::vector<Char> out;
    std::vector<Color> colors{base};
    int boldDepth = bold ? 1 : 0;
    const std::u32string cps = DecodeUtf8(text);
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == U'<') {
            const size_t close = cps.find(U'>', i);
            // A tag may hold at most 38 characters between its brackets; with a longer one, or no
            // closing bracket, the "<" is plain text.
            if (close != std::u32string::npos && close - i < 40) {
                std::string tag;
                for (size_t k = i + 1; k < close; ++k)
                    tag.push_back(cps[k] < 128 ? static_cast<char>(cps[k]) : '?');
                Color c;
                bool known = true;
                // A colour that does not parse falls through to the last branch, so the whole tag
                // stays visible.
                if (tag.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c, base.a)) {
                    colors.push_back(c);
                } else if (tag == "/color") {
                    // The base colour is never popped, which keeps colors.back() valid after a
                    // stray closing tag.
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag == "b") {
                    ++boldDepth;
                } else if (tag == "/b") {
                    // Text that is bold by style cannot be made lighter by "</b>", and stray
                    // closings do not push the count below its start.
                    boldDepth = std::max(bold ? 1 : 0, boldDepth - 1);
                } else {
                    known = false;
                }
                if (known) {
                    // The loop's own increment then steps past the closing bracket.
                    i = close;
                    continue;
                }
            }
        }
        out.push_back({cps[i], colors.back(), boldDepth > 0});
    }
    return out;
}

// Breaks greedily in one pass, as half-open character ranges. With glyphs 10 wide and a limit of
// 45, "ab cde" overflows at "d": the line "ab" is stored with width 20, "c" is recounted as 10,
// and "cde" ends at 30. There is always at least one line, even for no characters, and a final
// newline adds an empty one.
void TextLayout::BreakLines(const FontAtlas& font, const std::vector<Char>& chars, float scale,
                            float maxWidth, bool wrap, std::vector<Line>& lines) {
    lines.clear();
    size_t begin = 0;
    float width = 0.0f;
    size_t lastSpace = SIZE_MAX;  // index of the last space on this line
    float widthAtSpace = 0.0f;
    for (size_t i = 0; i < chars.size(); ++i) {
        const Char& c = chars[i];
        if (c.cp == U'\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        float advance = font.Find(c.cp, c.bold).advance * scale;
        // Kerning needs a left neighbour on the same line, so a line's first character has none.
        if (i > begin) advance += font.Kerning(chars[i - 1].cp, c.cp, c.bold) * scale;
        if (IsSpace(c.cp)) {
            lastSpace = i;
            // Taken before the space is added, so a line broken here is measured without it.
            widthAtSpace = width;
        }
        // Spaces may hang over the edge without causing a break. Requiring a character already on
        // the line lets a glyph wider than the box stand alone instead of producing empty lines
        // forever.
        if (wrap && !IsSpace(c.cp) && width + advance > maxWidth && i > begin) {
            if (lastSpace != SIZE_MAX && lastSpace > begin) {
                lines.push_back({begin, lastSpace, widthAtSpace});
                // Recount the word carried over to the new line.
                begin = lastSpace + 1;
                width = 0.0f;
                for (size_t k = begin; k < i; ++k) {
                    width += font.Find(chars[k].cp, chars[k].bold).advance * scale;
                    if (k > begin)
                        width += font.Kerning(chars[k - 1].cp, chars[k].cp, chars[k].bold) * scale;
                }
            } else {
                // One word longer than the box: break it where it reaches the edge.
                lines.push_back({begin, i, width});
                begin = i;
                width = 0.0f;
            }
            // The remembered space now lies before the new line and must not be used to break it.
            lastSpace = SIZE_MAX;
            advance = font.Find(c.cp, c.bold).advance * scale;
        }
        width += advance;
    }
    lines.push_back({begin, chars.size(), width});
    // Spaces at the end of a line take no room when it is aligned.
    for (Line& l : lines) {
        // After a double space the break falls on the second one, so the first is still inside the
        // line and is removed here.
        while (l.end > l.begin && IsSpace(chars[l.end - 1].cp)) {
            --l.end;
            l.width -= font.Find(chars[l.end].cp, chars[l.end].bold).advance * scale;
        }
    }
}

// Returns 0 and adds no quads when the font is not loaded, the text is empty or the size is not
// positive. Quads are appended, so one list can gather several texts.
int TextLayout::Layout(const FontAtlas& font, const std::string& text, const TextStyle& style,
                       const TextBox& box, std::vector<GlyphQuad>& out) {
    if (!font.Loaded() || text.empty() || style.pixelSize <= 0.0f) return 0;
    const std::vector<Char> chars = ParseRichText(text, style.color, style.bold);
    // Glyph metrics are in pixels at the bake size, so this factor converts them to the wanted
    // size.
    const float scale = style.pixelSize / FontAtlas::kBakeSize;
    std::vector<Line> lines;
    BreakLines(font, chars, scale, box.width, style.horizontal == HorizontalWrapMode::Wrap, lines);
    const float lineHeight = (font.Ascent() - font.Descent()) * scale * style.lineSpacing;
    size_t count = lines.size();
    if (style.vertical == VerticalWrapMode::Truncate && lineHeight > 0.0f) {
        // Only whole lines are shown; a little slack keeps a box sized to its text from
        // losing its last line to rounding.
        count = std::min(count, static_cast<size_t>(std::floor(box.height / lineHeight + 0.05f)));
    }
    if (count == 0) return 0;
    // Counts only the lines shown, so cut-off text is aligned by its visible part.
    const float total = lineHeight * static_cast<float>(count);
    const int a = static_cast<int>(style.alignment);
    // The anchors run row by row: value 5 gives column 2 and row 1, the right edge at middle
    // height.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = box.y;
    // Text taller than the box sticks out equally above and below.
    if (row == 1) top = box.y + (box.height - total) * 0.5f;
    if (row == 2) top = box.y + box.height - total;
    const float side = static_cast<float>(font.Side());
    for (size_t li = 0; li < count; ++li) {
        const Line& line = lines[li];
        float pen = box.x;
        if (column == 1) pen = box.x + (box.width - line.width) * 0.5f;
        if (column == 2) pen = box.x + box.width - line.width;
        // Whole pixels keep small text crisp.
        pen = std::round(pen);
        const float baseline =
            std::round(top + lineHeight * static_cast<float>(li) + font.Ascent() * scale);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Char& c = chars[i];
            const Glyph& g = font.Find(c.cp, c.bold);
            if (i > line.begin) pen += font.Kerning(chars[i - 1].cp, c.cp, c.bold) * scale;
            // Glyphs without a picture make no quad but still move the pen.
            if (g.width > 0) {
                GlyphQuad q;
                q.x0 = pen + g.offsetX * scale;
                q.y0 = baseline + g.offsetY * scale;
                q.x1 = q.x0 + static_cast<float>(g.width) * scale;
                q.y1 = q.y0 + static_cast<float>(g.height) * scale;
                // Atlas pixels become 0..1 coordinates: x 64 in an atlas 512 wide is 0.125.
                q.u0 = static_cast<float>(g.x) / side;
                q.v0 = static_cast<float>(g.y) / side;
                q.u1 = static_cast<float>(g.x + g.width) / side;
                q.v1 = static_cast<float>(g.y + g.height) / side;
                q.color = c.color;
                out.push_back(q);
            }
            pen += g.advance * scale;
        }
    }
    return static_cast<int>(count);
}

// Checks every line against the box with half a pixel of slack for rounding, whatever the vertical
// mode says. A word that BreakLines had to split still counts as fitting.
bool TextLayout::Fits(const FontAtlas& font, const std::vector<Char>& chars, const TextStyle& style,
                      const TextBox& box) {
    const float scale = style.pixelSize / FontAtlas::kBakeSize;
    std::vector<Line> lines;
    BreakLines(font, chars, scale, box.width, style.horizontal == HorizontalWrapMode::Wrap, lines);
    const float lineHeight = (font.Ascent() - font.Descent()) * scale * style.lineSpacing;
    if (lineHeight * static_cast<float>(lines.size()) > box.height * 1.0f + 0.5f) return false;
    for (const Line& l : lines) {
        if (l.width > box.width + 0.5f) return false;
    }
    return true;
}

// The style is a copy, so overwriting its size leaves the caller's alone. Parsing happens once
// because colours and weights do not depend on size.
float TextLayout::BestFitSize(const FontAtlas& font, const std::string& text, TextStyle style,
                              const TextBox& box, int minSize, int maxSize, float unitScale) {
    if (!font.Loaded()) return static_cast<float>(minSize) * unitScale;
    const std::vector<Char> chars = ParseRichText(text, style.color, style.bold);
    // The fit shrinks as the size grows, so the largest fitting size is found by halving.
    int lo = minSize, hi = maxSize;
    while (lo < hi) {
        // Rounding up is what ends the loop: with 10 and 11 left, rounding down would try 10 again
        // and again. From 10 to 20 with 14 the largest fit, it tries 15, 12, 13 and 14.
        const int mid = (lo + hi + 1) / 2;
        style.pixelSize = static_cast<float>(mid) * unitScale;
        if (Fits(font, chars, style, box)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    // The minimum itself is never tested; it remains when nothing larger fits or when the maximum
    // is not above it.
    return static_cast<float>(lo) * unitScale;
}

}  // namespace bv::client
