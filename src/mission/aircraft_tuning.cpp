/*
 * Looks up the saved level in the level table and copies its engine figures into the flight
 * controller it is given. It keeps no state of its own, so each call starts again from the save.
 */
#include "mission/aircraft_tuning.h"

#include <string_view>

#include "platform/aircraft/flight_controller.h"
#include "platform/core/log.h"
#include "state/level_table.h"
#include "state/saved_level.h"

namespace bv::mission {
namespace {

constexpr float kOpeningEffectDelay = 2.0f;
constexpr std::string_view kTrainerLog = "level_1 in areoplane control";

}  // namespace

void TuneForLevel(FlightController& controller) {
    const int level = levels::SavedLevel(levels::SavedLevelRead::kTest);
    const levels::LevelRow* row = levels::Find(level);
    // A save that names no level (or a bad one) still flies at full power.
    const levels::EngineTuning tuning = row ? row->tuning : levels::EngineTuning{};
    controller.SetMaxEnginePower(tuning.maxEnginePower);
    // A negative figure means the table has no opinion, and the controller keeps its own value;
    // zero is a real setting and is passed on.
    if (tuning.airBrakesEffect >= 0.0f) controller.SetAirBrakesEffect(tuning.airBrakesEffect);
    if (tuning.throttleChangeSpeed >= 0.0f) {
        controller.SetThrottleChangeSpeed(tuning.throttleChangeSpeed);
    }
    controller.SetTrainer(tuning.trainer);
    if (level == levels::kTutorialLevel) Log::Info(kTrainerLog);
    if (row && row->openingEffect) {
        controller.Invoke(&FlightController::play_particless, kOpeningEffectDelay);
    }
}

}  // namespace bv::mission
