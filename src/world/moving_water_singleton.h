#pragma once
// Moving water: the water material's texture sways on two summed sine waves of the game
// clock (an absolute offset, so it rocks about its place rather than drifting), and its
// colour's alpha can pulse. Every water component shares one `playing` switch: a water
// object without a material stops them all.

#include <memory>

#include "platform/core/behaviour.h"
#include "platform/math/math.h"

namespace bv {

class Material;

class MovingWaterSingleton : public Behaviour {
public:
    static constexpr const char* kNoMaterial =
        "MovingWaterSingleton: Error, please supply a material";

    /// Animation switch of every water component.
    static inline bool playing = true;

    Vector2 m_sineAmplitudeXY{0.07f, 0.06f};
    /// Factor on the game clock inside the first wave (radians per second).
    Vector2 m_sinePeriodXY{0.2f, 0.28f};
    Vector2 m_sineOffsetXY{0.0f, 0.0f};
    bool m_useSecondSineWave = true;
    Vector2 m_sineAmplitudeXY2{-0.1f, -0.07f};
    Vector2 m_sinePeriodXY2{0.22f, 0.24f};
    Vector2 m_sineOffsetXY2{0.0f, 0.0f};
    bool m_ChangeTransparency = false;
    float m_TransparencyAmplitude = 0.074f;
    float m_TransparencyPeriod = 1.0f;
    float m_TransparencyOffset = 0.6f;
    std::shared_ptr<Material> m_SelfMaterial;

    void Start() override;
    void Update() override;

    /// The texture offset at game time `t` seconds.
    Vector2 OffsetAt(float t) const;
    /// The pulsing alpha at game time `t` seconds.
    float AlphaAt(float t) const;

private:
    /// The material's colour at the first frame; the pulse rewrites only its alpha.
    Color cachedColor;
};

}  // namespace bv
