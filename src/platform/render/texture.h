#pragma once
// A picture the renderer samples: RGBA8 pixels, rows from the top down. Held by
// shared_ptr, because materials, UI images and the web cache share one texture. Every
// change to the pixels bumps the version, which tells the client to upload it again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace bv {

enum class FilterMode : uint8_t { Point, Bilinear };
enum class WrapMode : uint8_t { Repeat, Clamp };

class Texture {
public:
    /// Largest side accepted; bigger asks are refused with an error in the log.
    static constexpr int kMaxSide = 8192;

    /// A blank texture of this size filled with `fill`. Sizes outside 1..kMaxSide are
    /// logged and the texture is made 1x1.
    Texture(int width, int height, Color fill = Color::Clear());
    /// Takes `rgba` (width * height * 4 bytes). A wrong byte count is logged and the
    /// texture is left blank white at the asked size, so a caller still gets a usable one.
    Texture(int width, int height, std::vector<uint8_t> rgba);

    static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::Clear());
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
    /// A target the client draws into (the minimap); it keeps no pixels of its own here.
    static std::shared_ptr<Texture> CreateRenderTexture(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsRenderTexture() const { return renderTexture_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    /// Bumped by every pixel change; the client compares it with what it uploaded.
    uint64_t Version() const { return version_; }

    /// Out-of-range coordinates are ignored (reads give clear).
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    /// Replaces all pixels; a wrong byte count is logged and nothing changes.
    bool SetPixels32(std::vector<uint8_t> rgba);
    /// Call after a batch of SetPixel, as the pixels only count as changed once applied.
    void Apply() { ++version_; }

    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode f) { filter_ = f; }
    WrapMode Wrap() const { return wrap_; }
    void SetWrap(WrapMode w) { wrap_ = w; }
    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

private:
    struct RenderTarget {};
    Texture(int width, int height, RenderTarget);

    int width_ = 1;
    int height_ = 1;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    bool renderTexture_ = false;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Repeat;
    std::string name_;
};

}  // namespace bv
