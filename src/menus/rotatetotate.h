#pragma once
// A spinner that turns anticlockwise at a steady rate.

#include "platform/core/behaviour.h"

namespace bv {

class rotatetotate : public Behaviour {
public:
    /// Degrees a second.
    float rotateSpeed = 200.0f;

    void Update() override;
};

}  // namespace bv
