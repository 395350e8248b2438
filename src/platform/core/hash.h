#pragma once
// FNV-1a over bytes: a quick, stable 64-bit fingerprint for cache keys and file checksums
// (not for anything an attacker picks).

#include <cstdint>
#include <string_view>

namespace bv {

constexpr uint64_t kFnv1aOffset = 14695981039346656037ull;

/// The hash of `bytes`, continuing from `h` (chain calls to hash several pieces as one).
constexpr uint64_t Fnv1a(std::string_view bytes, uint64_t h = kFnv1aOffset) {
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace bv
