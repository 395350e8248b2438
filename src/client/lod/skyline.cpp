#include "client/lod/skyline.h"

#include <algorithm>
#include <cmath>

#include "client/lod/copy_geometry.h"
#include "client/lod/flat_rects.h"
#include "client/lod/ground_cover.h"
#include "client/lod/mesh_triangles.h"
#include "client/lod/seen_colors.h"
#include "client/lod/skyline_groups.h"
#include "client/lod/skyline_pieces.h"

namespace bv::client {
namespace {

using lod::Group;
using lod::Piece;
using lod::Rect;
using lod::Triangles;

/// The four sides of a box, in the order a Skyline::Box keeps their colours: the bit of
/// SkylineSides, the axis it faces along (toward its high end or not) and the axis across it.
struct BoxSide {
    uint8_t bit;
    int axis;
    bool high;
    int across;
};
constexpr BoxSide kBoxSides[4] = {{kFaceEast, 0, true, 2},
                                  {kFaceWest, 0, false, 2},
                                  {kFaceNorth, 2, true, 0},
                                  {kFaceSouth, 2, false, 0}};

uint8_t SideOf(Vector3 n) {
    const float limit = lod::kAxisFacing * n.Magnitude();
    if (n.x > limit) return kFaceEast;
    if (n.x < -limit) return kFaceWest;
    if (n.z > limit) return kFaceNorth;
    if (n.z < -limit) return kFaceSouth;
    return 0;
}

/// Writes the triangles a skyline keeps, each corner copied once.
class KeptCorners {
public:
    KeptCorners(const Mesh& mesh, const Triangles& tri, Skyline& out)
        : mesh_(mesh), tri_(tri), out_(out), remap_(mesh.Vertices().size(), ~0u) {}

    void Keep(uint32_t t, uint8_t side) {
        const auto& normals = mesh_.Normals();
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = tri_.idx[t + static_cast<uint32_t>(k)];
            if (remap_[v] == ~0u) {
                remap_[v] = static_cast<uint32_t>(out_.positions.size());
                out_.positions.push_back(mesh_.Vertices()[v]);
                out_.normals.push_back(v < normals.size() ? normals[v] : Vector3::Up());
                out_.colors.push_back(tri_.VertexColor(v));
            }
            out_.indices.push_back(remap_[v]);
        }
        out_.side.push_back(side);
    }

    void AddRect(const Rect& r) {
        const auto first = static_cast<uint32_t>(out_.positions.size());
        for (Vector3 p : {Vector3{r.x0, r.y, r.z0}, Vector3{r.x0, r.y, r.z1},
                          Vector3{r.x1, r.y, r.z1}, Vector3{r.x1, r.y, r.z0}}) {
            out_.positions.push_back(p);
            out_.normals.push_back(Vector3::Up());
            out_.colors.push_back(r.color);
        }
        out_.indices.insert(out_.indices.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
        out_.side.insert(out_.side.end(), {0, 0});
    }

private:
    const Mesh& mesh_;
    const Triangles& tri_;
    Skyline& out_;
    std::vector<uint32_t> remap_;
};

/// An upright face lower than `lowest`.
bool TooLow(const Triangles& tri, uint32_t t, Vector3 n, float lowest) {
    if (std::fabs(n.y) > lod::kWallFacing * n.Magnitude()) return false;
    const float lo = std::min({tri.Corner(t, 0).y, tri.Corner(t, 1).y, tri.Corner(t, 2).y});
    const float hi = std::max({tri.Corner(t, 0).y, tri.Corner(t, 1).y, tri.Corner(t, 2).y});
    return hi - lo < lowest;
}

/// The triangles of the pieces of `run` kept as they are; flat faces up that make
/// rectangles are joined into as few as will cover them.
void KeepRun(size_t run, const std::vector<Piece>& pieces, const std::vector<bool>& kept,
             const Triangles& tri, const FarCopySettings& s, KeptCorners& corners) {
    lod::RectHalves halves;
    std::vector<Rect> rects;
    for (uint32_t i = 0; i < pieces.size(); ++i) {
        if (!kept[i] || pieces[i].run != run) continue;
        for (uint32_t t : pieces[i].tris) {
            const Vector3 n = tri.Normal(t);
            if (lod::FacesGround(n)) continue;
            Rect r;
            int missing = 0;
            if (lod::HalfRect(tri, t, r, missing)) {
                halves.Offer(t, missing, r, rects);
                continue;
            }
            if (TooLow(tri, t, n, s.leaveOutWallsLowerThan)) continue;
            corners.Keep(t, SideOf(n));
        }
    }
    halves.ForEachUnpaired([&](uint32_t t) { corners.Keep(t, 0); });
    lod::MergeRects(rects);
    for (const Rect& r : rects) corners.AddRect(r);
}

void KeepWidePieces(const Mesh& mesh, const Triangles& tri, const std::vector<Piece>& pieces,
                    const std::vector<bool>& kept, const FarCopySettings& s, Skyline& out) {
    KeptCorners corners(mesh, tri, out);
    lod::ForEachRun(mesh, [&](size_t run, uint32_t, uint32_t) {
        SubMesh range{static_cast<uint32_t>(out.side.size()), 0};
        KeepRun(run, pieces, kept, tri, s, corners);
        range.indexCount = static_cast<uint32_t>(out.side.size()) - range.indexStart;
        out.runs.push_back(range);
    });
}

/// A group's box: the top shows one colour; a side's runs from its foot to its top.
Skyline::Box BoxOf(const Triangles& tri, const Group& g, const lod::Cover& cover) {
    Skyline::Box box;
    box.run = g.run;
    box.bounds = lod::Footprint(g, cover);
    box.top = lod::SeenFrom(tri, g.tris, g.bounds, 1, true, 0, 2, Color::White()).mean;
    for (int side = 0; side < 4; ++side) {
        const BoxSide& v = kBoxSides[side];
        const lod::Seen seen =
            lod::SeenFrom(tri, g.tris, g.bounds, v.axis, v.high, v.across, 1, box.top);
        box.sides[side][0] = seen.low;
        box.sides[side][1] = seen.high;
    }
    return box;
}

/// The boxes of the groups big enough to see; small things scattered over their ground
/// (which one box would turn into a wall) need to be bigger still.
void AddBoxes(const Triangles& tri, const std::vector<Piece>& pieces,
              const std::vector<Group>& groups, float smallest, const FarCopySettings& s,
              Skyline& out) {
    for (const Group& g : groups) {
        const lod::Cover cover = lod::CoverOf(g, pieces);
        const float least =
            cover.share < s.scatteredCover ? s.scatteredSizeFactor * smallest : smallest;
        const bool seen = std::any_of(g.pieces.begin(), g.pieces.end(), [&](uint32_t p) {
            const Vector3 size = pieces[p].bounds.Size();
            return std::max({size.x, size.y, size.z}) >= least;
        });
        if (seen) out.boxes.push_back(BoxOf(tri, g, cover));
    }
    std::stable_sort(out.boxes.begin(), out.boxes.end(),
                     [](const Skyline::Box& a, const Skyline::Box& b) { return a.run < b.run; });
}

/// A cut being written: the kept triangles share their corners, each face of a box has
/// corners of its own.
struct CutMesh {
    std::vector<Vector3> positions, normals;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;

    /// A quad a, b, c, d round its edge, turned to `normal` (wound so that Cross(b - a,
    /// c - a) points along it) and coloured at its foot and its top.
    void Face(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, Color low, Color high) {
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), normal) < 0.0f) std::swap(b, d);
        const auto first = static_cast<uint32_t>(positions.size());
        const float footY = std::min({a.y, b.y, c.y, d.y});
        for (Vector3 p : {a, b, c, d}) {
            positions.push_back(p);
            normals.push_back(normal);
            colors.push_back(p.y > footY ? high : low);
        }
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
};

/// A corner of side `f` of the box from `lo` to `hi`: at one end of the side or the other,
/// at its foot or its top.
Vector3 SideCorner(const BoxSide& f, Vector3 lo, Vector3 hi, bool far, bool top) {
    Vector3 p{far ? hi.x : lo.x, top ? hi.y : lo.y, far ? hi.z : lo.z};
    float& fixed = f.axis == 0 ? p.x : p.z;
    fixed = f.axis == 0 ? (f.high ? hi.x : lo.x) : (f.high ? hi.z : lo.z);
    return p;
}

void AddBox(const Skyline::Box& box, uint8_t sides, float topsBelow, CutMesh& out) {
    const Vector3 lo = box.bounds.min, hi = box.bounds.max;
    if (hi.y < topsBelow) {
        out.Face({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z},
                 Vector3::Up(), box.top, box.top);
    }
    for (int side = 0; side < 4; ++side) {
        const BoxSide& f = kBoxSides[side];
        if ((sides & f.bit) == 0) continue;
        Vector3 normal;
        (f.axis == 0 ? normal.x : normal.z) = f.high ? 1.0f : -1.0f;
        out.Face(SideCorner(f, lo, hi, false, false), SideCorner(f, lo, hi, false, true),
                 SideCorner(f, lo, hi, true, true), SideCorner(f, lo, hi, true, false), normal,
                 box.sides[side][0], box.sides[side][1]);
    }
}

}  // namespace

uint8_t SidesSeenFrom(const Bounds& bounds, Vector3 eye) {
    uint8_t sides = 0;
    if (eye.x >= bounds.min.x) sides |= kFaceEast;
    if (eye.x <= bounds.max.x) sides |= kFaceWest;
    if (eye.z >= bounds.min.z) sides |= kFaceNorth;
    if (eye.z <= bounds.max.z) sides |= kFaceSouth;
    return sides;
}

Skyline Skyline::Of(const Mesh& mesh, float cell, float smallest, const FarCopySettings& settings) {
    const Triangles tri(mesh);
    cell = std::max(cell, 1e-3f);
    const std::vector<Piece> pieces = lod::PiecesOf(mesh, tri);
    lod::Grouping grouping = lod::GroupStanding(pieces, cell, settings);
    const std::vector<bool> kept = lod::PlaceFlatPieces(pieces, cell, settings, grouping);
    Skyline out;
    out.name = lod::FarName(mesh);
    KeepWidePieces(mesh, tri, pieces, kept, settings, out);
    AddBoxes(tri, pieces, grouping.groups, smallest, settings, out);
    return out;
}

std::shared_ptr<Mesh> Skyline::Cut(uint8_t sides, float topsBelow) const {
    CutMesh out{positions, normals, colors, {}};
    std::vector<SubMesh> outRuns;
    size_t nextBox = 0;
    for (uint32_t run = 0; run < runs.size(); ++run) {
        SubMesh r{static_cast<uint32_t>(out.indices.size()), 0};
        const uint32_t end = runs[run].indexStart + runs[run].indexCount;
        for (uint32_t t = runs[run].indexStart; t < end; ++t) {
            if (side[t] != 0 && (side[t] & sides) == 0) continue;
            out.indices.insert(out.indices.end(),
                               {indices[t * 3], indices[t * 3 + 1], indices[t * 3 + 2]});
        }
        for (; nextBox < boxes.size() && boxes[nextBox].run == run; ++nextBox)
            AddBox(boxes[nextBox], sides, topsBelow, out);
        r.indexCount = static_cast<uint32_t>(out.indices.size()) - r.indexStart;
        outRuns.push_back(r);
    }
    return lod::FarMesh(name, std::move(out.positions), std::move(out.indices),
                        std::move(out.normals), {}, std::move(out.colors), std::move(outRuns));
}

}  // namespace bv::client
