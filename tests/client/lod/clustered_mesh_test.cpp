// The clustered copy drops small shapes and faces turned to the ground, and leaves big
// faces where and as they are.

#include "client/lod/clustered_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/lod/lod_fixtures.h"
#include "platform/render/mesh_builders.h"

namespace bv::client {
namespace {

using test::Corner;
using test::FaceNormal;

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

TEST(ClusteredMeshTest, SmallShapesVanishBigOnesKeepTheirFacesAndColours) {
    const auto mesh = BigAndSmall();
    ASSERT_EQ(mesh->TriangleCount(), 24);
    const auto far = SimplifiedMesh(*mesh, 4.0f);
    ASSERT_EQ(far->SubMeshes().size(), 2u);
    EXPECT_EQ(far->SubMeshes()[0].indexCount, 30u) << "the block keeps all but its bottom";
    EXPECT_EQ(far->SubMeshes()[1].indexCount, 0u) << "the box inside one cell is gone";
    for (size_t t = 0; t < static_cast<size_t>(far->TriangleCount()); ++t)
        EXPECT_GE(FaceNormal(*far, t).y, 0.0f);
    // Faces turned different ways are not merged: the block stays flat shaded and the
    // same size.
    EXPECT_NEAR(far->GetBounds().min.x, -20.0f, 1e-3f);
    EXPECT_NEAR(far->GetBounds().max.y, 20.0f, 1e-3f);
    for (const Vector3& n : far->Normals()) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
    for (uint32_t i : far->Indices()) EXPECT_EQ(far->Colors()[i], Color::Rgb8(200, 0, 0));

    // Inside a single cell even the block goes.
    auto box = MeshBuilders::Box({40.0f, 40.0f, 40.0f});
    const MergePart inCell[] = {
        {box.get(), Matrix4x4::Translate({50.0f, 50.0f, 50.0f}), Color::White()}};
    EXPECT_EQ(SimplifiedMesh(*MeshBuilders::Merge(inCell), 100.0f)->TriangleCount(), 0);
}

TEST(ClusteredMeshTest, BigFacesKeepTheirCornersAndColourWhenSmallThingsAreMergedBesideThem) {
    // A 100 m square of grass with a small red box on each of its corners.
    auto plane = MeshBuilders::Plane(1.0f, 1.0f);
    auto box = MeshBuilders::Box();
    const Color grass = Color::Rgb8(90, 170, 70);
    std::vector<MergePart> parts{{plane.get(), Matrix4x4::Scale({100.0f, 1.0f, 100.0f}), grass}};
    for (float x : {-49.0f, 49.0f}) {
        for (float z : {-49.0f, 49.0f}) {
            parts.push_back(
                {box.get(),
                 Matrix4x4::TRS({x, 0.5f, z}, Quaternion::Identity(), {1.5f, 1.0f, 1.5f}),
                 Color::Rgb8(220, 30, 30)});
        }
    }
    auto mesh = MeshBuilders::Merge(parts);
    const auto copy = SimplifiedMesh(*mesh, 4.0f);
    int corners = 0;
    for (size_t t = 0; t < static_cast<size_t>(copy->TriangleCount()); ++t) {
        const Vector3 n = FaceNormal(*copy, t);
        if (n.y <= 0.99f * n.Magnitude() || std::fabs(Corner(*copy, t, 0).y) > 1e-3f) continue;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = copy->Indices()[t * 3 + static_cast<size_t>(k)];
            const Vector3 p = copy->Vertices()[v];
            EXPECT_NEAR(std::fabs(p.x), 50.0f, 1e-3f);
            EXPECT_NEAR(std::fabs(p.z), 50.0f, 1e-3f);
            const Color c = copy->Colors()[v];
            EXPECT_NEAR(c.r, grass.r, 1e-3f);
            EXPECT_NEAR(c.g, grass.g, 1e-3f);
            ++corners;
        }
    }
    EXPECT_EQ(corners, 6) << "the two triangles of the grass";
}

}  // namespace
}  // namespace bv::client
