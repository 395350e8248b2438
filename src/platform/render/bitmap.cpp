#include "platform/render/bitmap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

// Banner feeds serve PNG and JPEG; every other decoder stays compiled out so that it cannot
// be reached by bytes from the network.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
// The JPEG decoder reads Huffman tables that a corrupt file never defined; from unzeroed
// memory that is a read at a random address (found by fuzz/image_decode). Zeroed, an
// undefined table decodes as an empty one and the file fails cleanly.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(pointer, size) std::realloc(pointer, size)
#define STBI_FREE(pointer) std::free(pointer)
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace bv {
namespace {

constexpr const char* kErrorNoBytes = "Image decode failed: no data";
constexpr const char* kErrorTooLarge = "Image decode failed: picture too large";
constexpr const char* kErrorDecode = "Image decode failed: ";
constexpr const char* kErrorTruncated = "Image decode failed: truncated PNG chunk";
constexpr const char* kErrorEncodeInvalid = "PNG encode failed: invalid image";
constexpr const char* kErrorWrite = "PNG write failed: ";

static_assert(STBI_MAX_DIMENSIONS == kMaxImageSide);

// stb sizes its buffer for compressed data from each chunk's declared length before it
// reads the chunk, so a few hundred hostile bytes can make it ask for gigabytes. A PNG whose
// chunks claim more bytes than the file holds is refused before stb sees it.
bool PngChunksFit(std::span<const uint8_t> bytes) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return true;
    size_t pos = 8;
    // Any chunk whose length and type can be read must fit whole (length, type, data and
    // checksum); stb acts on the length as soon as it has read those eight bytes.
    while (bytes.size() - pos >= 8) {
        const uint32_t length = (uint32_t{bytes[pos]} << 24) | (uint32_t{bytes[pos + 1]} << 16) |
                                (uint32_t{bytes[pos + 2]} << 8) | uint32_t{bytes[pos + 3]};
        if (uint64_t{length} + 12 > bytes.size() - pos) return false;
        const bool end = std::memcmp(bytes.data() + pos + 4, "IEND", 4) == 0;
        pos += 12 + size_t{length};
        if (end) break;
    }
    return true;
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::string DecodeImage(std::span<const uint8_t> bytes, Bitmap& out) {
    out = Bitmap{};
    if (bytes.empty()) return kErrorNoBytes;
    // stb takes an int length; anything that long is no banner.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return kErrorTooLarge;
    const int length = static_cast<int>(bytes.size());
    if (!PngChunksFit(bytes)) return kErrorTruncated;

    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        return std::string(kErrorDecode) + stbi_failure_reason();
    }
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<size_t>(width) * static_cast<size_t>(height) > kMaxImagePixels) {
        return kErrorTooLarge;
    }

    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!decoded) return std::string(kErrorDecode) + stbi_failure_reason();
    out.width = width;
    out.height = height;
    out.pixels.assign(decoded, decoded + static_cast<size_t>(width) * height * 4);
    stbi_image_free(decoded);
    return {};
}

std::vector<uint8_t> EncodePngBytes(const Bitmap& image) {
    std::vector<uint8_t> png;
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
