#pragma once
// A spinner that jumps round in fifths of a turn, clockwise: a picture of five marks seems
// to chase itself round.

#include "platform/core/behaviour.h"

namespace bv {

class simplerotate : public Behaviour {
public:
    /// Fifths of a turn a second.
    float rotateSpeed = 200.0f;
    /// Fifths turned so far; only the whole part shows.
    float currentvalue = 0.0f;

    /// Degrees of one jump (clockwise).
    static constexpr float kStepDegrees = -72.0f;

    void Update() override;
};

}  // namespace bv
