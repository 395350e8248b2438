#pragma once
// Steering by tilting the device, while its object is shown: the accelerometer's tilt sets
// roll ("Horizontal") and pitch ("Vertical"). On a device without a tilt sensor (a desktop)
// it leaves them to the keyboard, mouse and controller.

#include "platform/core/behaviour.h"

namespace bv {

class TiltSteering : public Behaviour {
public:
    float sensitivity = 2.0f;
    void Update() override;
    void OnDisable() override;

private:
    /// It has steered from a real reading, so going away hands the axes back at rest.
    bool steering_ = false;
};

}  // namespace bv
