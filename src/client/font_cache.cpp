/*
 * Turns a baked atlas into one string of bytes and back. The layout is a marker, the key, the
 * glyph count, the row count, the glyph records, the texel rows and a closing checksum. Encode and
 * Decode must agree on the order and width of these fields. KeyOf ties the bytes to the fonts and
 * bake settings, so that Decode can refuse an atlas made from others.
 */
#include "client/font_cache.h"

#include <algorithm>
#include <cstring>

#include "platform/core/hash.h"

namespace bv::client {
namespace {

constexpr std::string_view kMagic = "BVFONT1\n";
// A code point (with the bold bit above it), the rectangle and the three metrics.
constexpr size_t kGlyphBytes = 8 + 4 * 4 + 3 * 4;

// Copies the value's bytes in the machine's own order. The width written is that of T, which is
// why callers cast sizes and ints to fixed-width types.
template <class T>
void Put(std::string& out, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.append(raw, sizeof(T));
}

/// Reads the file front to back; every read past the end fails the whole read.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    bool Get(T& value) {
        // at_ never passes the end, so the subtraction cannot wrap.
        if (bytes_.size() - at_ < sizeof(T)) return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    std::string_view Take(size_t n) {
        if (bytes_.size() - at_ < n) return {};
        const std::string_view part = bytes_.substr(at_, n);
        at_ += n;
        return part;
    }
    size_t Left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

}  // namespace

uint64_t FontCache::KeyOf(std::string_view regular, std::string_view bold, size_t glyphs) {
    std::string settings;
    Put(settings, FontAtlas::kBakeSize);
    Put(settings, FontAtlas::kSpread);
    Put(settings, FontAtlas::kAtlasSide);
    Put(settings, static_cast<uint64_t>(glyphs));
    // The chained hash runs over both fonts in a row; the first one's size marks where it ends and
    // the second begins.
    Put(settings, static_cast<uint64_t>(regular.size()));
    return Fnv1a(settings, Fnv1a(bold, Fnv1a(regular)));
}

std::string FontCache::Encode(uint64_t key, const std::unordered_map<uint64_t, Glyph>& glyphs,
                              const std::vector<uint8_t>& pixels) {
    // Only the rows glyphs stand in: the rest of the atlas is empty.
    int rows = 0;
    // A glyph at y 900 with height 40 makes 941 rows, counting the empty one below it.
    for (const auto& [code, g] : glyphs) rows = std::max(rows, g.y + g.height + 1);
    rows = std::min(rows, FontAtlas::kAtlasSide);
    std::string out(kMagic);
    Put(out, key);
    Put(out, static_cast<uint32_t>(glyphs.size()));
    Put(out, static_cast<uint32_t>(rows));
    for (const auto& [code, g] : glyphs) {
        Put(out, code);
        for (int v : {g.x, g.y, g.width, g.height}) Put(out, static_cast<int32_t>(v));
        for (float v : {g.offsetX, g.offsetY, g.advance}) Put(out, v);
    }
    out.append(reinterpret_cast<const char*>(pixels.data()),
               static_cast<size_t>(rows) * FontAtlas::kAtlasSide);
    // The sum is computed before Put appends it, so it covers all the bytes in front of it.
    Put(out, Fnv1a(out));
    return out;
}

// Checks everything before touching glyphs or pixels; a refusal sets only why.
bool FontCache::Decode(std::string_view bytes, uint64_t key, size_t glyphCount,
                       std::unordered_map<uint64_t, Glyph>& glyphs, std::vector<uint8_t>& pixels,
                       std::string& why) {
    constexpr int kSide = FontAtlas::kAtlasSide;
    // The minimum length also keeps the size subtractions below from wrapping.
    if (bytes.size() < kMagic.size() + sizeof(uint64_t) ||
        bytes.substr(0, kMagic.size()) != kMagic) {
        why = "it is not a font atlas";
        return false;
    }
    uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
    if (Fnv1a(bytes.substr(0, bytes.size() - sizeof sum)) != sum) {
        why = "it is damaged";
        return false;
    }
    Reader in(bytes.substr(kMagic.size(), bytes.size() - kMagic.size() - sizeof sum));
    uint64_t madeFor = 0;
    uint32_t count = 0, rows = 0;
    if (!in.Get(madeFor) || !in.Get(count) || !in.Get(rows)) {
        why = "it is cut short";
        return false;
    }
    if (madeFor != key || count != glyphCount) {
        why = "it was made from other fonts or settings";
        return false;
    }
    // The size must match exactly, so the unchecked reads below cannot run short. With 416 glyphs
    // and 300 rows, 416 * 36 + 300 * 1024 = 322176 bytes must be left.
    if (rows > static_cast<uint32_t>(kSide) ||
        in.Left() != static_cast<size_t>(count) * kGlyphBytes + static_cast<size_t>(rows) * kSide) {
        why = "its size does not match what it holds";
        return false;
    }
    std::unordered_map<uint64_t, Glyph> read;
    read.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t code = 0;
        int32_t rect[4] = {};
        Glyph g;
        in.Get(code);
        for (int32_t& v : rect) in.Get(v);
        in.Get(g.offsetX);
        in.Get(g.offsetY);
        in.Get(g.advance);
        g.x = rect[0];
        g.y = rect[1];
        g.width = rect[2];
        g.height = rect[3];
        // Subtracting the size from the limit avoids the overflow that adding it to the position
        // could cause. With 300 rows, a glyph at y 290 and 20 high fails, as 290 is more than 280.
        const bool inside = g.x >= 0 && g.y >= 0 && g.width >= 0 && g.height >= 0 &&
                            g.x <= kSide - g.width && g.y <= static_cast<int>(rows) - g.height;
        if (!inside || !read.emplace(code, g).second) {
            why = "a glyph lies outside the atlas or twice in it";
            return false;
        }
    }
    const std::string_view rowBytes = in.Take(static_cast<size_t>(rows) * kSide);
    // Rows that were not stored come back as zeros, giving the full square again.
    pixels.assign(static_cast<size_t>(kSide) * kSide, 0);
    std::memcpy(pixels.data(), rowBytes.data(), rowBytes.size());
    glyphs = std::move(read);
    return true;
}

}  // namespace bv::client
