#pragma once
// The aircraft's flight controller: an arcade flight model (FlightModel) driven through a
// Rigidbody on the same object. Pilots (PilotInput for the player, AiPilot for the computer)
// call Move every physics step; the controller keeps the last inputs until the next call.
// The wheels are rays down the aircraft's axis with a spring on each, so the body glides on
// the runway without scraping and still shows up in the triggers of pads and end points.
//
// Give the aircraft's Rigidbody no drag and no angular drag of its own: the model brings
// its own air drag, and extra drag set by the game (e.g. sinking in water) adds to it.
// Keep the aircraft's solid colliders above its wheels' reach (wheel mounts minus the
// suspension travel), or the fuselage scrapes the runway instead of rolling on the wheels.

#include <functional>
#include <vector>

#include "platform/aircraft/flight_model.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class Rigidbody;
class Transform;

class FlightController : public Behaviour {
public:
    /// Name of the child the chase camera sits on; made in Awake when the aircraft has none.
    static constexpr const char* kCameraAnchorName = "CameraAnchor";

    /// Engine power, air-brake effect, throttle change speed and the handling behind them.
    FlightTuning tuning;
    /// Wheel mounts in the aircraft's own space; each ray runs suspensionLength down.
    std::vector<Vector3> wheelMounts{
        {0.0f, -0.5f, 2.0f}, {-1.5f, -0.5f, -0.5f}, {1.5f, -0.5f, -0.5f}};
    /// Where a missing camera anchor is placed, in the aircraft's own space.
    Vector3 cameraAnchorOffset{0.0f, 3.0f, -12.0f};
    /// Run first thing in Start, before the controller settles its own state: the place
    /// for per-level tuning of the engine.
    std::function<void(FlightController&)> onBeforeStart;

    /// Thrust at full throttle; 45 climbs hard, 11 is a gentle trainer.
    float MaxEnginePower() const { return tuning.maxEnginePower; }
    void SetMaxEnginePower(float power) { tuning.maxEnginePower = power; }
    /// Drag multiplier while the air brakes are out.
    float AirBrakesEffect() const { return tuning.airBrakesEffect; }
    void SetAirBrakesEffect(float effect) { tuning.airBrakesEffect = effect; }
    /// Throttle travel per second toward the throttle input.
    float ThrottleChangeSpeed() const { return tuning.throttleChangeSpeed; }
    void SetThrottleChangeSpeed(float speed) { tuning.throttleChangeSpeed = speed; }
    /// Hands-off trainer handling (see TrainerHandling): throttle, yaw and brake fly it.
    bool Trainer() const { return tuning.trainer.enabled; }
    void SetTrainer(bool on) { tuning.trainer.enabled = on; }

    /// Inputs for this and the following physics steps: roll, pitch, yaw in -1..1 (+ rolls
    /// right, raises the nose, turns right), throttle input 0..1 that the throttle moves to.
    /// Ignored once immobilised. An axis that is not a finite number reads as 0, such a
    /// throttle input keeps the last one (the first of these is logged).
    void Move(float roll, float pitch, float yaw, float throttleInput, bool airBrakes);
    /// From now on inputs are ignored and the engine and wings are dead; the aircraft keeps
    /// its momentum and falls.
    void Immobilize();
    bool Immobilized() const { return model_.Immobilized(); }

    /// Height above whatever lies below (own colliders skipped); over nothing, the height
    /// above sea level (y = 0).
    float Altitude() const;
    /// Velocity along the nose, m/s; negative when flying backwards.
    float ForwardSpeed() const;
    /// The chase camera's target: the child named kCameraAnchorName, made on first use
    /// when the aircraft has none (so a scene may ask for it before the aircraft wakes).
    Transform* CameraAnchor();
    /// Engine setting 0..1 (lags the throttle input).
    float Throttle() const { return model_.Throttle(); }
    const FlightInputs& Inputs() const { return inputs_; }
    bool Grounded() const { return grounded_; }
    Rigidbody* Body() const { return body_.Get(); }
    /// Pose and motion as the model sees them.
    FlightBody BodyState() const;

    /// Plays the particle effect on the aircraft's child 0 (with its children's); nothing
    /// when that child carries none.
    void play_particless();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void CastWheels();

    Ref<Rigidbody> body_;
    Ref<Transform> anchor_;
    FlightModel model_;
    FlightInputs inputs_;
    std::vector<WheelContact> contacts_;
    bool grounded_ = false;
    bool reportedBadInput_ = false;
};

}  // namespace bv
