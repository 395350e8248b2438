#include "client/lod/top_down_copies.h"

#include "client/lod/tile_ranges.h"
#include "client/lod/upward_faces.h"

namespace bv::client {
namespace {

// A map draws from clustered copies whose cells are at most this many of its pixels wide.
constexpr float kCellsPerPixel = 1.5f;
// How upright a mesh must stand for its upward faces to look up in the world too.
constexpr float kUpright = 0.999f;

}  // namespace

TopDownCopies::Entry* TopDownCopies::Copy(const std::shared_ptr<Mesh>& mesh,
                                          const Matrix4x4& localToWorld) {
    if (!MeshLods::WorthCopying(*mesh)) return nullptr;
    // Turned or tipped, its faces would no longer look up in the world as they do in the mesh.
    const Vector3 up = localToWorld.MultiplyVector(Vector3::Up());
    if (up.SqrMagnitude() <= 0.0f || up.y < kUpright * up.Magnitude()) return nullptr;
    Entry& e = copies_[mesh.get()];
    if (!e.copy || e.source.lock() != mesh || e.version != mesh->Version()) {
        e.source = mesh;
        e.version = mesh->Version();
        e.copy = UpwardFaces(*mesh);
        e.tiles = nullptr;
        for (int l = 0; l < MeshLods::kClusteredLevels; ++l) {
            e.clustered[l] = nullptr;
            e.from[l] = nullptr;
        }
        if (MeshLods::Spreads(*mesh)) {
            // The copy in tiles is the same picture: only it is kept.
            e.tiles =
                TiledMesh::Of(*e.copy, TileGrid::Over(mesh->GetBounds(), MeshLods::kTileSize));
            e.copy = e.tiles->mesh;
        }
    }
    return &e;
}

const std::shared_ptr<Mesh>& TopDownCopies::For(const std::shared_ptr<Mesh>& mesh,
                                                const Matrix4x4& localToWorld) {
    const Entry* e = Copy(mesh, localToWorld);
    return e ? e->copy : mesh;
}

const TiledMesh& TopDownCopies::TilesFor(Entry& e, const std::shared_ptr<Mesh>& mesh,
                                         float metresPerPixel, MeshLods& lods) {
    // The coarsest clustered copy whose cells are no wider than a pixel and a half; until it
    // is made a finer one that is, else the mesh's own upward faces.
    int want = -1;
    while (want + 1 < MeshLods::kClusteredLevels &&
           MeshLods::ClusterCell(want + 1) <= kCellsPerPixel * metresPerPixel) {
        ++want;
    }
    for (int l = want; l >= 0; --l) {
        const TiledMesh* source = lods.ClusteredTiles(mesh, l, l == want);
        if (!source) continue;
        if (e.from[l] != source) {
            e.clustered[l] = UpwardFaces(*source);
            e.from[l] = source;
        }
        return *e.clustered[l];
    }
    return *e.tiles;
}

void TopDownCopies::Ranges(const std::shared_ptr<Mesh>& mesh, float sqrDistance,
                           const Matrix4x4& localToWorld, Vector3 eye, const Frustum& view,
                           float metresPerPixel, MeshLods& lods, std::vector<MeshRange>& out) {
    Entry* e = Copy(mesh, localToWorld);
    if (!e || !e->tiles) {
        const float middle =
            (mesh->GetBounds().Transformed(localToWorld).Center() - eye).SqrMagnitude();
        return AppendWholeRuns(e ? e->copy : mesh, sqrDistance, middle, out);
    }
    const TiledMesh& tiles = TilesFor(*e, mesh, metresPerPixel, lods);
    lod::AppendTiles(
        tiles.grid.Count(),
        [&](int t) {
            if (tiles.empty[static_cast<size_t>(t)]) return lod::TileChoice{nullptr, 0.0f, true};
            const Bounds box = tiles.bounds[static_cast<size_t>(t)].Transformed(localToWorld);
            return view.Intersects(box) ? lod::ChooseTile(&tiles, box, eye) : lod::TileChoice{};
        },
        out);
}

void TopDownCopies::Sweep() {
    std::erase_if(copies_, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace bv::client
