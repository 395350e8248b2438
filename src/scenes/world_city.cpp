// The built-up part of the city: airfield buildings, streets, blocks of buildings whose
// height rises toward downtown on the east bank, parks, bridges and trees.

#include <algorithm>
#include <cmath>

#include "scenes/world_layout.h"

namespace bv::scenes {
namespace {

// The street grid starts here and spans x -700 to 3100 (19 blocks of 200 m) and z -2100 to 2300
// (22 blocks).
constexpr float kGridX0 = -700.0f;
constexpr float kGridZ0 = -2100.0f;
constexpr float kBlock = 200.0f;
// Taken off each block, half on every side, which leaves 164 m to build on. The drawn street is
// narrower, see AddStreet.
constexpr float kStreetWidth = 36.0f;
constexpr int kGridCols = 19;
constexpr int kGridRows = 22;
constexpr Vector2 kDowntown{1750.0f, 350.0f};
constexpr Vector2 kCentralPark{1250.0f, 1250.0f};
/// Street lines (z) that cross the river on a bridge.
constexpr float kBridgeStreets[] = {-1500.0f, -700.0f, 100.0f, 900.0f, 1700.0f};
constexpr float kBridgeDeckTop = 26.0f;

// AddLot picks from these tables with the last index written out as a number, so a colour added to
// one is not used until the bound there is raised too.
constexpr Color kTowerColors[] = {Color::Rgb8(120, 160, 190), Color::Rgb8(90, 130, 160),
                                  Color::Rgb8(150, 180, 200), Color::Rgb8(100, 150, 150),
                                  Color::Rgb8(170, 175, 185)};
constexpr Color kOfficeColors[] = {Color::Rgb8(222, 206, 170), Color::Rgb8(200, 120, 90),
                                   Color::Rgb8(236, 228, 210), Color::Rgb8(190, 190, 196),
                                   Color::Rgb8(214, 170, 120), Color::Rgb8(160, 180, 140)};
constexpr Color kHouseColors[] = {Color::Rgb8(246, 236, 210), Color::Rgb8(240, 200, 170),
                                  Color::Rgb8(200, 220, 236), Color::Rgb8(236, 220, 150),
                                  Color::Rgb8(220, 236, 210)};
constexpr Color kRoofColors[] = {Color::Rgb8(170, 70, 50), Color::Rgb8(120, 70, 50),
                                 Color::Rgb8(90, 90, 100)};
constexpr Color kFlatRoof = Color::Rgb8(110, 112, 118);

// Takes the footprint by its centre but the height as a range: y0 = 38 and y1 = 46 give a box 8 m
// tall centred at 42. Parts stack without a gap when one's y1 is the next one's y0.
Box Part(float cx, float cz, float w, float d, float y0, float y1) {
    return {{cx, (y0 + y1) * 0.5f, cz}, {w, y1 - y0, d}};
}

float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

}  // namespace

// Fixed places without random numbers, so editing this list does not shift the draws that shape
// the rest of the city. Nothing here is tested against the ground or the reserved areas.
void WorldLayout::AddAirfieldBuildings() {
    auto add = [&](BuildingStyle style, Color color, Box a, Box b = {}, int parts = 1) {
        Building bd;
        bd.style = style;
        bd.parts = {a, b};
        bd.partCount = parts;
        bd.color = color;
        bd.roofColor = kFlatRoof;
        buildings_.push_back(bd);
    };
    const Color terminal = Color::Rgb8(226, 230, 236), hangar = Color::Rgb8(150, 165, 180);
    add(BuildingStyle::Terminal, terminal, Part(-2250.0f, -440.0f, 560.0f, 70.0f, 0.0f, 16.0f));
    add(BuildingStyle::ControlTower, terminal, Part(-1700.0f, -440.0f, 10.0f, 10.0f, 0.0f, 38.0f),
        Part(-1700.0f, -440.0f, 18.0f, 18.0f, 38.0f, 46.0f), 2);
    for (int k = 0; k < 3; ++k) {
        add(BuildingStyle::Hangar, hangar,
            Part(-2760.0f + 130.0f * static_cast<float>(k), -1440.0f, 100.0f, 80.0f, 0.0f, 18.0f));
    }
    add(BuildingStyle::Hangar, hangar, Part(-1800.0f, 2670.0f, 70.0f, 50.0f, 0.0f, 12.0f));
    add(BuildingStyle::Terminal, terminal, Part(1700.0f, -1875.0f, 140.0f, 30.0f, 0.0f, 10.0f));
    add(BuildingStyle::Warehouse, hangar, Part(-2275.0f, 1100.0f, 40.0f, 60.0f, 0.0f, 9.0f));
    add(BuildingStyle::Warehouse, hangar, Part(-2275.0f, 1700.0f, 40.0f, 60.0f, 0.0f, 9.0f));
    // Placed from the shore line rather than by a fixed z, so it moves along if the coast changes.
    // Greater z is inland here.
    float lx = 1000.0f, lz = ShoreZ(1000.0f) + 60.0f;
    add(BuildingStyle::Lighthouse, Color::Rgb8(240, 240, 240),
        Part(lx, lz, 10.0f, 10.0f, 0.0f, 36.0f), Part(lx, lz, 13.0f, 13.0f, 36.0f, 42.0f), 2);
}

void WorldLayout::AddStreet(Vector2 from, Vector2 to, bool bridge) {
    // Clip the street to dry, built-up ground; a bridge street keeps its river crossing.
    Vector2 d = to - from;
    float length = d.Magnitude();
    // Samples about 10 m apart: a 4400 m street gets 440 steps. The street must be at least 10 m
    // long, since the positions below divide by `steps`.
    int steps = static_cast<int>(length / 10.0f);
    auto usable = [&](Vector2 p) {
        Ground g = GroundAt(p.x, p.y);
        if (g == Ground::Water) return bridge;
        if (g == Ground::Airfield || g == Ground::Sand) return false;
        return !hospitalBlock_.Contains({p.x, 0.0f, p.y});
    };
    // First sample of the current usable stretch, or -1 when none is open.
    int start = -1;
    for (int s = 0; s <= steps; ++s) {
        Vector2 p = from + d * (static_cast<float>(s) / static_cast<float>(steps));
        bool ok = usable(p);
        if (ok && start < 0) start = s;
        // A stretch closes at the first unusable sample or at the end of the street. With samples
        // 5 to 12 usable and 13 not, the piece runs from 5 to 12, about 50 m to 120 m along; one
        // street can so become several pieces. A stretch of a single sample has no length and is
        // dropped.
        if ((!ok || s == steps) && start >= 0) {
            int end = ok ? s : s - 1;
            if (end > start) {
                streets_.push_back(
                    {from + d * (static_cast<float>(start) / static_cast<float>(steps)),
                     from + d * (static_cast<float>(end) / static_cast<float>(steps)),
                     kStreetWidth * 0.6f});
            }
            start = -1;
        }
    }
}

// Fills a lot with one larger building or a few houses, or leaves it empty. The tests come before
// any random draw, so a refused lot takes nothing from the sequence, and the branches below depend
// on their order: each assumes the ones before it did not apply.
void WorldLayout::AddLot(WorldRandom& rng, float minX, float minZ, float maxX, float maxZ) {
    float cx = (minX + maxX) * 0.5f, cz = (minZ + maxZ) * 0.5f;
    // Only the corners and the centre are tested, so a feature narrower than about half a lot
    // could slip between them; the river and shore margins below keep a wider distance.
    const Vector2 corners[] = {{minX, minZ}, {maxX, minZ}, {minX, maxZ}, {maxX, maxZ}, {cx, cz}};
    for (Vector2 c : corners) {
        Ground g = GroundAt(c.x, c.y);
        if (g == Ground::Water || g == Ground::Sand || g == Ground::Airfield) return;
        if (std::fabs(c.x - RiverX(c.y)) < kRiverHalfWidth + 25.0f) return;
        if (c.y < ShoreZ(c.x) + 140.0f) return;
    }
    if (Reserved(minX, minZ, maxX, maxZ, 10.0f)) return;

    float d = Distance({cx, cz}, kDowntown);
    bool eastBank = cx > RiverX(cz);
    float lotW = maxX - minX, lotD = maxZ - minZ;
    Building b;
    if (eastBank && d < 800.0f) {
        float w = rng.Range(36.0f, std::min(62.0f, lotW)),
              dd = rng.Range(36.0f, std::min(62.0f, lotD));
        // Height falls off with distance from downtown. At the centre it ranges from about 147 to
        // 258 m; at 400 m the power gives 0.41, so about 86 to 131 m. The branch condition d < 800
        // keeps the base of the power positive.
        float h = 45.0f + 185.0f * std::pow(1.0f - d / 800.0f, 1.3f) * rng.Range(0.55f, 1.15f);
        // Shifts the tower by at most half of the room left, so it cannot leave the lot: 62 m wide
        // on a 76 m lot, it moves up to 7 m either way.
        float ox = rng.Range(-0.5f, 0.5f) * (lotW - w), oz = rng.Range(-0.5f, 0.5f) * (lotD - dd);
        b.style = BuildingStyle::Tower;
        b.color = kTowerColors[rng.Int(0, 4)];
        b.roofColor = kFlatRoof;
        // Only towers over 70 m may be stepped. With h = 200 and a factor of 0.6, the lower part
        // ends at 120 m and the upper one, 0.68 as wide, goes on from there to 200.
        if (h > 70.0f && rng.Chance(0.6f)) {
            float split = h * rng.Range(0.55f, 0.7f);
            b.parts[0] = Part(cx + ox, cz + oz, w, dd, 0.0f, split);
            b.parts[1] = Part(cx + ox, cz + oz, w * 0.68f, dd * 0.68f, split, h);
            b.partCount = 2;
        } else {
            b.parts[0] = Part(cx + ox, cz + oz, w, dd, 0.0f, h);
        }
        buildings_.push_back(b);
    } else if (d < 1500.0f || std::fabs(cx - RiverX(cz)) < 500.0f) {
        float w = rng.Range(34.0f, std::min(64.0f, lotW)),
              dd = rng.Range(34.0f, std::min(64.0f, lotD));
        // Lots near the river come here from beyond 1500 m too, where the bracket would turn
        // negative; max keeps their height at the plain 16 to 30 m. At 750 m up to 15 m is added.
        float h = rng.Range(16.0f, 30.0f) + 30.0f * std::max(0.0f, 1.0f - d / 1500.0f) * rng.Unit();
        b.style = BuildingStyle::Office;
        b.color = kOfficeColors[rng.Int(0, 5)];
        b.roofColor = kFlatRoof;
        b.parts[0] = Part(cx + rng.Range(-0.5f, 0.5f) * (lotW - w),
                          cz + rng.Range(-0.5f, 0.5f) * (lotD - dd), w, dd, 0.0f, h);
        buildings_.push_back(b);
    } else if (eastBank && cz < -1500.0f) {
        // Reached only at 1500 m or more from downtown and 500 m or more from the river, as nearer
        // lots were taken by the branches above.
        float w = rng.Range(50.0f, std::min(70.0f, lotW)),
              dd = rng.Range(30.0f, std::min(60.0f, lotD));
        b.style = BuildingStyle::Warehouse;
        b.color = Color::Rgb8(150, 160, 172);
        b.roofColor = Color::Rgb8(100, 120, 140);
        b.parts[0] = Part(cx, cz, w, dd, 0.0f, rng.Range(9.0f, 15.0f));
        buildings_.push_back(b);
    } else {
        // A street of houses: two to four on the lot, each in its own corner.
        int houses = rng.Int(2, 4);
        // The first two entries are opposite corners, so a lot with only two houses is still
        // spread out. On a 76 m lot the centres lie 19 m from the middle each way and a house
        // reaches at most 12 m from its own, so neighbours cannot touch.
        const Vector2 quarter[] = {
            {-0.25f, -0.25f}, {0.25f, 0.25f}, {0.25f, -0.25f}, {-0.25f, 0.25f}};
        for (int k = 0; k < houses; ++k) {
            float w = rng.Range(14.0f, 24.0f), dd = rng.Range(14.0f, 22.0f);
            float hx = cx + quarter[k].x * lotW, hz = cz + quarter[k].y * lotD;
            Building house;
            house.style = BuildingStyle::House;
            house.color = kHouseColors[rng.Int(0, 4)];
            house.roofColor = kRoofColors[rng.Int(0, 2)];
            house.parts[0] = Part(hx, hz, w, dd, 0.0f, rng.Range(6.0f, 11.0f));
            buildings_.push_back(house);
        }
    }
}

// Order matters: streets and lots read the ground as first laid out, and only at the end are the
// park cells repainted.
void WorldLayout::BuildCity(uint64_t seed) {
    // The seed is mixed with a different constant than in BuildTrees, so changing the number of
    // draws here does not shift the trees' own sequence.
    WorldRandom rng(seed ^ 0xC1'7Bu);
    AddAirfieldBuildings();

    // One more line than there are blocks, to close the grid on its far side.
    for (int i = 0; i <= kGridCols; ++i) {
        float x = kGridX0 + kBlock * static_cast<float>(i);
        AddStreet({x, kGridZ0}, {x, kGridZ0 + kBlock * kGridRows}, false);
    }
    for (int j = 0; j <= kGridRows; ++j) {
        float z = kGridZ0 + kBlock * static_cast<float>(j);
        // An exact comparison of floats, which holds because the values are whole numbers. An
        // entry of kBridgeStreets must be -2100 plus a multiple of 200; BuildBridges would raise a
        // deck for any other, but no street would lead onto it.
        bool bridge = std::find(std::begin(kBridgeStreets), std::end(kBridgeStreets), z) !=
                      std::end(kBridgeStreets);
        AddStreet({kGridX0, z}, {kGridX0 + kBlock * kGridCols, z}, bridge);
    }

    for (int j = 0; j < kGridRows; ++j) {
        for (int i = 0; i < kGridCols; ++i) {
            float x0 = kGridX0 + kBlock * static_cast<float>(i) + kStreetWidth * 0.5f;
            float z0 = kGridZ0 + kBlock * static_cast<float>(j) + kStreetWidth * 0.5f;
            float x1 = x0 + kBlock - kStreetWidth, z1 = z0 + kBlock - kStreetWidth;
            Vector2 c{(x0 + x1) * 0.5f, (z0 + z1) * 0.5f};
            // Within 260 m of the central park's centre a block is a park without a draw;
            // elsewhere 6% are. One that is reserved or not on plaza ground falls through and is
            // offered as lots instead.
            bool park = Distance(c, kCentralPark) < 260.0f || rng.Chance(0.06f);
            if (park && !Reserved(x0, z0, x1, z1, 0.0f) && GroundAt(c.x, c.y) == Ground::Plaza) {
                parks_.push_back({{c.x, 0.0f, c.y}, {x1 - x0, 1.0f, z1 - z0}});
                continue;
            }
            float mx = (x0 + x1) * 0.5f, mz = (z0 + z1) * 0.5f;
            const float gap = 6.0f;
            // Four lots with a 12 m alley between them: (164 - 12) / 2 = 76 m a side.
            AddLot(rng, x0, z0, mx - gap, mz - gap);
            AddLot(rng, mx + gap, z0, x1, mz - gap);
            AddLot(rng, x0, mz + gap, mx - gap, z1);
            AddLot(rng, mx + gap, mz + gap, x1, z1);
        }
    }
    // The hospital's approach is a green mall, so a pilot coming in low sees grass.
    parks_.push_back(hospitalMall_);

    for (const Box& p : parks_) {
        for (int j = CellIndex(p.Min().z); j <= CellIndex(p.Max().z); ++j) {
            for (int i = CellIndex(p.Min().x); i <= CellIndex(p.Max().x); ++i) {
                float x = CellMinX(i) + kCellSize * 0.5f, z = CellMinZ(j) + kCellSize * 0.5f;
                Ground& g = ground_[static_cast<size_t>(j * kCells + i)];
                // A cell changes only if its centre is inside the park and it is still plaza, so
                // water, sand and airfield under a park's edge are kept. The park's own centre
                // height is used to leave only x and z to decide.
                if (g == Ground::Plaza && p.Contains({x, p.center.y, z})) g = Ground::Park;
            }
        }
    }
}

void WorldLayout::BuildBridges() {
    for (float z : kBridgeStreets) {
        Bridge b;
        b.center = {RiverX(z), kBridgeDeckTop, z};
        b.heading = 90.0f;
        // Reaches 35 m past the river's half width on either side, so the ends rest over land.
        b.length = 2.0f * kRiverHalfWidth + 70.0f;
        b.width = 22.0f;
        b.deckTop = kBridgeDeckTop;
        b.deckThickness = 3.0f;
        bridges_.push_back(b);
        for (float side : {-1.0f, 1.0f}) {
            Building pier;
            pier.style = BuildingStyle::Pier;
            pier.color = Color::Rgb8(170, 166, 160);
            pier.roofColor = pier.color;
            // Centred 21 m beyond the river's half width, which keeps the piers on the banks. They
            // go into the building list, so they get colliders and tree clearance like any
            // building.
            pier.parts[0] = Part(b.center.x + side * (b.length * 0.5f - 14.0f), z, 12.0f, 18.0f,
                                 0.0f, b.DeckBottom());
            buildings_.push_back(pier);
        }
    }
}

// Run this after all buildings exist: one added later is not checked, and trees could stand inside
// it. Each loop below only makes attempts, so the final number of trees is lower than the counts
// suggest.
void WorldLayout::BuildTrees(uint64_t seed) {
    WorldRandom rng(seed ^ 0x7BEEu);
    auto freeOfBuildings = [&](float x, float z) {
        bool clear = true;
        ForBuildingsNear(x, z, 8.0f, [&](const Building& b) {
            // The first part alone is tested, at its own centre height, so only the footprint
            // counts. The control tower's wider top overhangs its shaft by 4 m, which the 8 m
            // margin covers.
            if (b.parts[0].Contains({x, b.parts[0].center.y, z}, 8.0f)) clear = false;
        });
        return clear;
    };
    auto plant = [&](float x, float z, bool conifer) {
        Ground g = GroundAt(x, z);
        if (g == Ground::Water || g == Ground::Airfield || g == Ground::Sand) return;
        if (!freeOfBuildings(x, z)) return;
        trees_.push_back({{x, TerrainHeight(x, z), z}, rng.Range(7.0f, 14.0f), conifer});
    };
    IndexBuildings();
    for (const Box& p : parks_) {
        // One attempt per 1400 square metres: a park block of 164 by 164 m gets 19.
        int n = static_cast<int>(p.size.x * p.size.z / 1400.0f);
        for (int k = 0; k < n; ++k) {
            plant(rng.Range(p.Min().x, p.Max().x), rng.Range(p.Min().z, p.Max().z), false);
        }
    }
    for (float z = -2100.0f; z < 3150.0f; z += 45.0f) {
        for (float side : {-1.0f, 1.0f}) {
            plant(RiverX(z) + side * (kRiverHalfWidth + 18.0f + rng.Range(0.0f, 10.0f)), z, false);
        }
    }
    for (const Hill& h : hills_) {
        int n = static_cast<int>(h.baseRadius / 12.0f);
        for (int k = 0; k < n; ++k) {
            // The square root spreads the trees evenly over the disc; without it they would crowd
            // around the peak. A draw of 0.25 gives 0.475 of the base radius, and the factor 0.95
            // keeps them off the rim.
            float a = rng.Range(0.0f, 2.0f * kPi), r = h.baseRadius * std::sqrt(rng.Unit()) * 0.95f;
            plant(h.peak.x + std::cos(a) * r, h.peak.z + std::sin(a) * r, true);
        }
    }
    // Farmland and woods outside the city.
    for (int k = 0; k < 900; ++k) {
        float x = rng.Range(-kHalfExtent, kHalfExtent), z = rng.Range(-kHalfExtent, kHalfExtent);
        if (GroundAt(x, z) != Ground::Grass) continue;
        // The tree's spot is passed as a rectangle of no size, so the margin alone keeps it 20 m
        // clear of reserved areas.
        if (Reserved(x, z, x, z, 20.0f)) continue;
        plant(x, z, rng.Chance(0.4f));
    }
}

}  // namespace bv::scenes
