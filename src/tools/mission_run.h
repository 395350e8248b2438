#pragma once
// Flying one mission from start to outcome without a window: for the command line, the
// campaign test and the benchmarks.

#include "platform/core/engine.h"
#include "tools/autopilot.h"

namespace bv::tools {

/// Every gameplay scene built from now on is flown by the autopilot (or no longer is), with
/// the given controls.
void AutopilotEveryMission(bool on, AutopilotInputs inputs = AutopilotInputs::All);

/// Stores `level` and `aircraft` as the saved keys the gameplay scene reads, and loads it
/// straight away (skipping the splash).
void StartMission(Engine& engine, int level, int aircraft);

/// Loads the mission with the autopilot at the controls and steps frames until the outcome
/// panel is up (or `maxSeconds` of game time have passed), then returns the outcome.
MissionOutcome FlyMission(Engine& engine, int level, int aircraft, double maxSeconds = 900.0,
                          AutopilotInputs inputs = AutopilotInputs::All);

}  // namespace bv::tools
