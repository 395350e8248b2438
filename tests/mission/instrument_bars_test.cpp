/*
 * Checks the functions that turn an altitude or speed into a readout string and an optional bar
 * reading. Table rows go through one shared helper, which tells a missing bar from a wrong one.
 */
#include "mission/instrument_bars.h"

#include <gtest/gtest.h>

#include <optional>

namespace bv::mission {
namespace {

struct BarCase {
    float value;
    const char* readout;
    // Empty means the value has no bar; the fill in that row is then not compared.
    std::optional<float> markerY;
    float fill;
};

void ExpectBar(const std::optional<BarReading>& bar, const BarCase& c, float markerX) {
    // A mismatch leaves the helper here, so past the next line both optionals hold a value and
    // *c.markerY can be read.
    ASSERT_EQ(bar.has_value(), c.markerY.has_value()) << c.value;
    if (!bar) return;
    EXPECT_FLOAT_EQ(bar->marker.x, markerX) << c.value;
    EXPECT_NEAR(bar->marker.y, *c.markerY, 1e-3f) << c.value;
    EXPECT_FLOAT_EQ(bar->marker.z, 0.0f) << c.value;
    EXPECT_NEAR(bar->fill, c.fill, 1e-6f) << c.value;
}

TEST(InstrumentBarsTest, AltitudeMarkerAndBarOnlyInsideTheirRange) {
    const BarCase cases[] = {
        {0.0f, "00", -170.0f, 0.0f},
        {290.0f, "290", -70.0f, 0.29f},
        {999.0f, "999", 999.0f / 2.9f - 170.0f, 0.999f},
        {1000.0f, "1000", std::nullopt, 0.0f},
        {-3.2f, "-03", std::nullopt, 0.0f},
    };
    for (const BarCase& c : cases) {
        EXPECT_EQ(AltitudeReadout(c.value), c.readout);
        ExpectBar(AltitudeBar(c.value), c, -70.0f);
    }
}

TEST(InstrumentBarsTest, SpeedReadsDoubleAndTheBarIsFullFrom210) {
    const BarCase cases[] = {
        {0.0f, "00", -170.0f, 0.0f},
        {3.8f, "08", 3.8f * 1.75f - 170.0f, 3.8f / 210.0f},
        {210.0f, "420", 197.5f, 1.0f},
        // The image clamps the fill; the marker still climbs to the top of its range.
        {300.0f, "600", 355.0f, 300.0f / 210.0f},
        {380.0f, "760", std::nullopt, 0.0f},
        {-12.0f, "-24", std::nullopt, 0.0f},
    };
    for (const BarCase& c : cases) {
        EXPECT_EQ(SpeedReadout(c.value), c.readout);
        ExpectBar(SpeedBar(c.value), c, 70.0f);
    }
}

}  // namespace
}  // namespace bv::mission
