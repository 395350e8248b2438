/*
 * Pins how numbers become HUD text: whole numbers with at least two digits, and a clock with two
 * decimals.
 */
#include "mission/mission_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace bv::mission {
namespace {

TEST(MissionFormatTest, WholeNumbersRoundToAtLeastTwoDigits) {
    const struct {
        float value;
        const char* shown;
    } cases[] = {
        {7.6f, "08"},
        {123.4f, "123"},
        {0.0f, "00"},
        {0.49f, "00"},
        {9.5f, "10"},
        {600.0f, "600"},
        {-7.6f, "-08"},
        {-150.2f, "-150"},
        {2.0f, "02"},
        {-0.4f, "00"},
        {std::numeric_limits<float>::quiet_NaN(), "00"},
        // A runaway reading prints in full instead of wrapping round.
        {1e20f, "100000002004087734272"},
        {-1e20f, "-100000002004087734272"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatWhole(c.value), c.shown) << c.value;
}

TEST(MissionFormatTest, ClockShowsTwoDecimals) {
    EXPECT_EQ(FormatF2(0.0f), "0.00");
    // The nearest float to 12.345 lies slightly above it, so the second decimal rounds up.
    EXPECT_EQ(FormatF2(12.345f), "12.35");
    EXPECT_EQ(FormatF2(90.01f), "90.01");
}

}  // namespace
}  // namespace bv::mission
