#pragma once
// Measures a mission route against the world and the level's limits before anyone flies
// it: the final ring lines up with the pad, every leg clears the
// buildings, hills, bridges and water with room for the wings, the turns fit the aircraft
// and the sharp ones carry their warning, and a good pilot finishes inside the fuel budget
// and the 200-coin time band.

#include <string>
#include <vector>

#include "scenes/mission_routes.h"
#include "scenes/world_layout.h"

namespace bv::tools {

using scenes::RingSpec;
using scenes::RouteSpec;
using scenes::RouteTarget;
using scenes::WorldLayout;

/// How a good pilot flies the level's aircraft (from the flight controller's tuning).
struct FlightEnvelope {
    /// Speed held between rings, m/s.
    float cruiseSpeed = 75.0f;
    /// Steady banked turn rate, rad/s; the turn radius is cruiseSpeed / turnRate.
    float turnRate = 0.45f;
    /// From rest to the climb: seconds and runway used.
    float takeoffSeconds = 8.0f;
    float takeoffDistance = 350.0f;
    /// From the threshold to a stop below landing speed.
    float landingSeconds = 14.0f;
    /// Steepest climb or descent between rings (rise over run).
    float maxGradient = 0.25f;
};

/// The level's limits: fuel in seconds (0: no budget) and the upper bounds of the 600,
/// 400 and 200 coin time bands (0: no bands).
struct LevelLimits {
    float fuelSeconds = 0.0f;
    float band600 = 0.0f;
    float band400 = 0.0f;
    float band200 = 0.0f;
};

struct RouteReport {
    int level = 0;
    /// Flown length from lift-off to the finish, metres.
    float length = 0.0f;
    /// What a good pilot needs from the scene start to the success panel, seconds.
    float estimatedSeconds = 0.0f;
    std::vector<std::string> faults;
    bool Ok() const { return faults.empty(); }
};

class RouteChecker {
public:
    /// Room kept around the flight path for the wings and a pilot's wobble, metres.
    static constexpr float kClearance = 8.0f;
    /// A turn at least this sharp must warn the pilot; a warning needs at least the lower.
    static constexpr float kMustWarnDegrees = 100.0f;
    static constexpr float kWarnAtLeastDegrees = 60.0f;
    /// The last member must line up with the pad within this angle.
    static constexpr float kLineUpDegrees = 12.0f;
    /// Steepest final approach, degrees.
    static constexpr float kMaxGlideDegrees = 8.0f;
    /// A mission should leave at least this share of the fuel to a good pilot (three stars
    /// need more than a fifth of the gauge).
    static constexpr float kFuelReserve = 0.2f;
    /// Delay between the completing event and the success panel, which the clock counts.
    static constexpr float kPanelDelaySeconds = 2.0f;

    RouteChecker(const WorldLayout& world, FlightEnvelope envelope, LevelLimits limits)
        : world_(world), envelope_(envelope), limits_(limits) {}

    RouteReport Check(const RouteSpec& route) const;

private:
    struct Leg {
        Vector3 from;
        Vector3 to;
        float margin;
    };
    void CheckChain(const RouteSpec& route, RouteReport& report) const;
    void CheckSpawn(const RouteSpec& route, RouteReport& report) const;
    void CheckPad(const RouteSpec& route, RouteReport& report) const;
    std::vector<Leg> Legs(const RouteSpec& route) const;
    void CheckLegs(const RouteSpec& route, const std::vector<Leg>& legs, RouteReport& report) const;
    void CheckTurns(const RouteSpec& route, const std::vector<Leg>& legs,
                    RouteReport& report) const;
    void CheckTime(const RouteSpec& route, RouteReport& report) const;

    const WorldLayout& world_;
    FlightEnvelope envelope_;
    LevelLimits limits_;
};

}  // namespace bv::tools
