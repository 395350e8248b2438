#pragma once
// The arcade flight model behind FlightController. Given the aircraft's pose, velocity,
// spin and what its wheels touch, one Step returns the velocity and spin the body should
// carry into the next physics step; gravity itself stays with the physics world. It holds
// no engine objects, so it can be measured and reasoned about without a world.
//
// Units: metres, seconds, radians inside; every value below is per unit of mass, so the
// aircraft's mass never changes how it flies.

#include <span>

#include "platform/math/math.h"

namespace bv {

/// Hands-off flying for a first flight on the throttle, the rudder and the brake alone.
/// While the stick is released the speed sets the nose: above the take-off speed it rises
/// gently (off the runway too), below it sinks, so the throttle decides climb and descent;
/// the wings hold level, and yaw banks them gently into the turn. About an axis the stick
/// is held on, it flies as any other aircraft.
struct TrainerHandling {
    bool enabled = false;
    /// Nose angle wanted (rad) per m/s of forward speed over the take-off speed, and its
    /// limits up and down: at full trainer power it climbs near the top angle.
    float climbPerSpeed = 0.02f;
    float maxClimb = 0.2f;
    float maxSink = 0.1f;
    /// How firmly the nose is held on that angle and the wings on theirs (1/s per rad).
    float pitchHold = 1.5f;
    float rollHold = 1.5f;
    /// Bank (rad) at full yaw input.
    float yawBank = 0.35f;
    /// Fastest sink (m/s) the wings allow: slowed right down with the brake out in the air,
    /// a trainer still comes down gently enough for its wheels.
    float maxSinkRate = 5.0f;
};

/// How one aircraft flies. The defaults are a nimble arcade aircraft.
struct FlightTuning {
    /// Thrust at full throttle: 45 climbs hard and tops out near 190 m/s, 11 is a trainer
    /// that still leaves the runway within a few hundred metres.
    float maxEnginePower = 40.0f;
    /// Drag multiplier while the air brakes are out.
    float airBrakesEffect = 3.0f;
    /// Throttle travel per second toward the throttle input (0..1 takes 1 / this seconds).
    float throttleChangeSpeed = 0.5f;

    /// Forward speed (m/s) from which the wings carry the whole weight: the take-off speed.
    float liftSpeed = 38.0f;
    /// Air drag: deceleration = dragCoefficient * speed^2.
    float dragCoefficient = 5e-4f;
    /// How fast the flight path swings onto the nose, per second, once the wings fly.
    float pathAlignRate = 2.0f;
    /// How fast the nose swings onto the flight path (rad/s per rad of sideslip).
    float weathervane = 1.0f;

    /// Turn rates at full input, rad/s.
    float rollRate = 2.0f;
    float pitchRate = 1.2f;
    float yawRate = 0.5f;
    /// Yaw rate that a 90 degree bank adds, so banking turns the aircraft.
    float bankedTurnRate = 0.7f;
    /// Gentle return to wings level and nose level while the stick is centred (1/s).
    float autoRollLevel = 0.3f;
    float autoPitchLevel = 0.15f;
    /// How quickly the spin follows the stick (1/s); reached in full from controlSpeed on.
    float controlResponse = 5.0f;
    float controlSpeed = 20.0f;

    /// Wheels: suspension travel along the aircraft's down axis from each wheel's mount.
    float suspensionLength = 1.0f;
    /// Bounce frequency (Hz) and damping ratio of the whole aircraft on its wheels.
    float suspensionFrequency = 2.0f;
    float suspensionDamping = 0.7f;
    /// Friction coefficients: rolling, braking (air brakes on the ground), sideways grip.
    float rollingFriction = 0.02f;
    float brakeFriction = 0.8f;
    float sideGrip = 8.0f;
    /// Radius of gyration (m) that turns wheel forces into pitch and roll.
    float gyrationRadius = 2.0f;

    /// Off unless the aircraft is a trainer.
    TrainerHandling trainer;
};

/// Stick, throttle and brakes; axes -1..1, throttle 0..1.
struct FlightInputs {
    float roll = 0.0f;   ///< +1 rolls right
    float pitch = 0.0f;  ///< +1 raises the nose
    float yaw = 0.0f;    ///< +1 turns the nose right
    float throttle = 0.0f;
    bool airBrakes = false;
};

/// The aircraft's state at the start of a physics step (world space).
struct FlightBody {
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;
    Vector3 angularVelocity;
};

/// One wheel's ray: from its mount (world) down the aircraft's axis, hitting ground at
/// `distance` (not touching when `hit` is false or the distance exceeds the travel).
struct WheelContact {
    Vector3 mount;
    bool hit = false;
    float distance = 0.0f;
    Vector3 normal = Vector3::Up();
};

struct FlightStepResult {
    Vector3 velocity;
    Vector3 angularVelocity;
    /// At least one wheel touches the ground.
    bool grounded = false;
};

class FlightModel {
public:
    FlightTuning tuning;

    /// Advances the throttle and returns the body's new velocity and spin. `gravity` is the
    /// magnitude of the world's gravity, which the wings hold up.
    FlightStepResult Step(const FlightBody& body, const FlightInputs& inputs,
                          std::span<const WheelContact> wheels, float gravity, float dt);

    float Throttle() const { return throttle_; }
    void SetThrottle(float throttle) { throttle_ = mathf::Clamp01(throttle); }
    /// From now on inputs are ignored and the engine and wings are dead: the aircraft keeps
    /// its momentum and falls (it still rests and rolls on its wheels).
    void Immobilize() { immobilized_ = true; }
    bool Immobilized() const { return immobilized_; }

    /// Share of the weight the wings carry at this forward speed (0..1).
    float LiftShare(float forwardSpeed) const;
    /// Nose angle (rad, + up) a trainer holds at this forward speed with the stick released.
    float TrainerClimb(float forwardSpeed) const;

private:
    Vector3 WheelForces(const FlightBody& body, std::span<const WheelContact> wheels, bool brakes,
                        float dt, Vector3& spinChange, bool& grounded) const;
    Vector3 SteerSpin(const FlightBody& body, const FlightInputs& in, bool grounded,
                      float dt) const;

    float throttle_ = 0.0f;
    bool immobilized_ = false;
};

}  // namespace bv
