/*
 * Generates the world's data from a seed and answers questions about height, clearance and
 * runways. Generate runs the build steps in a fixed order on one object: the airfields come first
 * and fill the apron and reserved lists, the ground grid and the hills then read those lists, and
 * the building index comes last. The const queries share that state afterwards: TerrainHeight
 * reads the grid and the hills, while Blocked and SurfaceHeight add buildings, aprons and bridges
 * to it.
 */
#include "scenes/world_layout.h"

#include <algorithm>
#include <cmath>

#include "scenes/world_random.h"

namespace bv::scenes {
namespace {

constexpr Color kHillGreens[] = {Color::Rgb8(104, 150, 72), Color::Rgb8(92, 138, 70),
                                 Color::Rgb8(118, 158, 84), Color::Rgb8(86, 128, 66)};

// Works in plan only: each axis gives how far the point lies outside the box, or 0 between its
// edges, so a point inside returns 0. A point 30 m west and 40 m south of a corner returns 50.
float RectDistance(float x, float z, const Box& b) {
    float dx = std::max({b.Min().x - x, 0.0f, x - b.Max().x});
    float dz = std::max({b.Min().z - z, 0.0f, z - b.Max().z});
    return std::sqrt(dx * dx + dz * dz);
}

// The default heights of -1 to 1 straddle kLandY, which lets BuildGround test a flat rectangle
// with a point at y 0.
Box FlatRect(float minX, float minZ, float maxX, float maxZ, float minY = -1.0f,
             float maxY = 1.0f) {
    return {{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, (minZ + maxZ) * 0.5f},
            {maxX - minX, maxY - minY, maxZ - minZ}};
}

}  // namespace

bool Box::Contains(Vector3 p, float margin) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x - margin && p.x <= hi.x + margin && p.y >= lo.y - margin &&
           p.y <= hi.y + margin && p.z >= lo.z - margin && p.z <= hi.z + margin;
}

Vector3 RunwayEnd::Direction() const {
    float h = heading * kDeg2Rad;
    return {std::sin(h), 0.0f, std::cos(h)};
}

// Steps back half the length from the centre, against the heading. Airport North, centred at x
// -2000 and 1500 m long, starts at x -2750 for heading 90 and at x -1250 for heading 270.
Vector3 RunwayEnd::Threshold() const {
    Vector3 c = runway->center;
    c.y = runway->surfaceY;
    return c - Direction() * (runway->length * 0.5f);
}

Vector3 RunwayEnd::At(float along) const { return Threshold() + Direction() * along; }

float Hill::HeightAt(float d) const {
    if (d >= baseRadius) return 0.0f;
    // The sphere's centre lies r - height below the ground, so that much is taken off its upper
    // surface. With base 200 and height 100, r is 250, which gives 250 - 150 = 100 in the middle
    // and 150 - 150 = 0 at the rim.
    float r = SphereRadius();
    return std::max(0.0f, std::sqrt(r * r - d * d) - (r - height));
}

const WorldLayout& WorldLayout::City() {
    static const WorldLayout city = Generate(kSeed);
    return city;
}

WorldLayout WorldLayout::Generate(uint64_t seed) {
    WorldLayout w;
    w.BuildAirfields();
    w.BuildGround();
    w.BuildHills(seed);
    w.BuildCity(seed);
    w.BuildBridges();
    w.BuildTrees(seed);
    // The index stores positions in buildings_, so Blocked and SurfaceHeight would miss a building
    // added after this.
    w.IndexBuildings();
    return w;
}

float WorldLayout::RiverX(float z) { return 500.0f + 220.0f * std::sin((z + 2350.0f) / 800.0f); }

float WorldLayout::ShoreZ(float x) { return -2350.0f + 90.0f * std::sin(x / 430.0f); }

// Coordinate 0 gives cell 64. The far edge at 3200 would give 128, so the clamp brings it, and
// anything beyond either edge, back to an edge cell.
int WorldLayout::CellIndex(float c) {
    return std::clamp(static_cast<int>(std::floor((c + kHalfExtent) / kCellSize)), 0, kCells - 1);
}

Ground WorldLayout::CellGround(int i, int j) const {
    i = std::clamp(i, 0, kCells - 1);
    j = std::clamp(j, 0, kCells - 1);
    return ground_[static_cast<size_t>(j * kCells + i)];
}

Ground WorldLayout::GroundAt(float x, float z) const {
    return CellGround(CellIndex(x), CellIndex(z));
}

void WorldLayout::BuildAirfields() {
    // Two parallel runways west of the city: one to leave by, one to come home to.
    runways_.push_back({kAirportNorth, {-2000.0f, 0.0f, -650.0f}, 90.0f, 1500.0f, 50.0f, kLandY});
    runways_.push_back({kAirportSouth, {-2000.0f, 0.0f, -1150.0f}, 90.0f, 1500.0f, 50.0f, kLandY});
    runways_.push_back({kCoastStrip, {2100.0f, 0.0f, -1950.0f}, 90.0f, 1100.0f, 45.0f, kLandY});
    runways_.push_back({kNorthField, {-1300.0f, 0.0f, 2600.0f}, 90.0f, 1200.0f, 45.0f, kLandY});
    runways_.push_back({kSupplyStrip, {-2200.0f, 0.0f, 1400.0f}, 0.0f, 700.0f, 45.0f, kLandY});

    // These four ground aprons must stay first in aprons_: the loop below and BuildGround both
    // take the first four and so leave out the hospital slab pushed later.
    aprons_.push_back(FlatRect(-2900.0f, -1500.0f, -1100.0f, -350.0f));
    aprons_.push_back(FlatRect(1450.0f, -2050.0f, 2750.0f, -1850.0f));
    aprons_.push_back(FlatRect(-2000.0f, 2500.0f, -600.0f, 2700.0f));
    aprons_.push_back(FlatRect(-2300.0f, 1000.0f, -2100.0f, 1800.0f));

    // The hospital: a long low block on the west bank whose roof is a landing deck.
    constexpr float kBodyTop = 32.0f;
    constexpr float kSlab = 1.0f;
    Building hospital;
    hospital.style = BuildingStyle::Hospital;
    hospital.parts[0] = {{-240.0f, kBodyTop * 0.5f, 910.0f}, {120.0f, kBodyTop, 420.0f}};
    hospital.color = Color::Rgb8(236, 238, 240);
    hospital.roofColor = Color::Rgb8(120, 124, 130);
    hospitalIndex_ = buildings_.size();
    buildings_.push_back(hospital);
    aprons_.push_back({{-240.0f, kBodyTop + kSlab * 0.5f, 910.0f}, {120.0f, kSlab, 420.0f}});
    // The surface is body top plus slab, 32 + 1 = 33, level with the top of the apron box. The
    // centre's y can stay 0 because Threshold replaces it with surfaceY.
    runways_.push_back(
        {kHospitalRoof, {-240.0f, 0.0f, 910.0f}, 0.0f, 420.0f, 110.0f, kBodyTop + kSlab});

    // Open ground around each airfield and under its approaches, kept free of buildings
    // and hills so a landing is never blocked.
    for (size_t i = 0; i < 4; ++i) {
        Box a = aprons_[i];
        reserved_.push_back(
            FlatRect(a.Min().x - 60.0f, a.Min().z - 60.0f, a.Max().x + 60.0f, a.Max().z + 60.0f));
    }
    reserved_.push_back(FlatRect(-3200.0f, -1450.0f, -2900.0f, -400.0f));  // airport west
    reserved_.push_back(FlatRect(-1100.0f, -1450.0f, -300.0f, -400.0f));   // airport east
    reserved_.push_back(FlatRect(700.0f, -2080.0f, 1450.0f, -1820.0f));    // coast west
    reserved_.push_back(FlatRect(2750.0f, -2080.0f, 3200.0f, -1820.0f));   // coast east
    reserved_.push_back(FlatRect(-2700.0f, 2430.0f, -2000.0f, 2770.0f));   // north field west
    reserved_.push_back(FlatRect(-600.0f, 2430.0f, 100.0f, 2770.0f));      // north field east
    reserved_.push_back(FlatRect(-2380.0f, 300.0f, -2020.0f, 1000.0f));    // supply south
    reserved_.push_back(FlatRect(-2380.0f, 1800.0f, -2020.0f, 2450.0f));   // supply north
    hospitalBlock_ = FlatRect(-330.0f, 690.0f, -150.0f, 1130.0f);
    hospitalMall_ = FlatRect(-440.0f, -350.0f, -40.0f, 690.0f);  // the approach from the south
    reserved_.push_back(hospitalBlock_);
    reserved_.push_back(hospitalMall_);
    reserved_.push_back(FlatRect(-440.0f, 1130.0f, -40.0f, 1350.0f));  // hospital overrun
}

void WorldLayout::BuildGround() {
    ground_.assign(static_cast<size_t>(kCells * kCells), Ground::Grass);
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            float x = CellMinX(i) + kCellSize * 0.5f;
            float z = CellMinZ(j) + kCellSize * 0.5f;
            Ground g = Ground::Grass;
            float shore = ShoreZ(x);
            bool inCity = x > -750.0f && x < 3150.0f && z > -2150.0f && z < 2350.0f;
            // The cell's centre decides, and the first match wins: water over airfield, airfield
            // over sand, sand over plaza. Land that matches none of them stays grass.
            if (z < shore || std::fabs(x - RiverX(z)) < kRiverHalfWidth) {
                g = Ground::Water;
            } else if (std::any_of(aprons_.begin(), aprons_.begin() + 4, [&](const Box& a) {
                           return a.Contains({x, 0.0f, z});
                       })) {
                g = Ground::Airfield;
            } else if (z < shore + 110.0f) {
                g = Ground::Sand;
            } else if (inCity) {
                g = Ground::Plaza;
            }
            ground_[static_cast<size_t>(j * kCells + i)] = g;
        }
    }
}

bool WorldLayout::Reserved(float minX, float minZ, float maxX, float maxZ, float margin) const {
    for (const Box& r : reserved_) {
        if (maxX + margin > r.Min().x && minX - margin < r.Max().x && maxZ + margin > r.Min().z &&
            minZ - margin < r.Max().z) {
            return true;
        }
    }
    return false;
}

void WorldLayout::BuildHills(uint64_t seed) {
    // A seed gives the same hills only while the draws keep their order: radius, height share, x,
    // z, then a colour for accepted hills alone. One extra draw shifts everything after it.
    WorldRandom rng(seed ^ 0x4111'5u);
    struct Region {
        float minX, minZ, maxX, maxZ;
        int count;
    };
    // The western highlands with the supply valley through them, and a ridge north of the
    // city beyond the river.
    const Region regions[] = {{-3150.0f, 250.0f, -1250.0f, 2400.0f, 22},
                              {1300.0f, 2450.0f, 3150.0f, 3150.0f, 7}};
    for (const Region& region : regions) {
        int placed = 0;
        // The count is a ceiling: after 400 attempts a region keeps however many hills it has.
        for (int attempt = 0; attempt < 400 && placed < region.count; ++attempt) {
            Hill h;
            h.baseRadius = rng.Range(170.0f, 360.0f);
            h.height = rng.Range(0.25f, 0.75f) * h.baseRadius;
            float x = rng.Range(region.minX, region.maxX);
            float z = rng.Range(region.minZ, region.maxZ);
            bool clear = true;
            for (const Box& r : reserved_) {
                // The whole base has to stay 40 m clear, not just the peak: a hill of radius 200
                // needs its centre 240 m from the rectangle.
                if (RectDistance(x, z, r) < h.baseRadius + 40.0f) clear = false;
            }
            if (std::fabs(x - RiverX(z)) < h.baseRadius + kRiverHalfWidth + 40.0f) clear = false;
            if (x > -800.0f && z < 2350.0f) clear = false;  // the city
            if (!clear) continue;
            h.peak = {x, kLandY + h.height, z};
            h.color = kHillGreens[rng.Int(0, 3)];
            hills_.push_back(h);
            ++placed;
        }
    }
}

float WorldLayout::TerrainHeight(float x, float z) const {
    if (GroundAt(x, z) == Ground::Water) return kSeabedY;
    float h = kLandY;
    for (const Hill& hill : hills_) {
        float dx = x - hill.peak.x, dz = z - hill.peak.z;
        float d2 = dx * dx + dz * dz;
        if (d2 < hill.baseRadius * hill.baseRadius)
            h = std::max(h, kLandY + hill.HeightAt(std::sqrt(d2)));
    }
    return h;
}

void WorldLayout::IndexBuildings() {
    buckets_.assign(static_cast<size_t>(kBuckets * kBuckets), {});
    const float bucket = 2.0f * kHalfExtent / kBuckets;
    for (uint32_t n = 0; n < buildings_.size(); ++n) {
        const Box& b = buildings_[n].parts[0];
        int i0 = std::clamp(static_cast<int>((b.Min().x + kHalfExtent) / bucket), 0, kBuckets - 1);
        int i1 = std::clamp(static_cast<int>((b.Max().x + kHalfExtent) / bucket), 0, kBuckets - 1);
        int j0 = std::clamp(static_cast<int>((b.Min().z + kHalfExtent) / bucket), 0, kBuckets - 1);
        int j1 = std::clamp(static_cast<int>((b.Max().z + kHalfExtent) / bucket), 0, kBuckets - 1);
        // A building across a bucket border is entered in each bucket its base touches, so a
        // lookup may visit it twice. The visitors only take a maximum or set a flag, which a
        // repeat does not change.
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i)
                buckets_[static_cast<size_t>(j * kBuckets + i)].push_back(n);
        }
    }
}

bool WorldLayout::Blocked(Vector3 p, float margin) const {
    if (std::fabs(p.x) > kHalfExtent || std::fabs(p.z) > kHalfExtent) return true;
    // Over water the surface is the floor, since TerrainHeight would return the sea bed at -8.
    float floor = GroundAt(p.x, p.z) == Ground::Water ? kWaterY : TerrainHeight(p.x, p.z);
    if (p.y < floor + margin) return true;
    for (const Hill& h : hills_) {
        // The floor test measures clearance straight down, which is too little beside a steep
        // slope. The grown sphere measures it at right angles to the slope.
        float r = h.SphereRadius() + margin;
        if ((p - h.SphereCentre()).SqrMagnitude() < r * r) return true;
    }
    // The visitor cannot end the walk early, so the short circuit skips the remaining box tests
    // once hit is set. Passing margin as the radius brings in neighbouring buckets.
    bool hit = false;
    ForBuildingsNear(p.x, p.z, margin, [&](const Building& b) {
        for (int k = 0; k < b.partCount; ++k)
            hit = hit || b.parts[static_cast<size_t>(k)].Contains(p, margin);
    });
    if (hit) return true;
    for (const Box& a : aprons_) {
        if (a.Contains(p, margin)) return true;
    }
    for (const Bridge& br : bridges_) {
        // Decks run east-west; the piers stand on the banks below the deck ends.
        Box deck{{br.center.x, br.deckTop - br.deckThickness * 0.5f, br.center.z},
                 {br.length, br.deckThickness, br.width}};
        if (deck.Contains(p, margin)) return true;
    }
    return false;
}

float WorldLayout::SurfaceHeight(float x, float z) const {
    float h = GroundAt(x, z) == Ground::Water ? kWaterY : TerrainHeight(x, z);
    ForBuildingsNear(x, z, 0.0f, [&](const Building& b) {
        for (int k = 0; k < b.partCount; ++k) {
            const Box& part = b.parts[static_cast<size_t>(k)];
            // Using the part's own centre height takes Y out of the test, so only the footprint
            // decides.
            if (part.Contains({x, part.center.y, z})) h = std::max(h, part.Max().y);
        }
    });
    for (const Box& a : aprons_) {
        if (a.Contains({x, a.center.y, z})) h = std::max(h, a.Max().y);
    }
    for (const Bridge& br : bridges_) {
        if (std::fabs(x - br.center.x) < br.length * 0.5f &&
            std::fabs(z - br.center.z) < br.width * 0.5f) {
            h = std::max(h, br.deckTop);
        }
    }
    return h;
}

// The result points into this layout's runways_, so it is valid only while the layout lives and
// the vector does not grow.
const Runway* WorldLayout::FindRunway(std::string_view name) const {
    for (const Runway& r : runways_) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

// An unknown name gives an end with a null runway, which Threshold, At and Length all dereference.
// The heading is taken as given and not compared with the runway's axis.
RunwayEnd WorldLayout::End(std::string_view runwayName, float heading) const {
    return {FindRunway(runwayName), heading};
}

}  // namespace bv::scenes
