#pragma once
// The 36 mission routes as data: where the aircraft starts, the rings it flies through in
// order (with the member names the checkpoint chain gives meaning to), and what ends the
// mission — a landing pad on a runway or roof, an end point in the air, or a task zone
// for the cargo and rescue levels. The target is the chain's final member, named "Last":
// it stays hidden (and cannot be landed on) until the last ring has been flown, and its
// reveal gives the landing warning. The mission templates are built from these rows and
// the route checker measures them against each level's fuel budget and time bands.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "scenes/world_layout.h"

namespace bv::scenes {

/// Chain member names with a meaning of their own.

struct RingSpec {
    Vector3 position;
    /// "SSR", "SSL" or empty (an ordinary ring, named by its place in the chain). "Last" is
    /// kept for the target that follows the rings.
    std::string_view name;
    /// An animated two-ring gate instead of a plain ring.
    bool gate = false;
};

/// Where a mission begins: on a runway, `along` metres past the threshold of the given end,
/// nose along the runway.
struct SpawnSpec {
    std::string_view runway;
    float heading = 0.0f;
    float along = 40.0f;
};

enum class RouteTarget { Pad, EndPoint, TaskZone };
enum class TaskKind { None, Cargo, Rescue };

/// A computer-flown aircraft of the level: it starts airborne at `start`, flying along
/// `heading` at `speed`, and follows the route's rings, then the end point.
struct OpponentSpec {
    Vector3 start;
    float heading = 0.0f;
    float speed = 60.0f;
    /// Garage index of the aircraft it flies.
    int aircraft = 3;
};

struct RouteSpec {
    int level = 0;
    SpawnSpec spawn;
    /// The rings in flying order; empty for a free flight (the pad is open from the start).
    std::vector<RingSpec> rings;
    RouteTarget target = RouteTarget::Pad;
    /// Pad: the runway end landed on. The pad covers the runway from just past the
    /// threshold to just short of the far end.
    std::string_view padRunway;
    float padHeading = 0.0f;
    /// End point: centre of the finish gate, which faces along `endHeading`.
    Vector3 endPoint;
    float endHeading = 0.0f;
    /// Task zone (cargo and rescue levels): ground centre and radius of the zone.
    Vector3 zoneCentre;
    float zoneRadius = 0.0f;
    TaskKind task = TaskKind::None;
    std::optional<OpponentSpec> opponent;

    Vector3 SpawnPosition(const WorldLayout& world) const;
    /// Pad geometry on its runway: start and end of the covered stretch along the centre
    /// line, in metres past the threshold.
    RunwayEnd PadEnd(const WorldLayout& world) const;
    float PadStart() const;
    float PadStop(const WorldLayout& world) const;
    /// Route of a computer-flown aircraft: the rings, then the end point.
    std::vector<Vector3> AiWaypoints() const;
    /// Where the flight really ends for timing: the touchdown aim point on the pad, the end
    /// gate or the zone centre at working height.
    Vector3 FinishPoint(const WorldLayout& world) const;
};

/// Height above the zone's ground at which a task is flown.
constexpr float kTaskHeight = 60.0f;

/// The route of `level` (1-36); null outside that range.
const RouteSpec* FindRoute(int level);
const std::vector<RouteSpec>& AllRoutes();

/// Member name of ring `index` (0-based) in its chain: its own name, or "Ring N".
std::string RingName(const RingSpec& ring, int index);

}  // namespace bv::scenes
