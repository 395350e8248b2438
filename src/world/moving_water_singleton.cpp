/*
 * Each frame turns the game clock into a texture offset and, when asked, an alpha, and writes them
 * to the material. `Start` has to read the colour first, because `Update` writes back the whole
 * cached colour.
 */
#include "world/moving_water_singleton.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/time/time.h"

namespace bv {

void MovingWaterSingleton::Start() {
    if (!m_SelfMaterial) {
        Log::Error(kNoMaterial);
        playing = false;
        return;
    }
    cachedColor = m_SelfMaterial->GetColor();
}

// x follows a sine and y a cosine, so the default values at t = 0 give (0, 0.06 - 0.07) = (0,
// -0.01).
Vector2 MovingWaterSingleton::OffsetAt(float t) const {
    float x = m_sineOffsetXY.x + m_sineAmplitudeXY.x * std::sin(t * m_sinePeriodXY.x);
    float y = m_sineOffsetXY.y + m_sineAmplitudeXY.y * std::cos(t * m_sinePeriodXY.y);
    if (m_useSecondSineWave) {
        x += m_sineOffsetXY2.x + m_sineAmplitudeXY2.x * std::sin(t * m_sinePeriodXY2.x);
        y += m_sineOffsetXY2.y + m_sineAmplitudeXY2.y * std::cos(t * m_sinePeriodXY2.y);
    }
    return {x, y};
}

// The default values swing the alpha between 0.6 - 0.074 = 0.526 and 0.674.
float MovingWaterSingleton::AlphaAt(float t) const {
    return m_TransparencyOffset + m_TransparencyAmplitude * std::sin(t * m_TransparencyPeriod);
}

void MovingWaterSingleton::Update() {
    if (!playing || !m_SelfMaterial) return;
    const auto t = static_cast<float>(Time::GameTime());
    m_SelfMaterial->SetMainTextureOffset(OffsetAt(t));
    if (m_ChangeTransparency) {
        cachedColor.a = AlphaAt(t);
        m_SelfMaterial->SetColor(cachedColor);
    }
}

}  // namespace bv
