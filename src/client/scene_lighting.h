#pragma once
// The light a camera's frame is drawn with, gathered once per frame from the running
// scene's render settings and its sun: what the shaders need, already in the shape they
// take it.

#include "platform/math/math.h"
#include "platform/render/render_settings.h"

namespace bv::client {

struct SceneLighting {
    /// Unit vector toward the sun (the opposite of the way its light travels).
    Vector3 toSun{0.3f, 0.8f, 0.5f};
    /// Sun colour times intensity; black when the scene has no sun.
    Vector3 sunColor{0.0f, 0.0f, 0.0f};
    bool hasSun = false;
    /// Ambient from above and from the ground (a hemisphere light made from the scene's
    /// ambient colour and its sky).
    Vector3 ambientSky;
    Vector3 ambientGround;
    Vector3 skyZenith;
    Vector3 skyHorizon;
    /// Below the horizon, for cameras that see under it.
    Vector3 skyGround;
    /// 0 off, 1 linear, 2 exponential, 3 exponential squared (the shaders' numbering).
    int fogMode = 0;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    float fogDensity = 0.01f;
    Vector3 fogColor;

    static SceneLighting From(const RenderSettings& settings);
    /// The distance past which the fog hides everything (more than 99.5% of the colour is
    /// the fog's); infinite without fog.
    float FullFogDistance() const;
    /// How much of the colour at `distance` is the fog's, 0..1, as the shaders work it out.
    float FogAt(float distance) const;
};

inline Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }

}  // namespace bv::client
