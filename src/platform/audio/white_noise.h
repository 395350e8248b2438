#pragma once
// White noise for sounds made from numbers: a xorshift generator, the same sequence from
// the same seed on every run and compiler.

#include <cstdint>

namespace bv {

struct WhiteNoise {
    uint32_t state;
    /// The next value, in -1..1.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

}  // namespace bv
