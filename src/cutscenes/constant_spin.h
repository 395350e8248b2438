#pragma once
// Turns its object steadily about one of its own axes: an intro's propellers and rotors.

#include "platform/core/behaviour.h"
#include "platform/math/math.h"

namespace bv {

class ConstantSpin : public Behaviour {
public:
    Vector3 axis = Vector3::Forward();
    /// Degrees per second of game time.
    float speed = 1440.0f;

    void Update() override;
};

}  // namespace bv
