#include "platform/render/image_decode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <jpeglib.h>
#include <png.h>

namespace bv {
namespace {

constexpr std::string_view kErrorPrefix = "Image decode failed: ";
constexpr std::string_view kErrorNoBytes = "no data";
constexpr std::string_view kErrorTooLarge = "picture too large";
constexpr std::string_view kErrorFormat = "not a PNG or JPEG picture";
constexpr std::string_view kErrorTooManyScans = "too many JPEG scans";

// A progressive JPEG may hold any number of scans, each a full pass over the picture: a few
// kilobytes can keep a decoder busy for minutes. Real encoders write about ten.
constexpr int kMaxJpegScans = 100;
// libjpeg's own working memory beyond the picture (Huffman tables, coefficient buffers).
constexpr long kMaxJpegWorkBytes = 256L << 20;

std::string Failed(std::string_view why) {
    std::string out(kErrorPrefix);
    out += why;
    return out;
}

bool SizeAccepted(size_t width, size_t height) {
    return width > 0 && height > 0 && width <= static_cast<size_t>(kMaxImageSide) &&
           height <= static_cast<size_t>(kMaxImageSide) && width * height <= kMaxImagePixels;
}

bool IsPng(std::span<const uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool IsJpeg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

std::string DecodePng(std::span<const uint8_t> bytes, Bitmap& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return Failed(image.message);
    }
    if (!SizeAccepted(image.width, image.height)) {
        png_image_free(&image);
        return Failed(kErrorTooLarge);
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::string error = Failed(image.message);
        png_image_free(&image);
        return error;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return {};
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// to the decoding function with the message kept here.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->manager.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings go nowhere: libjpeg would print them to stderr.
void JpegQuiet(j_common_ptr) {}

void JpegProgress(j_common_ptr info) {
    if (!info->is_decompressor) return;
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "%s", kErrorTooManyScans.data());
        std::longjmp(errors->jump, 1);
    }
}

// No object with a destructor lives in this frame between setjmp and the jumps into it, so
// leaving by longjmp skips nothing; the pixels belong to the caller.
bool DecodeJpegInto(std::span<const uint8_t> bytes, Bitmap& out, JpegErrors& errors,
                    bool& tooLarge) {
    jpeg_decompress_struct info{};
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFail;
    errors.manager.output_message = JpegQuiet;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJpegWorkBytes;
    progress.progress_monitor = JpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!SizeAccepted(info.image_width, info.image_height)) {
        tooLarge = true;
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t row = static_cast<size_t>(info.output_width) * 4;
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.pixels.resize(row * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW line = out.pixels.data() + row * info.output_scanline;
        jpeg_read_scanlines(&info, &line, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::string DecodeJpeg(std::span<const uint8_t> bytes, Bitmap& out) {
    JpegErrors errors{};
    bool tooLarge = false;
    if (DecodeJpegInto(bytes, out, errors, tooLarge)) return {};
    out = Bitmap{};
    return Failed(tooLarge ? kErrorTooLarge : std::string_view(errors.message));
}

}  // namespace

std::string DecodeImage(std::span<const uint8_t> bytes, Bitmap& out) {
    out = Bitmap{};
    if (bytes.empty()) return Failed(kErrorNoBytes);
    std::string error;
    if (IsPng(bytes)) {
        error = DecodePng(bytes, out);
    } else if (IsJpeg(bytes)) {
        error = DecodeJpeg(bytes, out);
    } else {
        error = Failed(kErrorFormat);
    }
    if (!error.empty()) out = Bitmap{};
    return error;
}

}  // namespace bv
