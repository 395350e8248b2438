// The baked font atlas kept in the data folder: taken back only when it is exactly what
// baking would give; anything else is baked anew, and the file mended.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/font_atlas.h"
#include "client/font_cache.h"
#include "support/temp_dir.h"

namespace bv::client {
namespace {

// Opened in binary so that no byte is translated on the way in. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters when the bytes are fewer than before: no tail of the old file may stay
// behind. The temporary stream closes at the end of the statement, so the next Load finds
// everything written.
void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

/// The same glyphs where they were baked, and the same pixels.
void ExpectSameAtlas(const FontAtlas& a, const FontAtlas& b) {
    // A sample of characters in both faces, from plain letters and the blank space to signs
    // outside ASCII.
    for (const bool bold : {false, true}) {
        for (const char32_t cp : {U'A', U'g', U' ', U'\u00E9', U'\u20AC', U'\u2605'}) {
            const Glyph &ga = a.Find(cp, bold), &gb = b.Find(cp, bold);
            EXPECT_EQ(ga.x, gb.x);
            EXPECT_EQ(ga.y, gb.y);
            EXPECT_EQ(ga.width, gb.width);
            EXPECT_EQ(ga.height, gb.height);
            EXPECT_EQ(ga.offsetX, gb.offsetX);
            EXPECT_EQ(ga.advance, gb.advance);
        }
    }
    // Compared inside EXPECT_TRUE so that a mismatch does not print both atlases pixel by pixel.
    EXPECT_TRUE(a.Pixels() == b.Pixels());
}

class FontCacheTest : public testing::Test {
protected:
    // Loads through the test's own file; swapFaces hands the bold face in as the regular one and
    // the other way round. The error text is reported here, so callers need only assert the
    // result.
    bool Load(FontAtlas& atlas, bool swapFaces = false) {
        std::string error;
        const bool ok =
            swapFaces ? atlas.Load(FontAtlas::kBoldPath, FontAtlas::kRegularPath, error, cache_)
                      : atlas.Load(FontAtlas::kRegularPath, FontAtlas::kBoldPath, error, cache_);
        if (!ok) ADD_FAILURE() << error;
        return ok;
    }
    test::TempDir dir_;
    // Must stay declared after dir_, which it is built from. Nothing here makes the "fonts"
    // folder, so the first Load has to.
    std::filesystem::path cache_ = dir_.Path() / "fonts" / "atlas.bin";
};

TEST_F(FontCacheTest, AKeptAtlasIsTakenBackAsBaked) {
    FontAtlas baked;
    ASSERT_TRUE(Load(baked));
    EXPECT_FALSE(baked.FromCache());
    ASSERT_TRUE(std::filesystem::exists(cache_));

    FontAtlas kept;
    ASSERT_TRUE(Load(kept));
    EXPECT_TRUE(kept.FromCache());
    ExpectSameAtlas(baked, kept);
    EXPECT_GT(kept.Version(), 0) << "the renderer must upload it";
}

// A file that cannot be read or written (a folder stands in its place) only costs the bake.
TEST_F(FontCacheTest, AnUnusableFileOnlyCostsTheBake) {
    // The last part of the path becomes a folder too, so the atlas file's own name is taken.
    std::filesystem::create_directories(cache_);
    // The second start shows that the failed write of the first did no lasting harm.
    for (int start = 0; start < 2; ++start) {
        FontAtlas atlas;
        ASSERT_TRUE(Load(atlas));
        EXPECT_FALSE(atlas.FromCache());
        EXPECT_TRUE(atlas.Loaded());
    }
    EXPECT_TRUE(std::filesystem::is_directory(cache_));
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
    bool swapFaces = false;  // made from these faces, asked for with the other two
};

// Found by gtest through the argument's namespace; a failing case is then shown by its name and
// not as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class FontCacheDamageTest : public FontCacheTest, public testing::WithParamInterface<Damage> {};

TEST_P(FontCacheDamageTest, IsBakedAnewAndReplaced) {
    const Damage& damage = GetParam();
    FontAtlas first;
    // With swapFaces the file is sound but made from the other order of faces, while the loads
    // below ask for the usual one.
    ASSERT_TRUE(Load(first, damage.swapFaces));
    std::string bytes = ReadBytes(cache_);
    damage.apply(bytes);
    WriteBytes(cache_, bytes);

    FontAtlas reloaded, fresh;
    ASSERT_TRUE(Load(reloaded));
    EXPECT_FALSE(reloaded.FromCache());
    std::string error;
    // Given no path to the damaged file, this atlas is the measure for what the reload should have
    // baked.
    ASSERT_TRUE(fresh.Load(FontAtlas::kRegularPath, FontAtlas::kBoldPath, error)) << error;
    ExpectSameAtlas(fresh, reloaded);

    FontAtlas after;
    // A third load is needed to see the mending: the second only shows that the damage was
    // noticed.
    ASSERT_TRUE(Load(after));
    EXPECT_TRUE(after.FromCache()) << "the file is good again";
}

// The cases differ in what gives them away: OnePixelChanged keeps the file's length and flips one
// bit 100 bytes from the end, and OfOtherFaces leaves the bytes untouched. The last lambda turns
// the names into test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, FontCacheDamageTest,
    testing::Values(Damage{"CutShort", [](std::string& b) { b.resize(b.size() / 2); }},
                    Damage{"OnePixelChanged", [](std::string& b) { b[b.size() - 100] ^= 0x40; }},
                    Damage{"Empty", [](std::string& b) { b.clear(); }},
                    Damage{"NotAnAtlas", [](std::string& b) { b.assign(4096, 'x'); }},
                    Damage{"OfOtherFaces", [](std::string&) {}, true}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// A file whose checksum holds but whose glyphs do not fit the atlas is turned away before
// anything is changed.
TEST(FontCacheDecodeTest, GlyphsOutsideTheAtlasAreRefused) {
    // Filled with 7 so that a pixel read back can be told from one left at 0.
    const std::vector<uint8_t> pixels(
        static_cast<size_t>(FontAtlas::kAtlasSide) * FontAtlas::kAtlasSide, 7);
    // The first begins 4 pixels before the right edge and is 10 wide, so it ends 6 beyond it; the
    // second starts 3 above the top; the third has a negative width.
    for (const Glyph bad :
         {Glyph{FontAtlas::kAtlasSide - 4, 0, 10, 10}, Glyph{0, -3, 10, 10}, Glyph{5, 5, -1, 10}}) {
        const std::unordered_map<uint64_t, Glyph> glyphs{{65, Glyph{1, 1, 20, 30}}, {66, bad}};
        const std::string bytes = FontCache::Encode(42, glyphs, pixels);
        // Marker contents: a refused file must leave this one entry and the single 9 as they were,
        // even though glyph 65 beside the bad one is sound.
        std::unordered_map<uint64_t, Glyph> read{{1, Glyph{}}};
        std::vector<uint8_t> readPixels{9};
        std::string why;
        EXPECT_FALSE(FontCache::Decode(bytes, 42, 2, read, readPixels, why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(read.size(), 1u);
        EXPECT_EQ(readPixels, std::vector<uint8_t>{9});
    }
    // The same with its glyphs inside is read back whole.
    const std::unordered_map<uint64_t, Glyph> good{{65, Glyph{1, 1, 20, 30}},
                                                   {66, Glyph{30, 2, 8, 8}}};
    std::unordered_map<uint64_t, Glyph> read;
    std::vector<uint8_t> readPixels;
    std::string why;
    ASSERT_TRUE(
        FontCache::Decode(FontCache::Encode(42, good, pixels), 42, 2, read, readPixels, why))
        << why;
    EXPECT_EQ(read.at(66).x, 30);
    // Row 5, column 3 lies inside glyph 65, which covers rows 1 to 30 and columns 1 to 20.
    EXPECT_EQ(readPixels[static_cast<size_t>(FontAtlas::kAtlasSide) * 5 + 3], 7);
    EXPECT_EQ(readPixels.back(), 0) << "rows no glyph stands in are not kept";
}

}  // namespace
}  // namespace bv::client
