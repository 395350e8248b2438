#pragma once
// Squares of ground over a mesh's x and z, for drawing a mesh that spreads wide part by
// part: near by, each part at the detail its own distance asks for, and none of those out
// of view.

#include "platform/math/bounds.h"
#include "platform/math/math.h"

namespace bv::client {

/// Squares about `size` metres on a side (stretched so that a whole number of them covers
/// the mesh).
struct TileGrid {
    float x0 = 0.0f, z0 = 0.0f;
    float width = 1.0f, depth = 1.0f;  // of one tile
    int columns = 1, rows = 1;

    static TileGrid Over(const Bounds& bounds, float size);
    int Count() const { return columns * rows; }
    /// The tile a point lies over (points off the grid: the nearest tile). Tiles are
    /// numbered row by row, every other row from its far end.
    int TileAt(float x, float z) const;
    /// The middle of a tile, (x, z).
    Vector2 Middle(int tile) const;
    /// The part of `b` over the tile's square.
    Bounds Square(int tile, const Bounds& b) const;
};

}  // namespace bv::client
