#include "platform/aircraft/pilot_input.h"

#include "platform/aircraft/flight_controller.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/time/time.h"
#include "platform/ui/scrollbar.h"

namespace bv {

float PilotInput::ThrottleInput() const {
    if (Scrollbar* s = slider_.Get()) return s->Value();
    return throttle_;
}

void PilotInput::SetThrottleInput(float throttle) {
    if (throttle == throttle) throttle_ = mathf::Clamp01(throttle);  // NaN keeps the old value
}

void PilotInput::SetThrottleSlider(Scrollbar* slider) { slider_ = slider; }

void PilotInput::ResetInput() {
    for (std::string_view axis : {kYawAxis, kLookAxis, kBrakeAxis, kRollAxis, kPitchAxis}) {
        Input::SetAxis(axis, 0.0f);
    }
}

void PilotInput::Awake() { controller_ = GetGameObject()->GetComponent<FlightController>(); }

void PilotInput::Update() {
    FlightController* fc = controller_.Get();
    if (!fc) return;
    // Pushed throttle keys move the lever, the slider's when there is one, so the slider on
    // screen always shows the throttle asked for.
    if (float push = Input::GetAxis(kThrottlePushAxis); push != 0.0f) {
        const float lever =
            mathf::Clamp01(ThrottleInput() + push * kThrottlePushRate * Time::DeltaTime());
        if (Scrollbar* s = slider_.Get()) {
            s->SetValue(lever);
        } else {
            SetThrottleInput(lever);
        }
    }
    fc->Move(Input::GetAxis(kRollAxis), Input::GetAxis(kPitchAxis), Input::GetAxis(kYawAxis),
             ThrottleInput(), Input::GetAxis(kBrakeAxis) > 0.5f);
}

}  // namespace bv
