#pragma once
// The pieces of a mesh a skyline is made from: triangles joined by shared corners (a box,
// a slab, a cone), each piece inside one material run.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "client/lod/mesh_triangles.h"
#include "platform/math/bounds.h"
#include "platform/render/far_copy_settings.h"

namespace bv::client::lod {

/// Pieces no wider than this many cells are merged into their cell's boxes; wider ones are
/// few triangles each and are kept.
inline constexpr float kDetailCells = 2.0f;

struct Piece {
    uint32_t run = 0;
    Bounds bounds;
    std::vector<uint32_t> tris;  // first indices

    /// Small enough to go into a box of cells `cell` metres wide.
    bool Detail(float cell, const FarCopySettings& s) const {
        const Vector3 size = bounds.Size();
        return std::max(size.x, size.z) <= std::min(kDetailCells * cell, s.keepWiderThan);
    }
    bool Flat(const FarCopySettings& s) const { return bounds.Size().y < s.flatHeight; }
};

/// The pieces of `mesh`, in the order of their first triangles.
std::vector<Piece> PiecesOf(const Mesh& mesh, const Triangles& tri);

}  // namespace bv::client::lod
