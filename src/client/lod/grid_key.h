#pragma once
// A key of three whole numbers and a direction, for maps of grid cells, of clusters of
// vertices and of exact positions.

#include <cstdint>
#include <cstring>

namespace bv::client::lod {

struct GridKey {
    int64_t x, y, z;
    int normal;
    bool operator==(const GridKey&) const = default;
};

struct GridKeyHash {
    size_t operator()(const GridKey& k) const {
        uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(k.normal) + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};

/// A float's bits, to key maps by exact values.
inline int64_t Bits(float f) {
    f += 0.0f;  // -0 and +0 are the same place
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace bv::client::lod
