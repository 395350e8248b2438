/*
 * Builds meshes with MeshBuilders and checks them by geometry rather than by stored vertex lists.
 * Closed shapes must pair up their edges, enclose the expected volume and carry normals that agree
 * with their winding. The later tests take built meshes through Merge, Faceted and WithoutFaces
 * and compare the result with its source. KeyOf lets corners be matched by position, and
 * SignedVolume shows size and winding in one number, so both are shared between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "platform/render/mesh_builders.h"

namespace bv::test {
namespace {

// Corners that share a position count as one point, so seams in UVs do not read as holes.
using Key = std::tuple<long, long, long>;
// Rounds to a thousandth of a unit, so tiny float differences between copies of a corner usually
// vanish. Shapes tested this way need details well above that size, or separate corners would fall
// together.
Key KeyOf(Vector3 p) {
    auto q = [](float v) { return std::lround(v * 1000.0f); };
    return {q(p.x), q(p.y), q(p.z)};
}

struct Shape {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    float volume;     // exact or of the smooth shape it approximates
    float tolerance;  // relative
};

// Signed volume by the divergence theorem: positive only when fronts face outward.
float SignedVolume(const Mesh& m) {
    double v = 0.0;
    const auto& p = m.Vertices();
    const auto& idx = m.Indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
        // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b × c) /
        // 6. On a closed mesh the parts outside the shape cancel, so the position of the origin
        // does not matter. Reversed winding flips the sign.
        v += Vector3::Dot(p[idx[t]], Vector3::Cross(p[idx[t + 1]], p[idx[t + 2]])) / 6.0;
    }
    return static_cast<float>(v);
}

TEST(MeshBuildersTest, ClosedShapesAreWatertightOutwardAndHaveOutwardNormals) {
    // The flat-sided shapes have exact volumes, such as 2 x 3 x 2 / 3 = 4 for the pyramid. Round
    // ones are inscribed in the smooth shape and come out smaller: a circle of radius 1 with 32
    // sides has area 3.121 instead of 3.142, about 0.6% less, hence the looser tolerances.
    const Shape shapes[] = {
        {"box",
         [] {
             return MeshBuilders::Box({2, 3, 4});
         },
         24.0f, 1e-4f},
        {"cylinder", [] { return MeshBuilders::Cylinder(1.0f, 2.0f, 32); }, 2.0f * kPi, 0.02f},
        {"cone", [] { return MeshBuilders::Cone(1.0f, 3.0f, 32); }, kPi, 0.02f},
        {"sphere", [] { return MeshBuilders::Sphere(2.0f, 32, 24); }, 32.0f / 3.0f * kPi, 0.03f},
        {"torus", [] { return MeshBuilders::Torus(3.0f, 0.5f, 48, 16); },
         2.0f * kPi * kPi * 3.0f * 0.25f, 0.03f},
        {"pyramid",
         [] {
             return MeshBuilders::Pyramid({2, 3, 2});
         },
         4.0f, 1e-4f},
        {"wedge",
         [] {
             return MeshBuilders::Wedge({2, 2, 3});
         },
         6.0f, 1e-4f},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        auto mesh = s.make();
        ASSERT_GT(mesh->TriangleCount(), 0);
        // The normals are read through vertex indices further down, so the arrays must have equal
        // length before going on.
        ASSERT_EQ(mesh->Normals().size(), mesh->Vertices().size());
        ASSERT_EQ(mesh->Uvs().size(), mesh->Vertices().size());

        // Every directed edge must be matched by exactly one edge running the other way.
        std::map<std::pair<Key, Key>, int> edges;
        const auto& p = mesh->Vertices();
        const auto& idx = mesh->Indices();
        for (size_t t = 0; t < idx.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                Key a = KeyOf(p[idx[t + k]]);
                Key b = KeyOf(p[idx[t + (k + 1) % 3]]);
                // A collapsed edge would be its own reverse and so pass the matching below; it has
                // to be caught here.
                ASSERT_NE(a, b) << "degenerate edge in triangle " << t / 3;
                ++edges[{a, b}];
            }
        }
        for (const auto& [e, count] : edges) {
            // Two uses in one direction mean that neighbouring triangles disagree in winding or
            // that more than two meet at the edge.
            EXPECT_EQ(count, 1) << "edge used twice in one direction";
            auto back = edges.find({e.second, e.first});
            ASSERT_TRUE(back != edges.end()) << "open edge";
            EXPECT_EQ(back->second, 1);
        }

        float vol = SignedVolume(*mesh);
        EXPECT_NEAR(vol, s.volume, s.volume * s.tolerance);

        // Vertex normals: unit length and on the front side of their triangles.
        for (size_t t = 0; t < idx.size(); t += 3) {
            // Left unnormalised, since only the sign of its dot product with the vertex normals is
            // used.
            Vector3 face = Vector3::Cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
            for (int k = 0; k < 3; ++k) {
                Vector3 n = mesh->Normals()[idx[t + k]];
                EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
                EXPECT_GT(Vector3::Dot(n, face), 0.0f) << "normal against its face";
            }
        }
    }
}

TEST(MeshBuildersTest, PlaneIsASubdividedGridFacingUp) {
    auto plane = MeshBuilders::Plane(10.0f, 20.0f, 4, 3);
    // Cells share their corners: 4 x 3 cells need 5 x 4 = 20 vertices and give 24 triangles.
    EXPECT_EQ(plane->VertexCount(), 5 * 4);
    EXPECT_EQ(plane->TriangleCount(), 4 * 3 * 2);
    const auto& p = plane->Vertices();
    const auto& idx = plane->Indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
        Vector3 face = Vector3::Cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
        EXPECT_GT(face.y, 0.0f);
    }
    EXPECT_EQ(plane->GetBounds().Size(), Vector3(10.0f, 0.0f, 20.0f));
    // A zero subdivision still gives one cell rather than an empty mesh.
    EXPECT_EQ(MeshBuilders::Plane(1, 1, 0, -2)->TriangleCount(), 2);
}

TEST(MeshBuildersTest, MergeKeepsEveryVertexPlacesThemAndTintsThem) {
    auto box = MeshBuilders::Box();
    auto cone = MeshBuilders::Cone(1.0f, 1.0f, 8);
    // The null entry must be skipped without adding vertices, which the counts below confirm by
    // leaving it out.
    const MergePart parts[] = {
        {box.get(), Matrix4x4::Translate({10, 0, 0}), Color::Red()},
        {cone.get(), Matrix4x4::TRS({0, 5, 0}, Quaternion::Euler(0, 45, 0), {2, 2, 2}),
         Color::Green()},
        // A mirrored copy must still face outward.
        {box.get(), Matrix4x4::Scale({-1, 1, 1}) * Matrix4x4::Translate({3, 0, 0}), Color::White()},
        {nullptr, Matrix4x4::Identity(), Color::White()},
    };
    auto merged = MeshBuilders::Merge(parts);
    EXPECT_EQ(merged->VertexCount(), 2 * box->VertexCount() + cone->VertexCount());
    EXPECT_EQ(merged->TriangleCount(), 2 * box->TriangleCount() + cone->TriangleCount());
    ASSERT_EQ(merged->Colors().size(), merged->Vertices().size());
    EXPECT_EQ(merged->Colors().front(), Color::Red());
    // Parts are appended in order, so the cone's first vertex comes right after the first box's
    // last.
    EXPECT_EQ(merged->Colors()[static_cast<size_t>(box->VertexCount())], Color::Green());

    // Scaling by 2 on three axes multiplies the cone's volume by 8. The mirrored box counts as
    // positive: had its winding not been reversed along with the mirroring, it would subtract its
    // volume instead.
    float expected = SignedVolume(*box) * 2.0f + SignedVolume(*cone) * 8.0f;
    EXPECT_NEAR(SignedVolume(*merged), expected, 1e-3f);
    // The first box is centred at x = 10 and reaches 10.5. The mirrored one is moved to x = 3
    // first and then flipped, so it is centred at -3 and reaches -3.5; the other matrix order
    // would put it at +3.
    EXPECT_NEAR(merged->GetBounds().max.x, 10.5f, 1e-5f);
    EXPECT_NEAR(merged->GetBounds().min.x, -3.5f, 1e-5f);

    // Merging a merged mesh multiplies its colours by the new tint.
    const MergePart again[] = {{merged.get(), Matrix4x4::Identity(), Color(0.5f, 0.5f, 0.5f, 1)}};
    EXPECT_EQ(MeshBuilders::Merge(again)->Colors().front(), Color(0.5f, 0, 0, 1));
}

TEST(MeshBuildersTest, FacetedSplitsCornersAndUsesFaceNormals) {
    auto sphere = MeshBuilders::Sphere(1.0f, 8, 6);
    auto faceted = MeshBuilders::Faceted(*sphere);
    // No vertex is shared any more, because a corner used by several triangles needs a separate
    // normal for each.
    EXPECT_EQ(faceted->VertexCount(), sphere->TriangleCount() * 3);
    EXPECT_NEAR(SignedVolume(*faceted), SignedVolume(*sphere), 1e-5f);
    const auto& n = faceted->Normals();
    // Vertices i to i + 2 belong to one triangle, so flat shading requires their normals to be
    // identical.
    for (size_t i = 0; i < n.size(); i += 3) {
        EXPECT_EQ(n[i], n[i + 1]);
        EXPECT_EQ(n[i], n[i + 2]);
    }
}

TEST(MeshBuildersTest, WithoutFacesLeavesOutOnlyTheFacesTurnedThoseWays) {
    const auto box = MeshBuilders::Box({2, 3, 4});
    const MergePart tint[] = {{box.get(), Matrix4x4::Identity(), Color::Red()}};
    // Merging gives the box vertex colours, so the colour comparison below has something to
    // compare.
    const auto tinted = MeshBuilders::Merge(tint);
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        std::vector<Vector3> facing;
        int triangles;
    };
    // A box has two triangles per side, so dropping one side leaves 10 of 12. The slanted
    // direction is about 5.7 degrees off straight down, a cosine of 0.995, which must not be
    // enough to remove the bottom. The plane loses both triangles and must still give a valid,
    // empty mesh.
    const Case cases[] = {
        {"box without its bottom", box, {Vector3::Down()}, 10},
        {"tinted box, sides only", tinted, {Vector3::Up(), Vector3::Down()}, 8},
        {"box, only its top",
         box,
         {Vector3::Right(), Vector3::Left(), Vector3::Forward(), Vector3::Back(), Vector3::Down()},
         2},
        {"direction of any length", box, {Vector3(0, -5, 0)}, 10},
        {"a direction a few degrees off every face", box, {Vector3(0, -1, 0.1f)}, 12},
        {"wedge without its base", MeshBuilders::Wedge(), {Vector3::Down()}, 6},
        {"cylinder without its caps",
         MeshBuilders::Cylinder(1, 2, 5),
         {Vector3::Up(), Vector3::Down()},
         10},
        {"plane without its face", MeshBuilders::Plane(2, 2), {Vector3::Up()}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& in = *c.mesh;
        auto out = MeshBuilders::WithoutFaces(in, c.facing);
        ASSERT_EQ(out->TriangleCount(), c.triangles);
        ASSERT_EQ(out->Normals().size(), out->Vertices().size());
        ASSERT_EQ(out->Uvs().size(), out->Vertices().size());
        ASSERT_EQ(out->Colors().size(), in.Colors().empty() ? 0u : out->Vertices().size());

        // Each kept triangle is one of the source's, corner for corner with its attributes,
        // and faces none of the ways left out; every vertex kept is used.
        std::map<std::array<Key, 3>, size_t> source;
        const auto& ip = in.Vertices();
        for (size_t t = 0; t < in.Indices().size(); t += 3) {
            const auto& i = in.Indices();
            // The key keeps corner order, so a triangle that comes out with reversed or rotated
            // corners is not found.
            source[{KeyOf(ip[i[t]]), KeyOf(ip[i[t + 1]]), KeyOf(ip[i[t + 2]])}] = t;
        }
        const auto& p = out->Vertices();
        const auto& idx = out->Indices();
        std::vector<bool> used(p.size(), false);
        for (size_t t = 0; t < idx.size(); t += 3) {
            Vector3 face =
                Vector3::Cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]).Normalized();
            // A cosine of 0.999 is about 2.6 degrees, so this fails if a triangle facing almost
            // exactly a removed way was kept.
            for (Vector3 d : c.facing) EXPECT_LE(Vector3::Dot(face, d.Normalized()), 0.999f);
            auto from = source.find({KeyOf(p[idx[t]]), KeyOf(p[idx[t + 1]]), KeyOf(p[idx[t + 2]])});
            ASSERT_TRUE(from != source.end()) << "triangle " << t / 3 << " is not in the source";
            for (size_t k = 0; k < 3; ++k) {
                // Vertices may be renumbered in the output, so o and s index different meshes and
                // are paired through the corner k of the matched triangle.
                const uint32_t o = idx[t + k], s = in.Indices()[from->second + k];
                used[o] = true;
                EXPECT_EQ(out->Normals()[o], in.Normals()[s]);
                EXPECT_EQ(out->Uvs()[o], in.Uvs()[s]);
                if (!in.Colors().empty()) {
                    EXPECT_EQ(out->Colors()[o], in.Colors()[s]);
                }
            }
        }
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "vertices no triangle uses";
    }
}

}  // namespace
}  // namespace bv::test
