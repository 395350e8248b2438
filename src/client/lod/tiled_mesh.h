#pragma once
// A mesh with its triangles sorted by tile, so that a run of neighbouring tiles is one
// index range to draw.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/lod/tile_grid.h"
#include "platform/render/mesh.h"

namespace bv::client {

/// The triangles of a mesh sorted by the tile of `grid` their middle lies over, tile by
/// tile, inside each material run: a run of consecutive tiles is a run of consecutive
/// indices. Inside a tile the higher triangles come first (a thin layer before the surface
/// it lies on, that surface before the ground). Drawn whole it is the picture of the mesh
/// it was made from.
struct TiledMesh {
    std::shared_ptr<Mesh> mesh;
    TileGrid grid;
    /// Run r's part of tile t starts at index first[r * (tiles + 1) + t] and ends where the
    /// next tile's part starts.
    std::vector<uint32_t> first;
    /// What each tile's triangles span (empty tiles: a box at the tile's middle, no height).
    std::vector<Bounds> bounds;
    std::vector<bool> empty;

    static std::shared_ptr<const TiledMesh> Of(const Mesh& mesh, const TileGrid& grid);
    /// A copy that is not cut into tiles: one tile holding all of it.
    static std::shared_ptr<const TiledMesh> OneTile(std::shared_ptr<Mesh> mesh);
    size_t Runs() const { return mesh->SubMeshes().size(); }
    uint32_t Start(size_t run, int tile) const {
        return first[run * static_cast<size_t>(grid.Count() + 1) + static_cast<size_t>(tile)];
    }
};

}  // namespace bv::client
