#pragma once
// What every far copy is made with: a mesh's material runs walked in order, the way its
// faces are turned, and the mesh a copy ends up in.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/mesh.h"

namespace bv::client::lod {

/// Faces turned more than this far to the ground (the cosine to straight down) are only
/// seen from below, which a far camera never is.
inline constexpr float kGroundFacing = 0.7f;
/// Faces within this cosine of the horizon are walls.
inline constexpr float kWallFacing = 0.3f;
/// A face whose normal is this close to an axis faces along it.
inline constexpr float kAxisFacing = 0.999f;

/// Cross(b - a, c - a): out of the front, twice the triangle's area long.
inline Vector3 FaceNormal(const std::vector<Vector3>& p, uint32_t a, uint32_t b, uint32_t c) {
    return Vector3::Cross(p[b] - p[a], p[c] - p[a]);
}

inline bool FacesGround(Vector3 n) { return n.y < -kGroundFacing * n.Magnitude(); }

/// The name of a copy for far away.
std::string FarName(const Mesh& mesh);

/// The index range [start, end) of each material run, in order.
template <class Visit>
void ForEachRun(const Mesh& mesh, const Visit& visit) {
    const auto total = static_cast<uint32_t>(mesh.Indices().size());
    const auto& runs = mesh.SubMeshes();
    for (size_t r = 0; r < runs.size(); ++r) {
        const uint32_t start = std::min(runs[r].indexStart, total);
        const uint32_t count =
            runs[r].indexCount == 0 && runs.size() == 1 ? total : runs[r].indexCount;
        visit(r, start, std::min(total, start + count));
    }
}

/// A copy's mesh, with its material runs (one run that covers everything stays the default).
std::shared_ptr<Mesh> FarMesh(std::string name, std::vector<Vector3> positions,
                              std::vector<uint32_t> indices, std::vector<Vector3> normals,
                              std::vector<Vector2> uvs, std::vector<Color> colors,
                              std::vector<SubMesh> runs);

}  // namespace bv::client::lod
