#pragma once
// A light: the sun (directional, shining along its forward axis) or a point lamp.

#include <cstdint>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/math/math.h"

namespace bv {

enum class LightType : uint8_t { Directional, Point };
enum class LightShadows : uint8_t { None, Hard, Soft };

class Light : public Behaviour {
public:
    explicit Light(LightType type = LightType::Directional);
    ~Light() override;

    /// Every live light in creation order (active or not; check IsActiveAndEnabled).
    static const std::vector<Light*>& All();

    LightType Type() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }
    /// Reach of a point light in world units.
    float Range() const { return range_; }
    void SetRange(float r) { range_ = r; }
    LightShadows Shadows() const { return shadows_; }
    void SetShadows(LightShadows s) { shadows_ = s; }
    /// World direction the light travels in (directional lights).
    Vector3 Direction() const;

private:
    LightType type_;
    Color color_ = Color::White();
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    LightShadows shadows_ = LightShadows::None;
};

}  // namespace bv
