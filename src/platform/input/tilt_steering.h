#pragma once
// Steering by tilting the device, while its object is shown: the accelerometer's tilt sets
// roll ("Horizontal") and pitch ("Vertical").

#include "platform/core/behaviour.h"

namespace bv {

class TiltSteering : public Behaviour {
public:
    float sensitivity = 2.0f;
    void Update() override;
    void OnDisable() override;
};

}  // namespace bv
