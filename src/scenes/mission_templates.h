#pragma once
// The 36 mission templates the gameplay scene creates its level from: a root with
// `MissionData`, the spawn point, and the checkpoint chain of the route (plain rings and
// animated gates, then the target named "Last": the landing pad, the finish gate or the
// task zone). Escort and chase levels bring their computer-flown aircraft along.

#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "scenes/mission_routes.h"

namespace bv::scenes {

/// Radius of a ring's opening, metres: wide enough for an arcade pilot at speed.
inline constexpr float kRingRadius = 28.0f;
/// Height of the aircraft's origin above the paving when it stands on its wheels.
inline constexpr float kSpawnHeight = 1.5f;
/// Half height of the pad's trigger above the paving.
inline constexpr float kPadTriggerHeight = 6.0f;

/// A task zone of the cargo and rescue levels.
inline constexpr std::string_view kTaskZoneTag = "task_zone";

/// One template per level, entry `level - 1`.
std::vector<Template> MissionTemplates();
/// The template of one level's route.
Template MissionTemplate(const RouteSpec& route);

}  // namespace bv::scenes
