/*
 * Checks text layout against a real font: where glyph quads land in a box, how lines wrap and are
 * cut, how rich text tags become per-character styles, and which size best fit picks. The layout
 * tests share one font atlas, loaded once for the suite, and are skipped when it cannot be loaded.
 * They judge positions by the outer edges of the quads, with tolerances, rather than by exact
 * glyph coordinates. The UTF-8 test stands outside the fixture and runs without fonts.
 */
#include "client/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bv::client {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font_ = new FontAtlas();
        std::string error;
        // A failed load leaves font_ null, which SetUp takes as the signal to skip each test
        // instead of failing it.
        if (!font_->Load(FontAtlas::kRegularPath, FontAtlas::kBoldPath, error)) {
            delete font_;
            font_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    void SetUp() override {
        if (!font_) GTEST_SKIP() << "DejaVu fonts are not installed";
    }
    std::vector<GlyphQuad> Lay(const std::string& text, const TextStyle& style, TextBox box,
                               int* lines = nullptr) {
        std::vector<GlyphQuad> q;
        const int n = TextLayout::Layout(*font_, text, style, box, q);
        if (lines) *lines = n;
        return q;
    }
    /// Extreme edge of the glyph boxes: which 0 left, 1 right, 2 top, 3 bottom.
    static float Edge(const std::vector<GlyphQuad>& q, int which) {
        // Even values of which look for a minimum (left, top) and odd ones for a maximum (right,
        // bottom), as y grows downwards. With no quads the starting value comes back, 1e9 or -1e9.
        float v = which % 2 == 0 ? 1e9f : -1e9f;
        for (const auto& g : q) {
            const float e[] = {g.x0, g.x1, g.y0, g.y1};
            v = which % 2 == 0 ? std::min(v, e[which]) : std::max(v, e[which]);
        }
        return v;
    }
    static float Left(const std::vector<GlyphQuad>& q) { return Edge(q, 0); }
    static float Right(const std::vector<GlyphQuad>& q) { return Edge(q, 1); }
    static float Top(const std::vector<GlyphQuad>& q) { return Edge(q, 2); }
    static float Bottom(const std::vector<GlyphQuad>& q) { return Edge(q, 3); }
    static FontAtlas* font_;
};
FontAtlas* TextLayoutTest::font_ = nullptr;

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInEachCornerAndTheMiddle) {
    // The box spans x 100 to 500 and y 50 to 250, so its centre is (300, 150); wantX and wantY
    // below hold these numbers.
    const TextBox box{100, 50, 400, 200};
    TextStyle s;
    s.pixelSize = 20;
    struct Case {
        TextAnchor anchor;
        int column, row;
    } cases[] = {{TextAnchor::UpperLeft, 0, 0},
                 {TextAnchor::MiddleCenter, 1, 1},
                 {TextAnchor::LowerRight, 2, 2},
                 {TextAnchor::UpperRight, 2, 0},
                 {TextAnchor::LowerLeft, 0, 2}};
    for (const Case& c : cases) {
        s.alignment = c.anchor;
        auto q = Lay("Level 3", s, box);
        ASSERT_EQ(q.size(), 6u);  // the space has no glyph to draw
        const float l = Left(q), r = Right(q), t = Top(q), b = Bottom(q);
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const float expectX[] = {l, (l + r) / 2, r};
        const float wantX[] = {100, 300, 500};
        // Column 0 compares the left edge, 1 the middle and 2 the right edge; row does the same
        // from top to bottom.
        EXPECT_NEAR(expectX[c.column], wantX[c.column], 4);
        const float expectY[] = {t, (t + b) / 2, b};
        const float wantY[] = {50, 150, 250};
        EXPECT_NEAR(expectY[c.row], wantY[c.row], 8);
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesTruncatesWholeLinesAndOverflowsWhenAsked) {
    TextStyle s;
    s.pixelSize = 20;
    int lines = 0;
    // Narrow box: one word a line.
    auto q = Lay("Well Done Captain", s, {0, 0, 90, 1000}, &lines);
    EXPECT_EQ(lines, 3);
    EXPECT_LE(Right(q), 91.0f);
    // Only two lines' height: the third is cut off.
    const float lineHeight = (font_->Ascent() - font_->Descent()) * 20 / FontAtlas::kBakeSize;
    // The spare 0.2 of a line is not enough for a third one. The count returned covers only the
    // lines kept, so it drops from 3 to 2.
    Lay("Well Done Captain", s, {0, 0, 90, lineHeight * 2.2f}, &lines);
    EXPECT_EQ(lines, 2);
    // Overflow both ways: one line running past the box.
    s.horizontal = HorizontalWrapMode::Overflow;
    s.vertical = VerticalWrapMode::Overflow;
    // The text is wider than 120 and a line is taller than 5, so both overflow modes are needed to
    // keep it whole.
    q = Lay("Well Done Captain", s, {0, 0, 120, 5}, &lines);
    EXPECT_EQ(lines, 1);
    EXPECT_GT(Right(q), 150.0f);
    // Explicit breaks always start a new line; a word longer than the box is split.
    s.horizontal = HorizontalWrapMode::Wrap;
    Lay("a\nb\nc", s, {0, 0, 500, 500}, &lines);
    EXPECT_EQ(lines, 3);
    // The word has no space to break at, so more than one line can only come from splitting inside
    // it.
    Lay("Supercalifragilistic", s, {0, 0, 60, 500}, &lines);
    EXPECT_GT(lines, 2);
}

TEST_F(TextLayoutTest, RichTextColoursAndBoldRunsAndLeavesUnknownTagsAlone) {
    auto chars = TextLayout::ParseRichText("<color=red>Request: </color>0 <b>x</b> <size=3>",
                                           Color::White(), false);
    std::string plain;
    // Narrowing to char loses nothing here, since the input is plain ASCII.
    for (const auto& c : chars) plain.push_back(static_cast<char>(c.cp));
    EXPECT_EQ(plain, "Request: 0 x <size=3>");
    // Indices count characters after known tags are removed: "Request: " fills 0 to 8, so "0" is
    // at 9, a space at 10 and "x" at 11.
    EXPECT_EQ(chars[0].color, Color::Rgb8(255, 0, 0));
    EXPECT_EQ(chars[9].color, Color::White());  // "0"
    EXPECT_TRUE(chars[11].bold);                // "x"
    EXPECT_FALSE(chars[9].bold);
    auto hex =
        TextLayout::ParseRichText("<color=#FFC828>g</color><color=#nothex>", Color::White(), false);
    EXPECT_EQ(hex[0].color, Color::Rgb8(255, 200, 40));
    // The malformed colour tag stays as 15 literal characters, which with the "g" makes 16.
    EXPECT_EQ(hex.size(), 1u + std::string("<color=#nothex>").size());
    // An unclosed colour runs to the end; a stray closing tag changes nothing.
    auto open = TextLayout::ParseRichText("</color><color=blue>ab", Color::White(), false);
    // A length of 2 also shows that the stray closing tag is dropped rather than kept as text.
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[1].color, Color::Rgb8(0, 0, 255));
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    TextStyle s;
    const TextBox box{0, 0, 300, 40};
    const float size = TextLayout::BestFitSize(*font_, "Mission Complete", s, box, 10, 80, 1.0f);
    // Strictly between the limits, so the box decided the size and not the minimum or maximum.
    EXPECT_GT(size, 10.0f);
    EXPECT_LT(size, 80.0f);
    // At that size the text is one line inside the box; one size up it is not.
    s.pixelSize = size;
    // Without this a wrapped second line could be cut for lack of height, and the line count would
    // no longer reveal that the text is too wide.
    s.vertical = VerticalWrapMode::Overflow;
    int lines = 0;
    auto q = Lay("Mission Complete", s, box, &lines);
    EXPECT_EQ(lines, 1);
    EXPECT_LE(Right(q), 301.0f);
    s.pixelSize = size + 1;
    Lay("Mission Complete", s, box, &lines);
    const bool tooWide = lines > 1;
    // One size up must fail in at least one direction: it wraps, or its line is taller than the 40
    // pixel box, with half a pixel of slack.
    EXPECT_TRUE(tooWide ||
                (font_->Ascent() - font_->Descent()) * (size + 1) / FontAtlas::kBakeSize > 40.5f);
    // Nothing fits: the minimum; canvas units scale to pixels.
    EXPECT_FLOAT_EQ(
        TextLayout::BestFitSize(*font_, "Mission Complete", s, {0, 0, 5, 5}, 12, 40, 2.0f), 24.0f);
}

TEST(Utf8Test, DecodesAndReplacesBrokenSequences) {
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), std::u32string(U"A\u00E9\u20AC"));
    EXPECT_EQ(DecodeUtf8("a\xC3"), std::u32string(U"a\uFFFD"));
    // E2 announces a three-byte sequence but 28 cannot continue it, so only E2 is replaced and 28
    // is read again as "(". A1 is a continuation byte with no lead and gets its own replacement.
    EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1z"), std::u32string(U"\uFFFD(\uFFFDz"));
}

}  // namespace
}  // namespace bv::client
