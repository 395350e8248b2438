#pragma once
// The engine of every aircraft is set for the level being played before its flight
// controller starts, from the level table: a gentle trainer on the first level (one that flies
// on the throttle, yaw and brake the tutorial teaches, since the stick is hidden there), a weaker
// engine on level 4 and full power everywhere else. On the levels that follow the cut-scene
// intro, the aircraft's first effect starts two seconds into the flight.

namespace bv {
class FlightController;
}

namespace bv::mission {

/// Reads the saved level and tunes `controller` for it; meant for its `onBeforeStart`.
void TuneForLevel(FlightController& controller);

}  // namespace bv::mission
