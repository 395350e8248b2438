#pragma once
// The computer pilot of the escort and chase missions. It flies the aircraft through its
// waypoints in order (the next one once within 200 m of the current one), then glides with
// the controls let go. On the escort and chase levels it makes itself the aircraft the
// mission controller tracks, and on the chase levels it fails the mission by reaching the
// end point first.

#include <vector>

#include "platform/aircraft/ai_pilot.h"
#include "platform/core/ref.h"

namespace bv {

class Collider;
class Transform;

class RoutePilot : public AiPilot {
public:
    /// Within this distance of its waypoint the pilot heads for the next one.
    static constexpr float kReachedDistance = 200.0f;
    /// After an advance, the route stays put this long, so one approach advances it once.
    static constexpr float kAdvanceHold = 5.0f;

    /// The level being played, read at start (default 1).
    int missionNo = 0;
    /// The route in flying order (scene); at least one waypoint.
    std::vector<Ref<Transform>> waypoints;
    /// Index of the waypoint being flown to.
    int CurrentWayPoint = 0;
    /// Distance to `waypoints[CurrentWayPoint]`, refreshed every physics step.
    float distanceBtwAIagentandPosition = 0.0f;
    /// Set when the route has just advanced; cleared kAdvanceHold seconds later.
    bool callonce = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    /// Heads for the next waypoint, or lets go of the controls after the last one.
    void Next_Position();
    void BoolFalse() { callonce = false; }

private:
    Transform* Waypoint(int index) const;
};

}  // namespace bv
