/*
 * Checks what Mesh::SetGeometry accepts, refuses and fills in by itself. One test sets a good
 * triangle and then offers bad input, which must leave it untouched; the other looks at the
 * derived normals, bounds and default submesh.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/mesh.h"

namespace bv::test {
namespace {

TEST(MeshTest, BadGeometryIsRefusedAndTheOldGeometryKept) {
    LogCapture log;
    Mesh mesh;
    mesh.SetName("tri");
    ASSERT_TRUE(mesh.SetGeometry({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2}));
    // An unchanged version shows that a refused call does not announce new geometry.
    const uint64_t version = mesh.Version();
    struct Case {
        const char* what;
        std::vector<Vector3> v;
        std::vector<uint32_t> idx;
        std::vector<Vector3> normals;
    };
    const Case cases[] = {
        {"index past the end", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}, {}},
        {"not whole triangles", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}, {}},
        {"normals short", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {{0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(mesh.SetGeometry(c.v, c.idx, c.normals));
        EXPECT_EQ(mesh.VertexCount(), 3);
        EXPECT_EQ(mesh.Version(), version);
    }
    EXPECT_EQ(log.CountContaining("Mesh:"), 3);
    // The refused inputs have (1, 0, 0) as their second vertex, so this value can only come from
    // the first call.
    EXPECT_EQ(mesh.Vertices()[1], Vector3(0, 1, 0));
}

TEST(MeshTest, ComputesNormalsAndBoundsWhenGivenNone) {
    Mesh mesh;
    // Cross((0,0,1), (1,0,0)) = +Y: this triangle faces up.
    ASSERT_TRUE(mesh.SetGeometry({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}));
    for (const Vector3& n : mesh.Normals()) EXPECT_EQ(n, Vector3::Up());
    EXPECT_EQ(mesh.GetBounds().max, Vector3(1, 0, 1));
    ASSERT_EQ(mesh.SubMeshes().size(), 1u);
    EXPECT_EQ(mesh.SubMeshes()[0].indexCount, 3u);
    // The range asks for six indices where the mesh has three.
    EXPECT_FALSE(mesh.SetSubMeshes({{0, 6}}));
}

}  // namespace
}  // namespace bv::test
