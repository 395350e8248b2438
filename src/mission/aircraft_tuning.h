#pragma once
// The engine of every aircraft is set for the level being played before its flight
// controller starts: a gentle trainer on the first level, a weaker engine on level 4 and
// full power everywhere else. On the levels that follow an intro, the aircraft's first
// effect starts two seconds into the flight.

namespace bv {
class FlightController;
}

namespace bv::mission {

/// Engine values for one level.
struct EngineTuning {
    float maxEnginePower = 45.0f;
    /// Unset values leave the controller's own.
    float airBrakesEffect = -1.0f;
    float throttleChangeSpeed = -1.0f;
};

EngineTuning EngineTuningFor(int level);

/// Whether the aircraft's first effect plays two seconds into `level`.
bool PlaysOpeningEffect(int level);

/// Reads the saved level and tunes `controller` for it; meant for its `onBeforeStart`.
void TuneForLevel(FlightController& controller);

}  // namespace bv::mission
