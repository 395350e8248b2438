/*
 * Feeds twenty known times to a FrameTimes and checks the figures and summary text it draws from
 * them, and that with no times a percentile is 0.
 */
#include "client/frame_times.h"

#include <gtest/gtest.h>

namespace bv::client {
namespace {

TEST(FrameTimesTest, AverageAndNearestRankPercentiles) {
    FrameTimes t;
    EXPECT_EQ(t.Percentile(0.95), 0.0);
    for (int i = 20; i >= 1; --i) t.Add(i);  // 1..20 ms, out of order
    EXPECT_DOUBLE_EQ(t.Average(), 10.5);
    EXPECT_DOUBLE_EQ(t.Percentile(0.5), 10.0);
    // Rank 0.95 * 20 = 19, a time that was really added.
    EXPECT_DOUBLE_EQ(t.Percentile(0.95), 19.0);
    EXPECT_DOUBLE_EQ(t.Percentile(1.0), 20.0);
    EXPECT_DOUBLE_EQ(t.Percentile(0.0), 1.0);
    EXPECT_DOUBLE_EQ(t.Max(), 20.0);
    EXPECT_NE(t.Summary().find("p95 19.00 ms"), std::string::npos);
}

}  // namespace
}  // namespace bv::client
