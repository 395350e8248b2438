/*
 * Encodes RGBA8 pixels as PNG bytes with stb_image_write and, on request, puts them on disk. The
 * encoder passes its output piece by piece to a callback that appends to one vector. An empty
 * vector means failure, which the file-writing function turns into an error text.
 */
#include "platform/render/bitmap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace bv {
namespace {

constexpr const char* kErrorEncodeInvalid = "PNG encode failed: invalid image";
constexpr const char* kErrorWrite = "PNG write failed: ";

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePngBytes(const Bitmap& image) {
    std::vector<uint8_t> png;
    // The encoder gets a pointer and no length, so the buffer must match the dimensions exactly or
    // it could read past the end: a 2 by 3 picture needs 24 bytes.
    if (image.Empty() ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        return png;
    }
    if (!stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, 4,
                                image.pixels.data(), image.width * 4)) {
        png.clear();
    }
    return png;
}

std::string EncodePng(const Bitmap& image, const std::filesystem::path& path) {
    const std::vector<uint8_t> png = EncodePngBytes(image);
    if (png.empty()) return kErrorEncodeInvalid;

    // Written beside the target and renamed over it, so a crash or a full disk never leaves
    // a truncated picture under the real name.
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        // Closing flushes buffered bytes, so a late write error shows in the stream state tested
        // next. A failed open ends up there too.
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return std::string(kErrorWrite) + path.string();
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return std::string(kErrorWrite) + path.string() + " (" + ec.message() + ")";
    }
    return {};
}

}  // namespace bv
