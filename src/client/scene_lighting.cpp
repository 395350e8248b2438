/*
 * Condenses a scene's render settings and sun into the colours, direction and fog numbers a frame
 * is shaded with. From fills the struct, and FullFogDistance and FogAt then read nothing but its
 * fog fields. Setting fogMode to 0 on a copy therefore turns fog off in both answers.
 */
#include "client/scene_lighting.h"

#include <algorithm>
#include <cmath>

#include "platform/render/light.h"

namespace bv::client {
namespace {

Vector3 Mix(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

}  // namespace

SceneLighting SceneLighting::From(const RenderSettings& s) {
    SceneLighting l;
    if (const Light* sun = RenderSettings::SunOrFirstDirectional(s)) {
        Vector3 d = sun->Direction().Normalized();
        // A zero direction leaves the default toSun in place, while the colour and hasSun are
        // still set.
        if (d.SqrMagnitude() > 0.0f) l.toSun = -d;
        const Color c = sun->GetColor();
        l.sunColor = Vector3{c.r, c.g, c.b} * sun->Intensity();
        l.hasSun = true;
    }
    const Vector3 ambient = Rgb(s.ambientLight);
    l.skyZenith = Rgb(s.skyZenithColor);
    l.skyHorizon = Rgb(s.skyHorizonColor);
    // Light from above carries a little of the sky's blue; light from below is the ambient
    // dimmed and warmed, as if bounced off sunlit ground.
    l.ambientSky = Mix(ambient, l.skyZenith, 0.25f) * 1.1f;
    l.ambientGround = Vector3::Scale(ambient, {0.72f, 0.66f, 0.58f});
    l.skyGround = Vector3::Scale(l.skyHorizon, {0.78f, 0.8f, 0.82f});
    if (s.fog) {
        switch (s.fogMode) {
            case FogMode::Linear:
                l.fogMode = 1;
                break;
            case FogMode::Exponential:
                l.fogMode = 2;
                break;
            case FogMode::ExponentialSquared:
                l.fogMode = 3;
                break;
        }
    }
    l.fogStart = s.fogStartDistance;
    l.fogEnd = s.fogEndDistance;
    l.fogDensity = s.fogDensity;
    l.fogColor = Rgb(s.fogColor);
    return l;
}

float SceneLighting::FullFogDistance() const {
    // 1 - exp(-k) passes 0.995 at k = ln 200.
    constexpr float kOpaque = 5.2983174f;
    switch (fogMode) {
        case 1:
            // Taking the larger covers an end at or before the start, where FogAt jumps to full
            // just past fogStart.
            return std::max(fogEnd, fogStart);
        case 2:
            return fogDensity > 0.0f ? kOpaque / fogDensity : INFINITY;
        case 3:
            // Solves (density * d)^2 = ln 200, hence the root: at density 0.01 about 230, against
            // 530 for mode 2.
            return fogDensity > 0.0f ? std::sqrt(kOpaque) / fogDensity : INFINITY;
        default:
            return INFINITY;
    }
}

float SceneLighting::FogAt(float distance) const {
    switch (fogMode) {
        case 1:
            // With start 50 and end 250, distance 100 gives 0.25; the 0.001 floor prevents a
            // division by zero when the two are equal.
            return std::clamp((distance - fogStart) / std::max(fogEnd - fogStart, 0.001f), 0.0f,
                              1.0f);
        case 2:
            return 1.0f - std::exp(-fogDensity * distance);
        case 3: {
            const float k = fogDensity * distance;
            return 1.0f - std::exp(-k * k);
        }
        default:
            return 0.0f;
    }
}

}  // namespace bv::client
