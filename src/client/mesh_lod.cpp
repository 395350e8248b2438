#include "client/mesh_lod.h"

#include <cmath>
#include <vector>

namespace bv::client {
namespace {

// Past these distances the copies with these cells are drawn: two to four pixels of error
// on a 720-pixel-high view, where the fog has begun to swallow the detail.
struct Level {
    float distance;
    float cell;
};
constexpr Level kLevelTable[MeshLods::kLevels] = {{900.0f, 4.0f}, {1800.0f, 9.0f}, {3200.0f, 20.0f}};

struct Key {
    int64_t x, y, z;
    int normal;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(k.normal) + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};

/// Which of 26 directions (and their neighbours in between) a normal is nearest: faces
/// turned different ways stay apart, so flat shading survives.
int NormalBucket(Vector3 n) {
    auto q = [](float v) { return static_cast<int>(std::lround(v * 2.0f)) + 2; };  // 0..4
    return q(n.x) * 25 + q(n.y) * 5 + q(n.z);
}

}  // namespace

std::shared_ptr<Mesh> SimplifiedMesh(const Mesh& mesh, float cell) {
    const auto& vertices = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    const auto& uvs = mesh.Uvs();
    const bool hasColors = !colors.empty();
    const bool hasUvs = !uvs.empty();

    struct Cluster {
        Vector3 position;
        Vector3 normal;
        Vector2 uv;
        float r = 0, g = 0, b = 0, a = 0;
        float count = 0.0f;
    };
    std::unordered_map<Key, uint32_t, KeyHash> byKey;
    std::vector<Cluster> clusters;
    std::vector<uint32_t> clusterOf(vertices.size());
    const float inv = 1.0f / std::max(cell, 1e-4f);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 p = vertices[i];
        const Vector3 n = i < normals.size() ? normals[i] : Vector3::Up();
        const Key key{static_cast<int64_t>(std::floor(p.x * inv)), static_cast<int64_t>(std::floor(p.y * inv)),
                      static_cast<int64_t>(std::floor(p.z * inv)), NormalBucket(n)};
        auto [it, fresh] = byKey.try_emplace(key, static_cast<uint32_t>(clusters.size()));
        if (fresh) clusters.emplace_back();
        Cluster& c = clusters[it->second];
        c.position += p;
        c.normal += n;
        if (hasUvs) c.uv = c.uv + uvs[i];
        if (hasColors) {
            c.r += colors[i].r;
            c.g += colors[i].g;
            c.b += colors[i].b;
            c.a += colors[i].a;
        }
        c.count += 1.0f;
        clusterOf[i] = it->second;
    }

    std::vector<Vector3> outPositions(clusters.size()), outNormals(clusters.size());
    std::vector<Vector2> outUvs(hasUvs ? clusters.size() : 0);
    std::vector<Color> outColors(hasColors ? clusters.size() : 0);
    for (size_t c = 0; c < clusters.size(); ++c) {
        const Cluster& k = clusters[c];
        outPositions[c] = k.position / k.count;
        outNormals[c] = k.normal.SqrMagnitude() > 0.0f ? k.normal.Normalized() : Vector3::Up();
        if (hasUvs) outUvs[c] = k.uv / k.count;
        if (hasColors) outColors[c] = Color(k.r / k.count, k.g / k.count, k.b / k.count, k.a / k.count);
    }

    const auto& indices = mesh.Indices();
    std::vector<uint32_t> outIndices;
    std::vector<SubMesh> runs;
    const auto total = static_cast<uint32_t>(indices.size());
    for (const SubMesh& run : mesh.SubMeshes()) {
        const uint32_t start = std::min(run.indexStart, total);
        const uint32_t count = run.indexCount == 0 && mesh.SubMeshes().size() == 1 ? total : run.indexCount;
        const uint32_t end = std::min(total, start + count);
        SubMesh out{static_cast<uint32_t>(outIndices.size()), 0};
        for (uint32_t i = start; i + 2 < end; i += 3) {
            const uint32_t a = clusterOf[indices[i]], b = clusterOf[indices[i + 1]], c = clusterOf[indices[i + 2]];
            if (a == b || b == c || a == c) continue;
            outIndices.insert(outIndices.end(), {a, b, c});
        }
        out.indexCount = static_cast<uint32_t>(outIndices.size()) - out.indexStart;
        runs.push_back(out);
    }
    auto far = Mesh::Create();
    far->SetName(mesh.Name() + " (far)");
    far->SetGeometry(std::move(outPositions), std::move(outIndices), std::move(outNormals), std::move(outUvs),
                     std::move(outColors));
    // One run that covers everything stays the default run (count 0 means all).
    if (runs.size() > 1) far->SetSubMeshes(std::move(runs));
    return far;
}

const std::shared_ptr<Mesh>& MeshLods::For(const std::shared_ptr<Mesh>& mesh, float distance) {
    if (distance < kLevelTable[0].distance || mesh->TriangleCount() < kMinTriangles) return mesh;
    Entry& e = lods_[mesh.get()];
    if (e.source.expired() || e.source.lock() != mesh || e.version != mesh->Version()) {
        e = Entry{mesh, mesh->Version(), {}};
    }
    int level = 0;
    while (level + 1 < kLevels && distance >= kLevelTable[level + 1].distance) ++level;
    if (!e.levels[level]) e.levels[level] = SimplifiedMesh(*mesh, kLevelTable[level].cell);
    return e.levels[level];
}

void MeshLods::Sweep() {
    std::erase_if(lods_, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace bv::client
