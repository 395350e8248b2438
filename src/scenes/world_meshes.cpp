/*
 * Turns a WorldLayout into draw lists: the Add methods pick a mesh, a transform and a colour and
 * append them to the parts they are given. The constructor builds a small set of meshes that the
 * instances share and scale, in variants that leave out hidden faces, while each hill gets a mesh
 * of its own. Instances are given plain pointers to meshes this object holds, so it has to outlive
 * the lists. The ground is laid in strips with the land runways cut out, because AddRunway paves
 * those places.
 */
#include "scenes/world_meshes.h"

#include <algorithm>
#include <cmath>

#include "platform/math/matrix.h"

namespace bv::scenes {
namespace {

Color GroundColor(Ground g) {
    switch (g) {
        case Ground::Grass:
            return Color::Rgb8(112, 160, 78);
        case Ground::Water:
            return Color::Rgb8(52, 84, 96);  // the sea bed under the surface
        case Ground::Airfield:
            return Color::Rgb8(132, 158, 104);
        case Ground::Sand:
            return Color::Rgb8(228, 212, 162);
        case Ground::Park:
            return Color::Rgb8(92, 168, 74);
        case Ground::Plaza:
            return Color::Rgb8(178, 178, 172);
    }
    // Reached only by a value outside the enum, since every kind has a case above.
    return Color::White();
}

constexpr Color kAsphalt = Color::Rgb8(64, 66, 72);
constexpr Color kRunway = Color::Rgb8(58, 60, 66);
constexpr Color kPaint = Color::Rgb8(240, 240, 236);
constexpr Color kHospitalRed = Color::Rgb8(214, 40, 44);
constexpr Color kPadYellow = Color::Rgb8(250, 204, 40);
constexpr Color kTrunkBrown = Color::Rgb8(110, 78, 50);
constexpr Color kConifer = Color::Rgb8(40, 104, 60);
constexpr Color kBroadleaf = Color::Rgb8(70, 140, 60);
constexpr Color kGlass = Color::Rgb8(70, 96, 120);
// The ground reaches this far under the edges of what covers it, so no crack opens between
// them at a glancing view.
constexpr float kTuck = 0.5f;

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

/// True when the footprint of `inner` lies within that of `outer`.
bool Within(const Box& inner, const Box& outer) {
    // A centimetre of tolerance lets equal footprints match even after Min and Max have rounded.
    constexpr float kSlack = 0.01f;
    return inner.Min().x >= outer.Min().x - kSlack && inner.Max().x <= outer.Max().x + kSlack &&
           inner.Min().z >= outer.Min().z - kSlack && inner.Max().z <= outer.Max().z + kSlack;
}

}  // namespace

// roofWedge_ is cut from *wedge_, so wedge_ must be declared before it in the class: members are
// initialised in declaration order, whatever order this list has.
WorldMeshes::WorldMeshes(const WorldLayout& world)
    : world_(world),
      wedge_(MeshBuilders::Wedge()),
      roofWedge_(MeshBuilders::WithoutFaces(*wedge_, std::array{Vector3::Down()})),
      cone_(MeshBuilders::Cone(0.5f, 1.0f, 7)),
      crown_(MeshBuilders::Faceted(*MeshBuilders::Sphere(0.5f, 7, 5))),
      plane_(MeshBuilders::Plane(1.0f, 1.0f)) {
    const auto box = MeshBuilders::Box();
    boxes_[kTopAndBottom] = box;
    const std::array up{Vector3::Up()}, down{Vector3::Down()};
    const std::array caps{Vector3::Up(), Vector3::Down()};
    // The index names the caps that are kept, while WithoutFaces takes the directions to drop, so
    // the top-only box is the one without Down.
    boxes_[kTop] = MeshBuilders::WithoutFaces(*box, down);
    boxes_[kBottom] = MeshBuilders::WithoutFaces(*box, up);
    boxes_[kSidesOnly] = MeshBuilders::WithoutFaces(*box, caps);
    // Only the upward face is left, for flat layers that lie on something else.
    slab_ = MeshBuilders::WithoutFaces(
        *box, std::array{Vector3::Right(), Vector3::Left(), Vector3::Forward(), Vector3::Back(),
                         Vector3::Down()});
    const auto trunk = MeshBuilders::Cylinder(0.5f, 1.0f, 5);
    trunk_ = MeshBuilders::WithoutFaces(*trunk, caps);
    // Keeps the bottom cap, which can show where a hill falls away under the tree.
    trunkOnSlope_ = MeshBuilders::WithoutFaces(*trunk, up);
}

// Builds the cap around its own base centre: a peak vertex, then rings at equal steps of radius
// with heights from Hill::HeightAt. There are 1 + rings * segments vertices, so 8 segments and 3
// rings give 25 vertices and 8 + 2 * 16 = 40 triangles. Both counts must be above zero, and a ring
// needs at least 3 segments to enclose an area.
std::shared_ptr<Mesh> WorldMeshes::HillCap(float baseRadius, float height, int segments,
                                           int rings) {
    Hill h;
    h.baseRadius = baseRadius;
    h.height = height;
    h.peak = {0.0f, height, 0.0f};
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    v.push_back({0.0f, height, 0.0f});
    for (int r = 1; r <= rings; ++r) {
        float d = baseRadius * static_cast<float>(r) / static_cast<float>(rings);
        // The rim is set to 0 outright, because d may round to just under baseRadius and give a
        // height slightly off the ground.
        float y = r == rings ? 0.0f : h.HeightAt(d);
        for (int s = 0; s < segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            v.push_back({d * std::cos(a), y, d * std::sin(a)});
        }
    }
    // Index 0 is the peak, so ring 1 starts at 1; with 8 segments, ring 2 starts at 9 and ring 3
    // at 17.
    auto ringStart = [&](int r) { return static_cast<uint32_t>(1 + (r - 1) * segments); };
    auto seg = static_cast<uint32_t>(segments);
    for (uint32_t s = 0; s < seg; ++s) {
        // Wound so the front faces up and out: Cross(b - a, c - a) points away from the hill.
        idx.insert(idx.end(), {0u, ringStart(1) + (s + 1) % seg, ringStart(1) + s});
    }
    for (int r = 1; r < rings; ++r) {
        for (uint32_t s = 0; s < seg; ++s) {
            // a and b lie on the inner ring, c and d on the outer one. The two triangles share the
            // edge b-c and keep the upward winding of the fan, and the modulo joins the last
            // segment to the first.
            uint32_t a = ringStart(r) + s, b = ringStart(r) + (s + 1) % seg;
            uint32_t c = ringStart(r + 1) + s, d = ringStart(r + 1) + (s + 1) % seg;
            idx.insert(idx.end(), {a, b, c, b, d, c});
        }
    }
    auto mesh = Mesh::Create();
    mesh->SetGeometry(std::move(v), std::move(idx));
    return MeshBuilders::Faceted(*mesh);
}

// The caps value selects the box variant, and the size becomes the scale of the transform. Leave
// out a cap only where something covers it, or the box looks open from that side.
void WorldMeshes::Cube(WorldMeshParts& out, Caps caps, Vector3 center, Vector3 size, Color color,
                       float headingDeg) {
    out.solid.push_back({boxes_[caps].get(),
                         Matrix4x4::TRS(center, Quaternion::Euler(0.0f, headingDeg, 0.0f), size),
                         color});
}

// What is seen lies half the thickness above the given centre: a slab 0.1 thick at y 0.05 shows at
// 0.1. Layers stacked on it need a higher top to stay visible.
void WorldMeshes::Slab(WorldMeshParts& out, Vector3 center, Vector3 size, Color color,
                       float headingDeg) {
    out.solid.push_back({slab_.get(),
                         Matrix4x4::TRS(center, Quaternion::Euler(0.0f, headingDeg, 0.0f), size),
                         color});
}

// Returns the parts of the area outside the holes, as rectangles that do not overlap. For an area
// of 50 by 50 with a hole at x 10 to 20 and z 10 to 30, the bands are 0-10, 10-30 and 30-50; the
// middle one keeps x 0-10 and 20-50, which makes four pieces. Without holes the area comes back
// whole, and a hole over all of it leaves an empty list.
std::vector<WorldMeshes::Area> WorldMeshes::Cut(const Area& area, const std::vector<Area>& holes) {
    // Bands across the area, split wherever a hole starts or ends; in each band, what no
    // hole spans from side to side of it is kept.
    std::vector<float> zs{area.z0, area.z1};
    for (const Area& h : holes) {
        if (h.x1 <= area.x0 || h.x0 >= area.x1 || h.z1 <= area.z0 || h.z0 >= area.z1) continue;
        zs.push_back(std::clamp(h.z0, area.z0, area.z1));
        zs.push_back(std::clamp(h.z1, area.z0, area.z1));
    }
    std::sort(zs.begin(), zs.end());
    // Holes that share an edge give the same z twice, which would make a band of no depth.
    zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
    std::vector<Area> out;
    std::vector<std::pair<float, float>> spans;
    for (size_t k = 0; k + 1 < zs.size(); ++k) {
        const float za = zs[k], zb = zs[k + 1];
        spans.clear();
        for (const Area& h : holes) {
            // Every edge of an overlapping hole is a band border, so a hole either spans the band
            // completely or misses it, and no partial case is left to handle.
            if (h.z0 <= za && h.z1 >= zb && h.x1 > area.x0 && h.x0 < area.x1) {
                spans.emplace_back(std::max(h.x0, area.x0), std::min(h.x1, area.x1));
            }
        }
        std::sort(spans.begin(), spans.end());
        float x = area.x0;
        for (const auto& [s0, s1] : spans) {
            if (s0 > x) out.push_back({x, za, s0, zb});
            // The maximum matters when holes overlap: a span that ends inside an earlier one must
            // not pull x back and bring covered ground into the result.
            x = std::max(x, s1);
        }
        if (x < area.x1) out.push_back({x, za, area.x1, zb});
    }
    // A band whose pieces match the one before it's are the same pieces, only longer.
    std::vector<Area> merged;
    for (const Area& a : out) {
        // Exact comparison works here because neighbouring bands share the same border value and
        // their x limits are copied from the same holes. Pieces at z 10-20 and 20-30 with equal x
        // limits become one at 10-30.
        auto same = std::find_if(merged.begin(), merged.end(), [&](const Area& m) {
            return m.z1 == a.z0 && m.x0 == a.x0 && m.x1 == a.x1;
        });
        if (same != merged.end()) {
            same->z1 = a.z1;
        } else {
            merged.push_back(a);
        }
    }
    return merged;
}

// Lists the ground hidden by runways at land height, each rectangle drawn in by kTuck on all
// sides. Airport North covers x -2750 to -1250 and z -675 to -625, so its hole is x -2749.5 to
// -1250.5 and z -674.5 to -625.5.
std::vector<WorldMeshes::Area> WorldMeshes::Covered() const {
    std::vector<Area> out;
    for (const Runway& r : world_.Runways()) {
        if (r.name == WorldLayout::kHospitalRoof || r.surfaceY != WorldLayout::kLandY) continue;
        // Runways run along an axis; the paving covers width by length round the centre.
        const RunwayEnd end{&r, r.axisHeading};
        const Vector3 a = end.At(0.0f), b = end.At(r.length);
        const float half = r.width * 0.5f - kTuck;
        // Sine and cosine of a right angle do not come out as exact zeros, hence the tolerance. A
        // runway at a slant matches neither branch and keeps the ground beneath it.
        if (std::fabs(a.x - b.x) < 0.01f) {
            out.push_back(
                {a.x - half, std::min(a.z, b.z) + kTuck, a.x + half, std::max(a.z, b.z) - kTuck});
        } else if (std::fabs(a.z - b.z) < 0.01f) {
            out.push_back(
                {std::min(a.x, b.x) + kTuck, a.z - half, std::max(a.x, b.x) - kTuck, a.z + half});
        }
    }
    return out;
}

void WorldMeshes::AddGround(const std::function<WorldMeshParts&(float x, float z)>& blockAt) {
    const float cell = WorldLayout::kCellSize;
    const std::vector<Area> covered = Covered();
    std::vector<Area> holes;
    // Strips never cross a block edge, so each block owns its own ground.
    const int cellsPerBlock = 16;
    for (int j = 0; j < WorldLayout::kCells; ++j) {
        int i = 0;
        // Each pass takes the longest run of one ground kind in the row, up to a block edge, so a
        // uniform block needs one strip per row instead of 16 planes.
        while (i < WorldLayout::kCells) {
            Ground g = world_.CellGround(i, j);
            int end = i + 1;
            while (end < WorldLayout::kCells && end % cellsPerBlock != 0 &&
                   world_.CellGround(end, j) == g)
                ++end;
            float x0 = WorldLayout::CellMinX(i), x1 = WorldLayout::CellMinX(end);
            float zc = WorldLayout::CellMinZ(j) + cell * 0.5f;
            float y = g == Ground::Water ? WorldLayout::kSeabedY : WorldLayout::kLandY;
            // The strip's centre is used for the lookup because a point on its edge could fall in
            // the neighbouring block.
            WorldMeshParts& out = blockAt((x0 + x1) * 0.5f, zc);
            const Area strip{x0, zc - cell * 0.5f, x1, zc + cell * 0.5f};
            holes.clear();
            // Runways are cut out of land only; the sea bed strip lies at kSeabedY and stays
            // whole.
            if (g != Ground::Water) {
                for (const Area& h : covered) {
                    if (h.x1 > strip.x0 && h.x0 < strip.x1 && h.z1 > strip.z0 && h.z0 < strip.z1)
                        holes.push_back(h);
                }
            }
            for (const Area& a : Cut(strip, holes)) {
                out.solid.push_back(
                    {plane_.get(),
                     Matrix4x4::TRS({(a.x0 + a.x1) * 0.5f, y, (a.z0 + a.z1) * 0.5f},
                                    Quaternion::Identity(), {a.x1 - a.x0, 1.0f, a.z1 - a.z0}),
                     GroundColor(g)});
            }
            // Water takes two planes: the bed above goes to the solid list, and the surface at
            // kWaterY goes to a list of its own.
            if (g == Ground::Water) {
                out.water.push_back({plane_.get(),
                                     Matrix4x4::TRS({(x0 + x1) * 0.5f, WorldLayout::kWaterY, zc},
                                                    Quaternion::Identity(), {x1 - x0, 1.0f, cell}),
                                     Color::White()});
            }
            i = end;
        }
    }
}

// Draws the stacked boxes first, with window bands where the style has them, and then adds what
// the style puts on or around the topmost part.
void WorldMeshes::AddBuilding(const Building& b, WorldMeshParts& out) {
    // Roofs that cover the whole top of the building: a gable, the control tower's cap, the
    // bridge deck over a pier.
    const bool roofed = b.style == BuildingStyle::House || b.style == BuildingStyle::Hangar ||
                        b.style == BuildingStyle::Warehouse ||
                        b.style == BuildingStyle::ControlTower || b.style == BuildingStyle::Pier;
    for (int k = 0; k < b.partCount; ++k) {
        const Box& p = b.parts[static_cast<size_t>(k)];
        Color body = b.color;
        if (b.style == BuildingStyle::Lighthouse && k == 1) body = kHospitalRed;
        // A part stands on the ground or on the part below; one wider than the part under it
        // is seen from below, and one under a wider part has its top covered.
        const bool drawBottom = k == 0 ? p.Min().y > WorldLayout::kLandY + 0.01f
                                       : !Within(p, b.parts[static_cast<size_t>(k - 1)]);
        const bool drawTop =
            k + 1 < b.partCount ? !Within(p, b.parts[static_cast<size_t>(k + 1)]) : !roofed;
        // The flags are joined into an index for boxes_, so kTopAndBottom must equal kTop |
        // kBottom and kSidesOnly must be 0.
        Cube(out, static_cast<Caps>((drawTop ? kTop : 0) | (drawBottom ? kBottom : 0)), p.center,
             p.size, body);
        if (b.style == BuildingStyle::Tower || b.style == BuildingStyle::Office) {
            // Window bands: a darker glass course every few storeys, just proud of the wall
            // (its top and bottom would be slivers as wide as that).
            float storey = b.style == BuildingStyle::Tower ? 12.0f : 8.0f;
            // Band centres start at 0.6 of a storey and stop 3 m below the top, which is more than
            // half a band, so none rises over the roof. A 20 m office has bands at 4.8 and 12.8 m,
            // as the next at 20.8 is too high.
            for (float y = p.Min().y + storey * 0.6f; y < p.Max().y - 3.0f; y += storey) {
                Cube(out, kSidesOnly, {p.center.x, y, p.center.z},
                     {p.size.x + 0.4f, storey * 0.35f, p.size.z + 0.4f},
                     b.style == BuildingStyle::Tower ? kGlass : Darker(body, 0.62f));
            }
        }
    }
    const Box& top = b.parts[static_cast<size_t>(b.partCount - 1)];
    Vector3 roofAt{top.center.x, top.Max().y, top.center.z};
    switch (b.style) {
        case BuildingStyle::House: {
            // The eaves overhang the walls, so the roof keeps its underside.
            float rise = std::min(top.size.x, top.size.z) * 0.45f;
            // The ridge follows the longer side. The size is given in the wedge's own axes, before
            // the turn: a house 12 m along X and 8 m along Z gets 9 by 13, turned 90 degrees,
            // which overhangs by 0.5 m all round.
            bool alongZ = top.size.z >= top.size.x;
            Vector3 size = alongZ ? Vector3{top.size.x + 1.0f, rise, top.size.z + 1.0f}
                                  : Vector3{top.size.z + 1.0f, rise, top.size.x + 1.0f};
            out.solid.push_back(
                {wedge_.get(),
                 Matrix4x4::TRS(roofAt + Vector3(0.0f, rise * 0.5f, 0.0f),
                                Quaternion::Euler(0.0f, alongZ ? 0.0f : 90.0f, 0.0f), size),
                 b.roofColor});
            break;
        }
        case BuildingStyle::Hangar:
        case BuildingStyle::Warehouse: {
            // The ridge runs along X whatever the proportions, so the rise depends on the Z depth:
            // 30 m gives 5.4 m. With no overhang the underside stays hidden, and the wedge without
            // it is enough.
            float rise = top.size.z * 0.18f;
            out.solid.push_back({roofWedge_.get(),
                                 Matrix4x4::TRS(roofAt + Vector3(0.0f, rise * 0.5f, 0.0f),
                                                Quaternion::Euler(0.0f, 90.0f, 0.0f),
                                                {top.size.z, rise, top.size.x}),
                                 b.roofColor});
            break;
        }
        case BuildingStyle::Hospital: {
            // A red cross on each long side and the roof slab itself, painted as a pad. The
            // slab stands clear of the roof, so both are seen in the gap between them.
            for (float side : {-1.0f, 1.0f}) {
                // The bars are 0.6 m thick and centred 0.3 m outside the wall, so their backs
                // touch it. An upright and a level bar crossing at the same centre form the cross.
                Vector3 c{top.center.x + side * (top.size.x * 0.5f + 0.3f), top.Max().y - 9.0f,
                          top.center.z};
                Cube(out, kTopAndBottom, c, {0.6f, 10.0f, 3.5f}, kHospitalRed);
                Cube(out, kTopAndBottom, c, {0.6f, 3.5f, 10.0f}, kHospitalRed);
            }
            // One metre above the body's top is the height BuildAirfields gives the hospital
            // runway, 33 for a body of 32. The two must change together, or aircraft would land
            // above or below the painted deck.
            Vector3 deck = roofAt + Vector3(0.0f, 1.0f, 0.0f);
            Cube(out, kTopAndBottom, deck, {top.size.x, 0.2f, top.size.z}, b.roofColor);
            Slab(out, deck + Vector3(0.0f, 0.1f, top.size.z * 0.5f - 40.0f), {30.0f, 0.1f, 6.0f},
                 kPadYellow);
            Slab(out, deck + Vector3(0.0f, 0.1f, 0.0f), {3.0f, 0.1f, top.size.z - 30.0f}, kPaint);
            break;
        }
        case BuildingStyle::Terminal: {
            // A glass front along the long sides between white piers, so a terminal beside
            // the runway reads as a building and not as a long grey wall.
            const bool alongX = top.size.x >= top.size.z;
            const float length = alongX ? top.size.x : top.size.z;
            const Vector3 glassSize =
                alongX ? Vector3{top.size.x - 2.0f, top.size.y * 0.55f, top.size.z + 0.3f}
                       : Vector3{top.size.x + 0.3f, top.size.y * 0.55f, top.size.z - 2.0f};
            // The glass stands 0.15 m proud of the long sides but ends 1 m short of the building's
            // ends, so it shows on the long sides only.
            Cube(out, kSidesOnly, {top.center.x, top.Min().y + top.size.y * 0.5f, top.center.z},
                 glassSize, kGlass);
            // This counts the gaps; the loop adds one more pier to close the far end. A length of
            // 140 m gives 5 gaps of 28 m and 6 piers, which stand 0.4 m proud and so in front of
            // the glass.
            const int piers = std::max(2, static_cast<int>(length / 28.0f));
            for (int k = 0; k <= piers; ++k) {
                const float along =
                    -length * 0.5f + length * static_cast<float>(k) / static_cast<float>(piers);
                const Vector3 at = alongX
                                       ? Vector3{top.center.x + along, top.center.y, top.center.z}
                                       : Vector3{top.center.x, top.center.y, top.center.z + along};
                const Vector3 size = alongX ? Vector3{1.4f, top.size.y, top.size.z + 0.8f}
                                            : Vector3{top.size.x + 0.8f, top.size.y, 1.4f};
                Cube(out, kSidesOnly, at, size, b.color);
            }
            // A terminal shares the flat roof and plant room below.
            [[fallthrough]];
        }
        case BuildingStyle::Tower:
        case BuildingStyle::Office:
            // Flat roof with a low parapet colour and a plant room.
            Cube(out, kTop, roofAt + Vector3(0.0f, 0.4f, 0.0f),
                 {top.size.x - 1.5f, 0.8f, top.size.z - 1.5f}, b.roofColor);
            // Smaller roofs go without the plant room. It is 4 m high and centred 2 m up, so it
            // rests on the wall top and passes through the 0.8 m roof layer, and its open bottom
            // is never seen.
            if (top.size.x > 20.0f && top.size.z > 20.0f) {
                Cube(out, kTop, roofAt + Vector3(top.size.x * 0.15f, 2.0f, -top.size.z * 0.1f),
                     {top.size.x * 0.3f, 4.0f, top.size.z * 0.25f}, Darker(b.roofColor, 0.85f));
            }
            break;
        case BuildingStyle::ControlTower:
            // The cap overhangs the cab; the glass is a band just proud of its walls.
            Cube(out, kTopAndBottom, roofAt + Vector3(0.0f, 0.5f, 0.0f),
                 {top.size.x + 2.0f, 1.0f, top.size.z + 2.0f}, b.roofColor);
            Cube(out, kSidesOnly, {top.center.x, top.center.y, top.center.z},
                 {top.size.x + 0.3f, top.size.y * 0.6f, top.size.z + 0.3f}, kGlass);
            break;
        // Nothing is added here. The lighthouse is not counted as roofed, so its top cap was drawn
        // with the parts, while a pier ends under the bridge deck.
        case BuildingStyle::Lighthouse:
        case BuildingStyle::Pier:
            break;
    }
}

void WorldMeshes::AddHill(const Hill& h, WorldMeshParts& out) {
    // caps_ shares ownership of the mesh, so the plain pointer stored below stays valid even when
    // the vector grows. The cap is placed 0.3 m under land height, which buries its rim instead of
    // leaving it level with the ground.
    caps_.push_back(HillCap(h.baseRadius, h.height));
    out.solid.push_back({caps_.back().get(),
                         Matrix4x4::TRS({h.peak.x, WorldLayout::kLandY - 0.3f, h.peak.z},
                                        Quaternion::Identity(), Vector3::One()),
                         h.color});
}

// The trunk takes 25% of a conifer's height and 40% of a broadleaf's. A 10 m broadleaf has a 4 m
// trunk and a 6 m crown centred at 6.7 m; the crown starts at 3.7 m and so hides the open top of
// the trunk.
void WorldMeshes::AddTree(const Tree& t, WorldMeshParts& out) {
    float trunk = t.height * (t.conifer ? 0.25f : 0.4f);
    out.solid.push_back({(t.base.y > WorldLayout::kLandY ? trunkOnSlope_ : trunk_).get(),
                         Matrix4x4::TRS(t.base + Vector3(0.0f, trunk * 0.5f, 0.0f),
                                        Quaternion::Identity(), {0.8f, trunk, 0.8f}),
                         kTrunkBrown});
    float crown = t.height - trunk;
    if (t.conifer) {
        out.solid.push_back(
            {cone_.get(),
             Matrix4x4::TRS(t.base + Vector3(0.0f, trunk + crown * 0.5f, 0.0f),
                            Quaternion::Identity(), {crown * 0.6f, crown, crown * 0.6f}),
             kConifer});
    } else {
        out.solid.push_back(
            {crown_.get(),
             Matrix4x4::TRS(t.base + Vector3(0.0f, trunk + crown * 0.45f, 0.0f),
                            Quaternion::Identity(), {crown * 0.9f, crown, crown * 0.9f}),
             kBroadleaf});
    }
}

void WorldMeshes::AddStreet(const Street& s, WorldMeshParts& out) {
    Vector2 d = s.to - s.from;
    float length = d.Magnitude();
    // A street of no length has no direction, and the division below would fail.
    if (length <= 0.0f) return;
    // The vector's y holds world Z, and x comes first in atan2 so that the angle counts clockwise
    // from north: a street to the east gives 90.
    float heading = std::atan2(d.x, d.y) * kRad2Deg;
    float y = WorldLayout::kLandY + 0.05f;
    Vector2 dir = d / length;
    // The street is paved only where it runs over land: over water a bridge deck carries it
    // (or it ends at the shore).
    const auto overLand = [&](float a) {
        const Vector2 p = s.from + dir * a;
        return world_.GroundAt(p.x, p.y) != Ground::Water;
    };
    constexpr float kStep = 2.0f;
    float a = 0.0f;
    // Samples the street every 2 m and draws one slab for each stretch over land. A stretch grows
    // while the next sample is land, so it stops at the last dry sample before water.
    while (a < length) {
        while (a < length && !overLand(a)) a += kStep;
        if (a >= length) break;
        const float start = a;
        while (a < length && overLand(std::min(a + kStep, length))) a += kStep;
        const float end = std::min(a, length);
        // Moves on to the sample that ended the stretch, which also guarantees progress when the
        // stretch had no length.
        a += kStep;
        if (end - start < 1.0f) continue;
        const Vector2 mid = s.from + dir * ((start + end) * 0.5f);
        Slab(out, {mid.x, y, mid.y}, {s.width, 0.1f, end - start}, kAsphalt, heading);
        // A dashed centre line, every 24 m along the whole street, where it is paved.
        for (float dash = 10.0f; dash < length - 10.0f; dash += 24.0f) {
            // Dashes are 8 m long, so 4 m either side of the centre must fit in this stretch.
            // Their positions count from the start of the street, which keeps the pattern in step
            // on both sides of a river.
            if (dash - 4.0f < start || dash + 4.0f > end) continue;
            const Vector2 p = s.from + dir * dash;
            Slab(out, {p.x, y + 0.06f, p.y}, {0.5f, 0.05f, 8.0f}, kPaint, heading);
        }
    }
}

void WorldMeshes::AddRunway(const Runway& r, WorldMeshParts& out) {
    if (r.name == WorldLayout::kHospitalRoof) return;  // painted with the hospital
    RunwayEnd end{&r, r.axisHeading};
    Vector3 up{0.0f, 0.05f, 0.0f};
    // The paving shows 0.1 m above the surface, and the marks below at 0.125 + 0.025 = 0.15 m, so
    // the paint stays on top.
    Slab(out, r.center + Vector3(0.0f, r.surfaceY + 0.05f, 0.0f), {r.width, 0.1f, r.length},
         kRunway, r.axisHeading);
    // Dashes of 30 m every 60 m, kept 120 m from both ends: a 1500 m runway gets 21, centred from
    // 120 to 1320.
    for (float a = 120.0f; a < r.length - 120.0f; a += 60.0f) {
        Slab(out, end.At(a) + up * 2.5f, {1.2f, 0.05f, 30.0f}, kPaint, r.axisHeading);
    }
    // Threshold bars at both ends, and the touchdown zone marks.
    for (float a : {12.0f, r.length - 12.0f}) {
        // Three bars on each side with the middle left free. On a 50 m runway they are 6.25 m
        // apart, and the outermost is centred 18.75 m from the centre line.
        for (int k = -3; k <= 3; ++k) {
            if (k == 0) continue;
            Vector3 side = Vector3::Cross(Vector3::Up(), end.Direction()) *
                           (static_cast<float>(k) * r.width / 8.0f);
            Slab(out, end.At(a) + side + up * 2.5f, {r.width / 14.0f, 0.05f, 18.0f}, kPaint,
                 r.axisHeading);
        }
    }
    // The marks are 40 m long and centred 300 m from each end, so on a runway shorter than 640 m
    // the two pairs would overlap.
    for (float a : {300.0f, r.length - 300.0f}) {
        for (float k : {-1.0f, 1.0f}) {
            Vector3 side = Vector3::Cross(Vector3::Up(), end.Direction()) * (k * r.width * 0.25f);
            Slab(out, end.At(a) + side + up * 2.5f, {r.width * 0.12f, 0.05f, 40.0f}, kPadYellow,
                 r.axisHeading);
        }
    }
}

// Length is laid along X and width along Z, and the bridge's heading is not read, which matches
// the deck box in WorldLayout::Blocked.
void WorldMeshes::AddBridge(const Bridge& b, WorldMeshParts& out) {
    // The deck is seen from below; the road and the railings stand on it.
    Vector3 deck{b.center.x, b.deckTop - b.deckThickness * 0.5f, b.center.z};
    Cube(out, kTopAndBottom, deck, {b.length, b.deckThickness, b.width},
         Color::Rgb8(150, 146, 140));
    // The road is 4 m narrower than the deck, which leaves a 2 m strip on each side for the
    // railings.
    Slab(out, {b.center.x, b.deckTop + 0.05f, b.center.z}, {b.length, 0.1f, b.width - 4.0f},
         kAsphalt);
    for (float side : {-1.0f, 1.0f}) {
        // Centred 0.6 m up and 1.2 m high, the railing stands on the deck, so it needs no bottom
        // cap. Its outer face lies 0.1 m inside the deck's edge.
        Cube(out, kTop, {b.center.x, b.deckTop + 0.6f, b.center.z + side * (b.width * 0.5f - 0.3f)},
             {b.length, 1.2f, 0.4f}, Color::Rgb8(200, 60, 50));
    }
}

}  // namespace bv::scenes
