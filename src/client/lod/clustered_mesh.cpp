/*
 * Coarsens a mesh by merging vertices that lie close together. ExactCorners marks the corners of
 * long faces, ClusterVertices sums each vertex into a cluster and records which one, MeansOf turns
 * the sums into vertices, and KeepTriangles rewrites the old indices through that record. A
 * cluster's number doubles as its vertex number in the copy, so means and triangles must come from
 * the same clustering.
 */
#include "client/lod/clustered_mesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "client/lod/copy_geometry.h"
#include "client/lod/grid_key.h"

namespace bv::client {
namespace {

/// Faces with an edge longer than this many cells keep their corners.
constexpr float kExactCells = 8.0f;

/// Which of 26 directions (and their neighbours in between) a normal is nearest: faces
/// turned different ways stay apart, so flat shading survives.
int NormalBucket(Vector3 n) {
    // A unit normal's parts round to one of five steps, packed in base 5: straight up (0, 1, 0)
    // gives 2 * 25 + 4 * 5 + 2 = 72, straight down 52.
    auto q = [](float v) { return static_cast<int>(std::lround(v * 2.0f)) + 2; };  // 0..4
    return q(n.x) * 25 + q(n.y) * 5 + q(n.z);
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
        // Squared lengths spare the roots: with 2 m cells the limit is 16 m, so a 17 m edge passes
        // as 289 > 256. One long edge is enough to mark all three corners, even on a thin sliver.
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
};

struct Clustering {
    std::vector<Cluster> clusters;
    std::vector<uint32_t> clusterOf;  // per vertex
};

Clustering ClusterVertices(const Mesh& mesh, const std::vector<bool>& exact, float cell) {
    const auto& vertices = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    const auto& uvs = mesh.Uvs();
    const bool hasColors = !colors.empty();
    const bool hasUvs = !uvs.empty();
    std::unordered_map<lod::GridKey, uint32_t, lod::GridKeyHash> byKey;
    Clustering out;
    out.clusterOf.resize(vertices.size());
    // The floor on the cell size keeps a zero cell from dividing by zero.
    const float inv = 1.0f / std::max(cell, 1e-4f);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 p = vertices[i];
        const Vector3 n = i < normals.size() ? normals[i] : Vector3::Up();
        // Rounding down, not toward zero, keeps the cells beside the origin as wide as the rest:
        // with 2 m cells x = -0.5 falls in cell -1 and x = 0.5 in cell 0.
        const lod::GridKey key{static_cast<int64_t>(std::floor(p.x * inv)),
                               static_cast<int64_t>(std::floor(p.y * inv)),
                               static_cast<int64_t>(std::floor(p.z * inv)), NormalBucket(n)};
        uint32_t at = static_cast<uint32_t>(out.clusters.size());
        // Exact vertices never enter byKey, so no later vertex of the same cell can join them and
        // pull them away.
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
        // Uvs and colours, unlike normals, are read without a length check: each must be empty or
        // cover every vertex.
        if (hasUvs) c.uv = c.uv + uvs[i];
        if (hasColors) {
            c.r += colors[i].r;
            c.g += colors[i].g;
            c.b += colors[i].b;
            c.a += colors[i].a;
        }
        c.count += 1.0f;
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
        // The count is at least 1, as a cluster is only made for a vertex that is added to it at
        // once.
        out.positions[c] = k.position / k.count;
        // Normals that sum to zero have no direction to normalize, so they fall back to up.
        out.normals[c] = k.normal.SqrMagnitude() > 0.0f ? k.normal.Normalized() : Vector3::Up();
        if (hasUvs) out.uvs[c] = k.uv / k.count;
        if (hasColors)
            out.colors[c] = Color(k.r / k.count, k.g / k.count, k.b / k.count, k.a / k.count);
    }
    return out;
}

/// The triangles between clusters, run by run, without those that collapsed or face the
/// ground.
void KeepTriangles(const Mesh& mesh, const std::vector<uint32_t>& clusterOf,
                   std::vector<uint32_t>& outIndices, std::vector<SubMesh>& runs) {
    const auto& vertices = mesh.Vertices();
    const auto& indices = mesh.Indices();
    lod::ForEachRun(mesh, [&](size_t, uint32_t start, uint32_t end) {
        SubMesh out{static_cast<uint32_t>(outIndices.size()), 0};
        for (uint32_t i = start; i + 2 < end; i += 3) {
            // Judged on the original corners, since clustering may tilt a face. A triangle without
            // area has a zero normal and passes on to the next test.
            if (lod::FacesGround(
                    lod::FaceNormal(vertices, indices[i], indices[i + 1], indices[i + 2])))
                continue;
            const uint32_t a = clusterOf[indices[i]], b = clusterOf[indices[i + 1]],
                           c = clusterOf[indices[i + 2]];
            // Two corners in one cluster leave a line or a point, with nothing to draw.
            if (a == b || b == c || a == c) continue;
            outIndices.insert(outIndices.end(), {a, b, c});
        }
        out.indexCount = static_cast<uint32_t>(outIndices.size()) - out.indexStart;
        // A run that lost all its triangles is still added, with a count of 0, so later runs keep
        // their places.
        runs.push_back(out);
    });
}

}  // namespace

std::shared_ptr<Mesh> SimplifiedMesh(const Mesh& mesh, float cell) {
    const Clustering clustering = ClusterVertices(mesh, ExactCorners(mesh, cell), cell);
    Means means = MeansOf(clustering.clusters, !mesh.Uvs().empty(), !mesh.Colors().empty());
    std::vector<uint32_t> indices;
    std::vector<SubMesh> runs;
    KeepTriangles(mesh, clustering.clusterOf, indices, runs);
    return lod::FarMesh(lod::FarName(mesh), std::move(means.positions), std::move(indices),
                        std::move(means.normals), std::move(means.uvs), std::move(means.colors),
                        std::move(runs));
}

}  // namespace bv::client
