#include "client/lod/mesh_lods.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace bv::client {

using lod::kLastClustered;
using lod::kLevelTable;
using lod::LevelAt;

MeshLods::MeshLods(bool background) {
    if (background) worker_ = std::make_unique<lod::CopyWorker>();
}

bool MeshLods::Spreads(const Mesh& mesh) {
    const Vector3 size = mesh.GetBounds().Size();
    return std::max(size.x, size.z) >= 2.0f * kTileSize;
}

bool MeshLods::WorthCopying(const Mesh& mesh) {
    const int triangles = mesh.TriangleCount();
    return triangles >= kMinTriangles || (triangles >= kMinSpreadTriangles && Spreads(mesh));
}

float MeshLods::ClusterCell(int level) { return kLevelTable[level].cell; }

void MeshLods::UseSettings(const FarCopySettings& settings) {
    if (settings == settings_) return;
    settings_ = settings;
    // Copies on their way under the old settings are turned away when they come in.
    if (!lods_.empty()) dropped_ = true;
    lods_.clear();
}

void MeshLods::Keep(Entry& e, lod::CopyJob& job) {
    if (job.level == kWhole) {
        e.whole = std::move(job.clustered);
        return;
    }
    e.clustered[job.level] = std::move(job.clustered);
    e.skylines[job.level] = std::move(job.skyline);
}

void MeshLods::Collect() {
    if (!worker_) return;
    for (lod::CopyJob& job : worker_->TakeMade()) {
        auto found = lods_.find(job.key);
        // A mesh that changed or went while its copy was made gets a fresh one when asked.
        if (found == lods_.end() || job.owner.expired() ||
            found->second.source.lock() != job.owner.lock() ||
            found->second.version != job.version || job.settings != settings_) {
            continue;
        }
        Keep(found->second, job);
    }
}

void MeshLods::Finish() {
    if (worker_) worker_->WaitIdle();
    Collect();
}

MeshLods::Entry& MeshLods::EntryFor(const std::shared_ptr<Mesh>& mesh) {
    Entry& e = lods_[mesh.get()];
    if (e.source.expired() || e.source.lock() != mesh || e.version != mesh->Version()) {
        for (const auto& cuts : e.cuts) dropped_ = dropped_ || !cuts.Empty();
        for (const auto& copy : e.clustered) dropped_ = dropped_ || copy;
        dropped_ = dropped_ || e.whole;
        e = Entry{};
        e.source = mesh;
        e.version = mesh->Version();
        e.tiled = Spreads(*mesh);
        if (e.tiled) e.grid = TileGrid::Over(mesh->GetBounds(), kTileSize);
    }
    return e;
}

void MeshLods::Ask(Entry& e, const std::shared_ptr<Mesh>& mesh, int level) {
    bool& asked = level == kWhole ? e.askedWhole : e.asked[level];
    if (asked) return;
    asked = true;
    lod::CopyJob job{.key = mesh.get(),
                     .owner = mesh,
                     .version = mesh->Version(),
                     .level = level,
                     .tiled = e.tiled,
                     .grid = e.grid,
                     .settings = settings_,
                     .source = worker_ ? std::make_shared<const Mesh>(*mesh) : mesh,
                     .clustered = nullptr,
                     .skyline = nullptr};
    if (worker_) {
        worker_->Push(std::move(job));
    } else {
        job.Make();
        Keep(e, job);
    }
}

const std::shared_ptr<Mesh>* MeshLods::Ready(Entry& e, int level, const Bounds& bounds,
                                             Vector3 eye) {
    if (!kLevelTable[level].skyline)
        return e.clustered[level] ? &e.clustered[level]->mesh : nullptr;
    lod::SkylineCuts::Cut* cut = CutFor(e, level, bounds, eye);
    return cut ? &cut->mesh : nullptr;
}

const TiledMesh* MeshLods::TiledReady(Entry& e, int level, const Bounds& bounds, Vector3 eye) {
    if (level == kWhole || !kLevelTable[level].skyline) return TiledLevel(e, level);
    lod::SkylineCuts::Cut* cut = CutFor(e, level, bounds, eye);
    if (!cut) return nullptr;
    if (!cut->tiles) cut->tiles = TiledMesh::Of(*cut->mesh, e.grid);
    return cut->tiles.get();
}

lod::SkylineCuts::Cut* MeshLods::CutFor(Entry& e, int level, const Bounds& bounds, Vector3 eye) {
    if (!e.skylines[level]) return nullptr;
    return &e.cuts[level].For(*e.skylines[level], bounds, eye, ++uses_, dropped_);
}

const std::shared_ptr<Mesh>* MeshLods::StandIn(Entry& e, int level, const Bounds& bounds,
                                               Vector3 eye) {
    for (int step = 1; step < kLevels; ++step) {
        for (int l : {level - step, level + step}) {
            if (l < 0 || l >= kLevels) continue;
            if (const auto* ready = Ready(e, l, bounds, eye)) return ready;
        }
    }
    return nullptr;
}

const std::shared_ptr<Mesh>& MeshLods::For(const std::shared_ptr<Mesh>& mesh, float distance,
                                           const Matrix4x4& localToWorld, Vector3 eye) {
    const int level = LevelAt(distance);
    if (level < 0 || !WorthCopying(*mesh)) return mesh;
    Collect();
    Entry& e = EntryFor(mesh);
    const Bounds& bounds = mesh->GetBounds();
    const Vector3 local = localToWorld.Inverse().MultiplyPoint3x4(eye);
    if (const auto* ready = Ready(e, level, bounds, local)) return *ready;
    Ask(e, mesh, level);
    if (const auto* ready = Ready(e, level, bounds, local)) return *ready;
    // Until it is ready, the nearest level made so far stands in. With none made yet (the
    // first frames of a scene) a mesh near by is drawn whole, and one out at skyline range
    // shows a frame or two later instead: drawn whole, every wide mesh far away together
    // costs a frame several times over.
    if (const auto* standIn = StandIn(e, level, bounds, local)) return *standIn;
    static const std::shared_ptr<Mesh> kNothingYet = Mesh::Create();
    return kLevelTable[level].skyline ? kNothingYet : mesh;
}

void MeshLods::AppendWhole(const std::shared_ptr<Mesh>& mesh, float sqrDistance,
                           const Matrix4x4& localToWorld, Vector3 eye,
                           std::vector<MeshRange>& out) {
    const float middle =
        (mesh->GetBounds().Transformed(localToWorld).Center() - eye).SqrMagnitude();
    AppendWholeRuns(For(mesh, std::sqrt(sqrDistance), localToWorld, eye), sqrDistance, middle, out);
}

void MeshLods::Ranges(const std::shared_ptr<Mesh>& mesh, float sqrDistance,
                      const Matrix4x4& localToWorld, Vector3 eye, const Frustum& view,
                      std::vector<MeshRange>& out) {
    const int level = LevelAt(std::sqrt(sqrDistance));
    if (!Spreads(*mesh) || !WorthCopying(*mesh) || (level >= 0 && kLevelTable[level].skyline))
        return AppendWhole(mesh, sqrDistance, localToWorld, eye, out);
    Collect();
    Entry& e = EntryFor(mesh);
    Ask(e, mesh, kWhole);
    if (!e.whole) return AppendWhole(mesh, sqrDistance, localToWorld, eye, out);
    const bool moved = !(localToWorld == Matrix4x4::Identity());
    const TileView v{localToWorld, moved,
                     eye,          moved ? localToWorld.Inverse().MultiplyPoint3x4(eye) : eye,
                     view,         mesh->GetBounds()};
    lod::AppendTiles(
        e.grid.Count(), [&](int t) { return ChooseTile(e, mesh, t, v); }, out);
}

lod::TileChoice MeshLods::ChooseTile(Entry& e, const std::shared_ptr<Mesh>& mesh, int t,
                                     const TileView& v) {
    const auto tile = static_cast<size_t>(t);
    // Where a tile lies: what the mesh has in it (a copy's corners may have moved a little
    // into a tile the mesh leaves empty).
    const TiledMesh* area = e.whole.get();
    for (int l = 0; area->empty[tile] && l <= kLastClustered; ++l) {
        if (e.clustered[l] && !e.clustered[l]->empty[tile]) area = e.clustered[l].get();
    }
    if (area->empty[tile]) return lod::TileChoice{nullptr, 0.0f, true};
    const Bounds& local = area->bounds[tile];
    const Bounds box = v.moved ? local.Transformed(v.localToWorld) : local;
    if (!v.view.Intersects(box)) return lod::TileChoice{};
    // How far a tile is goes by its own square of ground: a long strip whose middle falls
    // in it reaches far beyond it.
    const Bounds own = e.grid.Square(t, local);
    const Bounds near = v.moved ? own.Transformed(v.localToWorld) : own;
    // Past the clustered copies a tile near by takes the finest skyline only: a few hundred
    // triangles either way, in fewer ranges.
    const int want = std::min(LevelAt(std::sqrt(near.SqrDistance(v.eye))), kLastClustered + 1);
    if (want >= 0) Ask(e, mesh, want);
    const TiledMesh* copy = TiledStandIn(e, want, v.bounds, v.localEye);
    return copy ? lod::ChooseTile(copy, near, v.eye) : lod::TileChoice{};
}

const TiledMesh* MeshLods::TiledStandIn(Entry& e, int want, const Bounds& bounds,
                                        Vector3 localEye) {
    if (const TiledMesh* copy = TiledReady(e, want, bounds, localEye)) return copy;
    // At skyline range only another skyline or the coarsest clustered copy stands in, else
    // the tile waits for its own.
    for (int l = want - 1; l >= kWhole; --l) {
        if (want > kLastClustered && l < kLastClustered) break;
        if (const TiledMesh* copy = TiledReady(e, l, bounds, localEye)) return copy;
    }
    return nullptr;
}

const TiledMesh* MeshLods::ClusteredTiles(const std::shared_ptr<Mesh>& mesh, int level, bool ask) {
    if (level < 0 || level >= kClusteredLevels || !WorthCopying(*mesh)) return nullptr;
    Collect();
    Entry& e = EntryFor(mesh);
    if (!e.clustered[level] && ask) Ask(e, mesh, level);
    return e.clustered[level].get();
}

void MeshLods::Sweep() {
    std::erase_if(lods_, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace bv::client
