/*
 * Shrinks RGBA8 pictures by averaging 2x2 blocks; MipChainBelow feeds HalveRgba its own last
 * result until one texel is left.
 */
#include "client/mip_chain.h"

#include <algorithm>

namespace bv::client {

// With an odd side above 1 the last column or row is not read: width 5 gives 2, made from columns
// 0 to 3.
MipLevel HalveRgba(const uint8_t* pixels, int width, int height) {
    MipLevel out;
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    // A side already one texel long is not halved: its one texel is taken twice.
    const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;
    const size_t row = static_cast<size_t>(width) * 4;
    uint8_t* to = out.pixels.data();
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* top = pixels + static_cast<size_t>(y * 2) * row;
        const uint8_t* bottom = top + dy * row;
        for (int x = 0; x < out.width; ++x) {
            const size_t left = static_cast<size_t>(x * 2) * 4, right = left + dx * 4;
            for (int c = 0; c < 4; ++c) {
                // Adding 2 rounds to nearest: 1, 2, 2 and 2 sum to 7 and give 2, where plain
                // division would give 1.
                const int sum =
                    top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c];
                *to++ = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

std::vector<MipLevel> MipChainBelow(const uint8_t* pixels, int width, int height) {
    std::vector<MipLevel> chain;
    // A 5x3 picture gives 2x1, then 1x1; a 1x1 picture gives an empty chain.
    while (width > 1 || height > 1) {
        chain.push_back(HalveRgba(pixels, width, height));
        pixels = chain.back().pixels.data();
        width = chain.back().width;
        height = chain.back().height;
    }
    return chain;
}

}  // namespace bv::client
