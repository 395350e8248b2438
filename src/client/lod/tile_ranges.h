#pragma once
// A mesh in tiles drawn tile by tile: each tile from the copy chosen for it, neighbours
// drawn from one copy joined into one range per material run.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "client/lod/mesh_range.h"
#include "client/lod/tiled_mesh.h"
#include "platform/math/bounds.h"

namespace bv::client::lod {

/// How a tile is to be drawn: from which copy (none: left out), or not at all because it
/// holds nothing (it neither starts nor ends a range).
struct TileChoice {
    const TiledMesh* copy = nullptr;
    float sqrDistance = 0.0f;
    bool empty = false;
    float sqrMiddleDistance = 0.0f;
};

/// The choice of `copy` for a tile covering `box` (world) seen from `eye`.
inline TileChoice ChooseTile(const TiledMesh* copy, const Bounds& box, Vector3 eye) {
    return {copy, box.SqrDistance(eye), false, (box.Center() - eye).SqrMagnitude()};
}

/// Out-of-view tiles with no more triangles than this between two ranges of one copy are
/// drawn with them: a triangle outside the view costs a software driver far less than a
/// draw call does.
inline constexpr uint32_t kGapTriangles = 400;

/// Appends the tiles `choose` picks a copy for, joining neighbours drawn from the same copy
/// into one range per run.
template <class Choose>
void AppendTiles(int tiles, const Choose& choose, std::vector<MeshRange>& out) {
    const TiledMesh* current = nullptr;
    int from = 0, to = 0;
    float nearest = 0.0f, middle = 0.0f;
    const auto close = [&] {
        if (!current) return;
        for (size_t r = 0; r < current->Runs(); ++r) {
            const uint32_t start = current->Start(r, from), end = current->Start(r, to);
            if (end > start)
                out.push_back({&current->mesh, r, start, end - start, nearest, middle});
        }
    };
    const auto gap = [&](int until) {
        uint32_t indices = 0;
        for (size_t r = 0; r < current->Runs(); ++r)
            indices += current->Start(r, until) - current->Start(r, to);
        return indices / 3;
    };
    for (int t = 0; t < tiles; ++t) {
        const TileChoice c = choose(t);
        if (c.empty || !c.copy) continue;
        if (c.copy == current && gap(t) <= kGapTriangles) {
            nearest = std::min(nearest, c.sqrDistance);
            middle = std::min(middle, c.sqrMiddleDistance);
        } else {
            close();
            current = c.copy;
            from = t;
            nearest = c.sqrDistance;
            middle = c.sqrMiddleDistance;
        }
        to = t + 1;
    }
    close();
}

}  // namespace bv::client::lod
