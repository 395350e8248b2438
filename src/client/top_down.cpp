/*
 * Thins big meshes for a camera that looks straight down by keeping a filtered copy beside them.
 * TopDownCopies::For turns away small or tilted meshes, then looks the mesh up in a cache and
 * calls UpwardFaces when the copy is absent or stale. A copy stays in the cache until Sweep runs
 * after its source is gone.
 */
#include "client/top_down.h"

#include <algorithm>

namespace bv::client {
namespace {

constexpr float kUpward = 0.3f;  // share of a face's normal that is vertical
constexpr float kUpright = 0.999f;

// Compares with the length, so n need not be normalized: a face passes up to about 72 degrees from
// level. A zero vector fails, as 0 > 0 is false.
bool LooksUp(Vector3 n) { return n.y > kUpward * n.Magnitude(); }

}  // namespace

std::shared_ptr<Mesh> UpwardFaces(const Mesh& mesh) {
    const auto& vertices = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& indices = mesh.Indices();
    const auto total = static_cast<uint32_t>(indices.size());
    const auto upward = [&](uint32_t i) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (normals.size() == vertices.size()) return LooksUp(normals[a] + normals[b] + normals[c]);
        // Without normals either winding may be the front: what matters is that it is level-ish.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (n.y < 0.0f) n = n * -1.0f;
        return LooksUp(n);
    };
    std::vector<uint32_t> kept;
    kept.reserve(indices.size() / 3);
    std::vector<SubMesh> runs;
    const auto& source = mesh.SubMeshes();
    const auto keepRange = [&](uint32_t start, uint32_t end) {
        const auto first = static_cast<uint32_t>(kept.size());
        for (uint32_t i = start; i + 2 < end; i += 3) {
            if (upward(i)) kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        }
        // Pushed even when nothing was kept, so that run k here still matches run k of the source.
        runs.push_back({first, static_cast<uint32_t>(kept.size()) - first});
    };
    if (source.size() <= 1) {
        keepRange(0, total);
    } else {
        for (const SubMesh& run : source) {
            const uint32_t start = std::min(run.indexStart, total);
            keepRange(start, std::min(total, start + run.indexCount));
        }
    }
    auto copy = std::make_shared<Mesh>();
    copy->SetName(mesh.Name() + " (from above)");
    copy->SetGeometry(vertices, std::move(kept), normals, mesh.Uvs(), mesh.Colors());
    if (runs.size() > 1) copy->SetSubMeshes(std::move(runs));
    return copy;
}

const std::shared_ptr<Mesh>& TopDownCopies::For(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& localToWorld) {
    if (mesh->TriangleCount() < kMinTriangles) return mesh;
    // Turned or tipped, its faces would no longer look up in the world as they do in the mesh.
    const Vector3 up = localToWorld.MultiplyVector(Vector3::Up());
    if (up.SqrMagnitude() <= 0.0f || up.y < kUpright * up.Magnitude()) return mesh;
    // The returned reference survives rehashing, but not a Sweep that erases its entry.
    Entry& e = copies_[mesh.get()];
    // The address alone proves nothing: a new mesh can be allocated where a dead one stood, and
    // lock() then gives null, not mesh.
    if (!e.copy || e.source.lock() != mesh || e.version != mesh->Version()) {
        e.source = mesh;
        e.version = mesh->Version();
        e.copy = UpwardFaces(*mesh);
    }
    return e.copy;
}

void TopDownCopies::Sweep() {
    std::erase_if(copies_, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace bv::client
