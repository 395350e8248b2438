#pragma once
// Scene-wide look: fog, ambient light, the sun, the sky colours drawn behind a camera that
// clears to the sky, and what far-away copies of the scene's big meshes may leave out. Each
// scene has its own (a scene prepared in the background does not change the look of the one
// still running); a scene builder sets them through Current(), which during a build is the
// scene being built.

#include <cstdint>
#include <memory>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/render/far_copy_settings.h"
#include "platform/render/light.h"

namespace bv {

class Material;

enum class FogMode : uint8_t { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor = Color::Rgb8(180, 200, 220);
    /// Linear fog: no fog nearer than the start, full fog from the end on.
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    /// Exponential fog density per world unit.
    float fogDensity = 0.01f;
    Color ambientLight = Color::Rgb8(90, 96, 110);
    /// The light that gives shadows and the sky's glow; when unset the first enabled
    /// directional light serves.
    Ref<Light> sun;
    /// A camera that clears to the sky draws this gradient (zenith to horizon) when no sky
    /// material is given.
    Color skyZenithColor = Color::Rgb8(70, 130, 210);
    Color skyHorizonColor = Color::Rgb8(185, 215, 240);
    std::shared_ptr<Material> skybox;
    /// What the far-away copies of big meshes may leave out.
    FarCopySettings farCopies;

    /// Settings of the scene being built, else of the running scene; without an engine a
    /// process-wide instance.
    static RenderSettings& Current();
    /// The sun, or the first active directional light; null when there is none.
    static Light* SunOrFirstDirectional(const RenderSettings& s);
};

}  // namespace bv
