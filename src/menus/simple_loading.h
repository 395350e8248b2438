#pragma once
// A spinner that turns clockwise at a steady rate.

#include "platform/core/behaviour.h"

namespace bv {

class SimpleLoading : public Behaviour {
public:
    /// Degrees a second.
    float rotateSpeed = 200.0f;

    void Update() override;
};

}  // namespace bv
