#pragma once
// The colours a face of a skyline box shows: what the pieces under it look like from that
// side.

#include <cstdint>
#include <vector>

#include "client/lod/mesh_triangles.h"
#include "platform/math/bounds.h"

namespace bv::client::lod {

/// What a face of a box shows: the colour at its foot and at its top, and over all of it.
struct Seen {
    Color low, high, mean;
};

/// What `tris` look like from outside `bounds` looking along `axis` (from its high end
/// when `fromHigh`): the nearest face turned to the viewer at a grid of points across `u`
/// and up `v`, averaged over the lower and the upper half of the grid; where nothing is
/// seen, the mean of the faces turned that way, by area (none: `fallback`).
Seen SeenFrom(const Triangles& mesh, const std::vector<uint32_t>& tris, const Bounds& bounds,
              int axis, bool fromHigh, int u, int v, Color fallback);

}  // namespace bv::client::lod
