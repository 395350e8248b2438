#pragma once
// The player's hands on an aircraft: every frame it reads the virtual input axes and the
// throttle into the FlightController beside it. "Horizontal" rolls, "Vertical" pitches
// (+1 raises the nose), "Mouse X" yaws and "Fire1" held (above one half) puts out the air
// brakes. The throttle is a value 0..1 that the on-screen slider drives (or keys, through
// SetThrottleInput, or the "Throttle" axis that keys and triggers push); the engine setting
// follows it at the controller's throttle change speed. "Mouse Y" is not flown by; it is reset with
// the others.
//
// Disabled, it hands nothing to the controller, which keeps what it had last.

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/input/axes.h"

namespace bv {

class FlightController;
class Scrollbar;

class PilotInput : public Behaviour {
public:
    static constexpr std::string_view kRollAxis = axes::kHorizontal;
    static constexpr std::string_view kPitchAxis = axes::kVertical;
    static constexpr std::string_view kYawAxis = axes::kMouseX;
    static constexpr std::string_view kLookAxis = axes::kMouseY;
    static constexpr std::string_view kBrakeAxis = axes::kFire1;
    /// Throttle keys, buttons and triggers: -1..1, which way the lever is pushed.
    static constexpr std::string_view kThrottlePushAxis = axes::kThrottle;
    /// Lever travel per second while the throttle is pushed all the way.
    static constexpr float kThrottlePushRate = 0.6f;

    /// Throttle input 0..1 (clamped); ignored while a slider is attached.
    float ThrottleInput() const;
    void SetThrottleInput(float throttle);
    /// The slider whose value is the throttle input, read every frame; null detaches it.
    void SetThrottleSlider(Scrollbar* slider);
    Scrollbar* ThrottleSlider() const { return slider_.Get(); }

    /// Sets the five virtual axes ("Mouse X", "Mouse Y", "Fire1", "Horizontal",
    /// "Vertical") to zero.
    void ResetInput();

    void Awake() override;
    void Update() override;

private:
    Ref<FlightController> controller_;
    Ref<Scrollbar> slider_;
    float throttle_ = 0.0f;
};

}  // namespace bv
