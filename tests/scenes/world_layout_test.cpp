/*
 * Checks the generated city through its public queries. Equal seeds must give equal layouts, the
 * shared City() must hold enough buildings of varied height, and the ground queries must agree
 * with the runways, the river and the sea. The first test generates its own layouts, while the
 * other two only read City().
 */
#include <gtest/gtest.h>

#include "scenes/world_layout.h"

namespace bv::scenes {
namespace {

TEST(WorldLayoutTest, TheSameSeedBuildsTheSameCity) {
    WorldLayout a = WorldLayout::Generate(WorldLayout::kSeed);
    WorldLayout b = WorldLayout::Generate(WorldLayout::kSeed);
    ASSERT_EQ(a.Buildings().size(), b.Buildings().size());
    for (size_t i = 0; i < a.Buildings().size(); ++i) {
        // Indexing parts[0] relies on every building having at least one part.
        EXPECT_EQ(a.Buildings()[i].parts[0].center, b.Buildings()[i].parts[0].center);
        EXPECT_EQ(a.Buildings()[i].Top(), b.Buildings()[i].Top());
    }
    WorldLayout other = WorldLayout::Generate(WorldLayout::kSeed + 1);
    bool differs = other.Buildings().size() != a.Buildings().size();
    // The loop is entered only when both sizes are equal, so indexing the other city by this count
    // stays in range.
    for (size_t i = 0; !differs && i < a.Buildings().size(); ++i) {
        differs = a.Buildings()[i].Top() != other.Buildings()[i].Top();
    }
    EXPECT_TRUE(differs);
}

TEST(WorldLayoutTest, ACityWorthFlyingOver) {
    const WorldLayout& w = WorldLayout::City();
    EXPECT_GT(w.Buildings().size(), 800u);
    // With no tower or office at all, these starting values remain and both height checks fail.
    float lowest = 1e9f, highest = 0.0f;
    for (const Building& b : w.Buildings()) {
        if (b.style != BuildingStyle::Tower && b.style != BuildingStyle::Office) continue;
        lowest = std::min(lowest, b.Top());
        highest = std::max(highest, b.Top());
    }
    EXPECT_LT(lowest, 30.0f);
    EXPECT_GT(highest, 150.0f);
    EXPECT_GE(w.Hills().size(), 10u);
    EXPECT_EQ(w.Bridges().size(), 5u);
    EXPECT_FALSE(w.Streets().empty());
}

TEST(WorldLayoutTest, RunwaysLieOnClearDryGroundAndWaterIsWhereTheMapSays) {
    const WorldLayout& w = WorldLayout::City();
    for (const Runway& r : w.Runways()) {
        if (r.name == WorldLayout::kHospitalRoof) continue;
        RunwayEnd end = w.End(r.name, r.axisHeading);
        // A length of 60 would be probed at 0, 25 and 50, not at its very end.
        for (float along = 0.0f; along <= r.length; along += 25.0f) {
            Vector3 p = end.At(along);
            EXPECT_EQ(w.GroundAt(p.x, p.z), Ground::Airfield) << r.name << " at " << along;
            EXPECT_FALSE(w.Blocked(p + Vector3(0.0f, 3.0f, 0.0f), 1.0f))
                << r.name << " at " << along;
        }
    }
    // The hospital roof is the top of the hospital.
    const Runway* roof = w.FindRunway(WorldLayout::kHospitalRoof);
    ASSERT_NE(roof, nullptr);
    EXPECT_FLOAT_EQ(w.SurfaceHeight(roof->center.x, roof->center.z), roof->surfaceY);
    // The river and the sea.
    EXPECT_EQ(w.GroundAt(WorldLayout::RiverX(0.0f), 0.0f), Ground::Water);
    EXPECT_EQ(w.GroundAt(0.0f, -3000.0f), Ground::Water);
    // Guards against a map that reports water everywhere.
    EXPECT_NE(w.GroundAt(WorldLayout::RiverX(0.0f) + 300.0f, 0.0f), Ground::Water);
}

}  // namespace
}  // namespace bv::scenes
