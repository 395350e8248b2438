#pragma once
// The levels of far copies: past which distance each is drawn, and how coarse it is.

namespace bv::client::lod {

// Past these distances the copies with these cells are drawn. The clustered copies keep
// two to four pixels of error on a 720-pixel-high view; past 1800 m a box is a handful
// of pixels and the fog has begun to swallow the detail, and a skyline box per cell reads
// the same. Things smaller than `smallest` (a pixel and a half there) are left out.
struct Level {
    float distance;
    float cell;
    bool skyline;
    float smallest;
};
inline constexpr int kLevelCount = 6;
inline constexpr Level kLevelTable[kLevelCount] = {
    {500.0f, 2.0f, false, 0.0f},  {900.0f, 4.0f, false, 0.0f},   {1400.0f, 8.0f, false, 0.0f},
    {1800.0f, 60.0f, true, 4.3f}, {2600.0f, 120.0f, true, 6.3f}, {3600.0f, 200.0f, true, 8.7f}};
/// The coarsest clustered level: tiles of a wide mesh near by that lie farther out still
/// use it.
inline constexpr int kLastClustered = 2;
static_assert(!kLevelTable[kLastClustered].skyline && kLevelTable[kLastClustered + 1].skyline);

/// The level for `distance`: -1 (the mesh itself) nearer than the first.
inline int LevelAt(float distance) {
    int level = -1;
    while (level + 1 < kLevelCount && distance >= kLevelTable[level + 1].distance) ++level;
    return level;
}

}  // namespace bv::client::lod
