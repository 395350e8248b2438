// Where the fog hides everything, for each kind of fog.

#include <gtest/gtest.h>

#include <cmath>

#include "client/scene_lighting.h"

namespace bv::client {
namespace {

TEST(SceneLightingTest, FullFogDistanceIsWhereTheFogTakesAllButHalfAPercent) {
    struct Case {
        bool fog;
        FogMode mode;
        float start, end, density;
        float expected;
    };
    // Half a percent left means exp(-x) = 0.005, so x = ln 200 = 5.298. Exponential fog has x =
    // density * d, giving 5.298 / 0.002 = 2649; the squared kind has x = (density * d)^2, giving
    // sqrt(5.298) / 0.002 = 1151. With zero density or fog off no distance is enough, hence
    // infinity.
    const Case cases[] = {
        {true, FogMode::Linear, 1400.0f, 5200.0f, 0.01f, 5200.0f},
        {true, FogMode::Linear, 900.0f, 300.0f, 0.01f, 900.0f},  // ends before it starts
        {true, FogMode::Exponential, 0.0f, 300.0f, 0.002f, 2649.16f},
        {true, FogMode::ExponentialSquared, 0.0f, 300.0f, 0.002f, 1150.90f},
        {true, FogMode::Exponential, 0.0f, 300.0f, 0.0f, INFINITY},
        {false, FogMode::Linear, 1400.0f, 5200.0f, 0.01f, INFINITY},
    };
    for (const Case& c : cases) {
        RenderSettings s;
        s.fog = c.fog;
        s.fogMode = c.mode;
        s.fogStartDistance = c.start;
        s.fogEndDistance = c.end;
        s.fogDensity = c.density;
        const float d = SceneLighting::From(s).FullFogDistance();
        // Infinity minus infinity is NaN, so a tolerance cannot describe these cases.
        if (std::isinf(c.expected)) {
            EXPECT_TRUE(std::isinf(d)) << static_cast<int>(c.mode);
        } else {
            EXPECT_NEAR(d, c.expected, 0.05f) << static_cast<int>(c.mode);
        }
    }
}

}  // namespace
}  // namespace bv::client
