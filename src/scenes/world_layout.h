#pragma once
// The city the missions fly over, as data: ground kinds on a 50 m grid, hills, the river
// and the sea shore, airfields with their runways, streets and blocks of buildings,
// bridges and trees. It is generated once from a fixed seed, so every run flies over the
// same city; the geometry builder and the route checker both read it.
//
// Axes as the engine's: X east, Y up, Z north, metres. Headings in degrees clockwise from
// north (0 flies +Z, 90 flies +X).

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "scenes/world_random.h"

namespace bv::scenes {

enum class Ground : uint8_t { Grass, Water, Airfield, Sand, Park, Plaza };

/// An axis-aligned solid box.
struct Box {
    Vector3 center;
    Vector3 size;
    Vector3 Min() const { return center - size * 0.5f; }
    Vector3 Max() const { return center + size * 0.5f; }
    /// True when `p` lies inside the box grown by `margin` on every side.
    bool Contains(Vector3 p, float margin = 0.0f) const;
};

enum class BuildingStyle : uint8_t {
    House,
    Office,
    Tower,
    Warehouse,
    Hangar,
    Terminal,
    ControlTower,
    Hospital,
    Lighthouse,
    Pier
};

/// A building: one or two stacked boxes (a tower may step back above its base).
struct Building {
    BuildingStyle style = BuildingStyle::Office;
    std::array<Box, 2> parts{};
    int partCount = 1;
    Color color;
    Color roofColor;
    float Top() const { return parts[partCount - 1].Max().y; }
};

/// A paved strip an aircraft may take off from and land on. `axisHeading` is one of its
/// two directions; `surfaceY` is the height of the paving.
struct Runway {
    std::string_view name;
    Vector3 center;
    float axisHeading = 0.0f;
    float length = 0.0f;
    float width = 0.0f;
    float surfaceY = 0.0f;
};

/// A runway used in one direction: the end it is entered at and the way it is flown.
struct RunwayEnd {
    const Runway* runway = nullptr;
    float heading = 0.0f;

    Vector3 Direction() const;
    /// Centre line point at the entry edge, on the paving.
    Vector3 Threshold() const;
    /// Point `along` metres past the threshold on the centre line, on the paving.
    Vector3 At(float along) const;
    float Length() const { return runway->length; }
};

/// A hill: a spherical cap rising `height` from the ground over a base of `baseRadius`.
struct Hill {
    Vector3 peak;
    float baseRadius = 0.0f;
    float height = 0.0f;
    Color color;
    float SphereRadius() const {
        return (baseRadius * baseRadius + height * height) / (2.0f * height);
    }
    Vector3 SphereCentre() const { return {peak.x, peak.y - SphereRadius(), peak.z}; }
    /// Height of the cap above the ground at a horizontal distance, 0 outside the base.
    float HeightAt(float horizontalDistance) const;
};

/// A road bridge across the river: a deck on two piers. The deck is solid.
struct Bridge {
    Vector3 center;
    float heading = 0.0f;  // along the deck
    float length = 0.0f;
    float width = 0.0f;
    float deckTop = 0.0f;
    float deckThickness = 0.0f;
    float DeckBottom() const { return deckTop - deckThickness; }
};

struct Tree {
    Vector3 base;
    float height = 0.0f;
    bool conifer = false;
};

/// A street between blocks, drawn on the ground (x or z aligned).
struct Street {
    Vector2 from;
    Vector2 to;
    float width = 0.0f;
};

class WorldLayout {
public:
    static constexpr float kCellSize = 50.0f;
    static constexpr int kCells = 128;
    static constexpr float kHalfExtent = kCellSize * kCells * 0.5f;
    /// Height of land, airfields and park ground.
    static constexpr float kLandY = 0.0f;
    /// Water surface and the sea bed below it.
    static constexpr float kWaterY = -0.6f;
    static constexpr float kSeabedY = -8.0f;
    static constexpr uint64_t kSeed = 0xB415'7A11'E7C1'7900ULL;

    /// The one city of the game, generated on first use.
    static const WorldLayout& City();
    /// A fresh generation from `seed` (tests compare two runs).
    static WorldLayout Generate(uint64_t seed);

    // Ground grid: cell (i, j) covers x in [-half + i*50, +50), z likewise with j.
    Ground CellGround(int i, int j) const;
    Ground GroundAt(float x, float z) const;
    static float CellMinX(int i) { return -kHalfExtent + static_cast<float>(i) * kCellSize; }
    static float CellMinZ(int j) { return CellMinX(j); }
    static int CellIndex(float coordinate);

    /// Height of the terrain surface (hills included, sea bed under water).
    float TerrainHeight(float x, float z) const;
    /// True when `p` is inside something solid (terrain, building, bridge, hospital) grown
    /// by `margin`. Airfield paving counts as solid (it is safe to touch, not to fly into).
    bool Blocked(Vector3 p, float margin) const;
    /// Highest solid surface at (x, z): terrain, building roof or bridge deck.
    float SurfaceHeight(float x, float z) const;

    const std::vector<Building>& Buildings() const { return buildings_; }
    const std::vector<Runway>& Runways() const { return runways_; }
    const std::vector<Hill>& Hills() const { return hills_; }
    const std::vector<Bridge>& Bridges() const { return bridges_; }
    const std::vector<Tree>& Trees() const { return trees_; }
    const std::vector<Street>& Streets() const { return streets_; }
    /// Park blocks (grass and trees among the buildings).
    const std::vector<Box>& Parks() const { return parks_; }
    /// Airfield aprons (safe ground), including the hospital roof slab.
    const std::vector<Box>& Aprons() const { return aprons_; }
    /// The solid body of the hospital under its roof slab.
    const Building& Hospital() const { return buildings_[hospitalIndex_]; }

    /// Runway by name; null when there is none.
    const Runway* FindRunway(std::string_view name) const;
    RunwayEnd End(std::string_view runwayName, float heading) const;

    /// Centre line of the river (x at a given z) and the shore line (z at a given x).
    static float RiverX(float z);
    static float ShoreZ(float x);
    static constexpr float kRiverHalfWidth = 80.0f;

    // Runway names.
    static constexpr std::string_view kAirportNorth = "Airport North";
    static constexpr std::string_view kAirportSouth = "Airport South";
    static constexpr std::string_view kCoastStrip = "Coast Strip";
    static constexpr std::string_view kNorthField = "North Field";
    static constexpr std::string_view kSupplyStrip = "Supply Strip";
    static constexpr std::string_view kHospitalRoof = "Hospital Roof";

private:
    WorldLayout() = default;
    void BuildGround();
    void BuildAirfields();
    void BuildHills(uint64_t seed);
    void BuildCity(uint64_t seed);
    void BuildBridges();
    void BuildTrees(uint64_t seed);
    void AddAirfieldBuildings();
    void AddLot(WorldRandom& rng, float minX, float minZ, float maxX, float maxZ);
    void AddStreet(Vector2 from, Vector2 to, bool bridge);
    void IndexBuildings();
    bool Reserved(float minX, float minZ, float maxX, float maxZ, float margin) const;
    template <class Visit>
    void ForBuildingsNear(float x, float z, float radius, const Visit& visit) const {
        const float bucket = 2.0f * kHalfExtent / kBuckets;
        auto index = [&](float c) {
            return std::clamp(static_cast<int>((c + kHalfExtent) / bucket), 0, kBuckets - 1);
        };
        for (int j = index(z - radius); j <= index(z + radius); ++j) {
            for (int i = index(x - radius); i <= index(x + radius); ++i) {
                for (uint32_t n : buckets_[static_cast<size_t>(j * kBuckets + i)])
                    visit(buildings_[n]);
            }
        }
    }

    std::vector<Ground> ground_;
    std::vector<Building> buildings_;
    std::vector<Runway> runways_;
    std::vector<Hill> hills_;
    std::vector<Bridge> bridges_;
    std::vector<Tree> trees_;
    std::vector<Street> streets_;
    std::vector<Box> aprons_;
    std::vector<Box> parks_;
    Box hospitalBlock_;
    Box hospitalMall_;
    /// Open areas kept free of buildings and hills: aprons, approach corridors, parks.
    std::vector<Box> reserved_;
    size_t hospitalIndex_ = 0;
    /// Buildings by 200 m bucket, for quick clearance tests.
    static constexpr int kBuckets = 32;
    std::vector<std::vector<uint32_t>> buckets_;
};

}  // namespace bv::scenes
