#pragma once
// Pictures from outside (downloaded banners, the banner cache folder) into plain pixels.
// Such bytes may have been made to break a decoder, so only PNG and JPEG are read, by
// Debian's libpng and libjpeg-turbo (fuzzed without end upstream), and the size a header
// claims is checked before any pixel memory is taken.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/render/bitmap.h"

namespace bv {

/// Largest picture we accept from outside (pixels, either side, and in all). A banner is a
/// few hundred pixels wide; the caps keep a hostile header from asking for gigabytes.
inline constexpr int kMaxImageSide = 8192;
inline constexpr size_t kMaxImagePixels = size_t{4096} * 4096;

/// Decodes PNG or JPEG bytes into `out` (RGBA8, whatever the file's channel count).
/// Returns an empty string on success, else a readable error text starting with
/// "Image decode failed: "; `out` is then left empty. Safe to call from any thread.
std::string DecodeImage(std::span<const uint8_t> bytes, Bitmap& out);

}  // namespace bv
