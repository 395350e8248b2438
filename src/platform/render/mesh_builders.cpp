/*
 * Builds shapes by filling lists of positions, normals, texture coordinates and indices in step
 * and handing them to Mesh::SetGeometry, which checks them and works out the bounds. The basic
 * shapes use a local Builder that is filled once and emptied by Finish; the functions that rework
 * existing meshes fill their own lists. Corner order matters throughout, because Cross(b - a, c -
 * a) has to point to the visible side. Vertices are shared where shading runs smooth and repeated
 * where a face needs its own normal or texture coordinates.
 */
#include "platform/render/mesh_builders.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bv {
namespace {

// Collects vertices and triangles; quads and triangles are given in front-facing order.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;

    // Growing the three lists together keeps them the same length, which SetGeometry insists on;
    // the returned index is what Tri and Quad take.
    uint32_t Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { idx.insert(idx.end(), {a, b, c}); }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    void FlatTri(Vector3 a, Vector3 b, Vector3 c) {
        Vector3 fn = Vector3::Cross(b - a, c - a).Normalized();
        // C++ does not fix the order in which these Add calls run, so the vertices may be stored
        // in another order, but each index stays with its corner and the winding holds.
        Tri(Add(a, fn, {0, 0}), Add(b, fn, {1, 0}), Add(c, fn, {0.5f, 1}));
    }
    void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        Vector3 fn = Vector3::Cross(b - a, c - a).Normalized();
        Quad(Add(a, fn, {0, 0}), Add(b, fn, {1, 0}), Add(c, fn, {1, 1}), Add(d, fn, {0, 1}));
    }
    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = Mesh::Create();
        mesh->SetName(std::move(name));
        mesh->SetGeometry(std::move(v), std::move(idx), std::move(n), std::move(uv));
        return mesh;
    }
};

Vector3 Ring(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// Flat disc at height y; facing up or down.
void Cap(Builder& b, float radius, float y, int segments, bool up) {
    Vector3 normal = up ? Vector3::Up() : Vector3::Down();
    uint32_t centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        b.Add(Ring(radius, a, y), normal, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) {
        uint32_t p0 = first + static_cast<uint32_t>(i);
        // The remainder closes the fan: with 16 segments the last one joins rim point 15 to point
        // 0.
        uint32_t p1 = first + static_cast<uint32_t>((i + 1) % segments);
        if (up) {
            // Angles grow from +X towards +Z, so facing up needs the later point first: with p1 at
            // (0, 0, 1) and p0 at (1, 0, 0) the cross product is (0, 1, 0).
            b.Tri(centre, p1, p0);
        } else {
            b.Tri(centre, p0, p1);
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilders::Box(Vector3 size) {
    Builder b;
    Vector3 h = size * 0.5f;
    // For each face: its normal and the face's "up"; right = Cross(up, normal) makes
    // Cross(right, up) the normal, which is the front-facing order of FlatQuad.
    const Vector3 faces[6][2] = {
        {Vector3::Right(), Vector3::Up()},   {Vector3::Left(), Vector3::Up()},
        {Vector3::Forward(), Vector3::Up()}, {Vector3::Back(), Vector3::Up()},
        {Vector3::Up(), Vector3::Forward()}, {Vector3::Down(), Vector3::Back()},
    };
    for (const auto& f : faces) {
        Vector3 nrm = f[0];
        Vector3 up = f[1];
        Vector3 right = Vector3::Cross(up, nrm);
        Vector3 c = Vector3::Scale(nrm, h);
        Vector3 u = Vector3::Scale(right, h);
        Vector3 w = Vector3::Scale(up, h);
        // For size (2, 4, 6) and the +X face, c is (1, 0, 0), u is (0, 0, -3) and w is (0, 2, 0),
        // so the first corner is (1, -2, 3). Each face adds its own four corners, 24 in all, which
        // keeps the edges hard.
        b.FlatQuad(c - u - w, c + u - w, c + u + w, c - u + w);
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> MeshBuilders::Plane(float width, float depth, int segmentsX, int segmentsZ) {
    segmentsX = std::max(1, segmentsX);
    segmentsZ = std::max(1, segmentsZ);
    Builder b;
    for (int j = 0; j <= segmentsZ; ++j) {
        for (int i = 0; i <= segmentsX; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(segmentsX);
            float t = static_cast<float>(j) / static_cast<float>(segmentsZ);
            b.Add({(u - 0.5f) * width, 0.0f, (t - 0.5f) * depth}, Vector3::Up(), {u, t});
        }
    }
    // A row holds one vertex more than it has cells: with segmentsX = 2, at(1, 1) is 1 * 3 + 1 =
    // 4.
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (segmentsX + 1) + i); };
    for (int j = 0; j < segmentsZ; ++j) {
        for (int i = 0; i < segmentsX; ++i) {
            b.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
        }
    }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> MeshBuilders::Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    float h = height * 0.5f;
    // There is one column more than segments: the last lies on the first but has u = 1, so the
    // texture does not run backwards across the final segment.
    for (int i = 0; i <= segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        Vector3 nrm = Ring(1.0f, a, 0.0f);
        float u = static_cast<float>(i) / static_cast<float>(segments);
        b.Add(Ring(radius, a, -h), nrm, {u, 0});
        b.Add(Ring(radius, a, h), nrm, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Column i has its bottom vertex at 2i and its top at 2i + 1, so segment 1 uses 2, 3, 5,
        // 4. This counts on the side going into an empty Builder, before the caps.
        uint32_t lo = static_cast<uint32_t>(2 * i);
        b.Quad(lo, lo + 1, lo + 3, lo + 2);
    }
    Cap(b, radius, h, segments, true);
    Cap(b, radius, -h, segments, false);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilders::Cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    float h = height * 0.5f;
    // The side normal leans up by the slope; the tip gets one vertex per segment so each
    // face keeps its own direction there.
    float slopeLen = std::sqrt(height * height + radius * radius);
    // With radius 3 and height 4 the slope is 5 long, giving ny = 0.6 and nr = 0.8. That is a unit
    // vector at right angles to the slope line (-3, 4), since -2.4 + 2.4 = 0.
    float ny = radius / slopeLen;
    float nr = height / slopeLen;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        float am = (a0 + a1) * 0.5f;
        auto normal = [&](float a) { return Vector3{nr * std::cos(a), ny, nr * std::sin(a)}; };
        // Neighbouring segments repeat the rim point with a matching normal, so the side still
        // shades round near the base.
        uint32_t p0 = b.Add(Ring(radius, a0, -h), normal(a0), {0, 0});
        uint32_t tip = b.Add({0, h, 0}, normal(am), {0.5f, 1});
        uint32_t p1 = b.Add(Ring(radius, a1, -h), normal(a1), {1, 0});
        b.Tri(p0, tip, p1);
    }
    Cap(b, radius, -h, segments, false);
    return b.Finish("Cone");
}

std::shared_ptr<Mesh> MeshBuilders::Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    // Two rings are the least that leave a surface: a single row would be both first and last, and
    // both its triangles would be skipped below.
    rings = std::max(2, rings);
    Builder b;
    for (int j = 0; j <= rings; ++j) {
        float phi = kPi * static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i <= segments; ++i) {
            float theta = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            Vector3 nrm{std::sin(phi) * std::cos(theta), std::cos(phi),
                        std::sin(phi) * std::sin(theta)};
            b.Add(nrm * radius, nrm,
                  {static_cast<float>(i) / static_cast<float>(segments),
                   1.0f - static_cast<float>(j) / static_cast<float>(rings)});
        }
    }
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (segments + 1) + i); };
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            uint32_t lo0 = at(i, j + 1), hi0 = at(i, j), hi1 = at(i + 1, j), lo1 = at(i + 1, j + 1);
            // Rows at the poles collapse to a point: keep only the triangle with area.
            if (j != 0) b.Tri(lo0, hi0, hi1);
            // The first row of cells keeps only this triangle and the last row only the other one:
            // 16 segments and 12 rings give 10 * 32 + 2 * 16 = 352 triangles.
            if (j != rings - 1) b.Tri(lo0, hi1, lo1);
        }
    }
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> MeshBuilders::Torus(float majorRadius, float minorRadius, int majorSegments,
                                          int minorSegments) {
    majorSegments = std::max(3, majorSegments);
    minorSegments = std::max(3, minorSegments);
    Builder b;
    for (int i = 0; i <= majorSegments; ++i) {
        float u = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(majorSegments);
        Vector3 radial{std::cos(u), std::sin(u), 0.0f};
        for (int j = 0; j <= minorSegments; ++j) {
            float w = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(minorSegments);
            // The two directions are unit vectors at right angles, so the mix has length 1 as
            // well. At w = 0 it points away from the ring's centre and at w = pi towards it: radii
            // 5 and 1 put the tube between 6 and 4 from the axis.
            Vector3 nrm = radial * std::cos(w) + Vector3::Forward() * std::sin(w);
            b.Add(radial * majorRadius + nrm * minorRadius, nrm,
                  {static_cast<float>(i) / static_cast<float>(majorSegments),
                   static_cast<float>(j) / static_cast<float>(minorSegments)});
        }
    }
    auto at = [&](int i, int j) { return static_cast<uint32_t>(i * (minorSegments + 1) + j); };
    for (int i = 0; i < majorSegments; ++i) {
        for (int j = 0; j < minorSegments; ++j) {
            b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return b.Finish("Torus");
}

std::shared_ptr<Mesh> MeshBuilders::Pyramid(Vector3 size) {
    Builder b;
    Vector3 h = size * 0.5f;
    const Vector3 c[4] = {
        {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}};
    Vector3 apex{0, h.y, 0};
    // The corners are listed in the turn that faces the four sides outward; the base takes them
    // the other way round to face down.
    b.FlatQuad(c[0], c[3], c[2], c[1]);
    for (int i = 0; i < 4; ++i) b.FlatTri(c[i], c[(i + 1) % 4], apex);
    return b.Finish("Pyramid");
}

std::shared_ptr<Mesh> MeshBuilders::Wedge(Vector3 size) {
    Builder b;
    Vector3 h = size * 0.5f;
    auto at = [&](float x, float y, float z) { return Vector3{x, y, z}; };
    Vector3 bl0 = at(-h.x, -h.y, -h.z), br0 = at(h.x, -h.y, -h.z), top0 = at(0, h.y, -h.z);
    Vector3 bl1 = at(-h.x, -h.y, h.z), br1 = at(h.x, -h.y, h.z), top1 = at(0, h.y, h.z);
    b.FlatTri(bl1, br1, top1);
    b.FlatTri(bl0, top0, br0);
    b.FlatQuad(bl0, br0, br1, bl1);
    b.FlatQuad(bl0, bl1, top1, top0);
    b.FlatQuad(br0, top0, top1, br1);
    return b.Finish("Wedge");
}

std::shared_ptr<Mesh> MeshBuilders::Merge(std::span<const MergePart> parts) {
    size_t vertexTotal = 0, indexTotal = 0;
    for (const MergePart& p : parts) {
        if (!p.mesh) continue;
        vertexTotal += p.mesh->Vertices().size();
        indexTotal += p.mesh->Indices().size();
    }
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<uint32_t> idx;
    v.reserve(vertexTotal);
    n.reserve(vertexTotal);
    uv.reserve(vertexTotal);
    col.reserve(vertexTotal);
    idx.reserve(indexTotal);
    for (const MergePart& p : parts) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        // Taken before this part's vertices go in: after a first part of 24 vertices, index 3 of
        // the second part becomes 27.
        const uint32_t base = static_cast<uint32_t>(v.size());
        // Under uneven scale the plain matrix would tilt normals off the surface. Doubling X turns
        // the edge (1, -1, 0) into (2, -1, 0); the normal (1, 1, 0) becomes (0.5, 1, 0) this way,
        // and 2 * 0.5 - 1 = 0 keeps the two at right angles.
        const Matrix4x4 normalMatrix = p.matrix.Inverse().Transpose();
        const bool mirrored = p.matrix.Determinant() < 0.0f;
        for (size_t i = 0; i < m.Vertices().size(); ++i) {
            v.push_back(p.matrix.MultiplyPoint3x4(m.Vertices()[i]));
            n.push_back(normalMatrix.MultiplyVector(m.Normals()[i]).Normalized());
            uv.push_back(m.Uvs()[i]);
            // A vertex gets a colour even when its mesh has none, because SetGeometry takes a
            // colour list only if it is empty or complete.
            Color c = p.color;
            if (!m.Colors().empty()) {
                const Color& own = m.Colors()[i];
                c = {c.r * own.r, c.g * own.g, c.b * own.b, c.a * own.a};
            }
            col.push_back(c);
        }
        const auto& src = m.Indices();
        for (size_t t = 0; t + 2 < src.size(); t += 3) {
            // A mirror turns the winding inside out; swapping two corners turns it back.
            if (mirrored) {
                idx.insert(idx.end(), {base + src[t], base + src[t + 2], base + src[t + 1]});
            } else {
                idx.insert(idx.end(), {base + src[t], base + src[t + 1], base + src[t + 2]});
            }
        }
    }
    auto mesh = Mesh::Create();
    mesh->SetName("Merged");
    // The result has a single run, as the parts' own sub-meshes are not carried over. With no
    // usable parts it is an empty mesh, not null.
    mesh->SetGeometry(std::move(v), std::move(idx), std::move(n), std::move(uv), std::move(col));
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilders::Faceted(const Mesh& mesh) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<uint32_t> idx;
    const auto& src = mesh.Indices();
    const bool hasColors = !mesh.Colors().empty();
    for (size_t t = 0; t + 2 < src.size(); t += 3) {
        const Vector3& a = mesh.Vertices()[src[t]];
        Vector3 fn =
            Vector3::Cross(mesh.Vertices()[src[t + 1]] - a, mesh.Vertices()[src[t + 2]] - a)
                .Normalized();
        for (int k = 0; k < 3; ++k) {
            uint32_t s = src[t + static_cast<size_t>(k)];
            // No vertex is shared, so the indices simply count up and there are as many vertices
            // as the source has indices: a box goes from 24 to 36.
            idx.push_back(static_cast<uint32_t>(v.size()));
            v.push_back(mesh.Vertices()[s]);
            n.push_back(fn);
            uv.push_back(mesh.Uvs()[s]);
            if (hasColors) col.push_back(mesh.Colors()[s]);
        }
    }
    auto out = Mesh::Create();
    out->SetName(mesh.Name());
    out->SetGeometry(std::move(v), std::move(idx), std::move(n), std::move(uv), std::move(col));
    return out;
}

std::shared_ptr<Mesh> MeshBuilders::WithoutFaces(const Mesh& mesh,
                                                 std::span<const Vector3> facing) {
    // Within a couple of degrees counts as facing that way.
    constexpr float kAlong = 0.999f;
    const auto& p = mesh.Vertices();
    const auto& src = mesh.Indices();
    const bool hasUvs = !mesh.Uvs().empty(), hasColors = !mesh.Colors().empty();
    // Maps an old vertex index to its new one; ~0u marks a vertex not copied yet.
    std::vector<uint32_t> remap(p.size(), ~0u);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<uint32_t> idx;
    for (size_t t = 0; t + 2 < src.size(); t += 3) {
        const Vector3 fn =
            Vector3::Cross(p[src[t + 1]] - p[src[t]], p[src[t + 2]] - p[src[t]]).Normalized();
        // The directions are normalised here, so their length does not matter. With none given no
        // triangle is dropped, but unused vertices and the split into runs still go.
        if (std::any_of(facing.begin(), facing.end(),
                        [&](Vector3 d) { return Vector3::Dot(fn, d.Normalized()) > kAlong; })) {
            continue;
        }
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t s = src[t + k];
            // A vertex is copied when a kept triangle first needs it, and later triangles reuse
            // it. A box without its bottom keeps 10 of 12 triangles and 20 of 24 vertices.
            if (remap[s] == ~0u) {
                remap[s] = static_cast<uint32_t>(v.size());
                v.push_back(p[s]);
                // The old normals are carried over instead of being computed again, so faces next
                // to a removed one keep their shading.
                n.push_back(mesh.Normals()[s]);
                if (hasUvs) uv.push_back(mesh.Uvs()[s]);
                if (hasColors) col.push_back(mesh.Colors()[s]);
            }
            idx.push_back(remap[s]);
        }
    }
    auto out = Mesh::Create();
    out->SetName(mesh.Name());
    out->SetGeometry(std::move(v), std::move(idx), std::move(n), std::move(uv), std::move(col));
    return out;
}

}  // namespace bv
