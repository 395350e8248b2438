#include "mission/aircraft_tuning.h"

#include "mission/mission_levels.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/core/log.h"

namespace bv::mission {
namespace {

constexpr float kOpeningEffectDelay = 2.0f;

}  // namespace

EngineTuning EngineTuningFor(int level) {
    switch (level) {
        case 1:
            return {11.0f, 10.0f, 1.5f};
        case 4:
            return {35.0f};
        default:
            return {45.0f};
    }
}

bool PlaysOpeningEffect(int level) {
    return level == 16 || level == 18 || level == 20 || level == 22 || level == 24;
}

void TuneForLevel(FlightController& controller) {
    int level = SavedLevel();
    EngineTuning tuning = EngineTuningFor(level);
    controller.SetMaxEnginePower(tuning.maxEnginePower);
    if (tuning.airBrakesEffect >= 0.0f) controller.SetAirBrakesEffect(tuning.airBrakesEffect);
    if (tuning.throttleChangeSpeed >= 0.0f)
        controller.SetThrottleChangeSpeed(tuning.throttleChangeSpeed);
    if (level == 1) Log::Info("level_1 in areoplane control");
    if (PlaysOpeningEffect(level))
        controller.Invoke(&FlightController::play_particless, kOpeningEffectDelay);
}

}  // namespace bv::mission
