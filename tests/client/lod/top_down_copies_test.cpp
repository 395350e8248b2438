// What a map camera straight overhead is drawn from: a big mesh's upward faces only, its
// material runs kept; small or tipped meshes are drawn as they are.

#include "client/lod/top_down_copies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/lod/upward_faces.h"
#include "platform/render/mesh_builders.h"

namespace bv::client {
namespace {

/// `count` boxes in a row (run 0) and as many wedges, whose slopes look up (run 1).
std::shared_ptr<Mesh> Street(int count) {
    auto box = MeshBuilders::Box({10.0f, 20.0f, 10.0f});
    auto wedge = MeshBuilders::Wedge({10.0f, 5.0f, 10.0f});
    std::vector<MergePart> parts;
    for (int i = 0; i < count; ++i)
        parts.push_back({box.get(), Matrix4x4::Translate({i * 12.0f, 10.0f, 0.0f})});
    for (int i = 0; i < count; ++i)
        parts.push_back({wedge.get(), Matrix4x4::Translate({i * 12.0f, 2.5f, 30.0f})});
    auto mesh = MeshBuilders::Merge(parts);
    const auto boxIndices =
        static_cast<uint32_t>(box->Indices().size()) * static_cast<uint32_t>(count);
    mesh->SetSubMeshes({{0, boxIndices},
                        {boxIndices, static_cast<uint32_t>(mesh->Indices().size()) - boxIndices}});
    return mesh;
}

TEST(TopDownCopiesTest, KeepsOnlyUpwardFacesRunByRun) {
    auto mesh = Street(3);
    auto copy = UpwardFaces(*mesh);
    ASSERT_EQ(copy->SubMeshes().size(), 2u);
    // Each box keeps its roof (two triangles); each wedge its slope but not its foot or sides.
    EXPECT_EQ(copy->SubMeshes()[0].indexCount, 3u * 2u * 3u);
    EXPECT_GT(copy->SubMeshes()[1].indexCount, 0u);
    EXPECT_LT(copy->SubMeshes()[1].indexCount, mesh->SubMeshes()[1].indexCount);
    const auto& n = copy->Normals();
    for (uint32_t i : copy->Indices()) EXPECT_GT(n[i].y, 0.3f * n[i].Magnitude());
}

TEST(TopDownCopiesTest, SmallTurnedOrChangedMeshesAreHandledAsTheyAre) {
    TopDownCopies copies;
    auto small = Street(1);
    EXPECT_EQ(copies.For(small, Matrix4x4::Identity()).get(), small.get());

    auto big = Street(150);
    ASSERT_GE(big->TriangleCount(), TopDownCopies::kMinTriangles);
    const auto& copy = copies.For(big, Matrix4x4::Translate({5.0f, 0.0f, 0.0f}));
    EXPECT_NE(copy.get(), big.get());
    EXPECT_LT(copy->TriangleCount(), big->TriangleCount() / 3);
    // Turned about the vertical it still looks up; tipped over it does not.
    EXPECT_NE(copies.For(big, Matrix4x4::Rotate(Quaternion::Euler(0.0f, 40.0f, 0.0f))).get(),
              big.get());
    EXPECT_EQ(copies.For(big, Matrix4x4::Rotate(Quaternion::Euler(30.0f, 0.0f, 0.0f))).get(),
              big.get());
    // A changed mesh gets a new copy; a mesh that is gone is forgotten.
    const int before = copies.For(big, Matrix4x4::Identity())->TriangleCount();
    std::vector<uint32_t> fewer(big->Indices().begin(),
                                big->Indices().begin() + big->Indices().size() / 2);
    big->SetGeometry(big->Vertices(), std::move(fewer), big->Normals());
    EXPECT_LT(copies.For(big, Matrix4x4::Identity())->TriangleCount(), before);
    big.reset();
    copies.Sweep();
    EXPECT_EQ(copies.Count(), 0u);
}

TEST(TopDownCopiesTest, AWideCopyIsDrawnOnlyWhereTheMapLooks) {
    TopDownCopies copies;
    auto big = Street(150);  // 1.8 km of boxes along x
    ASSERT_GE(big->GetBounds().Size().x, 4.0f * MeshLods::kTileSize);
    // A map 300 m across over the west end, looking straight down.
    const Vector3 eye{150.0f, 500.0f, 15.0f};
    const Matrix4x4 view =
        Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
        Matrix4x4::LookAt(eye, eye + Vector3{0.0f, -1.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f})
            .Inverse();
    const Frustum frustum = Frustum::FromMatrix(
        Matrix4x4::Ortho(-150.0f, 150.0f, -150.0f, 150.0f, 1.0f, 1000.0f) * view);
    MeshLods lods(false);
    // Zoomed in, pixels of half a metre: the mesh's own upward faces. Zoomed out, pixels of
    // four metres: those of a clustered copy, cells no wider than a pixel and a half.
    for (float metresPerPixel : {0.5f, 4.0f}) {
        SCOPED_TRACE(metresPerPixel);
        std::vector<MeshRange> ranges;
        copies.Ranges(big, 0.0f, Matrix4x4::Identity(), eye, frustum, metresPerPixel, lods, ranges);
        ASSERT_FALSE(ranges.empty());
        int drawn = 0;
        float west = INFINITY, east = -INFINITY;
        for (const MeshRange& r : ranges) {
            const Mesh& m = **r.mesh;
            EXPECT_EQ(m.Name().find("(far)") != std::string::npos, metresPerPixel > 1.0f)
                << m.Name();
            for (uint32_t i = r.start; i < r.start + r.count; ++i) {
                const uint32_t v = m.Indices()[i];
                west = std::min(west, m.Vertices()[v].x);
                east = std::max(east, m.Vertices()[v].x);
            }
            drawn += static_cast<int>(r.count / 3);
        }
        // Every roof under the map, and little past the tile it ends in.
        EXPECT_LE(west, -5.0f + 2.0f);
        EXPECT_GE(east, 300.0f);
        EXPECT_LE(east, 300.0f + 2.0f * MeshLods::kTileSize);
        EXPECT_LT(drawn * 3, copies.For(big, Matrix4x4::Identity())->TriangleCount());
    }
}

}  // namespace
}  // namespace bv::client
