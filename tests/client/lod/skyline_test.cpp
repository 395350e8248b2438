// The skyline turns what stands in each cell into a box that covers it, with far fewer
// triangles, keeps the colours seen from each side, and leaves out what the scene says it
// may and what a camera cannot face.

#include "client/lod/skyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "client/lod/lod_fixtures.h"
#include "platform/render/mesh_builders.h"

namespace bv::client {
namespace {

using test::CityBlock;
using test::Corner;
using test::FaceNormal;
using test::TownSettings;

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

TEST(SkylineTest, CoversEachBuildingWithinACellInFarFewerTriangles) {
    const CityBlock city;
    for (float cell : {60.0f, 150.0f}) {
        SCOPED_TRACE(cell);
        const Skyline skyline = Skyline::Of(*city.mesh, cell, 4.0f, TownSettings());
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

TEST(SkylineTest, KeepsTheColoursSeenAndJoinsTheGround) {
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

    const Skyline skyline = Skyline::Of(*mesh, 60.0f, 0.0f, TownSettings());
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

TEST(SkylineTest, CutsLeaveOutWhatTheCameraCannotFace) {
    const CityBlock city;
    const Skyline skyline = Skyline::Of(*city.mesh, 60.0f, 0.0f, TownSettings());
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

/// Triangles of a skyline's copy with a corner `lo` to `hi` above the ground.
int TrianglesBetween(const Mesh& m, float lo, float hi) {
    int count = 0;
    for (size_t t = 0; t < static_cast<size_t>(m.TriangleCount()); ++t) {
        for (int k = 0; k < 3; ++k) {
            const float y = Corner(m, t, k).y;
            if (y > lo && y < hi) {
                ++count;
                break;
            }
        }
    }
    return count;
}

/// Upright faces of a skyline's copy lower than `height`.
int LowWalls(const Mesh& m, float height) {
    int count = 0;
    for (size_t t = 0; t < static_cast<size_t>(m.TriangleCount()); ++t) {
        const Vector3 n = FaceNormal(m, t);
        if (std::fabs(n.y) > 0.3f * n.Magnitude()) continue;
        const float lo = std::min({Corner(m, t, 0).y, Corner(m, t, 1).y, Corner(m, t, 2).y});
        const float hi = std::max({Corner(m, t, 0).y, Corner(m, t, 1).y, Corner(m, t, 2).y});
        count += hi - lo < height ? 1 : 0;
    }
    return count;
}

TEST(SkylineTest, WhatIsLeftOutIsTheScenesSay) {
    // Beside the block, two 10 m boxes in one cell standing 3 m apart in height (up a
    // slope), and a wall 200 m long and 5 m high.
    const CityBlock city;
    auto box = MeshBuilders::Box();
    const MergePart parts[] = {
        {city.mesh.get(), Matrix4x4::Identity()},
        {box.get(), Matrix4x4::TRS({965.0f, 5.0f, 5.0f}, Quaternion::Identity(), {10, 10, 10})},
        {box.get(), Matrix4x4::TRS({985.0f, 8.0f, 5.0f}, Quaternion::Identity(), {10, 10, 10})},
        {box.get(), Matrix4x4::TRS({1500.0f, 2.5f, 400.0f}, Quaternion::Identity(), {200, 5, 10})},
    };
    const auto mesh = MeshBuilders::Merge(parts);
    using Say = std::function<void(FarCopySettings&)>;
    using Figure = std::function<int(const Skyline&)>;
    const Figure boxes = [](const Skyline& s) { return static_cast<int>(s.boxes.size()); };
    const Figure paint = [](const Skyline& s) { return TrianglesBetween(*s.Cut(), 0.15f, 0.25f); };
    const Figure lowWalls = [](const Skyline& s) { return LowWalls(*s.Cut(), 0.5f); };
    const Say nothing = [](FarCopySettings&) {};
    const Say flat = [](FarCopySettings& s) { s.flatHeight = 1.0f; };
    struct Case {
        std::string what;
        float cell, smallest;
        Say before, after;
        /// What the setting makes fewer.
        Figure figure;
    };
    const Case cases[] = {
        {"flat pieces lie on boxes or the ground", 60.0f, 4.0f, nothing, flat, boxes},
        {"narrow flat pieces go", 60.0f, 4.0f, flat,
         [&](FarCopySettings& s) {
             flat(s);
             s.leaveOutFlatNarrowerThan = 4.0f;
         },
         paint},
        {"low sides go", 60.0f, 4.0f, nothing,
         [](FarCopySettings& s) { s.leaveOutWallsLowerThan = 0.5f; }, lowWalls},
        {"wide pieces stay as they are", 150.0f, 4.0f, nothing,
         [](FarCopySettings& s) { s.keepWiderThan = 150.0f; }, boxes},
        {"neighbours up a slope share a box", 60.0f, 4.0f, nothing,
         [](FarCopySettings& s) { s.sameLevelWithin = 6.0f; }, boxes},
        {"scattered small things go", 60.0f, 2.0f, nothing,
         [](FarCopySettings& s) {
             s.scatteredCover = 0.3f;
             s.scatteredSizeFactor = 2.0f;
         },
         boxes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FarCopySettings before, after;
        c.before(before);
        c.after(after);
        EXPECT_LT(c.figure(Skyline::Of(*mesh, c.cell, c.smallest, after)),
                  c.figure(Skyline::Of(*mesh, c.cell, c.smallest, before)));
    }
    // Said nothing, the copy takes nothing for paint: the dashes stay.
    EXPECT_GT(paint(Skyline::Of(*city.mesh, 60.0f, 4.0f)), 0);
}

}  // namespace
}  // namespace bv::client
