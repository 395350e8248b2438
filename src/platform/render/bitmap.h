#pragma once
// A decoded picture in plain memory: what a downloaded banner or a screenshot becomes
// before the renderer turns it into a texture.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace bv {

/// RGBA8 pixels, 4 bytes per pixel, rows from the top of the picture down.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    /// Byte offset of pixel (x, y) in `pixels`.
    size_t Offset(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

/// Writes `image` as a PNG file at `path`, replacing any file there. Returns an empty string
/// on success, else an error text (nothing half-written is left behind).
std::string EncodePng(const Bitmap& image, const std::filesystem::path& path);

/// The PNG file's bytes in memory (empty on an invalid image).
std::vector<uint8_t> EncodePngBytes(const Bitmap& image);

}  // namespace bv
