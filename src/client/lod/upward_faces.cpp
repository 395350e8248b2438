/*
 * Makes copies of a mesh that keep only the triangles looking up, for drawing from straight above.
 * Both versions filter index ranges through KeepUpward and pass the vertices on unchanged, so the
 * kept indices still point at the right ones. The tiled version filters tile by tile inside each
 * run, to note where each tile's part now starts.
 */
#include "client/lod/upward_faces.h"

#include <string>
#include <vector>

#include "client/lod/copy_geometry.h"

namespace bv::client {
namespace {

// A face seen from straight above: more than this share of its normal vertical.
constexpr float kUpward = 0.3f;

std::string FromAboveName(const Mesh& mesh) { return mesh.Name() + " (from above)"; }

/// Appends the triangles of the index range [start, end) of `mesh` that look up.
void KeepUpward(const Mesh& mesh, uint32_t start, uint32_t end, std::vector<uint32_t>& kept) {
    const auto& vertices = mesh.Vertices();
    const auto& indices = mesh.Indices();
    for (uint32_t i = start; i + 2 < end; i += 3) {
        const Vector3 n = lod::FaceNormal(vertices, indices[i], indices[i + 1], indices[i + 2]);
        // Scaling by the length spares normalizing: (3, 1, 0) passes, as 1 > 0.95, and (4, 1, 0)
        // fails against 1.24. A zero normal fails too, since 0 > 0 is false.
        if (n.y > kUpward * n.Magnitude())
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
}

}  // namespace

std::shared_ptr<Mesh> UpwardFaces(const Mesh& mesh) {
    std::vector<uint32_t> kept;
    std::vector<SubMesh> runs;
    lod::ForEachRun(mesh, [&](size_t, uint32_t start, uint32_t end) {
        SubMesh out{static_cast<uint32_t>(kept.size()), 0};
        KeepUpward(mesh, start, end, kept);
        out.indexCount = static_cast<uint32_t>(kept.size()) - out.indexStart;
        // A run that lost all its triangles is still added, with a count of 0, so later runs keep
        // their place.
        runs.push_back(out);
    });
    return lod::FarMesh(FromAboveName(mesh), mesh.Vertices(), std::move(kept), mesh.Normals(),
                        mesh.Uvs(), mesh.Colors(), std::move(runs));
}

std::shared_ptr<const TiledMesh> UpwardFaces(const TiledMesh& tiles) {
    const Mesh& mesh = *tiles.mesh;
    auto out = std::make_shared<TiledMesh>();
    out->grid = tiles.grid;
    // These still describe the source's triangles: a box may be larger than what is kept, and a
    // tile that lost everything is not marked empty but has a range of no length.
    out->bounds = tiles.bounds;
    out->empty = tiles.empty;
    std::vector<uint32_t> kept;
    std::vector<SubMesh> runs;
    const int count = tiles.grid.Count();
    for (size_t r = 0; r < tiles.Runs(); ++r) {
        SubMesh run{static_cast<uint32_t>(kept.size()), 0};
        for (int t = 0; t < count; ++t) {
            out->first.push_back(static_cast<uint32_t>(kept.size()));
            KeepUpward(mesh, tiles.Start(r, t), tiles.Start(r, t + 1), kept);
        }
        // Closes the run's last tile. Start counts on tiles + 1 entries per run: with 3 tiles, run
        // 1 begins at first[4] and ends at first[7].
        out->first.push_back(static_cast<uint32_t>(kept.size()));
        run.indexCount = static_cast<uint32_t>(kept.size()) - run.indexStart;
        runs.push_back(run);
    }
    out->mesh = lod::FarMesh(FromAboveName(mesh), mesh.Vertices(), std::move(kept), mesh.Normals(),
                             mesh.Uvs(), mesh.Colors(), std::move(runs));
    return out;
}

}  // namespace bv::client
