/*
 * Checks incoming triangle data as a whole before storing it, then derives what the caller left
 * out: zero texture coordinates, smooth normals, a single run and the bounding box. The geometry,
 * run and colour setters log an error, return false and leave the mesh untouched when their input
 * does not fit. When they succeed they raise the version counter. New geometry also resets the
 * runs, so custom runs have to be set after it.
 */
#include "platform/render/mesh.h"

#include <string>

#include "platform/core/log.h"

namespace bv {
namespace {

constexpr std::string_view kBadIndices = "Mesh: index count is not a multiple of 3: ";
constexpr std::string_view kIndexPastEnd = "Mesh: index past the last vertex: ";
constexpr std::string_view kBadAttribute = "Mesh: attribute count does not match the vertices: ";
constexpr std::string_view kBadSubMesh = "Mesh: sub-mesh runs past the indices: ";

template <class T>
bool AttributeFits(const std::vector<T>& a, size_t vertexCount, std::string_view what,
                   const std::string& meshName) {
    // An empty list passes because the attribute is optional; otherwise each vertex needs its own
    // entry, since the lists are read with the same index.
    if (a.empty() || a.size() == vertexCount) return true;
    Log::Error(std::string(kBadAttribute) + std::string(what) + " of " + meshName);
    return false;
}

}  // namespace

bool Mesh::SetGeometry(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                       std::vector<Vector3> normals, std::vector<Vector2> uvs,
                       std::vector<Color> colors) {
    if (indices.size() % 3 != 0) {
        Log::Error(std::string(kBadIndices) + std::to_string(indices.size()) + " in " + name_);
        return false;
    }
    for (uint32_t i : indices) {
        if (i >= vertices.size()) {
            Log::Error(std::string(kIndexPastEnd) + std::to_string(i) + " in " + name_);
            return false;
        }
    }
    if (!AttributeFits(normals, vertices.size(), "normals", name_) ||
        !AttributeFits(uvs, vertices.size(), "uvs", name_) ||
        !AttributeFits(colors, vertices.size(), "colors", name_)) {
        return false;
    }
    // Members change only from here on, after the last check that can refuse.
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    normals_ = std::move(normals);
    uvs_ = std::move(uvs);
    colors_ = std::move(colors);
    if (uvs_.empty()) uvs_.assign(vertices_.size(), Vector2{});
    subMeshes_ = {SubMesh{0, static_cast<uint32_t>(indices_.size())}};
    // This raises the version too, so geometry given without normals moves it by two.
    if (normals_.empty()) RecalculateNormals();
    RecalculateBounds();
    ++version_;
    return true;
}

bool Mesh::SetSubMeshes(std::vector<SubMesh> runs) {
    for (const SubMesh& s : runs) {
        // The sum is made in size_t so that, where that is 64 bits wide, a large start plus a
        // large count cannot wrap round and pass.
        if (static_cast<size_t>(s.indexStart) + s.indexCount > indices_.size() ||
            s.indexCount % 3 != 0) {
            Log::Error(std::string(kBadSubMesh) + name_);
            return false;
        }
    }
    if (runs.empty()) runs.push_back(SubMesh{0, static_cast<uint32_t>(indices_.size())});
    subMeshes_ = std::move(runs);
    ++version_;
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
    if (!AttributeFits(colors, vertices_.size(), "colors", name_)) return false;
    colors_ = std::move(colors);
    ++version_;
    return true;
}

// Faces that share a vertex blend into each other; where an edge has separate vertices for each
// side, it stays hard.
void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3::Zero());
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // The cross product's length is twice the area, so larger faces weigh more.
        Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vector3& n : normals_) n = n.Normalized();
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex matters: a box starting at zero would stretch to the origin for
    // a mesh that lies away from it.
    bounds_ = {vertices_[0], vertices_[0]};
    for (const Vector3& v : vertices_) bounds_.Encapsulate(v);
}

}  // namespace bv
