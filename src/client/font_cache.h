#pragma once
// The font atlas as baked once, kept in the data folder: baking every glyph's distance field
// takes a tenth of a second of CPU, which on two cores holds up the first picture. The file
// names the font files' bytes and the baking settings it was made from; a file that does not
// match them exactly, or is damaged in any way, is not used (the atlas is baked anew and the
// file replaced).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/font_atlas.h"

namespace bv::client {

class FontCache {
public:
    /// What a file must have been made from to be used: both faces' bytes and how they are
    /// baked (size, spread, atlas side, the glyphs baked).
    static uint64_t KeyOf(std::string_view regular, std::string_view bold, size_t glyphs);

    /// The atlas as a file's bytes: the key, the glyphs, the atlas rows in use, a checksum.
    static std::string Encode(uint64_t key, const std::unordered_map<uint64_t, Glyph>& glyphs,
                              const std::vector<uint8_t>& pixels);
    /// Reads `bytes` back into `glyphs` and `pixels` (kAtlasSide square) when they hold an
    /// atlas of `key` with `glyphCount` glyphs, each inside the atlas; otherwise says why in
    /// `why` and leaves both as they were.
    static bool Decode(std::string_view bytes, uint64_t key, size_t glyphCount,
                       std::unordered_map<uint64_t, Glyph>& glyphs, std::vector<uint8_t>& pixels,
                       std::string& why);
};

}  // namespace bv::client
