#pragma once
// The 36 mission templates the gameplay scene creates its level from: a root with
// `MissionData`, the spawn point, and the checkpoint chain of the route (plain rings and
// animated gates, then the target named "Last": the landing pad, the finish gate or the
// task zone). Escort and chase levels bring their computer-flown aircraft along.

#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "scenes/mission_routes.h"

namespace bv {
class Collider;
class FlightCheckpoint;
}  // namespace bv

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

/// The scene's wiring of an animated gate: it opens as it is revealed and closes once the
/// aircraft has flown through (its trigger child is then hidden by the aircraft).
class GateEvents : public Behaviour {
public:
    Ref<FlightCheckpoint> gate;
    void OnEnable() override;
    void OnDisable() override;
    /// Whether this sits on the gate itself (opens it) or on its trigger (closes it).
    bool onTrigger = false;
};

/// A task zone's trigger: while the player's aircraft is inside, the task button of the
/// mission controller is drawn and pressable.
class TaskZoneTrigger : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;

private:
    void Reveal(bool on);
    /// The aircraft's colliders inside; it counts as inside while any is.
    int inside_ = 0;
};

}  // namespace bv::scenes
