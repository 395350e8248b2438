#pragma once
// The UI's fonts: DejaVu Sans and its bold face, every glyph the game's texts use baked
// once as a signed distance field into one atlas, so text stays sharp at any size and
// gets an outline for free. CPU only; the UI renderer uploads the pixels.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace bv::client {

struct Glyph {
    /// Atlas rectangle in texels.
    int x = 0, y = 0, width = 0, height = 0;
    /// Offset of the rectangle's top left from the pen on the baseline, and the advance,
    /// in pixels at the baked size.
    float offsetX = 0.0f, offsetY = 0.0f, advance = 0.0f;
};

class FontAtlas {
public:
    /// Height in pixels the glyphs are baked at; drawn sizes scale from it.
    static constexpr float kBakeSize = 32.0f;
    /// Distance-field spread in texels on each side of a glyph's edge.
    static constexpr int kSpread = 5;
    static constexpr int kAtlasSide = 1024;

    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Reads both faces and bakes the atlas, or takes it from `cache` when that file was
    /// baked from these faces (a missing, stale or damaged one is baked anew and replaced).
    /// On failure fills `error` (a missing font names the package that has it) and leaves
    /// the atlas empty.
    bool Load(const std::filesystem::path& regular, const std::filesystem::path& bold,
              std::string& error, const std::filesystem::path& cache = {});
    bool Loaded() const { return !pixels_.empty(); }
    /// Whether the last Load took the atlas from its cache file.
    bool FromCache() const { return fromCache_; }

    /// The glyph of a code point; characters outside the atlas read as '?'.
    const Glyph& Find(char32_t codepoint, bool bold) const;
    /// Extra advance between two characters, in pixels at the baked size.
    float Kerning(char32_t left, char32_t right, bool bold) const;
    /// Baseline to top of the tallest letters and to the bottom of descenders (negative),
    /// in pixels at the baked size.
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }

    /// One byte per texel: 128 on the edge, more inside.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    int Side() const { return kAtlasSide; }
    /// Bumped when the pixels change, so the renderer knows to upload them.
    int Version() const { return version_; }

private:
    struct Face;
    bool Bake(Face& face, bool bold, std::string& error);
    /// Takes the atlas from `cache` when it holds one baked from these faces.
    bool Restore(const std::filesystem::path& cache, uint64_t key);
    void Keep(const std::filesystem::path& cache, uint64_t key) const;

    std::unique_ptr<Face> regular_;
    std::unique_ptr<Face> bold_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> pixels_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    float ascent_ = 0.0f, descent_ = 0.0f;
    int version_ = 0;
    bool fromCache_ = false;
};

/// Decodes UTF-8 into code points; a broken sequence reads as U+FFFD and decoding goes on.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace bv::client
