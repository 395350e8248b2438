// The missions of the campaign, one row each. Positions are world metres over the city of
// WorldLayout; heights are above sea level unless a helper says otherwise. Every route was
// laid out against the map and is measured by the route checker (clearance, turns, fuel
// and time bands) in the tests.

#include "scenes/mission_routes.h"

#include <algorithm>
#include <string>

#include "mission/mission_names.h"
#include "state/level_table.h"

namespace bv::scenes {
namespace {

using W = WorldLayout;

constexpr std::string_view kN = W::kAirportNorth;
constexpr std::string_view kS = W::kAirportSouth;
constexpr std::string_view kC = W::kCoastStrip;
constexpr std::string_view kF = W::kNorthField;
constexpr std::string_view kU = W::kSupplyStrip;
constexpr std::string_view kH = W::kHospitalRoof;

/// Room on the paving left free before the pad starts and after it ends, metres.
constexpr float kPadInset = 20.0f;

RingSpec R(float x, float y, float z, std::string_view name = {}) {
    return {{x, y, z}, name, false};
}
RingSpec G(float x, float y, float z, std::string_view name = {}) {
    return {{x, y, z}, name, true};
}

/// A ring `height` above the paving, `distance` metres out on the approach to a runway end.
RingSpec Final(std::string_view runway, float heading, float distance, float height,
               bool gate = false) {
    Vector3 p = W::City().End(runway, heading).At(-distance) + Vector3(0.0f, height, 0.0f);
    return {p, {}, gate};
}

/// A ring straight ahead of a runway end, `along` metres past its threshold.
RingSpec Climb(std::string_view runway, float heading, float along, float height,
               bool gate = false) {
    Vector3 p = W::City().End(runway, heading).At(along) + Vector3(0.0f, height, 0.0f);
    return {p, {}, gate};
}

/// A ring over the middle of the river at `z`.
RingSpec River(float z, float height, bool gate = false) {
    return {{W::RiverX(z), height, z}, {}, gate};
}

RouteSpec Landing(int level, SpawnSpec spawn, std::vector<RingSpec> rings, std::string_view pad,
                  float padHeading) {
    RouteSpec r;
    r.level = level;
    r.spawn = spawn;
    r.rings = std::move(rings);
    r.target = RouteTarget::Pad;
    r.padRunway = pad;
    r.padHeading = padHeading;
    return r;
}

RouteSpec Finish(int level, SpawnSpec spawn, std::vector<RingSpec> rings, Vector3 end,
                 float endHeading, std::optional<OpponentSpec> opponent) {
    RouteSpec r;
    r.level = level;
    r.spawn = spawn;
    r.rings = std::move(rings);
    r.target = RouteTarget::EndPoint;
    r.endPoint = end;
    r.endHeading = endHeading;
    r.opponent = opponent;
    return r;
}

RouteSpec Task(int level, SpawnSpec spawn, std::vector<RingSpec> rings, float zoneX, float zoneZ,
               float radius) {
    RouteSpec r;
    r.level = level;
    r.spawn = spawn;
    r.rings = std::move(rings);
    r.target = RouteTarget::TaskZone;
    r.zoneCentre = {zoneX, W::City().SurfaceHeight(zoneX, zoneZ), zoneZ};
    r.zoneRadius = radius;
    r.task = levels::Is(level, levels::Kind::Cargo) ? TaskKind::Cargo : TaskKind::Rescue;
    return r;
}

/// A computer-flown aircraft waiting on the runway just ahead of the player.
OpponentSpec OnRunway(std::string_view runway, float heading, float along, int aircraft) {
    RunwayEnd end = W::City().End(runway, heading);
    return {end.At(along), heading, 0.0f, aircraft};
}

std::vector<RouteSpec> MakeRoutes() {
    const std::string_view ssr = mission::kSharpRight, ssl = mission::kSharpLeft;
    std::vector<RouteSpec> routes;
    // 1: the tutorial circuit on the slow trainer: up the north runway, round to the right
    // and back down onto the south runway.
    routes.push_back(Landing(1, {kN, 90.0f},
                             {Climb(kN, 90.0f, 1100.0f, 40.0f), R(-700.0f, 70.0f, -650.0f),
                              R(-450.0f, 80.0f, -900.0f), Final(kS, 270.0f, 550.0f, 50.0f)},
                             kS, 270.0f));
    // 2: a short hop west to the supply strip in the valley.
    routes.push_back(Landing(2, {kN, 270.0f},
                             {Climb(kN, 270.0f, 1050.0f, 60.0f), R(-2550.0f, 80.0f, -250.0f),
                              Final(kU, 0.0f, 650.0f, 60.0f)},
                             kU, 0.0f));
    // 3: a race over the city to a finish gate; the rival must not get there first.
    routes.push_back(Finish(3, {kN, 90.0f},
                            {Climb(kN, 90.0f, 1300.0f, 60.0f), R(-500.0f, 110.0f, -250.0f),
                             G(W::RiverX(300.0f), 110.0f, 300.0f), R(950.0f, 150.0f, 1150.0f),
                             G(1700.0f, 160.0f, 1900.0f)},
                            {2500.0f, 150.0f, 2400.0f}, 45.0f, OnRunway(kS, 90.0f, 120.0f, 3)));
    // 4: north along the west bank to the north field, on less engine power.
    routes.push_back(Landing(
        4, {kN, 90.0f},
        {Climb(kN, 90.0f, 1200.0f, 60.0f), R(-800.0f, 110.0f, -100.0f), R(-650.0f, 120.0f, 900.0f),
         G(-300.0f, 120.0f, 1700.0f), R(400.0f, 100.0f, 2200.0f), Final(kF, 270.0f, 900.0f, 60.0f)},
        kF, 270.0f));
    // 5: zig-zag over the southern city with sharp turns, back to the coast strip.
    routes.push_back(Landing(5, {kC, 270.0f},
                             {Climb(kC, 270.0f, 1250.0f, 100.0f), R(500.0f, 140.0f, -1950.0f, ssr),
                              R(700.0f, 140.0f, -1300.0f, ssl), R(-100.0f, 140.0f, -1000.0f, ssr),
                              R(300.0f, 130.0f, -300.0f, ssr), R(1100.0f, 150.0f, -900.0f, ssr),
                              R(100.0f, 110.0f, -1650.0f, ssl), Final(kC, 90.0f, 900.0f, 60.0f)},
                             kC, 90.0f));
    // 6: escort the president's aircraft east to the finish gate.
    routes.push_back(Finish(6, {kS, 90.0f},
                            {Climb(kS, 90.0f, 1300.0f, 60.0f), R(-400.0f, 110.0f, -1300.0f),
                             G(600.0f, 120.0f, -1100.0f), R(1300.0f, 140.0f, -600.0f)},
                            {1900.0f, 150.0f, -200.0f}, 45.0f, OnRunway(kS, 90.0f, 200.0f, 8)));
    // 7: from the coast strip home to the airport.
    routes.push_back(Landing(7, {kC, 270.0f},
                             {Climb(kC, 270.0f, 1100.0f, 60.0f), R(700.0f, 110.0f, -1700.0f),
                              G(-100.0f, 110.0f, -1400.0f), Final(kS, 270.0f, 800.0f, 60.0f)},
                             kS, 270.0f));
    // 8: the long tour: the coast, the east edge, high past downtown, the river and home
    // to the north field.
    routes.push_back(Landing(
        8, {kN, 90.0f},
        {Climb(kN, 90.0f, 1300.0f, 60.0f), R(-300.0f, 120.0f, -1000.0f),
         G(800.0f, 140.0f, -1600.0f), R(2000.0f, 160.0f, -1500.0f), G(2900.0f, 180.0f, -800.0f),
         R(2900.0f, 250.0f, 400.0f), G(2500.0f, 280.0f, 1500.0f), R(1400.0f, 220.0f, 2150.0f),
         R(700.0f, 120.0f, 2650.0f), Final(kF, 270.0f, 800.0f, 60.0f)},
        kF, 270.0f));
    // 9: chase the terrorist round the city and stay close until he is arrested.
    routes.push_back(Finish(
        9, {kN, 90.0f},
        {Climb(kN, 90.0f, 1300.0f, 80.0f), R(-200.0f, 140.0f, -900.0f), R(900.0f, 150.0f, -1500.0f),
         R(2200.0f, 160.0f, -1500.0f), R(2900.0f, 180.0f, -600.0f), R(2900.0f, 220.0f, 600.0f),
         R(2300.0f, 250.0f, 1600.0f), R(1200.0f, 200.0f, 2300.0f), R(0.0f, 150.0f, 2000.0f),
         R(-600.0f, 130.0f, 1200.0f)},
        {-1000.0f, 120.0f, 200.0f}, 200.0f, OnRunway(kN, 90.0f, 300.0f, 4)));
    // 10: low along the river, over the bridges, to the north field.
    routes.push_back(Landing(
        10, {kC, 270.0f},
        {Climb(kC, 270.0f, 1100.0f, 50.0f), River(-1800.0f, 45.0f), River(-1100.0f, 45.0f, true),
         River(-300.0f, 45.0f), River(500.0f, 45.0f, true), River(1300.0f, 45.0f),
         River(2100.0f, 50.0f, true), Final(kF, 270.0f, 800.0f, 55.0f)},
        kF, 270.0f));
    // 11: sharp turns over the western hills, down to the supply strip.
    routes.push_back(Landing(11, {kS, 270.0f},
                             {Climb(kS, 270.0f, 1100.0f, 60.0f), R(-2850.0f, 100.0f, -900.0f, ssr),
                              R(-2600.0f, 160.0f, -100.0f, ssr), R(-1700.0f, 200.0f, -200.0f, ssl),
                              R(-1600.0f, 200.0f, 300.0f, ssl), Final(kU, 0.0f, 800.0f, 70.0f)},
                             kU, 0.0f));
    // 12: a second chase, north over the river and round the hills.
    routes.push_back(Finish(
        12, {kS, 90.0f},
        {Climb(kS, 90.0f, 1300.0f, 80.0f), R(-300.0f, 140.0f, -700.0f), R(200.0f, 160.0f, 500.0f),
         R(0.0f, 180.0f, 1800.0f), R(900.0f, 200.0f, 2800.0f), R(2200.0f, 220.0f, 2200.0f),
         R(2900.0f, 220.0f, 1000.0f), R(2900.0f, 180.0f, -400.0f), R(2000.0f, 150.0f, -1500.0f),
         R(700.0f, 130.0f, -1700.0f)},
        {-300.0f, 110.0f, -1500.0f}, 270.0f, OnRunway(kS, 90.0f, 300.0f, 6)));
    // 13: to the hospital roof, in from the south over the green mall.
    routes.push_back(Landing(13, {kN, 90.0f},
                             {Climb(kN, 90.0f, 1300.0f, 60.0f), R(-600.0f, 100.0f, -700.0f),
                              R(-240.0f, 90.0f, -300.0f), Final(kH, 0.0f, 500.0f, 40.0f)},
                             kH, 0.0f));
    // 14: supplies to the strip in the valley, in from the south past the airport.
    routes.push_back(Landing(14, {kS, 270.0f},
                             {Climb(kS, 270.0f, 1100.0f, 60.0f), R(-2700.0f, 90.0f, -600.0f),
                              G(-2450.0f, 90.0f, -100.0f), Final(kU, 0.0f, 650.0f, 60.0f)},
                             kU, 0.0f));
    // 15: the president's long flight: guard him all the way to the coast.
    routes.push_back(Finish(
        15, {kN, 90.0f},
        {Climb(kN, 90.0f, 1300.0f, 60.0f), R(-400.0f, 120.0f, -300.0f), R(-600.0f, 140.0f, 900.0f),
         R(0.0f, 160.0f, 2000.0f), G(1300.0f, 200.0f, 2400.0f), R(2500.0f, 250.0f, 1600.0f),
         G(2950.0f, 220.0f, 200.0f), R(2600.0f, 160.0f, -1200.0f)},
        {1800.0f, 120.0f, -1700.0f}, 225.0f, OnRunway(kN, 90.0f, 200.0f, 8)));
    // 16-25 follow the intro scenes.
    routes.push_back(Landing(16, {kS, 90.0f},
                             {Climb(kS, 90.0f, 1300.0f, 70.0f), G(-500.0f, 110.0f, -1350.0f),
                              R(150.0f, 100.0f, -1750.0f), Final(kC, 90.0f, 750.0f, 60.0f, true)},
                             kC, 90.0f));
    routes.push_back(Landing(17, {kC, 270.0f},
                             {Climb(kC, 270.0f, 1100.0f, 60.0f), G(600.0f, 100.0f, -1500.0f),
                              R(-300.0f, 100.0f, -1300.0f), Final(kS, 270.0f, 750.0f, 60.0f, true)},
                             kS, 270.0f));
    routes.push_back(Landing(
        18, {kU, 180.0f},
        {Climb(kU, 180.0f, 800.0f, 50.0f), R(-2200.0f, 90.0f, 400.0f), G(-1700.0f, 110.0f, -100.0f),
         R(-700.0f, 100.0f, -300.0f), Final(kH, 0.0f, 500.0f, 40.0f, true)},
        kH, 0.0f));
    routes.push_back(Landing(
        19, {kF, 90.0f},
        {Climb(kF, 90.0f, 1000.0f, 60.0f), G(0.0f, 120.0f, 2000.0f), R(100.0f, 130.0f, 900.0f),
         G(0.0f, 120.0f, -100.0f), Final(kS, 270.0f, 800.0f, 60.0f, true)},
        kS, 270.0f));
    routes.push_back(Landing(20, {kC, 90.0f},
                             {Climb(kC, 90.0f, 1000.0f, 60.0f), G(3000.0f, 120.0f, -1200.0f),
                              R(2800.0f, 200.0f, 0.0f), G(2200.0f, 240.0f, 1200.0f),
                              R(1000.0f, 150.0f, 2100.0f), Final(kF, 270.0f, 800.0f, 60.0f, true)},
                             kF, 270.0f));
    routes.push_back(Landing(
        21, {kN, 90.0f},
        {Climb(kN, 90.0f, 1300.0f, 70.0f), G(-300.0f, 120.0f, -300.0f), R(600.0f, 130.0f, -800.0f),
         G(200.0f, 100.0f, -1600.0f), Final(kC, 90.0f, 750.0f, 60.0f, true)},
        kC, 90.0f));
    routes.push_back(Landing(22, {kS, 90.0f},
                             {Climb(kS, 90.0f, 1300.0f, 70.0f), G(-600.0f, 130.0f, -500.0f),
                              R(-650.0f, 150.0f, 700.0f), G(-200.0f, 150.0f, 1500.0f),
                              R(300.0f, 120.0f, 2100.0f), Final(kF, 270.0f, 800.0f, 60.0f, true)},
                             kF, 270.0f));
    routes.push_back(Landing(23, {kS, 90.0f},
                             {Climb(kS, 90.0f, 1150.0f, 60.0f), G(-700.0f, 90.0f, -1250.0f),
                              R(-250.0f, 100.0f, -1050.0f), R(-150.0f, 90.0f, -700.0f, ssl),
                              Final(kN, 270.0f, 800.0f, 60.0f, true)},
                             kN, 270.0f));
    routes.push_back(Landing(24, {kC, 90.0f},
                             {Climb(kC, 90.0f, 1000.0f, 60.0f), G(2850.0f, 120.0f, -1450.0f),
                              R(2000.0f, 140.0f, -800.0f), G(800.0f, 130.0f, -600.0f),
                              Final(kN, 270.0f, 800.0f, 60.0f, true)},
                             kN, 270.0f));
    routes.push_back(Landing(25, {kU, 180.0f},
                             {Climb(kU, 180.0f, 800.0f, 50.0f), R(-2200.0f, 90.0f, 400.0f),
                              G(-1500.0f, 120.0f, -300.0f), R(-500.0f, 130.0f, -1000.0f),
                              G(200.0f, 110.0f, -1700.0f), Final(kC, 90.0f, 650.0f, 60.0f, true)},
                             kC, 90.0f));
    // 26-35: cargo drops (even levels) and water showers (odd levels) over their zones.
    routes.push_back(Task(26, {kN, 90.0f},
                          {Climb(kN, 90.0f, 1300.0f, 70.0f), R(-300.0f, 120.0f, -200.0f),
                           G(W::RiverX(700.0f), 120.0f, 700.0f)},
                          1250.0f, 1250.0f, 120.0f));
    routes.push_back(Task(27, {kC, 270.0f},
                          {Climb(kC, 270.0f, 1100.0f, 70.0f), G(1000.0f, 120.0f, -1500.0f),
                           R(1300.0f, 140.0f, -1000.0f)},
                          1500.0f, -600.0f, 100.0f));
    routes.push_back(Task(28, {kS, 270.0f},
                          {Climb(kS, 270.0f, 1100.0f, 70.0f), R(-2900.0f, 110.0f, -600.0f),
                           G(-2200.0f, 120.0f, 300.0f)},
                          -2200.0f, 900.0f, 120.0f));
    routes.push_back(Task(29, {kS, 90.0f},
                          {Climb(kS, 90.0f, 1300.0f, 70.0f), G(-300.0f, 110.0f, -1500.0f),
                           R(500.0f, 100.0f, -1900.0f)},
                          1000.0f, W::ShoreZ(1000.0f) + 60.0f, 100.0f));
    routes.push_back(Task(
        30, {kF, 90.0f},
        {Climb(kF, 90.0f, 1000.0f, 70.0f), G(300.0f, 140.0f, 2800.0f), R(1200.0f, 200.0f, 2500.0f)},
        2100.0f, 2300.0f, 120.0f));
    routes.push_back(Task(
        31, {kN, 90.0f},
        {Climb(kN, 90.0f, 1300.0f, 70.0f), R(-700.0f, 120.0f, 0.0f), G(-550.0f, 130.0f, 1200.0f)},
        -300.0f, 1900.0f, 100.0f));
    routes.push_back(Task(32, {kS, 90.0f},
                          {Climb(kS, 90.0f, 1300.0f, 70.0f), G(-300.0f, 110.0f, -1400.0f)}, 600.0f,
                          -1300.0f, 100.0f));
    routes.push_back(Task(33, {kC, 90.0f},
                          {Climb(kC, 90.0f, 1000.0f, 70.0f), G(3000.0f, 130.0f, -1000.0f),
                           R(2950.0f, 160.0f, 100.0f)},
                          2700.0f, 800.0f, 100.0f));
    routes.push_back(Task(34, {kF, 270.0f},
                          {Climb(kF, 270.0f, 1000.0f, 70.0f), G(-2000.0f, 120.0f, 2900.0f, ssl)},
                          -2200.0f, 2200.0f, 120.0f));
    routes.push_back(Task(35, {kS, 90.0f},
                          {Climb(kS, 90.0f, 1300.0f, 70.0f), G(-400.0f, 110.0f, -1400.0f),
                           R(-100.0f, 100.0f, -1800.0f)},
                          300.0f, W::ShoreZ(300.0f) + 100.0f, 100.0f));
    // 36: free flight; the pad on the south runway is open from the start.
    routes.push_back(Landing(36, {kN, 90.0f}, {}, kS, 270.0f));
    return routes;
}

}  // namespace

Vector3 RouteSpec::SpawnPosition(const WorldLayout& world) const {
    return world.End(spawn.runway, spawn.heading).At(spawn.along);
}

RunwayEnd RouteSpec::PadEnd(const WorldLayout& world) const {
    return world.End(padRunway, padHeading);
}

float RouteSpec::PadStart() const { return kPadInset; }

float RouteSpec::PadStop(const WorldLayout& world) const {
    return PadEnd(world).Length() - kPadInset;
}

std::vector<Vector3> RouteSpec::AiWaypoints() const {
    std::vector<Vector3> points;
    for (const RingSpec& ring : rings) points.push_back(ring.position);
    if (target == RouteTarget::EndPoint) points.push_back(endPoint);
    return points;
}

Vector3 RouteSpec::FinishPoint(const WorldLayout& world) const {
    switch (target) {
        case RouteTarget::Pad: {
            RunwayEnd pad = PadEnd(world);
            return pad.At(std::min(pad.Length() * 0.35f, 350.0f));
        }
        case RouteTarget::EndPoint:
            return endPoint;
        case RouteTarget::TaskZone:
            return zoneCentre + Vector3(0.0f, kTaskHeight, 0.0f);
    }
    return SpawnPosition(world);
}

const std::vector<RouteSpec>& AllRoutes() {
    static const std::vector<RouteSpec> routes = MakeRoutes();
    return routes;
}

const RouteSpec* FindRoute(int level) {
    const auto& routes = AllRoutes();
    if (level < 1 || level > static_cast<int>(routes.size())) return nullptr;
    return &routes[static_cast<size_t>(level - 1)];
}

std::string RingName(const RingSpec& ring, int index) {
    if (!ring.name.empty()) return std::string(ring.name);
    return "Ring " + std::to_string(index + 1);
}

}  // namespace bv::scenes
