// Only big meshes far away are swapped for copies; copies are made once, off the frame,
// under the scene's settings, and follow the camera round; a wide mesh near by is drawn
// tile by tile.

#include "client/lod/mesh_lods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "client/lod/lod_fixtures.h"
#include "platform/render/mesh_builders.h"

namespace bv::client {
namespace {

using test::CityBlock;
using test::Middle;
using test::TownSettings;

TEST(MeshLodsTest, OnlyBigMeshesFarAwayAreSwappedAndChangesAreFollowed) {
    MeshLods lods(false);
    lods.UseSettings(TownSettings());
    auto city = CityBlock().mesh;
    ASSERT_GE(city->TriangleCount(), MeshLods::kMinTriangles);
    auto single = MeshBuilders::Box();
    const Matrix4x4 at = Matrix4x4::Identity();
    const Vector3 eye{-5000.0f, 2.0f, 0.0f};

    EXPECT_EQ(lods.For(city, 100.0f, at, eye), city);
    EXPECT_EQ(lods.For(single, 5000.0f, at, eye), single);
    const std::shared_ptr<Mesh> mid = lods.For(city, 1000.0f, at, eye);
    const std::shared_ptr<Mesh> farther = lods.For(city, 5000.0f, at, eye);
    EXPECT_NE(mid, city);
    EXPECT_LT(mid->TriangleCount(), city->TriangleCount());
    EXPECT_LT(farther->TriangleCount(), mid->TriangleCount());
    EXPECT_EQ(lods.For(city, 1000.0f, at, eye), mid) << "made once";
    EXPECT_EQ(lods.For(city, 5000.0f, at, eye), farther);

    // The mesh changes: its copies are made again from the new shape.
    city->SetGeometry(std::vector<Vector3>(city->Vertices()),
                      std::vector<uint32_t>(city->Indices()));
    EXPECT_NE(lods.For(city, 1000.0f, at, eye), mid);

    city.reset();
    lods.Sweep();
    EXPECT_EQ(lods.Count(), 0u);
}

TEST(MeshLodsTest, CopiesAreMadeOffTheFrameAndFollowTheCamera) {
    MeshLods lods;
    lods.UseSettings(TownSettings());
    auto city = CityBlock().mesh;
    const Matrix4x4 at = Matrix4x4::Translate({1000.0f, 0.0f, 0.0f});
    const Vector3 west{-3000.0f, 2.0f, 0.0f};

    // Out at skyline range nothing is drawn until its copy is ready (a frame or two).
    EXPECT_EQ(lods.For(city, 4000.0f, at, west)->TriangleCount(), 0);
    // It changes while the copy is being made: that copy is of the old shape and is not
    // used; the new shape (moved up 100 m) gets its own.
    std::vector<Vector3> raised(city->Vertices());
    for (Vector3& p : raised) p.y += 100.0f;
    city->SetGeometry(std::move(raised), std::vector<uint32_t>(city->Indices()));
    EXPECT_EQ(lods.For(city, 4000.0f, at, west)->TriangleCount(), 0);
    lods.Finish();
    const std::shared_ptr<Mesh> fromWest = lods.For(city, 4000.0f, at, west);
    ASSERT_NE(fromWest, city);
    EXPECT_NEAR(fromWest->GetBounds().min.y, 100.0f, 1e-3f);
    EXPECT_EQ(lods.For(city, 4000.0f, at, west), fromWest);
    EXPECT_FALSE(lods.TakeDropped());

    // Seen from elsewhere, another cut of the same skyline; the least used ones go when
    // there are too many, and their uploads may be freed.
    const Vector3 elsewhere[] = {{5000.0f, 2.0f, 0.0f},
                                 {1000.0f, 2.0f, 4000.0f},
                                 {1000.0f, 2.0f, -4000.0f},
                                 {-3000.0f, 500.0f, 0.0f}};
    for (Vector3 eye : elsewhere) EXPECT_NE(lods.For(city, 4000.0f, at, eye), fromWest);
    EXPECT_TRUE(lods.TakeDropped());
    EXPECT_FALSE(lods.TakeDropped());
    const std::shared_ptr<Mesh> again = lods.For(city, 4000.0f, at, west);
    EXPECT_EQ(again->TriangleCount(), fromWest->TriangleCount());
}

TEST(MeshLodsTest, CopiesMadeUnderAnotherScenesSettingsAreNotUsed) {
    auto city = CityBlock().mesh;
    const Matrix4x4 at = Matrix4x4::Identity();
    const Vector3 eye{-5000.0f, 2.0f, 0.0f};
    const float farthest = 5000.0f, nearer = 3000.0f;  // the coarsest skyline, and the next
    // What the coarsest skyline is under each scene's settings.
    const auto madeUnder = [&](const FarCopySettings& settings) {
        MeshLods now(false);
        now.UseSettings(settings);
        return now.For(city, farthest, at, eye)->TriangleCount();
    };
    const int town = madeUnder(TownSettings()), neutral = madeUnder({});
    ASSERT_NE(town, neutral);

    // The town scene asks for its coarsest skyline; before it is collected the next scene
    // (which says nothing) takes over and asks for another level.
    MeshLods lods;
    lods.UseSettings(TownSettings());
    EXPECT_EQ(lods.For(city, farthest, at, eye)->TriangleCount(), 0);
    lods.UseSettings({});
    EXPECT_EQ(lods.For(city, nearer, at, eye)->TriangleCount(), 0);
    lods.Finish();
    // The town's copy came in but is not the new scene's.
    const int drawn = lods.For(city, farthest, at, eye)->TriangleCount();
    EXPECT_NE(drawn, town);
    lods.Finish();
    EXPECT_EQ(lods.For(city, farthest, at, eye)->TriangleCount(), neutral);
}

TEST(MeshLodsTest, AWideMeshNearByIsDrawnTileByTileAtTheDetailOfEachAndOnlyWhereItIsSeen) {
    MeshLods lods(false);
    auto mesh = test::Strip(3000.0f);
    ASSERT_GE(mesh->TriangleCount(), MeshLods::kMinTriangles);
    // Standing over the middle of the strip, looking along it to the east.
    const Vector3 eye{1000.0f, 60.0f, 200.0f};
    const Matrix4x4 view = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
                           Matrix4x4::LookAt(eye, eye + Vector3{1.0f, -0.05f, 0.0f}).Inverse();
    const Frustum frustum =
        Frustum::FromMatrix(Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 8000.0f) * view);
    const Matrix4x4 at = Matrix4x4::Identity();
    const float sqrDistance = mesh->GetBounds().SqrDistance(eye);

    std::vector<MeshRange> ranges;
    lods.Ranges(mesh, sqrDistance, at, eye, frustum, ranges);
    ASSERT_FALSE(ranges.empty());
    int drawn = 0;
    std::vector<Vector3> seen;
    for (const MeshRange& range : ranges) {
        const Mesh& m = **range.mesh;
        ASSERT_LE(range.start + range.count, m.Indices().size());
        const bool whole = m.Name() == "Strip";
        for (uint32_t i = range.start; i < range.start + range.count; i += 3) {
            const Vector3 mid = Middle(m, i / 3);
            seen.push_back(mid);
            ++drawn;
            // Nothing behind the camera; full detail only near by, copies farther out.
            EXPECT_GE(mid.x, 990.0f);
            if (whole) {
                EXPECT_LE(mid.x, 1610.0f);
            } else {
                EXPECT_GE(mid.x, 1590.0f);
            }
        }
    }
    // Ranges of one copy never overlap.
    std::sort(ranges.begin(), ranges.end(), [](const MeshRange& a, const MeshRange& b) {
        return a.mesh->get() != b.mesh->get() ? a.mesh->get() < b.mesh->get() : a.start < b.start;
    });
    for (size_t k = 1; k < ranges.size(); ++k) {
        if (ranges[k].mesh->get() == ranges[k - 1].mesh->get()) {
            EXPECT_GE(ranges[k].start, ranges[k - 1].start + ranges[k - 1].count);
        }
    }
    int ahead = 0;
    for (size_t t = 0; t < static_cast<size_t>(mesh->TriangleCount()); ++t)
        ahead += Middle(*mesh, t).x >= 990.0f ? 1 : 0;
    EXPECT_LT(drawn, ahead) << "the far copies cost less";
    // Every box ahead is still there at the detail its distance asks for.
    for (float x = 1025.0f; x < 2800.0f; x += 50.0f) {
        const bool found = std::any_of(seen.begin(), seen.end(), [&](Vector3 p) {
            return std::fabs(p.x - x) < 16.0f && p.y > 5.0f;
        });
        EXPECT_TRUE(found) << x;
    }
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](Vector3 p) { return p.x > 2850.0f; }))
        << "the far end, as a skyline";

    // Far off, the mesh is drawn whole from one copy again.
    ranges.clear();
    const Vector3 farEye{-4000.0f, 60.0f, 200.0f};
    lods.Ranges(mesh, mesh->GetBounds().SqrDistance(farEye), at, farEye, frustum, ranges);
    ASSERT_FALSE(ranges.empty());
    for (const MeshRange& range : ranges) EXPECT_EQ(range.mesh->get(), ranges.front().mesh->get());
}

}  // namespace
}  // namespace bv::client
