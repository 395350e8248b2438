/*
 * Flies an aircraft along a list of waypoints and ties it to the mission controller on escort and
 * chase levels. Awake aims at the first waypoint; each physics step then measures the distance to
 * the current one and calls Next_Position when it is near enough. An advance starts a hold that
 * blocks the next one until BoolFalse clears it. Start reads the level number, which the trigger
 * handler later needs to tell whether reaching the end point counts against the player.
 */
#include "mission/route_pilot.h"

#include <string>

#include "mission/game_manager.h"
#include "mission/mission_names.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "state/level_table.h"
#include "state/saved_level.h"

namespace bv {
namespace {

constexpr float kEscortRange = 500.0f;
constexpr float kChaseRange = 1000.0f;

}  // namespace

// Gives null for an index outside the list, so an empty route yields no target instead of a read
// past the end.
Transform* RoutePilot::Waypoint(int index) const {
    if (index < 0 || index >= static_cast<int>(waypoints.size())) return nullptr;
    return waypoints[static_cast<size_t>(index)].Get();
}

void RoutePilot::Awake() {
    AiPilot::Awake();
    CurrentWayPoint = 0;
    if (waypoints.empty()) {
        Log::Error("RoutePilot on \"" + GetGameObject()->Name() + "\" has no waypoints; it glides");
    }
    SetTarget(Waypoint(0));
}

void RoutePilot::Start() {
    AiPilot::Start();
    missionNo = levels::SavedLevel(levels::SavedLevelRead::kMission);
    const bool escort = levels::Is(missionNo, levels::Kind::Escort);
    const bool chase = levels::Is(missionNo, levels::Kind::Chase);
    if (!escort && !chase) return;
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) {
        Log::ErrorOnce("route pilot without controller",
                       "RoutePilot: no mission controller to report to");
        return;
    }
    gm->Range = chase ? kChaseRange : kEscortRange;
    gm->Opponent = GetGameObject();
    if (GameObject* readout = gm->DistanceText.Get()) readout->SetActive(true);
    if (GameObject* health = gm->HealthBar.Get(); health && chase) health->SetActive(true);
    gm->StartCalculatingDistance = true;
}

void RoutePilot::FixedUpdate() {
    AiPilot::FixedUpdate();
    Transform* waypoint = Waypoint(CurrentWayPoint);
    if (!waypoint) return;
    distanceBtwAIagentandPosition =
        Vector3::Distance(GetTransform().Position(), waypoint->Position());
    if (distanceBtwAIagentandPosition < kReachedDistance && !callonce) Next_Position();
}

void RoutePilot::Next_Position() {
    // The size is cast before the subtraction, so an empty list gives -1 and not a huge unsigned
    // number. With three waypoints the index stops at 2; a later call then only clears the target
    // again.
    if (CurrentWayPoint < static_cast<int>(waypoints.size()) - 1) {
        ++CurrentWayPoint;
        SetTarget(Waypoint(CurrentWayPoint));
    } else {
        SetTarget(nullptr);
    }
    callonce = true;
    Invoke(&RoutePilot::BoolFalse, kAdvanceHold);
}

void RoutePilot::OnTriggerEnter(Collider& other) {
    const levels::LevelRow* row = levels::Find(missionNo);
    if (other.GetGameObject()->Tag() != mission::kEndPointTag || !row ||
        !levels::OpponentWinsAtEndPoint(row->kind)) {
        return;
    }
    if (GameManager* gm = GameManager::Instance.Get()) gm->Player_Got_Hit();
}

}  // namespace bv
