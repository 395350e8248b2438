#include "platform/aircraft/ai_steering.h"

#include <algorithm>
#include <cmath>

namespace bv {
namespace {

// A smooth weave in -1..1 with no obvious period.
float Weave(double phase) {
    return static_cast<float>(0.6 * std::sin(phase) + 0.4 * std::sin(1.73 * phase + 1.3));
}

// Below this share of its take-off speed the aircraft keeps its nose on the runway.
constexpr float kRotateShare = 0.85f;
// The sensitivities are input per fifth of a radian of error; the controller's auto-levelling
// fights every bank, so rolling needs a firmer hand than pitching to hold it.
constexpr float kPitchGain = 5.0f;
constexpr float kRollGain = 20.0f;
// Bank asked for per radian of heading still to turn: small errors still bank enough to
// close them before the aim is reached.
constexpr float kBankPerHeading = 3.0f;

}  // namespace

FlightInputs AiSteering::Steer(const FlightBody& body, Vector3 aim, double time,
                               float heightAboveStart, float liftSpeed) const {
    const Vector3 nose = body.rotation * Vector3::Forward();
    const Vector3 up = body.rotation * Vector3::Up();
    const Vector3 right = body.rotation * Vector3::Right();

    Vector3 side = Vector3(right.x, 0.0f, right.z).Normalized();
    double phase = (time * lateralWanderSpeed + wanderSeed) * 2.0 * kPi;
    aim += side * (Weave(phase) * lateralWanderDistance);

    Vector3 toAim = aim - body.position;
    Vector3 local = body.rotation.Inverse() * toAim;
    // Errors are measured from the flight path, not the nose: the path is what carries the
    // aircraft to its aim, and it lags the nose in every manoeuvre.
    Vector3 localPath = body.rotation.Inverse() * body.velocity;
    const bool moving = localPath.z > 1.0f;
    float heading = std::atan2(local.x, local.z);  // > 0: aim is to the right
    if (moving) heading -= std::atan2(localPath.x, localPath.z);
    float flat = std::sqrt(toAim.x * toAim.x + toAim.z * toAim.z);
    float maxClimb = maxClimbAngle * kDeg2Rad;
    float climbWanted = std::clamp(std::atan2(toAim.y, flat), -maxClimb, maxClimb);
    float bankWanted =
        std::clamp(kBankPerHeading * heading, -maxRollAngle * kDeg2Rad, maxRollAngle * kDeg2Rad);
    const float forwardSpeed = Vector3::Dot(body.velocity, nose);

    if (heightAboveStart < takeoffHeight) {
        // Leave the ground first: wings level, climb out, turn later.
        bankWanted = 0.0f;
        heading = 0.0f;
        climbWanted = std::max(climbWanted, 10.0f * kDeg2Rad);
        if (forwardSpeed < kRotateShare * liftSpeed)
            climbWanted = std::asin(std::clamp(nose.y, -1.0f, 1.0f));
    }

    float climb = std::asin(std::clamp(nose.y, -1.0f, 1.0f));
    float bank = std::atan2(-right.y, up.y);
    float soften = 1.0f + speedEffect * std::max(0.0f, forwardSpeed);
    // Pull toward the aim as seen from the cockpit: in a bank that tightens the turn.
    float pitchErr = climbWanted - climb;
    if (heightAboveStart >= takeoffHeight) {
        pitchErr = std::atan2(local.y, std::max(local.z, 0.25f * std::fabs(local.y)));
        if (moving) pitchErr -= std::atan2(localPath.y, localPath.z);
        pitchErr = std::clamp(pitchErr, -maxClimb - climb, maxClimb - climb);
    }

    FlightInputs in;
    in.pitch = std::clamp(pitchErr * pitchSensitivity * kPitchGain / soften, -1.0f, 1.0f);
    in.roll = std::clamp((bankWanted - bank) * rollSensitivity * kRollGain / soften, -1.0f, 1.0f);
    in.yaw = std::clamp(heading * rollSensitivity / soften, -1.0f, 1.0f);
    in.throttle = cruiseThrottle;
    in.airBrakes = false;
    return in;
}

}  // namespace bv
