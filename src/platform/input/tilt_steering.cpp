#include "platform/input/tilt_steering.h"

#include <algorithm>

#include "platform/input/axes.h"
#include "platform/input/input.h"

namespace bv {

void TiltSteering::Update() {
    // Without a sensor the flat reading would pin roll and pitch at 0 every frame, over
    // the keys and sticks that are really there.
    if (!Input::HasTiltSensor()) return;
    steering_ = true;
    // Held flat in landscape the device reads (0, 0, -1); tilting rolls and pitches.
    Vector3 a = Input::Acceleration();
    Input::SetAxis(axes::kHorizontal, std::clamp(a.x * sensitivity, -1.0f, 1.0f));
    Input::SetAxis(axes::kVertical, std::clamp(-a.y * sensitivity, -1.0f, 1.0f));
}

void TiltSteering::OnDisable() {
    if (!steering_) return;
    steering_ = false;
    Input::SetAxis(axes::kHorizontal, 0.0f);
    Input::SetAxis(axes::kVertical, 0.0f);
}

}  // namespace bv
