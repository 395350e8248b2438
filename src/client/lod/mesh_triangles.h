#pragma once
// The triangles of a mesh, each known by its first index, as the skyline reads them.

#include <cstdint>
#include <vector>

#include "client/lod/copy_geometry.h"
#include "platform/math/math.h"

namespace bv::client::lod {

struct Triangles {
    const std::vector<Vector3>& p;
    const std::vector<uint32_t>& idx;
    const std::vector<Color>& colors;

    explicit Triangles(const Mesh& mesh)
        : p(mesh.Vertices()), idx(mesh.Indices()), colors(mesh.Colors()) {}

    Vector3 Corner(uint32_t t, int k) const { return p[idx[t + static_cast<uint32_t>(k)]]; }
    Vector3 Normal(uint32_t t) const { return FaceNormal(p, idx[t], idx[t + 1], idx[t + 2]); }
    /// A vertex's colour (white without colours).
    Color VertexColor(uint32_t v) const { return v < colors.size() ? colors[v] : Color::White(); }
    Color ColorOf(uint32_t t) const {
        Color sum(0, 0, 0, 0);
        for (int k = 0; k < 3; ++k) {
            const Color c = VertexColor(idx[t + static_cast<uint32_t>(k)]);
            sum = Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a);
        }
        return {sum.r / 3.0f, sum.g / 3.0f, sum.b / 3.0f, sum.a / 3.0f};
    }
};

}  // namespace bv::client::lod
