#pragma once
// A pilot for headless runs, the campaign test and the benchmarks: it flies the running
// mission ring by ring and lands on the pad, through the same inputs a player uses (the
// virtual axes "Horizontal", "Vertical", "Mouse X" and "Fire1" and the throttle slider).
// It reads where to go from the mission itself: the chain's members, the checkpoint
// counter and the level's route.

#include <optional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bv {
class CheckPoint;
class FlightController;
class GameObject;
class Rigidbody;
class parkPlane;
}  // namespace bv

namespace bv::scenes {
struct RouteSpec;
}  // namespace bv::scenes

namespace bv::tools {

using scenes::RouteSpec;

/// Which of the player's controls the autopilot flies with.
enum class AutopilotInputs {
    /// All of them: the stick's roll and pitch, yaw, the throttle slider and the brake.
    All,
    /// Only what the first level gives its pilot: the throttle slider, yaw and the brake.
    /// The roll and pitch axes are never set, so the flight shows the trainer flies on
    /// these alone.
    Trainer,
};

/// How the mission ended, as the success or failure panel shows it.
struct MissionOutcome {
    bool finished = false;
    bool success = false;
    /// The free flight's landing opened the level select (no reward is paid there).
    bool levelSelect = false;
    int stars = 0;
    float seconds = 0.0f;
    int coins = 0;
    /// Fuel gauge fill when the outcome was decided, 0..1.
    float fuel = 0.0f;
    std::string Describe(int level, int aircraft) const;
};

class Autopilot : public Behaviour {
public:
    enum class Phase { Takeoff, Route, GoAround, Final, Flare, Rollout, Task, Done, Circuit };

    /// Speeds held between rings and on the final approach, m/s.
    float cruiseSpeed = 95.0f;
    /// Cruise on the levels that end at a finish gate, against another aircraft.
    float raceSpeed = 135.0f;
    float approachSpeed = 50.0f;
    /// A roof pad is short: come in slower.
    float roofApproachSpeed = 42.0f;
    /// Speed for the sharpest turns between rings.
    float turnSpeed = 58.0f;
    /// Seconds between state lines in the log while tracing (0: no trace).
    static inline float traceEvery = 0.0f;
    /// The controls it may use; set before its first frame.
    AutopilotInputs inputs = AutopilotInputs::All;

    void Start() override;
    void Update() override;

    Phase CurrentPhase() const { return phase_; }
    /// The outcome once a panel is up; `finished` is false until then.
    MissionOutcome Outcome() const;

private:
    struct Command {
        float roll = 0.0f, pitch = 0.0f, yaw = 0.0f, throttle = 0.0f;
        bool brake = false;
    };
    void Fly(GameObject& plane, Command& c);
    void Apply(const Command& c);
    /// Steers toward `aim`, climbing or descending to its height.
    void SteerTo(GameObject& plane, Vector3 aim, Command& c, float maxBankDeg = 60.0f);
    void HoldSpeed(GameObject& plane, float speed, Command& c);
    void FlyRing(GameObject& plane, GameObject& ring, Command& c);
    void FlyLanding(GameObject& plane, Command& c);
    void Avoid(GameObject& plane, Command& c);
    /// On an escort level, holds the speed that keeps the escorted aircraft close.
    void Pace(GameObject& plane, Command& c);
    /// The waypoint the other aircraft is flying to, or -1.
    int OpponentWaypoint() const;
    /// Metres along the route to a point at `at` flying to route point `next` (the rings,
    /// then the target).
    float RouteProgress(Vector3 at, int next) const;
    /// Index of the first ring of the chain still to be flown (shown and not yet passed),
    /// or the ring count once all are flown.
    int FirstOpenRing(const CheckPoint& chain) const;
    void NoteOutcome();
    /// Ring `index` of the route, or the target after the last ring.
    Vector3 NextPoint(int index) const;
    /// Lowest safe height for the way ahead toward `aim`.
    float ClearHeight(Vector3 pos, Vector3 vel, Vector3 aim) const;

    // On the trainer's controls alone (autopilot_trainer.cpp): yaw steers, the throttle sets
    // the climb through the speed, the brake stops it on the pad.
    void FlyTrainer(GameObject& plane, Command& c);
    void TrainerRing(GameObject& plane, GameObject& ring, Command& c);
    void TrainerLanding(GameObject& plane, Command& c);
    /// Turns onto `heading` (radians) with yaw.
    void TrainerHeading(float heading, Command& c);
    /// Flies the path at `climb` (radians, + up) by the speed the trainer climbs at.
    void TrainerClimb(float climb, Command& c);
    /// Climb angle that reaches `height` at `distance` metres ahead.
    float TrainerClimbTo(float height, float distance) const;
    /// Throttle the speed is held about, learnt as it flies.
    float trainerTrim_ = 0.2f;
    bool keepClear_ = true;
    float clearHeight_ = 0.0f;
    double nextClearCheck_ = 0.0;
    double nextAvoidCheck_ = 0.0;
    float groundBelow_ = 0.0f;
    double nextGroundCheck_ = 0.0;
    /// +1 to fly a ring along its facing, -1 against it (after a miss near the map's edge).
    float approachSide_ = 1.0f;
    /// On the circuit to line up: past the outbound point, heading in for the gate.
    bool circuitInbound_ = false;

    const RouteSpec* route_ = nullptr;
    bool escort_ = false;
    /// The speed the ring being flown asked for this frame.
    float cruiseSpeedNow_ = 0.0f;
    // The aircraft flown and the parts of it read every frame.
    Ref<GameObject> plane_;
    Ref<FlightController> flight_;
    Ref<Rigidbody> body_;
    Ref<parkPlane> park_;
    /// The computer-flown aircraft of the level, if it has one.
    Ref<GameObject> opponent_;
    /// The rescue levels' water button, found once the task phase begins.
    Ref<GameObject> saveButton_;
    Phase phase_ = Phase::Takeoff;
    int ringsPassed_ = 0;
    Vector3 goAroundPoint_;
    float avoidUntil_ = 0.0f;
    float fuelAtEnd_ = -1.0f;
    int coinsAtStart_ = 0;
    double nextTrace_ = 0.0;
    Phase lastPhase_ = Phase::Takeoff;
};

}  // namespace bv::tools
