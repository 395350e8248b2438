#pragma once
// Triangle geometry: positions, normals, texture coordinates, optional per-vertex colours
// and 32-bit indices, three per triangle. A triangle's front is the side its normal points
// to: Cross(b - a, c - a) points out of the surface. Held by shared_ptr, since many
// renderers share one mesh; the version tells the client when to upload it again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/math.h"

namespace bv {

/// A run of indices drawn with one material of the renderer.
struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    Mesh() = default;
    static std::shared_ptr<Mesh> Create() { return std::make_shared<Mesh>(); }

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<Vector2>& Uvs() const { return uvs_; }
    /// Empty when the mesh has no vertex colours (white is used).
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    /// At least one run; by default one covering every index.
    const std::vector<SubMesh>& SubMeshes() const { return subMeshes_; }

    /// Replaces the whole geometry at once. Refused with an error in the log (the mesh
    /// keeps what it had) when an index points past the vertices, the index count is not a
    /// multiple of 3, or a non-empty attribute list has a different length than the
    /// vertices. Missing normals are computed; bounds always are.
    bool SetGeometry(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                     std::vector<Vector3> normals = {}, std::vector<Vector2> uvs = {},
                     std::vector<Color> colors = {});
    /// Splits the indices into runs, one per material. Refused if they overrun the indices.
    bool SetSubMeshes(std::vector<SubMesh> runs);
    /// Per-vertex colours (empty removes them). Refused on a length mismatch.
    bool SetColors(std::vector<Color> colors);

    /// Smooth normals: the area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds_; }

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    uint64_t Version() const { return version_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<Color> colors_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_{SubMesh{}};
    Bounds bounds_;
    uint64_t version_ = 0;
    std::string name_;
};

}  // namespace bv
