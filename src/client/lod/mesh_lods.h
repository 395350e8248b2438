#pragma once
// Far-away copies of big meshes: drawn past a distance where what they hold is a few pixels
// wide, with fewer triangles for the software drivers to set up.
//
// Near the middle distance a copy is the mesh with its vertices clustered on a fine grid;
// farther out it is a skyline (`Skyline`). Copies are made on a worker thread, once per
// mesh and level.
//
// A big mesh that spreads over more ground than a camera sees at once is also cut into
// tiles: near by, each tile is drawn at the detail its own distance asks for, and tiles
// outside the view are left out, so the far side of a wide mesh a camera stands next to
// costs what it would cost seen from afar.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/lod/copy_job.h"
#include "client/lod/copy_worker.h"
#include "client/lod/lod_levels.h"
#include "client/lod/mesh_range.h"
#include "client/lod/skyline_cuts.h"
#include "client/lod/tile_ranges.h"
#include "platform/math/matrix.h"
#include "platform/render/far_copy_settings.h"
#include "platform/render/mesh.h"
#include "platform/render/renderables.h"

namespace bv::client {

class MeshLods {
public:
    /// Meshes with fewer triangles are always drawn whole, except wide meshes (wider than two
    /// tiles) from kMinSpreadTriangles.
    static constexpr int kMinTriangles = 1500;
    static constexpr int kMinSpreadTriangles = 200;
    static constexpr int kLevels = lod::kLevelCount;
    /// Wide meshes are cut into tiles about this wide (metres).
    static constexpr float kTileSize = 200.0f;
    /// Cells of the clustered copies, finest first.
    static constexpr int kClusteredLevels = lod::kLastClustered + 1;

    /// Copies are made on a worker thread when `background`, else right away when asked.
    explicit MeshLods(bool background = true);
    MeshLods(const MeshLods&) = delete;
    MeshLods& operator=(const MeshLods&) = delete;

    /// What the copies may leave out (the running scene's say). Copies made under other
    /// settings are let go.
    void UseSettings(const FarCopySettings& settings);
    /// The mesh to draw for `mesh` (placed by `localToWorld`) seen from `eye` (world) at
    /// `distance` metres: itself near by, a coarser copy farther out. A copy is made on
    /// first use and remade when the mesh changes; until it is ready another level that
    /// is, or the mesh itself, stands in.
    const std::shared_ptr<Mesh>& For(const std::shared_ptr<Mesh>& mesh, float distance,
                                     const Matrix4x4& localToWorld, Vector3 eye);
    /// What to draw of `mesh` (placed by `localToWorld`, its nearest point `sqrDistance`
    /// away) for a camera at `eye` (world) seeing `view`: the copy `For` picks, or for a big
    /// mesh that spreads over several tiles and is not all far away, its tiles in view, each
    /// from the copy its own distance asks for (neighbouring tiles of one copy in one range).
    void Ranges(const std::shared_ptr<Mesh>& mesh, float sqrDistance, const Matrix4x4& localToWorld,
                Vector3 eye, const Frustum& view, std::vector<MeshRange>& out);
    /// The clustered copy of `level` (0 to kClusteredLevels - 1, finest first) of a wide
    /// mesh, in tiles; null until it is made (asked for when `ask`).
    const TiledMesh* ClusteredTiles(const std::shared_ptr<Mesh>& mesh, int level, bool ask = true);
    static float ClusterCell(int level);
    /// Big, or wide with a little on it: copies of smaller things would save next to nothing.
    static bool WorthCopying(const Mesh& mesh);
    /// Wider than two tiles: drawn tile by tile near by.
    static bool Spreads(const Mesh& mesh);
    /// Waits until every copy asked for so far is ready.
    void Finish();
    /// Forgets the copies of meshes that are gone.
    void Sweep();
    size_t Count() const { return lods_.size(); }
    /// Whether copies were let go since the last call (their uploads can be freed).
    bool TakeDropped() { return std::exchange(dropped_, false); }

private:
    static constexpr int kWhole = lod::CopyJob::kWhole;
    struct Entry {
        std::weak_ptr<Mesh> source;
        uint64_t version = 0;
        bool tiled = false;  // spreads over several tiles: its copies are made in tiles
        TileGrid grid;
        std::shared_ptr<const TiledMesh> whole;
        std::shared_ptr<const TiledMesh> clustered[kLevels];
        std::shared_ptr<const Skyline> skylines[kLevels];
        lod::SkylineCuts cuts[kLevels];
        bool asked[kLevels] = {};
        bool askedWhole = false;
    };
    /// Where a camera is, for choosing the copy of each tile of a mesh.
    struct TileView {
        const Matrix4x4& localToWorld;
        bool moved;  // placed anywhere but where it was made
        Vector3 eye, localEye;
        const Frustum& view;
        const Bounds& bounds;  // of the mesh
    };
    static void Keep(Entry& e, lod::CopyJob& job);
    Entry& EntryFor(const std::shared_ptr<Mesh>& mesh);
    /// Asks for `level` (or the tiled whole) once; made right away without a worker.
    void Ask(Entry& e, const std::shared_ptr<Mesh>& mesh, int level);
    const TiledMesh* TiledLevel(const Entry& e, int level) const {
        return level == kWhole ? e.whole.get() : e.clustered[level].get();
    }
    /// The copy of `level` for a camera at `eye` (in the mesh's space), cut now from its
    /// skyline if need be; null until the level is made.
    const std::shared_ptr<Mesh>* Ready(Entry& e, int level, const Bounds& bounds, Vector3 eye);
    /// Until the copy of `level` is ready, the nearest level made so far; null for none.
    const std::shared_ptr<Mesh>* StandIn(Entry& e, int level, const Bounds& bounds, Vector3 eye);
    /// The same copy in tiles (or the tiled whole for kWhole); null until made.
    const TiledMesh* TiledReady(Entry& e, int level, const Bounds& bounds, Vector3 eye);
    /// The skyline cut of `level` for a camera at `eye`; null until the skyline is made.
    lod::SkylineCuts::Cut* CutFor(Entry& e, int level, const Bounds& bounds, Vector3 eye);
    /// The mesh, or the copy `For` picks, drawn whole.
    void AppendWhole(const std::shared_ptr<Mesh>& mesh, float sqrDistance,
                     const Matrix4x4& localToWorld, Vector3 eye, std::vector<MeshRange>& out);
    /// How tile `t` of a wide mesh is drawn for the camera of `v`.
    lod::TileChoice ChooseTile(Entry& e, const std::shared_ptr<Mesh>& mesh, int t,
                               const TileView& v);
    /// The copy in tiles to draw a tile from that asks for `want`: that one, or until it is
    /// ready the nearest finer one that is; null for none.
    const TiledMesh* TiledStandIn(Entry& e, int want, const Bounds& bounds, Vector3 localEye);
    void Collect();

    std::unordered_map<const Mesh*, Entry> lods_;
    FarCopySettings settings_;
    uint64_t uses_ = 0;
    bool dropped_ = false;
    /// Null when copies are made right away.
    std::unique_ptr<lod::CopyWorker> worker_;
};

}  // namespace bv::client
