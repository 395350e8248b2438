// What the client draws each quality level with, on hardware and on software drivers.

#include <gtest/gtest.h>

#include "client/draw_quality.h"

namespace bv::client {
namespace {

// Two table-driven tests cover the steps from a driver's name to its shadow settings: TierOf sorts
// a renderer string into a GpuTier, and DrawQualityFor combines a tier with a QualityLevel. The
// second test passes tiers in directly, so it does not depend on the name matching.
TEST(DrawQualityTest, SoftwareDriversAreToldApartByTheirRendererName) {
    struct Case {
        const char* renderer;
        GpuTier tier;
    };
    // "LLVM" alone must not decide the tier: the Radeon name contains it too and is hardware. An
    // empty name also counts as hardware.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", GpuTier::Software},
        {"softpipe", GpuTier::Software},
        {"Software Rasterizer", GpuTier::Software},
        {"Google SwiftShader", GpuTier::Software},
        {"Microsoft Basic Render Driver", GpuTier::Software},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", GpuTier::Hardware},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", GpuTier::Hardware},
        {"", GpuTier::Hardware},
    };
    for (const Case& c : cases) EXPECT_EQ(TierOf(c.renderer), c.tier) << c.renderer;
}

TEST(DrawQualityTest, EachLevelOnEachTier) {
    const auto levels = QualitySettings::Levels();
    // Fatal on a mismatch, because the rows below index up to levels[4].
    ASSERT_EQ(levels.size(), 5u);
    struct Case {
        int level;
        GpuTier tier;
        ShadowQuality shadows;
        bool mapped;  // a shadow map of the level's size, with four lookups
    };
    const Case cases[] = {
        {0, GpuTier::Hardware, ShadowQuality::None, false},
        {1, GpuTier::Hardware, ShadowQuality::Blob, false},
        {2, GpuTier::Software, ShadowQuality::Blob, false},
        {3, GpuTier::Hardware, ShadowQuality::ShadowMap, true},
        {4, GpuTier::Hardware, ShadowQuality::ShadowMap, true},
        // Software drivers draw the shadow-map levels with blobs, no farther than 150 m.
        {3, GpuTier::Software, ShadowQuality::Blob, false},
        {4, GpuTier::Software, ShadowQuality::Blob, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " on " << TierName(c.tier));
        const QualityLevel& level = levels[static_cast<size_t>(c.level)];
        const DrawQuality q = DrawQualityFor(level, c.tier);
        EXPECT_EQ(q.shadows, c.shadows);
        EXPECT_EQ(q.shadowMapSize, c.mapped ? level.shadowMapSize : 0);
        EXPECT_EQ(q.shadowTaps, c.mapped ? 4 : 0);
        if (c.shadows == ShadowQuality::None) {
            // With no shadows the distance must be zero, whatever the level itself holds.
            EXPECT_EQ(q.shadowDistance, 0.0f);
        } else if (c.tier == GpuTier::Software && level.shadows == ShadowQuality::ShadowMap) {
            // Chosen by the level's own shadow kind, not the drawn one: level 3 on software draws
            // blobs, yet expects exactly 150, not its own distance.
            EXPECT_EQ(q.shadowDistance, 150.0f);
        } else {
            EXPECT_EQ(q.shadowDistance, level.shadowDistance);
        }
    }
}

}  // namespace
}  // namespace bv::client
