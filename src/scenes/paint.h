#pragma once
// Painting the game's procedural pictures pixel by pixel: colour blends and an RGBA8 buffer
// with rows from the top down, as textures take them.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace bv::scenes::paint {

/// `a` to `b` as `t` goes 0 to 1 (clamped), alpha included.
inline Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

/// The colour at `t` (0 to 1) along evenly spaced `stops`.
template <size_t N>
Color Along(const Color (&stops)[N], float t) {
    float f = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(N - 1);
    size_t i = std::min(static_cast<size_t>(f), N - 2);
    return Mix(stops[i], stops[i + 1], f - static_cast<float>(i));
}

class Pixels {
public:
    /// Starts clear (every byte 0).
    Pixels(int width, int height)
        : width_(width), height_(height), rgba_(static_cast<size_t>(width * height) * 4) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Out-of-range pixels are left alone.
    void Set(int x, int y, Color c) { FillRect(x, y, x + 1, y + 1, c); }
    /// Fills the rectangle from (x0, y0) up to but not including (x1, y1), clipped.
    void FillRect(int x0, int y0, int x1, int y1, Color c) {
        const uint8_t bytes[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        x0 = std::max(x0, 0), x1 = std::min(x1, width_);
        for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
            for (int x = x0; x < x1; ++x) {
                std::copy_n(bytes, 4, &rgba_[static_cast<size_t>((y * width_ + x) * 4)]);
            }
        }
    }
    std::shared_ptr<Texture> ToTexture(WrapMode wrap = WrapMode::Clamp) {
        auto t = Texture::FromPixels(width_, height_, std::move(rgba_));
        t->SetWrap(wrap);
        return t;
    }

private:
    static uint8_t Byte(float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    int width_;
    int height_;
    std::vector<uint8_t> rgba_;
};

}  // namespace bv::scenes::paint
