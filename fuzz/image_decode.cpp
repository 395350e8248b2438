// Banner bytes come from any server the feed names; the decoder must turn every input into
// either a sane picture or an error text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/render/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bv::Bitmap image;
    const std::string error = bv::DecodeImage({data, size}, image);
    if (error.empty()) {
        if (image.Empty() || image.width > bv::kMaxImageSide || image.height > bv::kMaxImageSide ||
            image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
            std::abort();
        }
    } else if (!image.pixels.empty()) {
        std::abort();
    }
    return 0;
}
