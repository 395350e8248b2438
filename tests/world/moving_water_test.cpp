// Moving water: the two-wave offset of the game clock, the alpha pulse, and the shared
// switch a missing material turns off.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/material.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"
#include "world/moving_water_singleton.h"

namespace bv::test {
namespace {

class MovingWaterTest : public EngineTest {
protected:
    MovingWaterSingleton* Water(std::shared_ptr<Material> material) {
        auto* w = GameObject::Create("Water")->AddComponent<MovingWaterSingleton>();
        w->m_SelfMaterial = std::move(material);
        return w;
    }
};

// With the defaults at t = 0: x = 0 and y = 0.06 - 0.07 = -0.01; the pulse's alpha 0.6.
TEST_F(MovingWaterTest, TheDefaultsAtTimeZero) {
    MovingWaterSingleton* w = Water(Material::Create(ShaderKind::Water));
    EXPECT_FLOAT_EQ(w->OffsetAt(0.0f).x, 0.0f);
    EXPECT_FLOAT_EQ(w->OffsetAt(0.0f).y, -0.01f);
    EXPECT_FLOAT_EQ(w->AlphaAt(0.0f), 0.6f);
}

// The offset is worked out from the clock each frame (it sways, never drifts), stays
// within its waves' reach, stands still while paused, and the pulse keeps the colour.
TEST_F(MovingWaterTest, TheTextureSwaysWithTheGameClockAndTheAlphaPulses) {
    auto material = Material::Create(ShaderKind::Water, Color(0.2f, 0.4f, 0.6f, 0.9f));
    MovingWaterSingleton* w = Water(material);
    w->m_ChangeTransparency = true;
    for (int second = 0; second < 40; ++second) {
        RunSeconds(1.0);
        const auto t = static_cast<float>(Time::GameTime());
        EXPECT_EQ(material->MainTextureOffset(), w->OffsetAt(t));
        EXPECT_LE(std::fabs(material->MainTextureOffset().x), 0.17f);
        EXPECT_LE(std::fabs(material->MainTextureOffset().y), 0.13f);
        EXPECT_FLOAT_EQ(material->GetColor().a, w->AlphaAt(t));
        EXPECT_FLOAT_EQ(material->GetColor().b, 0.6f);
    }
    Time::SetTimeScale(0.0f);
    const Vector2 held = material->MainTextureOffset();
    Frames(30);
    EXPECT_EQ(material->MainTextureOffset(), held);
}

// One water object without its material stops every water object, with one error.
TEST_F(MovingWaterTest, AMissingMaterialStopsAllWater) {
    auto material = Material::Create(ShaderKind::Water);
    Water(material);
    Water(nullptr);
    Frames(1);
    EXPECT_FALSE(MovingWaterSingleton::playing);
    EXPECT_EQ(log_->Count(MovingWaterSingleton::kNoMaterial), 1);
    const Vector2 first = material->MainTextureOffset();
    RunSeconds(3.0);
    EXPECT_EQ(material->MainTextureOffset(), first);
}

}  // namespace
}  // namespace bv::test
