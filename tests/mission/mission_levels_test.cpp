/*
 * Pins the tables behind a finished mission's reward: the coin bonus by level and time, and the
 * star rating by level, fuel and largest gap. Rows sit on both sides of a limit, so a changed
 * comparison shows up.
 */
#include "mission/mission_levels.h"

#include <gtest/gtest.h>

#include <optional>

namespace bv::mission {
namespace {

struct BonusCase {
    int level;
    float seconds;
    // Empty for levels that pay no time bonus, which differs from a bonus of zero.
    std::optional<int> bonus;
};

TEST(MissionLevelsTest, TimeBonusBandsIncludeTheirUpperBound) {
    // A time equal to a limit earns the better band: on level 1, 25 s pays 600 and 25.01 s pays
    // 400.
    const BonusCase cases[] = {
        {1, 0.0f, 600},           {1, 25.0f, 600},           {1, 25.01f, 400},
        {1, 50.0f, 400},          {1, 50.01f, 200},          {1, 90.0f, 200},
        {1, 90.01f, 100},         {1, 5000.0f, 100},         {11, 365.0f, 600},
        {11, 420.0f, 200},        {11, 450.0f, 200},         {11, 460.0f, 100},
        {8, 560.0f, 200},         {15, 600.0f, 200},         {35, 165.0f, 400},
        {0, 10.0f, std::nullopt}, {36, 10.0f, std::nullopt}, {-3, 10.0f, std::nullopt},
    };
    for (const BonusCase& c : cases) {
        EXPECT_EQ(TimeBonus(c.level, c.seconds), c.bonus)
            << "level " << c.level << " at " << c.seconds << " s";
    }
}

struct StarCase {
    int level;
    float fuel;
    float maxDistance;
    int stars;
};

TEST(MissionLevelsTest, StarsByFuelExceptOnTheEscortAndTutorialCircuitLevels) {
    // Here a value equal to a limit gets the lower rating: fuel 0.2 gives two stars, not three,
    // and a gap of 350 does the same on level 6.
    const StarCase cases[] = {
        // Fuel rule: above 0.2 three, above 0.1 two, otherwise one.
        {1, 1.0f, 0.0f, 3},
        {7, 0.2001f, 0.0f, 3},
        {7, 0.2f, 0.0f, 2},
        {7, 0.1001f, 0.0f, 2},
        {7, 0.1f, 0.0f, 1},
        {36, 0.0f, 0.0f, 1},
        // Level 3 rates three whatever the gauge says.
        {3, 0.0f, 900.0f, 3},
        // Levels 6 and 15 rate by the largest gap and ignore the fuel.
        {6, 0.0f, 349.9f, 3},
        {6, 1.0f, 350.0f, 2},
        {6, 1.0f, 399.0f, 2},
        {6, 1.0f, 400.0f, 1},
        {15, 0.0f, 0.0f, 3},
        {15, 1.0f, 1200.0f, 1},
    };
    for (const StarCase& c : cases) {
        EXPECT_EQ(StarRating(c.level, c.fuel, c.maxDistance), c.stars)
            << "level " << c.level << " fuel " << c.fuel << " gap " << c.maxDistance;
    }
}

}  // namespace
}  // namespace bv::mission
