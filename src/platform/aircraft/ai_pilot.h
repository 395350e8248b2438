#pragma once
// A computer pilot for an aircraft with a FlightController: it flies toward its current
// target with a cruise throttle and no air brakes, weaving a little from side to side so
// that several AI aircraft do not fly one exact line. Without a target it lets go of
// everything (inputs and throttle 0) and the aircraft glides.
//
// The settings are those of AiSteering, one per field; the routes themselves (which target
// comes next) belong to the game, which calls SetTarget.

#include "platform/aircraft/ai_steering.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class FlightController;
class Transform;

class AiPilot : public Behaviour, public AiSteering {
public:
    /// Empty lets go of the controls (the aircraft glides).
    void SetTarget(Transform* target) { target_ = target; }
    Transform* Target() const { return target_.Get(); }

    /// Takes the flight controller beside it and draws its own wander seed.
    void Awake() override;
    /// Remembers the height it starts from, for the take-off climb.
    void Start() override;
    void FixedUpdate() override;

private:
    Ref<FlightController> controller_;
    Ref<Transform> target_;
    float startHeight_ = 0.0f;
};

}  // namespace bv
