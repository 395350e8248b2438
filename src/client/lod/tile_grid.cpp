#include "client/lod/tile_grid.h"

#include <algorithm>
#include <cmath>

namespace bv::client {
namespace {

/// An index along a row of `n` cells for a position `v` cells in (off the row: its end).
int CellIndex(float v, int n) {
    if (!(v >= 0.0f)) return 0;
    return v >= static_cast<float>(n) ? n - 1 : static_cast<int>(v);
}

}  // namespace

TileGrid TileGrid::Over(const Bounds& bounds, float size) {
    TileGrid g;
    const Vector3 s = bounds.Size();
    const float step = std::max(size, 1e-3f);
    g.columns = std::max(1, static_cast<int>(std::lround(std::min(s.x / step, 1024.0f))));
    g.rows = std::max(1, static_cast<int>(std::lround(std::min(s.z / step, 1024.0f))));
    g.x0 = bounds.min.x;
    g.z0 = bounds.min.z;
    g.width = std::max(s.x / static_cast<float>(g.columns), 1e-3f);
    g.depth = std::max(s.z / static_cast<float>(g.rows), 1e-3f);
    return g;
}

int TileGrid::TileAt(float x, float z) const {
    const int row = CellIndex((z - z0) / depth, rows),
              column = CellIndex((x - x0) / width, columns);
    // Rows run back and forth, so a row ends next to where the next one starts.
    return row * columns + (row % 2 == 0 ? column : columns - 1 - column);
}

Bounds TileGrid::Square(int tile, const Bounds& b) const {
    const Vector2 m = Middle(tile);
    const float hw = width * 0.5f, hd = depth * 0.5f;
    Bounds out{
        {std::clamp(b.min.x, m.x - hw, m.x + hw), b.min.y, std::clamp(b.min.z, m.y - hd, m.y + hd)},
        {std::clamp(b.max.x, m.x - hw, m.x + hw), b.max.y,
         std::clamp(b.max.z, m.y - hd, m.y + hd)}};
    return out;
}

Vector2 TileGrid::Middle(int tile) const {
    const int row = tile / columns, along = tile % columns;
    const int column = row % 2 == 0 ? along : columns - 1 - along;
    return {x0 + (static_cast<float>(column) + 0.5f) * width,
            z0 + (static_cast<float>(row) + 0.5f) * depth};
}

}  // namespace bv::client
