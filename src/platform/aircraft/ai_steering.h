#pragma once
// How the computer pilot steers toward a point: a pure function of the aircraft's state,
// so it can be checked and measured without a world. AiPilot feeds it every physics step.

#include "platform/aircraft/flight_model.h"

namespace bv {

/// The computer pilot's settings, with the defaults every AI aircraft of the game uses.
struct AiSteering {
    /// Roll input per fifth of a radian (about 11 degrees) of bank still to make.
    float rollSensitivity = 0.2f;
    /// Pitch input per fifth of a radian of climb still to make (the aim as seen from the
    /// cockpit, so pulling in a bank tightens the turn).
    float pitchSensitivity = 0.5f;
    /// How far (m) the aim weaves to either side of the target, and how often (cycles/s).
    float lateralWanderDistance = 5.0f;
    float lateralWanderSpeed = 0.11f;
    /// Steepest climb or dive and steepest bank the pilot asks for, degrees.
    float maxClimbAngle = 45.0f;
    float maxRollAngle = 45.0f;
    /// Inputs are softened by 1 + speedEffect * forward speed: controls bite harder when fast.
    float speedEffect = 0.01f;
    /// Height (m) above its starting point below which it keeps the wings level and climbs.
    float takeoffHeight = 20.0f;
    /// Phase of the weave, 0..100; each pilot draws its own.
    float wanderSeed = 0.0f;
    /// Throttle input while it has somewhere to go.
    float cruiseThrottle = 0.5f;

    /// The inputs for an aircraft at `body` aiming at `aim` (world), at `time` seconds and
    /// `heightAboveStart` metres over its starting point; `liftSpeed` is the aircraft's
    /// take-off speed. Never uses the air brakes.
    FlightInputs Steer(const FlightBody& body, Vector3 aim, double time, float heightAboveStart,
                       float liftSpeed) const;
};

}  // namespace bv
