// Far-away copies of big meshes: small shapes vanish, big ones keep their outline, the
// material runs and colours survive, and only big meshes far away are swapped.

#include <gtest/gtest.h>

#include "client/mesh_lod.h"
#include "platform/mesh_builders.h"

namespace bv::client {
namespace {

/// A 40 m red block and a 1 m blue box a little way off, merged, each in its own run.
std::shared_ptr<Mesh> BigAndSmall() {
    auto box = MeshBuilders::Box();
    const MergePart parts[] = {
        {box.get(), Matrix4x4::Scale({40.0f, 40.0f, 40.0f}), Color::Rgb8(200, 0, 0)},
        {box.get(), Matrix4x4::Translate({61.5f, 1.5f, 1.5f}), Color::Rgb8(0, 0, 200)},
    };
    auto mesh = MeshBuilders::Merge(parts);
    const auto half = static_cast<uint32_t>(mesh->Indices().size() / 2);
    mesh->SetSubMeshes({{0, half}, {half, half}});
    return mesh;
}

TEST(MeshLodTest, SmallShapesVanishBigOnesKeepTheirFacesAndColours) {
    const auto mesh = BigAndSmall();
    ASSERT_EQ(mesh->TriangleCount(), 24);
    const auto far = SimplifiedMesh(*mesh, 4.0f);
    ASSERT_EQ(far->SubMeshes().size(), 2u);
    EXPECT_EQ(far->SubMeshes()[0].indexCount, 36u) << "the block keeps all six faces";
    EXPECT_EQ(far->SubMeshes()[1].indexCount, 0u) << "the box inside one cell is gone";
    // Faces turned different ways are not merged: the block stays flat shaded and the
    // same size.
    EXPECT_EQ(far->VertexCount(), 24 + 6);
    EXPECT_NEAR(far->GetBounds().min.x, -20.0f, 1e-3f);
    EXPECT_NEAR(far->GetBounds().max.y, 20.0f, 1e-3f);
    for (const Vector3& n : far->Normals()) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
    for (uint32_t i : far->Indices()) EXPECT_EQ(far->Colors()[i], Color::Rgb8(200, 0, 0));

    // Inside a single cell even the block goes.
    auto box = MeshBuilders::Box({40.0f, 40.0f, 40.0f});
    const MergePart inCell[] = {{box.get(), Matrix4x4::Translate({50.0f, 50.0f, 50.0f}), Color::White()}};
    EXPECT_EQ(SimplifiedMesh(*MeshBuilders::Merge(inCell), 100.0f)->TriangleCount(), 0);
}

TEST(MeshLodTest, OnlyBigMeshesFarAwayAreSwappedAndChangesAreFollowed) {
    MeshLods lods;
    // A city block's worth of small boxes in a row.
    auto box = MeshBuilders::Box();
    std::vector<MergePart> parts;
    for (int i = 0; i < 200; ++i) parts.push_back({box.get(), Matrix4x4::Translate({i * 3.0f, 0.5f, 0.0f}), Color::White()});
    auto city = MeshBuilders::Merge(parts);
    ASSERT_GE(city->TriangleCount(), MeshLods::kMinTriangles);
    auto single = MeshBuilders::Box();

    EXPECT_EQ(lods.For(city, 100.0f), city);
    EXPECT_EQ(lods.For(single, 5000.0f), single);
    const std::shared_ptr<Mesh> mid = lods.For(city, 1000.0f);
    const std::shared_ptr<Mesh> farther = lods.For(city, 5000.0f);
    EXPECT_NE(mid, city);
    EXPECT_LT(mid->TriangleCount(), city->TriangleCount());
    EXPECT_LE(farther->TriangleCount(), mid->TriangleCount());
    EXPECT_EQ(lods.For(city, 1000.0f), mid) << "made once";

    // The mesh changes: its copies are made again from the new shape.
    city->SetGeometry(std::vector<Vector3>(city->Vertices()), std::vector<uint32_t>(city->Indices()));
    EXPECT_NE(lods.For(city, 1000.0f), mid);

    city.reset();
    lods.Sweep();
    EXPECT_EQ(lods.Count(), 0u);
}

}  // namespace
}  // namespace bv::client
