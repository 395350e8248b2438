#pragma once
// The quality levels the game picks from (by device memory at the first launch): what
// each costs in shadows, drawing distance and particle counts. The client reads the
// current level every frame; particle systems read it when they emit.

#include <cstdint>
#include <span>
#include <string_view>

namespace bv {

enum class ShadowQuality : uint8_t { None, Blob, ShadowMap };

struct QualityLevel {
    std::string_view name;
    ShadowQuality shadows;
    /// Multiplies every camera's far plane and per-layer culling distances.
    float drawDistanceScale;
    /// Multiplies particle emission and the particle cap of every system.
    float particleScale;
    /// Side of the shadow map in texels (ShadowMap only).
    int shadowMapSize;
    /// How far from the camera shadows are drawn.
    float shadowDistance;
};

class QualitySettings {
public:
    static std::span<const QualityLevel> Levels();
    static int GetQualityLevel();
    /// Levels outside the list are clamped into it, with an error in the log.
    /// `applyExpensiveChanges` is accepted for the game's call sites; every change applies
    /// at once here.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static const QualityLevel& Current();
};

}  // namespace bv
