#include "platform/aircraft/flight_model.h"

namespace bv {
namespace {

// Thrust per unit of engine power, m/s^2: power 45 gives 18 m/s^2 at full throttle.
constexpr float kThrustPerPower = 0.4f;
// Below this speed (m/s) the flight path has no direction worth steering by.
constexpr float kStillSpeed = 0.5f;
constexpr float kInputDeadZone = 0.01f;
// Rolling on the ground needs a firm hand: the wheels fight it.
constexpr float kGroundRollShare = 0.3f;

Vector3 FlatOn(Vector3 v, Vector3 normal) {
    return (v - normal * Vector3::Dot(v, normal)).Normalized();
}

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

}  // namespace

float FlightModel::LiftShare(float forwardSpeed) const {
    if (forwardSpeed <= 0.0f || tuning.liftSpeed <= 0.0f) return 0.0f;
    float s = forwardSpeed / tuning.liftSpeed;
    return std::min(1.0f, s * s);
}

float FlightModel::TrainerClimb(float forwardSpeed) const {
    const TrainerHandling& h = tuning.trainer;
    return std::clamp((forwardSpeed - tuning.liftSpeed) * h.climbPerSpeed, -h.maxSink, h.maxClimb);
}

FlightStepResult FlightModel::Step(const FlightBody& body, const FlightInputs& inputs,
                                   std::span<const WheelContact> wheels, float gravity, float dt) {
    const FlightTuning& t = tuning;
    FlightInputs in = immobilized_ ? FlightInputs{} : inputs;
    in.roll = std::clamp(in.roll, -1.0f, 1.0f);
    in.pitch = std::clamp(in.pitch, -1.0f, 1.0f);
    in.yaw = std::clamp(in.yaw, -1.0f, 1.0f);
    throttle_ = mathf::MoveTowards(throttle_, mathf::Clamp01(in.throttle),
                                   std::max(0.0f, t.throttleChangeSpeed) * dt);

    const Vector3 nose = body.rotation * Vector3::Forward();
    const Vector3 up = body.rotation * Vector3::Up();
    const Vector3 v = body.velocity;
    const float speed = v.Magnitude();
    const float forwardSpeed = Vector3::Dot(v, nose);
    const float lift = immobilized_ ? 0.0f : LiftShare(forwardSpeed);

    Vector3 accel;
    if (!immobilized_) accel += nose * (throttle_ * t.maxEnginePower * kThrustPerPower);
    float drag = t.dragCoefficient * (in.airBrakes ? std::max(1.0f, t.airBrakesEffect) : 1.0f);
    accel -= v * (speed * drag);

    if (lift > 0.0f && speed > kStillSpeed) {
        // Lift stands square to the flight path, so it bends the path and does no work.
        Vector3 dir = v / speed;
        Vector3 liftDir = (up - dir * Vector3::Dot(up, dir)).Normalized();
        accel += liftDir * (gravity * lift);
        // The wings make the path follow the nose, keeping the speed.
        float share = std::min(1.0f, t.pathAlignRate * lift * dt);
        Vector3 path = (dir + (nose - dir) * share).Normalized() * speed;
        accel += (path - v) / dt;
    }

    if (t.trainer.enabled && !immobilized_) {
        // World gravity comes after this step: what it would take past the trainer's sink
        // limit the wings hold up, never more than the weight.
        float sinkAfter = -(v.y + (accel.y - gravity) * dt);
        float cushion = (sinkAfter - t.trainer.maxSinkRate) / dt;
        if (cushion > 0.0f) accel.y += std::min(gravity, cushion);
    }

    bool grounded = false;
    Vector3 wheelSpin;
    accel += WheelForces(body, wheels, in.airBrakes, dt, wheelSpin, grounded);

    FlightStepResult out;
    out.grounded = grounded;
    out.velocity = v + accel * dt;
    out.angularVelocity = SteerSpin(body, in, grounded, dt) + wheelSpin;
    return out;
}

Vector3 FlightModel::WheelForces(const FlightBody& body, std::span<const WheelContact> wheels,
                                 bool brakes, float dt, Vector3& spinChange, bool& grounded) const {
    const FlightTuning& t = tuning;
    Vector3 accel;
    if (wheels.empty() || dt <= 0.0f) return accel;
    const float n = static_cast<float>(wheels.size());
    const float omega = 2.0f * kPi * t.suspensionFrequency;
    const float stiffness = omega * omega / n;
    const float damping = 2.0f * t.suspensionDamping * omega / n;
    const float gyration2 = std::max(0.01f, t.gyrationRadius * t.gyrationRadius);
    const Vector3 right = body.rotation * Vector3::Right();
    const Vector3 nose = body.rotation * Vector3::Forward();
    const float friction = t.rollingFriction + (brakes ? t.brakeFriction : 0.0f);

    for (const WheelContact& w : wheels) {
        if (!w.hit || w.distance >= t.suspensionLength) continue;
        grounded = true;
        Vector3 arm = w.mount - body.position;
        Vector3 pointVel = body.velocity + Vector3::Cross(body.angularVelocity, arm);
        float compression = t.suspensionLength - std::max(0.0f, w.distance);
        float closing = -Vector3::Dot(pointVel, w.normal);
        float load = std::max(0.0f, stiffness * compression + damping * closing);

        Vector3 side = FlatOn(right, w.normal);
        Vector3 along = FlatOn(nose, w.normal);
        float sideVel = Vector3::Dot(pointVel, side);
        float alongVel = Vector3::Dot(pointVel, along);
        float grip = std::clamp(-sideVel * t.sideGrip / n, -load, load);
        // Friction may stop the wheel but never push it backwards.
        float roll = -Sign(alongVel) * std::min(friction * load, std::fabs(alongVel) / (dt * n));

        Vector3 a = w.normal * load + side * grip + along * roll;
        accel += a;
        spinChange += Vector3::Cross(arm, a) * (dt / gyration2);
    }
    return accel;
}

Vector3 FlightModel::SteerSpin(const FlightBody& body, const FlightInputs& in, bool grounded,
                               float dt) const {
    const FlightTuning& t = tuning;
    const Quaternion q = body.rotation;
    const Vector3 nose = q * Vector3::Forward();
    const Vector3 up = q * Vector3::Up();
    const Vector3 right = q * Vector3::Right();
    Vector3 spin = q.Inverse() * body.angularVelocity;

    // Local spin axes: +x dips the nose, +y turns it right, +z lifts the right wing.
    Vector3 wanted{-in.pitch * t.pitchRate, in.yaw * t.yawRate, -in.roll * t.rollRate};
    float speed = body.velocity.Magnitude();
    float authority = t.controlSpeed > 0.0f ? mathf::Clamp01(speed / t.controlSpeed) : 1.0f;
    float blend = std::min(1.0f, t.controlResponse * dt) * authority;

    if (grounded) {
        // On the wheels only the pilot's own inputs turn the aircraft; the suspension holds
        // its attitude otherwise. (At the take-off speed the wings lift it off the wheels, and
        // from there a trainer raises its own nose.)
        if (std::fabs(in.pitch) > kInputDeadZone) spin.x += (wanted.x - spin.x) * blend;
        if (std::fabs(in.yaw) > kInputDeadZone) spin.y += (wanted.y - spin.y) * blend;
        if (std::fabs(in.roll) > kInputDeadZone) {
            spin.z += (wanted.z * kGroundRollShare - spin.z) * blend;
        }
        return q * spin;
    }

    float bank = std::atan2(-right.y, up.y);  // > 0: right wing down
    float climb = std::asin(std::clamp(nose.y, -1.0f, 1.0f));
    const TrainerHandling& trainer = t.trainer;
    // A trainer flies itself about whichever axis the stick leaves alone; a held stick flies
    // it as any other aircraft.
    if (trainer.enabled && std::fabs(in.roll) <= kInputDeadZone) {
        wanted.z += trainer.rollHold * (bank - trainer.yawBank * in.yaw);
    } else {
        wanted.z += t.autoRollLevel * bank * (1.0f - std::fabs(in.roll));
    }
    if (trainer.enabled && std::fabs(in.pitch) <= kInputDeadZone) {
        wanted.x += trainer.pitchHold * (climb - TrainerClimb(Vector3::Dot(body.velocity, nose)));
    } else {
        wanted.x += t.autoPitchLevel * climb * (1.0f - std::fabs(in.pitch));
    }
    wanted.y += t.bankedTurnRate * std::sin(bank);
    Vector3 localVel = q.Inverse() * body.velocity;
    if (localVel.z > kStillSpeed) {
        wanted.x += t.weathervane * std::atan2(-localVel.y, localVel.z);
        wanted.y += t.weathervane * std::atan2(localVel.x, localVel.z);
    }
    spin += (wanted - spin) * blend;
    return q * spin;
}

}  // namespace bv
