// Far-away copies of big meshes: the clustered copy drops small shapes and faces turned to
// the ground; the skyline turns what stands in each cell into a box that covers it, with
// far fewer triangles; copies are made once, off the frame, and follow the camera round.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "client/mesh_lod.h"
#include "platform/render/mesh_builders.h"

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

Vector3 Corner(const Mesh& m, size_t t, int k) {
    return m.Vertices()[m.Indices()[t * 3 + static_cast<size_t>(k)]];
}
Vector3 FaceNormal(const Mesh& m, size_t t) {
    return Vector3::Cross(Corner(m, t, 1) - Corner(m, t, 0), Corner(m, t, 2) - Corner(m, t, 0));
}

TEST(MeshLodTest, SmallShapesVanishBigOnesKeepTheirFacesAndColours) {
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

/// A block of a city: the ground, a street with paint on it, a 4 x 3 grid of buildings of
/// different heights (each with window bands and a roof slab) and a few small trees.
struct CityBlock {
    struct Building {
        Vector3 center;  // of the foot
        float size, height;
    };
    std::vector<Building> buildings;
    std::shared_ptr<Mesh> mesh;
    int paintDashes = 0;

    CityBlock() {
        auto box = MeshBuilders::Box();
        auto plane = MeshBuilders::Plane(1.0f, 1.0f);
        auto cone = MeshBuilders::Cone(0.5f, 1.0f, 7);
        std::vector<MergePart> parts;
        parts.push_back(
            {plane.get(), Matrix4x4::Scale({600.0f, 1.0f, 400.0f}), Color::Rgb8(110, 160, 80)});
        parts.push_back(
            {box.get(),
             Matrix4x4::TRS({0, 0.05f, -150.0f}, Quaternion::Identity(), {600.0f, 0.1f, 20.0f}),
             Color::Rgb8(64, 66, 72)});
        for (float x = -280.0f; x < 280.0f; x += 24.0f, ++paintDashes) {
            parts.push_back(
                {box.get(),
                 Matrix4x4::TRS({x, 0.2f, -150.0f}, Quaternion::Identity(), {8.0f, 0.05f, 0.5f}),
                 Color::White()});
        }
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 3; ++j) {
                const Building b{{-150.0f + 70.0f * static_cast<float>(i), 0.0f,
                                  -60.0f + 70.0f * static_cast<float>(j)},
                                 24.0f + 4.0f * static_cast<float>(j),
                                 18.0f + 17.0f * static_cast<float>((i * 3 + j * 5) % 7)};
                buildings.push_back(b);
                const Vector3 mid = b.center + Vector3(0.0f, b.height * 0.5f, 0.0f);
                parts.push_back(
                    {box.get(),
                     Matrix4x4::TRS(mid, Quaternion::Identity(), {b.size, b.height, b.size}),
                     Color::Rgb8(200, 190, 170)});
                for (float y = 4.0f; y < b.height - 3.0f; y += 8.0f) {
                    parts.push_back(
                        {box.get(),
                         Matrix4x4::TRS(b.center + Vector3(0.0f, y, 0.0f), Quaternion::Identity(),
                                        {b.size + 0.4f, 3.0f, b.size + 0.4f}),
                         Color::Rgb8(70, 96, 120)});
                }
                parts.push_back(
                    {box.get(),
                     Matrix4x4::TRS(b.center + Vector3(0.0f, b.height + 0.4f, 0.0f),
                                    Quaternion::Identity(), {b.size - 1.5f, 0.8f, b.size - 1.5f}),
                     Color::Rgb8(90, 90, 96)});
            }
        }
        // A copse: six 3 m trees scattered over a corner of the block.
        for (int k = 0; k < 6; ++k) {
            const Vector3 at{200.0f + 17.0f * static_cast<float>(k % 3), 1.5f,
                             120.0f + 23.0f * static_cast<float>(k / 3)};
            parts.push_back({cone.get(),
                             Matrix4x4::TRS(at, Quaternion::Identity(), {2.0f, 3.0f, 2.0f}),
                             Color::Rgb8(40, 104, 60)});
        }
        mesh = MeshBuilders::Merge(parts);
    }
};

/// The boxes of a skyline copy: its faces turned up that stand off the ground.
std::vector<Bounds> BoxTops(const Mesh& m) {
    std::vector<Bounds> tops;
    for (size_t t = 0; t < static_cast<size_t>(m.TriangleCount()); ++t) {
        const Vector3 n = FaceNormal(m, t);
        if (n.y <= 0.99f * n.Magnitude() || Corner(m, t, 0).y < 1.0f) continue;
        Bounds b{Corner(m, t, 0), Corner(m, t, 0)};
        for (int k = 1; k < 3; ++k) b.Encapsulate(Corner(m, t, k));
        tops.push_back(b);
    }
    return tops;
}

TEST(MeshLodTest, SkylineCoversEachBuildingWithinACellInFarFewerTriangles) {
    const CityBlock city;
    for (float cell : {60.0f, 150.0f}) {
        SCOPED_TRACE(cell);
        const Skyline skyline = Skyline::Of(*city.mesh, cell, 4.0f);
        const auto far = skyline.Cut();
        EXPECT_LE(far->TriangleCount() * 5, city.mesh->TriangleCount());

        // Every building is under a box as tall, no more than a cell from it, and no box
        // stands taller than the buildings within a cell of it.
        for (const CityBlock::Building& b : city.buildings) {
            const bool covered = std::ranges::any_of(skyline.boxes, [&](const Skyline::Box& box) {
                return box.bounds.max.y >= b.height - 1e-3f &&
                       box.bounds.SqrDistance(b.center) <= cell * cell;
            });
            EXPECT_TRUE(covered) << "building at " << b.center.x << ", " << b.center.z;
        }
        for (const Skyline::Box& box : skyline.boxes) {
            float tallest = 0.0f;
            for (const CityBlock::Building& b : city.buildings) {
                if (box.bounds.SqrDistance(b.center) <= cell * cell)
                    tallest = std::max(tallest, b.height + 0.8f);
            }
            EXPECT_LE(box.bounds.max.y, tallest + 1e-3f);
            EXPECT_NEAR(box.bounds.min.y, 0.0f, 1e-3f) << "boxes stand on the ground";
        }
        // The outline of what stands keeps within a cell.
        Bounds built{{-1e9f, 0, -1e9f}, {1e9f, 0, 1e9f}}, boxes = built;
        std::swap(built.min, built.max);
        std::swap(boxes.min, boxes.max);
        for (const auto& b : city.buildings) {
            built.Encapsulate(b.center - Vector3(b.size, 0, b.size) * 0.5f);
            built.Encapsulate(b.center + Vector3(b.size, 0, b.size) * 0.5f);
        }
        for (const auto& box : skyline.boxes)
            boxes.Encapsulate(Bounds{box.bounds.min, {box.bounds.max.x, 0, box.bounds.max.z}});
        for (float d : {built.min.x - boxes.min.x, built.min.z - boxes.min.z,
                        boxes.max.x - built.max.x, boxes.max.z - built.max.z}) {
            EXPECT_LE(std::fabs(d), cell);
        }

        // The copse of 3 m trees is too small to see; the street's paint is gone and the
        // street kept; nothing faces the ground; every face is wound to its normal.
        EXPECT_EQ(skyline.boxes.size(), cell == 60.0f ? city.buildings.size() : 4u);
        for (size_t t = 0; t < static_cast<size_t>(far->TriangleCount()); ++t) {
            const Vector3 n = FaceNormal(*far, t);
            EXPECT_GE(n.y, 0.0f);
            EXPECT_GT(Vector3::Dot(n, far->Normals()[far->Indices()[t * 3]]), 0.0f);
            for (int k = 0; k < 3; ++k)
                EXPECT_FALSE(Corner(*far, t, k).y > 0.15f && Corner(*far, t, k).y < 0.25f)
                    << "paint";
        }
        EXPECT_TRUE(std::ranges::any_of(far->Vertices(), [](Vector3 p) {
            return std::fabs(p.y - 0.1f) < 1e-4f;
        })) << "the street";
    }
}

TEST(MeshLodTest, SkylineKeepsTheColoursSeenAndJoinsTheGround) {
    // A red house with a blue upper floor and a grey roof slab, on ground made of
    // sixteen squares of one colour and four of another.
    auto box = MeshBuilders::Box();
    auto plane = MeshBuilders::Plane(1.0f, 1.0f);
    std::vector<MergePart> parts;
    const Color red = Color::Rgb8(200, 40, 40), blue = Color::Rgb8(40, 40, 200),
                grey = Color::Rgb8(90, 90, 90);
    const Color grass = Color::Rgb8(110, 160, 80), sand = Color::Rgb8(228, 212, 162);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 4; ++j) {
            parts.push_back({plane.get(),
                             Matrix4x4::TRS({-250.0f + 100.0f * i, 0.0f, -150.0f + 100.0f * j},
                                            Quaternion::Identity(), {100.0f, 1.0f, 100.0f}),
                             i == 4 ? sand : grass});
        }
    }
    parts.push_back({box.get(),
                     Matrix4x4::TRS({0, 10.0f, 0}, Quaternion::Identity(), {20.0f, 20.0f, 20.0f}),
                     red});
    parts.push_back({box.get(),
                     Matrix4x4::TRS({0, 15.5f, 0}, Quaternion::Identity(), {20.4f, 9.0f, 20.4f}),
                     blue});
    parts.push_back({box.get(),
                     Matrix4x4::TRS({0, 20.4f, 0}, Quaternion::Identity(), {18.5f, 0.8f, 18.5f}),
                     grey});
    const auto mesh = MeshBuilders::Merge(parts);

    const Skyline skyline = Skyline::Of(*mesh, 60.0f);
    ASSERT_EQ(skyline.boxes.size(), 1u);
    const Skyline::Box& house = skyline.boxes[0];
    EXPECT_EQ(house.top, grey) << "seen from above, the slab";
    for (const auto& side : house.sides) {
        EXPECT_GT(side[0].r, side[1].r) << "red at the foot";
        EXPECT_LT(side[0].b, side[1].b) << "blue at the top";
    }
    // The twenty squares of ground become two rectangles covering the same ground.
    const auto far = skyline.Cut();
    float ground = 0.0f;
    int groundTriangles = 0;
    for (size_t t = 0; t < static_cast<size_t>(far->TriangleCount()); ++t) {
        if (Corner(*far, t, 0).y != 0.0f || Corner(*far, t, 1).y != 0.0f ||
            Corner(*far, t, 2).y != 0.0f)
            continue;
        ++groundTriangles;
        ground += FaceNormal(*far, t).Magnitude() * 0.5f;
    }
    EXPECT_EQ(groundTriangles, 4);
    EXPECT_NEAR(ground, 500.0f * 400.0f, 1.0f);
}

TEST(MeshLodTest, SkylineCutsLeaveOutWhatTheCameraCannotFace) {
    const CityBlock city;
    const Skyline skyline = Skyline::Of(*city.mesh, 60.0f);
    const Bounds& b = city.mesh->GetBounds();
    struct Case {
        Vector3 eye;
        uint8_t sides;
    };
    const Case cases[] = {
        {{b.min.x - 2000.0f, 5.0f, b.min.z - 2000.0f}, kFaceWest | kFaceSouth},
        {{b.max.x + 2000.0f, 5.0f, 0.0f}, kFaceEast | kFaceNorth | kFaceSouth},
        {{0.0f, 5.0f, b.max.z + 2000.0f}, kFaceEast | kFaceWest | kFaceNorth},
        {{0.0f, 5.0f, 0.0f}, kFaceAllSides},
    };
    for (const Case& c : cases) EXPECT_EQ(SidesSeenFrom(b, c.eye), c.sides);

    const auto all = skyline.Cut();
    const auto corner = skyline.Cut(kFaceWest | kFaceSouth, 40.0f);
    EXPECT_LT(corner->TriangleCount(), all->TriangleCount());
    for (size_t t = 0; t < static_cast<size_t>(corner->TriangleCount()); ++t) {
        const Vector3 n = FaceNormal(*corner, t).Normalized();
        EXPECT_LT(n.x, 0.5f) << "no face turned east";
        EXPECT_LT(n.z, 0.5f) << "no face turned north";
        if (n.y > 0.99f) {
            EXPECT_LT(Corner(*corner, t, 0).y, 40.0f) << "no top above the camera's band";
        }
    }
    // Every box keeps its top and the two sides a camera to the south-west can face.
    EXPECT_EQ(BoxTops(*corner).size(),
              2 * std::ranges::count_if(skyline.boxes, [](const Skyline::Box& box) {
                  return box.bounds.max.y < 40.0f;
              }));
}

TEST(MeshLodTest, OnlyBigMeshesFarAwayAreSwappedAndChangesAreFollowed) {
    MeshLods lods(false);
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

TEST(MeshLodTest, CopiesAreMadeOffTheFrameAndFollowTheCamera) {
    MeshLods lods;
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

TEST(MeshLodTest, BigFacesKeepTheirCornersAndColourWhenSmallThingsAreMergedBesideThem) {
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

/// A strip of 20 m boxes every 50 m, four rows deep, on a ground plane: `length` metres
/// along x from 0, 400 m along z. Two runs: the ground, then the boxes.
std::shared_ptr<Mesh> Strip(float length) {
    auto box = MeshBuilders::Box();
    auto plane = MeshBuilders::Plane(1.0f, 1.0f);
    std::vector<MergePart> parts;
    parts.push_back({plane.get(),
                     Matrix4x4::TRS({length * 0.5f, 0.0f, 200.0f}, Quaternion::Identity(),
                                    {length, 1.0f, 400.0f}),
                     Color::Rgb8(110, 160, 80)});
    const auto groundIndices = static_cast<uint32_t>(plane->Indices().size());
    for (float x = 25.0f; x < length; x += 50.0f) {
        for (float z : {50.0f, 150.0f, 250.0f, 350.0f}) {
            const float height = 20.0f + std::fmod(x * 0.37f + z, 40.0f);
            parts.push_back({box.get(),
                             Matrix4x4::TRS({x, height * 0.5f, z}, Quaternion::Identity(),
                                            {20.0f, height, 20.0f}),
                             Color::Rgb8(200, 190, 170)});
        }
    }
    auto mesh = MeshBuilders::Merge(parts);
    mesh->SetName("Strip");
    const auto total = static_cast<uint32_t>(mesh->Indices().size());
    mesh->SetSubMeshes({{0, groundIndices}, {groundIndices, total - groundIndices}});
    return mesh;
}

Vector3 Middle(const Mesh& m, size_t t) {
    return (Corner(m, t, 0) + Corner(m, t, 1) + Corner(m, t, 2)) / 3.0f;
}

/// The corners of each triangle in a run, as sorted triples, to compare meshes as sets.
std::vector<std::array<float, 9>> TrianglesOf(const Mesh& m, uint32_t start, uint32_t count) {
    std::vector<std::array<float, 9>> out;
    for (uint32_t i = start; i + 2 < start + count; i += 3) {
        std::array<float, 9> t{};
        for (int k = 0; k < 3; ++k) {
            const Vector3 p = m.Vertices()[m.Indices()[i + static_cast<uint32_t>(k)]];
            t[static_cast<size_t>(k) * 3] = p.x, t[static_cast<size_t>(k) * 3 + 1] = p.y,
                                       t[static_cast<size_t>(k) * 3 + 2] = p.z;
        }
        out.push_back(t);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MeshLodTest, TilesHoldWhatLiesOverThemHigherFirstAndTogetherTheWholeMesh) {
    auto mesh = Strip(1000.0f);
    const TileGrid grid = TileGrid::Over(mesh->GetBounds(), 200.0f);
    ASSERT_EQ(grid.columns, 5);
    ASSERT_EQ(grid.rows, 2);
    // Every point is over the tile whose middle is nearest, whichever way its row runs.
    for (Vector2 p : {Vector2{10.0f, 10.0f}, Vector2{990.0f, 390.0f}, Vector2{430.0f, 260.0f},
                      Vector2{-50.0f, 900.0f}}) {
        const Vector2 m = grid.Middle(grid.TileAt(p.x, p.y));
        EXPECT_LE(std::fabs(m.x - std::clamp(p.x, 0.0f, 1000.0f)), 100.0f);
        EXPECT_LE(std::fabs(m.y - std::clamp(p.y, 0.0f, 400.0f)), 100.0f);
    }

    const auto tiled = TiledMesh::Of(*mesh, grid);
    const Mesh& t = *tiled->mesh;
    ASSERT_EQ(tiled->Runs(), 2u);
    for (size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        const SubMesh in = mesh->SubMeshes()[r], out = t.SubMeshes()[r];
        EXPECT_EQ(TrianglesOf(t, out.indexStart, out.indexCount),
                  TrianglesOf(*mesh, in.indexStart, in.indexCount));
        EXPECT_EQ(tiled->Start(r, 0), out.indexStart);
        EXPECT_EQ(tiled->Start(r, grid.Count()), out.indexStart + out.indexCount);
        for (int tile = 0; tile < grid.Count(); ++tile) {
            float lastHeight = INFINITY;
            for (uint32_t i = tiled->Start(r, tile); i < tiled->Start(r, tile + 1); i += 3) {
                const Vector3 mid = Middle(t, i / 3);
                EXPECT_EQ(grid.TileAt(mid.x, mid.z), tile);
                EXPECT_TRUE(tiled->bounds[static_cast<size_t>(tile)].Contains(mid));
                EXPECT_LE(mid.y, lastHeight + 1e-3f);
                lastHeight = mid.y;
            }
        }
    }
    for (int tile = 0; tile < grid.Count(); ++tile)
        EXPECT_FALSE(tiled->empty[static_cast<size_t>(tile)]);
}

TEST(MeshLodTest, ABlockNearByIsDrawnTileByTileAtTheDetailOfEachAndOnlyWhereItIsSeen) {
    MeshLods lods(false);
    auto mesh = Strip(3000.0f);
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
    std::vector<std::pair<const Mesh*, uint32_t>> ends;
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

    // Far off, the block is drawn whole from one copy again.
    ranges.clear();
    const Vector3 farEye{-4000.0f, 60.0f, 200.0f};
    lods.Ranges(mesh, mesh->GetBounds().SqrDistance(farEye), at, farEye, frustum, ranges);
    ASSERT_FALSE(ranges.empty());
    for (const MeshRange& range : ranges) EXPECT_EQ(range.mesh->get(), ranges.front().mesh->get());
}

}  // namespace
}  // namespace bv::client
