#include "client/lod/clustered_mesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "client/lod/copy_geometry.h"
#include "client/lod/grid_key.h"
#include "platform/math/bounds.h"

namespace bv::client {
namespace {

/// Faces with an edge longer than this many cells keep their corners.
constexpr float kExactCells = 8.0f;
/// Shapes no wider than this many cells (a tree, a shed, a kiosk) are clustered on a grid of
/// their own, this many of its cells across: a dozen pixels of a tree's crown are not worth
/// fifty facets, and on the city's grid each facet's corners, turned their own way, would
/// stay apart.
constexpr float kSmallPartCells = 4.0f;
constexpr float kCellsAcrossSmallPart = 2.0f;

/// Which of 26 directions (and their neighbours in between) a normal is nearest: faces
/// turned different ways stay apart, so flat shading survives.
int NormalBucket(Vector3 n) {
    auto q = [](float v) { return static_cast<int>(std::lround(v * 2.0f)) + 2; };  // 0..4
    return q(n.x) * 25 + q(n.y) * 5 + q(n.z);
}

/// The grid a small shape is clustered on: where it starts and how wide its cells are.
struct PartGrid {
    Vector3 origin;
    float cell = 0.0f;  // 0: the shape is not small
};

/// The shapes of `mesh` (vertices joined by triangles or by sharing a place) and, for each
/// vertex, the grid of the shape it belongs to.
std::vector<std::pair<uint32_t, PartGrid>> SmallParts(const Mesh& mesh, float cell) {
    const auto& vertices = mesh.Vertices();
    const auto& faces = mesh.Indices();
    std::vector<uint32_t> parent(vertices.size());
    for (uint32_t i = 0; i < parent.size(); ++i) parent[i] = i;
    const auto find = [&](uint32_t v) {
        while (parent[v] != v) v = parent[v] = parent[parent[v]];
        return v;
    };
    const auto join = [&](uint32_t a, uint32_t b) {
        a = find(a);
        b = find(b);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    };
    std::unordered_map<lod::GridKey, uint32_t, lod::GridKeyHash> samePlace;
    for (uint32_t i = 0; i < vertices.size(); ++i) {
        const Vector3 p = vertices[i];
        const auto [it, fresh] = samePlace.try_emplace(
            lod::GridKey{lod::Bits(p.x), lod::Bits(p.y), lod::Bits(p.z), 0}, i);
        if (!fresh) join(i, it->second);
    }
    for (size_t t = 0; t + 2 < faces.size(); t += 3) {
        join(faces[t], faces[t + 1]);
        join(faces[t], faces[t + 2]);
    }
    std::unordered_map<uint32_t, Bounds> extent;
    for (uint32_t i = 0; i < vertices.size(); ++i) {
        auto [it, fresh] = extent.try_emplace(find(i), Bounds{vertices[i], vertices[i]});
        if (!fresh) it->second.Encapsulate(vertices[i]);
    }
    std::vector<std::pair<uint32_t, PartGrid>> out(vertices.size());
    for (uint32_t i = 0; i < vertices.size(); ++i) {
        const uint32_t part = find(i);
        const Bounds& b = extent.at(part);
        const Vector3 size = b.Size();
        const float widest = std::max({size.x, size.y, size.z});
        PartGrid grid;
        // Never finer than half the city's grid: what is much smaller than a cell vanishes.
        if (widest <= kSmallPartCells * cell)
            grid = {b.min, std::max(widest / kCellsAcrossSmallPart, 0.5f * cell) * 1.0001f};
        out[i] = {part, grid};
    }
    return out;
}

/// Which vertices keep their place and colour: the corners of faces many cells long. Merged
/// with the small things beside them they would bleed those colours across the whole face.
std::vector<bool> ExactCorners(const Mesh& mesh, float cell) {
    const auto& vertices = mesh.Vertices();
    const auto& faces = mesh.Indices();
    std::vector<bool> exact(vertices.size(), false);
    const float longest = kExactCells * cell;
    for (size_t t = 0; t + 2 < faces.size(); t += 3) {
        const Vector3 a = vertices[faces[t]], b = vertices[faces[t + 1]],
                      c = vertices[faces[t + 2]];
        const float edge =
            std::max({(b - a).SqrMagnitude(), (c - b).SqrMagnitude(), (a - c).SqrMagnitude()});
        if (edge > longest * longest)
            exact[faces[t]] = exact[faces[t + 1]] = exact[faces[t + 2]] = true;
    }
    return exact;
}

/// The sums of the vertices that became one.
struct Cluster {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    float r = 0, g = 0, b = 0, a = 0;
    float count = 0.0f;
    bool small = false;  // of a small shape: its triangles are drawn flat, each on its own
};

struct Clustering {
    std::vector<Cluster> clusters;
    std::vector<uint32_t> clusterOf;  // per vertex
};

Clustering ClusterVertices(const Mesh& mesh, const std::vector<bool>& exact, float cell) {
    const auto parts = SmallParts(mesh, cell);
    const auto& vertices = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    const auto& uvs = mesh.Uvs();
    const bool hasColors = !colors.empty();
    const bool hasUvs = !uvs.empty();
    std::unordered_map<lod::GridKey, uint32_t, lod::GridKeyHash> byKey;
    Clustering out;
    out.clusterOf.resize(vertices.size());
    const float inv = 1.0f / std::max(cell, 1e-4f);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 p = vertices[i];
        const Vector3 n = i < normals.size() ? normals[i] : Vector3::Up();
        lod::GridKey key{static_cast<int64_t>(std::floor(p.x * inv)),
                         static_cast<int64_t>(std::floor(p.y * inv)),
                         static_cast<int64_t>(std::floor(p.z * inv)), NormalBucket(n)};
        if (const auto& [part, grid] = parts[i]; grid.cell > 0.0f) {
            // A small shape's own grid, a few cells across, apart from its neighbours'.
            const Vector3 at = (p - grid.origin) / grid.cell;
            const auto local = [](float v) { return static_cast<int64_t>(std::floor(v)); };
            key = {(static_cast<int64_t>(part) << 8) | local(at.x), local(at.y), local(at.z), -1};
        }
        uint32_t at = static_cast<uint32_t>(out.clusters.size());
        if (exact[i]) {
            out.clusters.emplace_back();  // a cluster of its own
        } else {
            auto [it, fresh] = byKey.try_emplace(key, at);
            if (fresh) out.clusters.emplace_back();
            at = it->second;
        }
        Cluster& c = out.clusters[at];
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
        c.small = parts[i].second.cell > 0.0f;
        out.clusterOf[i] = at;
    }
    return out;
}

/// A cluster's vertex: the mean of what went into it.
struct Means {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
};

Means MeansOf(const std::vector<Cluster>& clusters, bool hasUvs, bool hasColors) {
    Means out;
    out.positions.resize(clusters.size());
    out.normals.resize(clusters.size());
    out.uvs.resize(hasUvs ? clusters.size() : 0);
    out.colors.resize(hasColors ? clusters.size() : 0);
    for (size_t c = 0; c < clusters.size(); ++c) {
        const Cluster& k = clusters[c];
        out.positions[c] = k.position / k.count;
        out.normals[c] = k.normal.SqrMagnitude() > 0.0f ? k.normal.Normalized() : Vector3::Up();
        if (hasUvs) out.uvs[c] = k.uv / k.count;
        if (hasColors)
            out.colors[c] = Color(k.r / k.count, k.g / k.count, k.b / k.count, k.a / k.count);
    }
    return out;
}

/// A triangle of a small shape, on vertices of its own with the face's normal, so the few
/// faces left of it stay flat shaded like the rest of the city; false when it faces the
/// ground.
bool AddFlat(Means& m, uint32_t a, uint32_t b, uint32_t c, std::vector<uint32_t>& indices) {
    const Vector3 n = lod::FaceNormal(m.positions, a, b, c);
    if (lod::FacesGround(n) || n.SqrMagnitude() <= 0.0f) return false;
    for (uint32_t v : {a, b, c}) {
        indices.push_back(static_cast<uint32_t>(m.positions.size()));
        const Vector3 p = m.positions[v];
        m.positions.push_back(p);
        m.normals.push_back(n.Normalized());
        if (!m.uvs.empty()) {
            const Vector2 uv = m.uvs[v];
            m.uvs.push_back(uv);
        }
        if (!m.colors.empty()) {
            const Color color = m.colors[v];
            m.colors.push_back(color);
        }
    }
    return true;
}

/// The triangles between clusters, run by run, without those that collapsed or face the
/// ground; a small shape's once each.
void KeepTriangles(const Mesh& mesh, const Clustering& clustering, Means& means,
                   std::vector<uint32_t>& outIndices, std::vector<SubMesh>& runs) {
    const auto& vertices = mesh.Vertices();
    const auto& indices = mesh.Indices();
    const auto& clusterOf = clustering.clusterOf;
    std::unordered_map<lod::GridKey, bool, lod::GridKeyHash> flatKept;
    lod::ForEachRun(mesh, [&](size_t, uint32_t start, uint32_t end) {
        SubMesh out{static_cast<uint32_t>(outIndices.size()), 0};
        flatKept.clear();
        for (uint32_t i = start; i + 2 < end; i += 3) {
            if (lod::FacesGround(
                    lod::FaceNormal(vertices, indices[i], indices[i + 1], indices[i + 2])))
                continue;
            const uint32_t a = clusterOf[indices[i]], b = clusterOf[indices[i + 1]],
                           c = clusterOf[indices[i + 2]];
            if (a == b || b == c || a == c) continue;
            if (clustering.clusters[a].small) {
                // Many facets of a crown become the same few triangles: one of each.
                const uint32_t first = std::min({a, b, c});
                const auto [low, high] = first == a   ? std::pair{b, c}
                                         : first == b ? std::pair{c, a}
                                                      : std::pair{a, b};
                if (flatKept.try_emplace(lod::GridKey{first, low, high, 0}, true).second)
                    AddFlat(means, a, b, c, outIndices);
                continue;
            }
            outIndices.insert(outIndices.end(), {a, b, c});
        }
        out.indexCount = static_cast<uint32_t>(outIndices.size()) - out.indexStart;
        runs.push_back(out);
    });
}

}  // namespace

std::shared_ptr<Mesh> SimplifiedMesh(const Mesh& mesh, float cell) {
    const Clustering clustering = ClusterVertices(mesh, ExactCorners(mesh, cell), cell);
    Means means = MeansOf(clustering.clusters, !mesh.Uvs().empty(), !mesh.Colors().empty());
    std::vector<uint32_t> indices;
    std::vector<SubMesh> runs;
    KeepTriangles(mesh, clustering, means, indices, runs);
    return lod::FarMesh(lod::FarName(mesh), std::move(means.positions), std::move(indices),
                        std::move(means.normals), std::move(means.uvs), std::move(means.colors),
                        std::move(runs));
}

}  // namespace bv::client
