/*
 * Fills one atlas shared by the regular and bold faces, either by baking glyphs with stb_truetype
 * or by restoring a kept copy, and decodes the UTF-8 text whose characters are looked up in it.
 * Load drives it: it parses both fonts, takes the vertical metrics, then tries Restore and falls
 * back to Bake and Keep. The fonts are parsed even when the cache is good, because the cache key,
 * the metrics and Kerning need them. Find answers from the glyph map that either path filled.
 */
#include "client/font_atlas.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include "client/font_cache.h"
#include "platform/core/log.h"
#include "platform/storage/durable_file.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace bv::client {
namespace {

constexpr const char* kFontPackage = " (install the fonts-dejavu-core package)";
constexpr const char* kCacheUnused = "Font atlas: the kept atlas is baked anew: ";
constexpr const char* kCacheUnwritten = "Font atlas: the baked atlas could not be kept: ";
// Far more than an atlas of the whole side and every glyph's record.
constexpr size_t kCacheMaxBytes = 4u << 20;

// Latin-1 covers the game's texts; the rest are typographic marks its messages may hold.
std::vector<char32_t> Repertoire() {
    std::vector<char32_t> cps;
    for (char32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (char32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (char32_t c : {U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2013', U'\u2014', U'\u2022',
                       U'\u2026', U'\u20AC', U'\u2122', U'\u2190', U'\u2192', U'\u2191', U'\u2193',
                       U'\u2605', U'\u2606', U'\uFFFD'})
        cps.push_back(c);
    return cps;
}

// Code points need fewer than 32 bits, so bit 32 is free for the face: a bold 'A' is 0x100000041.
uint64_t Key(char32_t cp, bool bold) { return (static_cast<uint64_t>(bold) << 32) | cp; }

}  // namespace

// stb_truetype does not copy the font: info points into data, so data must stay unchanged for as
// long as info is used.
struct FontAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    // Turns font units into pixels at the baked size.
    float scale = 1.0f;
};

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::filesystem::path& regular, const std::filesystem::path& bold,
                     std::string& error, const std::filesystem::path& cache) {
    // Emptied before anything can fail, so Loaded() is false after an unsuccessful Load.
    pixels_.clear();
    glyphs_.clear();
    fromCache_ = false;
    auto read = [&](const std::filesystem::path& path, std::unique_ptr<Face>& out) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read the font " + path.string() + kFontPackage;
            return false;
        }
        auto face = std::make_unique<Face>();
        face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            error = "the font " + path.string() + " is damaged" + kFontPackage;
            return false;
        }
        face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kBakeSize);
        out = std::move(face);
        return true;
    };
    if (!read(regular, regular_) || !read(bold, bold_)) return false;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&regular_->info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * regular_->scale;
    descent_ = static_cast<float>(desc) * regular_->scale;
    const auto bytes = [](const Face& f) {
        return std::string_view(reinterpret_cast<const char*>(f.data.data()), f.data.size());
    };
    // The repertoire has 95 + 96 + 17 = 208 distinct code points, so two faces give 416 glyphs.
    // Decode expects exactly that count.
    const uint64_t key = FontCache::KeyOf(bytes(*regular_), bytes(*bold_), 2 * Repertoire().size());
    if (!cache.empty() && Restore(cache, key)) {
        fromCache_ = true;
        ++version_;
        return true;
    }
    // Zero is the far outside of the distance field, so texels no glyph covers draw as empty.
    pixels_.assign(static_cast<size_t>(kAtlasSide) * kAtlasSide, 0);
    // Starting at 1 leaves an empty border along the top and left. The pen is set once for both
    // faces, so the bold glyphs carry on where the regular ones end.
    penX_ = penY_ = rowHeight_ = 1;
    if (!Bake(*regular_, false, error) || !Bake(*bold_, true, error)) {
        pixels_.clear();
        glyphs_.clear();
        return false;
    }
    // A failed write is only logged: the atlas in memory is complete either way.
    if (!cache.empty()) Keep(cache, key);
    ++version_;
    return true;
}

// Decode writes to the glyphs and pixels only after its last check, so a refused cache leaves both
// empty for the bake that follows.
bool FontAtlas::Restore(const std::filesystem::path& cache, uint64_t key) {
    std::string bytes;
    const FileResult read = ReadWholeFile(cache, bytes, kCacheMaxBytes);
    // No file yet is the first start: nothing to say.
    if (!read) {
        if (read.err != ENOENT) Log::Info(kCacheUnused + read.Describe());
        return false;
    }
    std::string why;
    if (!FontCache::Decode(bytes, key, 2 * Repertoire().size(), glyphs_, pixels_, why)) {
        Log::Info(kCacheUnused + why);
        return false;
    }
    return true;
}

void FontAtlas::Keep(const std::filesystem::path& cache, uint64_t key) const {
    const FileResult written = ReplaceFileDurably(cache, FontCache::Encode(key, glyphs_, pixels_));
    if (!written) Log::Info(kCacheUnwritten + written.Describe());
}

bool FontAtlas::Bake(Face& face, bool bold, std::string& error) {
    constexpr unsigned char kOnEdge = 128;
    // The value falls by 128 / 5 = 25.6 per texel, so it goes from 128 on the edge to 0 five
    // texels outside, just where the padding ends.
    constexpr float kPixelDistScale = 128.0f / kSpread;
    for (char32_t cp : Repertoire()) {
        Glyph g;
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(cp), &adv, &lsb);
        g.advance = static_cast<float>(adv) * face.scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&face.info, face.scale, static_cast<int>(cp), kSpread, kOnEdge,
                                  kPixelDistScale, &w, &h, &xoff, &yoff);
        // A glyph without an outline, such as the space, has no field. It keeps an empty rectangle
        // but is still stored for its advance.
        if (sdf) {
            // Glyphs fill rows from left to right with one empty texel between them. With the pen
            // at 1000, a glyph 30 wide would need 1031 of the 1024 texels, so it opens a new row
            // below the tallest glyph of this one.
            if (penX_ + w + 1 > kAtlasSide) {
                penX_ = 1;
                penY_ += rowHeight_ + 1;
                rowHeight_ = 0;
            }
            if (penY_ + h + 1 > kAtlasSide) {
                stbtt_FreeSDF(sdf, nullptr);
                error = "the font atlas is full";
                return false;
            }
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // The field is packed w bytes to a row, while a row of the atlas is kAtlasSide
                    // bytes.
                    pixels_[static_cast<size_t>(penY_ + y) * kAtlasSide +
                            static_cast<size_t>(penX_ + x)] = sdf[y * w + x];
                }
            }
            stbtt_FreeSDF(sdf, nullptr);
            g.x = penX_;
            g.y = penY_;
            g.width = w;
            g.height = h;
            g.offsetX = static_cast<float>(xoff);
            g.offsetY = static_cast<float>(yoff);
            penX_ += w + 1;
            rowHeight_ = std::max(rowHeight_, h);
        }
        glyphs_[Key(cp, bold)] = g;
    }
    return true;
}

// Falls back to the same face's '?', then to an empty glyph when nothing is loaded. The reference
// may point into the glyph map, so it must not be kept across another Load.
const Glyph& FontAtlas::Find(char32_t cp, bool bold) const {
    auto it = glyphs_.find(Key(cp, bold));
    if (it != glyphs_.end()) return it->second;
    it = glyphs_.find(Key(U'?', bold));
    static const Glyph none;
    return it != glyphs_.end() ? it->second : none;
}

// Asks the parsed font rather than the atlas, and gives 0 before that face has been read.
float FontAtlas::Kerning(char32_t left, char32_t right, bool bold) const {
    const Face* f = bold ? bold_.get() : regular_.get();
    if (!f) return 0.0f;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&f->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           f->scale;
}

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The lead byte's high bits give the length: 0xE2 >> 4 is 14, so three bytes. A stray
        // continuation byte matches none of the patterns and gets 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > n) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The shift leaves just the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two,
        // three or four bytes. E2 82 AC starts as 2, grows to 0x82 and ends as 0x20AC, the euro
        // sign.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((s[i + static_cast<size_t>(k)] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips the lead byte alone, so a good character right after it is not lost: C3 41
            // reads as U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace bv::client
