/*
 * Checks how an RGBA picture is shrunk level by level. One test walks the chain from MipChainBelow
 * and compares each level's size, byte count and colour; the other gives HalveRgba small pictures
 * whose averages can be worked out by hand. Pixels are four bytes a texel, row after row without
 * padding, so texel (x, y) starts at byte (y * w + x) * 4.
 */
#include "client/mip_chain.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace bv::client {
namespace {

std::vector<uint8_t> Flat(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, a});
    return px;
}

TEST(MipChain, LevelsHalveDownToOneTexelAsGlNumbersThem) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> levels;
    };
    // Each side halves rounding down but stays at least 1, so 5x3 gives 2x1 and then 1x1. The
    // starting picture is not part of the chain, which is why 1x1 expects no levels.
    const Case cases[] = {
        {96, 96, {{48, 48}, {24, 24}, {12, 12}, {6, 6}, {3, 3}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 8, {{1, 4}, {1, 2}, {1, 1}}},
        {64, 2, {{32, 1}, {16, 1}, {8, 1}, {4, 1}, {2, 1}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> px = Flat(c.w, c.h, 10, 200, 255, 255);
        const std::vector<MipLevel> chain = MipChainBelow(px.data(), c.w, c.h);
        // Must stop the test on a mismatch, because the loop below indexes c.levels by the chain's
        // length.
        ASSERT_EQ(chain.size(), c.levels.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i].width, c.levels[i].first) << c.w << "x" << c.h << " level " << i + 1;
            EXPECT_EQ(chain[i].height, c.levels[i].second)
                << c.w << "x" << c.h << " level " << i + 1;
            ASSERT_EQ(chain[i].pixels.size(),
                      static_cast<size_t>(chain[i].width) * chain[i].height * 4);
            // A flat colour stays exactly itself all the way down: no rounding drift.
            for (size_t t = 0; t < chain[i].pixels.size(); t += 4) {
                ASSERT_EQ(chain[i].pixels[t], 10);
                ASSERT_EQ(chain[i].pixels[t + 1], 200);
                ASSERT_EQ(chain[i].pixels[t + 2], 255);
                ASSERT_EQ(chain[i].pixels[t + 3], 255);
            }
        }
    }
}

TEST(MipChain, EachTexelIsTheRoundedMeanOfTheTexelsAboveIt) {
    // 2x2: four different texels, channel by channel.
    const std::vector<uint8_t> square = {0, 10, 255, 0, 1, 20, 255, 255,
                                         2, 30, 0,   0, 4, 41, 0,   255};
    // Red sums to 7 and 7/4 = 1.75 gives 2; green is 101/4 = 25.25, giving 25; blue and alpha are
    // 510/4 = 127.5, giving 128, so a half rounds up.
    const MipLevel one = HalveRgba(square.data(), 2, 2);
    EXPECT_EQ(one.pixels, (std::vector<uint8_t>{2, 25, 128, 128}));

    // A column one texel wide halves only downward, averaging pairs.
    const std::vector<uint8_t> column = {0, 0, 0, 0, 100, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0};
    const MipLevel half = HalveRgba(column.data(), 1, 4);
    ASSERT_EQ(half.width, 1);
    ASSERT_EQ(half.height, 2);
    EXPECT_EQ(half.pixels[0], 50);
    EXPECT_EQ(half.pixels[4], 8);

    // 4x2 rows: the left and right halves of the picture stay apart.
    std::vector<uint8_t> rows = Flat(4, 2, 0, 0, 0, 255);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) rows[(y * 4 + x) * 4] = 200;
    const MipLevel split = HalveRgba(rows.data(), 4, 2);
    ASSERT_EQ(split.width, 2);
    EXPECT_EQ(split.pixels[0], 0);
    EXPECT_EQ(split.pixels[4], 200);
}

}  // namespace
}  // namespace bv::client
