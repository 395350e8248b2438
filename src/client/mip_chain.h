#pragma once
// Mip levels of an RGBA8 picture, built on the CPU. Software GL builds them with a shader
// it compiles the first time a picture of a new shape is seen, which stalls that frame
// for tens of milliseconds; halving a small picture here costs microseconds.

#include <cstdint>
#include <vector>

namespace bv::client {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, rows packed
};

/// The level below a `width` x `height` RGBA8 picture: half its size in each direction
/// (rounded down, never below 1), each texel the rounded mean of the 2x2 texels above it
/// (of the 2 or 1 that exist where a side is already 1 texel long).
MipLevel HalveRgba(const uint8_t* pixels, int width, int height);

/// Every level below the picture, down to 1x1, as GL numbers them from level 1.
std::vector<MipLevel> MipChainBelow(const uint8_t* pixels, int width, int height);

}  // namespace bv::client
