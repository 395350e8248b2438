/*
 * Builds the meshes and settings that the level-of-detail tests share, and reads triangles back
 * out of a mesh for checking. Both scenes are made alike: unit shapes are scaled and placed as
 * merge parts, then merged into one mesh. CityBlock also records its buildings and road dashes as
 * it adds them, so that a test can compare a result with what was put in. The helpers at the end
 * find corners through the index list, and the normal and middle of a face are worked out from
 * those corners.
 */
#include "client/lod/lod_fixtures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_builders.h"

namespace bv::client::test {

FarCopySettings TownSettings() {
    FarCopySettings s;
    s.flatHeight = 1.0f;
    s.leaveOutFlatNarrowerThan = 4.0f;
    s.leaveOutWallsLowerThan = 0.5f;
    s.keepWiderThan = 150.0f;
    s.sameLevelWithin = 6.0f;
    s.scatteredCover = 0.3f;
    s.scatteredSizeFactor = 2.0f;
    return s;
}

CityBlock::CityBlock() {
    // The parts below hold bare pointers to these shapes, so they must live until Merge has run.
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
    // Runs from -280 to 272, which makes 24 dashes, counted in the loop's own step. Each has its
    // underside at 0.175 m, just clear of the road's top at 0.1 m.
    for (float x = -280.0f; x < 280.0f; x += 24.0f, ++paintDashes) {
        parts.push_back(
            {box.get(),
             Matrix4x4::TRS({x, 0.2f, -150.0f}, Quaternion::Identity(), {8.0f, 0.05f, 0.5f}),
             Color::White()});
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Widths are 24, 28 and 32 m by row. The remainder by 7 mixes the heights between 18
            // and 120 m: i = 1, j = 1 gives 8 % 7 = 1, so 35 m.
            const Building b{{-150.0f + 70.0f * static_cast<float>(i), 0.0f,
                              -60.0f + 70.0f * static_cast<float>(j)},
                             24.0f + 4.0f * static_cast<float>(j),
                             18.0f + 17.0f * static_cast<float>((i * 3 + j * 5) % 7)};
            buildings.push_back(b);
            const Vector3 mid = b.center + Vector3(0.0f, b.height * 0.5f, 0.0f);
            parts.push_back(
                {box.get(), Matrix4x4::TRS(mid, Quaternion::Identity(), {b.size, b.height, b.size}),
                 Color::Rgb8(200, 190, 170)});
            // Window bands, 0.2 m proud of each wall so that the faces do not coincide. An 18 m
            // building gets two, at 4 and 12 m.
            for (float y = 4.0f; y < b.height - 3.0f; y += 8.0f) {
                parts.push_back(
                    {box.get(),
                     Matrix4x4::TRS(b.center + Vector3(0.0f, y, 0.0f), Quaternion::Identity(),
                                    {b.size + 0.4f, 3.0f, b.size + 0.4f}),
                     Color::Rgb8(70, 96, 120)});
            }
            // A slab 0.8 m thick resting on the roof, set in 0.75 m from each edge.
            parts.push_back(
                {box.get(),
                 Matrix4x4::TRS(b.center + Vector3(0.0f, b.height + 0.4f, 0.0f),
                                Quaternion::Identity(), {b.size - 1.5f, 0.8f, b.size - 1.5f}),
                 Color::Rgb8(90, 90, 96)});
        }
    }
    // A copse: six 3 m trees scattered over a corner of the block.
    for (int k = 0; k < 6; ++k) {
        // Integer division and remainder lay the six out as two rows of three.
        const Vector3 at{200.0f + 17.0f * static_cast<float>(k % 3), 1.5f,
                         120.0f + 23.0f * static_cast<float>(k / 3)};
        parts.push_back({cone.get(), Matrix4x4::TRS(at, Quaternion::Identity(), {2.0f, 3.0f, 2.0f}),
                         Color::Rgb8(40, 104, 60)});
    }
    mesh = MeshBuilders::Merge(parts);
}

std::shared_ptr<Mesh> Strip(float length) {
    auto box = MeshBuilders::Box();
    auto plane = MeshBuilders::Plane(1.0f, 1.0f);
    std::vector<MergePart> parts;
    parts.push_back({plane.get(),
                     Matrix4x4::TRS({length * 0.5f, 0.0f, 200.0f}, Quaternion::Identity(),
                                    {length, 1.0f, 400.0f}),
                     Color::Rgb8(110, 160, 80)});
    // The ground is the first part, so its indices come first in the merged mesh; the split into
    // runs below depends on that order.
    const auto groundIndices = static_cast<uint32_t>(plane->Indices().size());
    for (float x = 25.0f; x < length; x += 50.0f) {
        for (float z : {50.0f, 150.0f, 250.0f, 350.0f}) {
            // Between 20 and just under 60 m; x = 25, z = 50 gives 20 + 19.25.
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

Vector3 Corner(const Mesh& m, size_t t, int k) {
    return m.Vertices()[m.Indices()[t * 3 + static_cast<size_t>(k)]];
}

// Not normalised: its length is twice the triangle's area, and zero for a collapsed one.
Vector3 FaceNormal(const Mesh& m, size_t t) {
    return Vector3::Cross(Corner(m, t, 1) - Corner(m, t, 0), Corner(m, t, 2) - Corner(m, t, 0));
}

Vector3 Middle(const Mesh& m, size_t t) {
    return (Corner(m, t, 0) + Corner(m, t, 1) + Corner(m, t, 2)) / 3.0f;
}

// Both start and count are in indices, not triangles. Sorting makes two lists comparable whatever
// order their triangles were drawn in, but the corners keep their order, so the same triangle
// begun at another corner counts as different.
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

}  // namespace bv::client::test
