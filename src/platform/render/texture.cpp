/*
 * Stores an image as rows of four-byte RGBA pixels, or just a size for a render texture, which has
 * no pixel buffer here. Constructors replace an out-of-range size and log it, so pixel offsets
 * always refer to a buffer of matching length. Fill and SetPixels32 raise version_ when they
 * replace the content.
 */
#include "platform/render/texture.h"

#include <string>

#include "platform/core/log.h"

namespace bv {
namespace {

constexpr std::string_view kBadSize = "Texture: size out of range, made 1x1: ";
constexpr std::string_view kBadPixels = "Texture: pixel data does not match the size: ";

bool ValidSize(int w, int h) {
    return w >= 1 && h >= 1 && w <= Texture::kMaxSide && h <= Texture::kMaxSide;
}

// Adding 0.5 rounds to the nearest byte instead of truncating: 0.5 becomes 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(mathf::Clamp01(v) * 255.0f + 0.5f); }

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

Texture::Texture(int width, int height, Color fill) {
    if (ValidSize(width, height)) {
        width_ = width;
        height_ = height;
    } else {
        // The size members keep their defaults, and the buffer below is sized from them, not from
        // the arguments.
        Log::Error(std::string(kBadSize) + SizeText(width, height));
    }
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    Fill(fill);
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) : Texture(width, height) {
    // The delegated constructor has already checked the size, so a difference here means it was
    // refused. A 2x2 image needs exactly 16 bytes.
    if (width_ == width && height_ == height && rgba.size() == pixels_.size()) {
        pixels_ = std::move(rgba);
        return;
    }
    // A refused size was logged by the delegated constructor; this reports only a wrong byte
    // count.
    if (width_ == width && height_ == height) {
        Log::Error(std::string(kBadPixels) + SizeText(width, height) + " with " +
                   std::to_string(rgba.size()) + " bytes");
    }
    Fill(Color::White());
}

Texture::Texture(int width, int height, RenderTarget) {
    if (ValidSize(width, height)) {
        width_ = width;
        height_ = height;
    } else {
        Log::Error(std::string(kBadSize) + SizeText(width, height));
    }
    // With this flag set, pixel writes are ignored and reads return the clear colour, so the empty
    // buffer is never indexed.
    renderTexture_ = true;
    wrap_ = WrapMode::Clamp;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color fill) {
    return std::make_shared<Texture>(width, height, fill);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

std::shared_ptr<Texture> Texture::CreateRenderTexture(int width, int height) {
    return std::shared_ptr<Texture>(new Texture(width, height, RenderTarget{}));
}

void Texture::SetPixel(int x, int y, Color c) {
    if (renderTexture_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Widened before multiplying so large sizes cannot overflow int. In a texture 4 wide, pixel
    // (1, 2) starts at byte 36.
    size_t o = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    pixels_[o] = ToByte(c.r);
    pixels_[o + 1] = ToByte(c.g);
    pixels_[o + 2] = ToByte(c.b);
    pixels_[o + 3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    if (renderTexture_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    size_t o = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Color::Rgb8(pixels_[o], pixels_[o + 1], pixels_[o + 2], pixels_[o + 3]);
}

void Texture::Fill(Color c) {
    if (renderTexture_) return;
    const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        for (int k = 0; k < 4; ++k) pixels_[i + static_cast<size_t>(k)] = px[k];
    }
    ++version_;
}

bool Texture::SetPixels32(std::vector<uint8_t> rgba) {
    // On a mismatch the old pixels and version_ stay untouched. A render texture is refused
    // whatever the byte count.
    if (renderTexture_ || rgba.size() != pixels_.size()) {
        Log::Error(std::string(kBadPixels) + SizeText(width_, height_) + " with " +
                   std::to_string(rgba.size()) + " bytes");
        return false;
    }
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

}  // namespace bv
