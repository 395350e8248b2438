#include "client/lod/tiled_mesh.h"

#include <algorithm>

#include "client/lod/copy_geometry.h"

namespace bv::client {
namespace {

/// A triangle of a run and the tile it goes in.
struct Placed {
    int tile;
    float depth;  // minus the height (three times that of the middle)
    uint32_t at;  // the triangle's first index in the mesh
};

/// The triangles of the index range [start, end) of `mesh` by tile, each tile's highest
/// first; the tiles they fall in take in their corners.
void PlaceRun(const Mesh& mesh, uint32_t start, uint32_t end, TiledMesh& out,
              std::vector<Placed>& order) {
    const auto& p = mesh.Vertices();
    const auto& idx = mesh.Indices();
    order.clear();
    for (uint32_t i = start; i + 2 < end; i += 3) {
        const Vector3 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
        const Vector3 mid = (a + b + c) / 3.0f;
        const int t = out.grid.TileAt(mid.x, mid.z);
        order.push_back({t, -(a.y + b.y + c.y), i});
        Bounds& box = out.bounds[static_cast<size_t>(t)];
        if (out.empty[static_cast<size_t>(t)]) {
            box = {a, a};
            out.empty[static_cast<size_t>(t)] = false;
        }
        box.Encapsulate(a);
        box.Encapsulate(b);
        box.Encapsulate(c);
    }
    // Inside a tile the higher triangles go first: a thin layer before what it lies on,
    // what stands before what it hides, so that what lies under them fails the depth test
    // before it is shaded.
    std::stable_sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) {
        return a.tile != b.tile ? a.tile < b.tile : a.depth < b.depth;
    });
}

/// Appends the placed triangles of a run to `indices`, noting where each tile's part
/// starts; the run's range.
SubMesh WriteRun(const std::vector<uint32_t>& idx, const std::vector<Placed>& order, TiledMesh& out,
                 std::vector<uint32_t>& indices) {
    const auto runStart = static_cast<uint32_t>(indices.size());
    size_t k = 0;
    for (int t = 0; t < out.grid.Count(); ++t) {
        out.first.push_back(static_cast<uint32_t>(indices.size()));
        for (; k < order.size() && order[k].tile == t; ++k) {
            const uint32_t i = order[k].at;
            indices.insert(indices.end(), {idx[i], idx[i + 1], idx[i + 2]});
        }
    }
    out.first.push_back(static_cast<uint32_t>(indices.size()));
    return {runStart, static_cast<uint32_t>(indices.size()) - runStart};
}

/// Empty tiles lie at their middle, on the mesh's floor.
void PlaceEmptyTiles(float floor, TiledMesh& out) {
    for (int t = 0; t < out.grid.Count(); ++t) {
        if (!out.empty[static_cast<size_t>(t)]) continue;
        const Vector2 m = out.grid.Middle(t);
        const Vector3 middle{m.x, floor, m.y};
        out.bounds[static_cast<size_t>(t)] = {middle, middle};
    }
}

}  // namespace

std::shared_ptr<const TiledMesh> TiledMesh::Of(const Mesh& mesh, const TileGrid& grid) {
    auto out = std::make_shared<TiledMesh>();
    out->grid = grid;
    const auto tiles = static_cast<size_t>(grid.Count());
    out->bounds.assign(tiles, Bounds{});
    out->empty.assign(tiles, true);
    std::vector<uint32_t> indices;
    std::vector<SubMesh> runs;
    std::vector<Placed> order;
    lod::ForEachRun(mesh, [&](size_t, uint32_t start, uint32_t end) {
        PlaceRun(mesh, start, end, *out, order);
        runs.push_back(WriteRun(mesh.Indices(), order, *out, indices));
    });
    PlaceEmptyTiles(mesh.GetBounds().min.y, *out);
    out->mesh = lod::FarMesh(mesh.Name(), mesh.Vertices(), std::move(indices), mesh.Normals(),
                             mesh.Uvs(), mesh.Colors(), std::move(runs));
    return out;
}

std::shared_ptr<const TiledMesh> TiledMesh::OneTile(std::shared_ptr<Mesh> mesh) {
    auto out = std::make_shared<TiledMesh>();
    out->bounds.push_back(mesh->GetBounds());
    out->empty.push_back(mesh->Indices().empty());
    lod::ForEachRun(*mesh, [&](size_t, uint32_t start, uint32_t end) {
        out->first.insert(out->first.end(), {start, end});
    });
    out->mesh = std::move(mesh);
    return out;
}

}  // namespace bv::client
