/*
 * Tests a planned route against the world and the aircraft's performance without flying it, and
 * lists the faults as text. Check first makes sure that the runways exist, since later tests look
 * them up. Legs then cuts the route into straight lines from lift-off to the target, and these
 * feed the slope, collision and turn tests. Their summed length goes into the report, from which
 * CheckTime estimates the flight. Faults pile up in the one report, so a single run can show
 * several.
 */
#include "tools/route_checker.h"
#include "mission/mission_names.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bv::tools {

using namespace scenes;
namespace {

constexpr float kSampleStep = 5.0f;
/// The legs that leave and meet a runway fly close to the ground by nature.
constexpr float kRunwayLegClearance = 4.0f;
/// Height above the paving at which the lift-off and landing legs start and end.
constexpr float kRunwayLegHeight = 10.0f;
/// Time from pressing a task button to the success event.
constexpr float kTaskSeconds = 3.0f;

// Zero points along +z and 90 along +x, so headings grow clockwise seen from above. They jump at
// 180, so compare two of them through DeltaAngle and not by subtraction.
float Heading(Vector3 from, Vector3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * kRad2Deg;
}

float Horizontal(Vector3 a, Vector3 b) { return Vector2(b.x - a.x, b.z - a.z).Magnitude(); }

// The arguments pass through C varargs, so a string_view goes in as an int length and a pointer
// for %.*s. Text beyond 255 characters is cut off.
std::string Format(const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

}  // namespace

RouteReport RouteChecker::Check(const RouteSpec& route) const {
    RouteReport report;
    report.level = route.level;
    // Needs nothing from the world, so ring faults are reported even when a missing runway ends
    // the check early.
    CheckChain(route, report);
    // CheckSpawn and Legs both ask the world for an end of this runway, so nothing after this can
    // run without it. Length and time then stay unset in the report.
    if (!world_.FindRunway(route.spawn.runway)) {
        report.faults.push_back(Format("spawn runway '%.*s' does not exist",
                                       static_cast<int>(route.spawn.runway.size()),
                                       route.spawn.runway.data()));
        return report;
    }
    if (route.target == RouteTarget::Pad && !world_.FindRunway(route.padRunway)) {
        report.faults.push_back(Format("pad runway '%.*s' does not exist",
                                       static_cast<int>(route.padRunway.size()),
                                       route.padRunway.data()));
        return report;
    }
    CheckSpawn(route, report);
    // CheckPad reads the last ring, so it must not be called for a route without rings.
    if (route.target == RouteTarget::Pad && !route.rings.empty()) CheckPad(route, report);
    std::vector<Leg> legs = Legs(route);
    CheckLegs(route, legs, report);
    CheckTurns(route, legs, report);
    // Climbs count too, as this is the length in space. The take-off run is not in it; CheckTime
    // adds takeoffSeconds for that.
    for (const Leg& leg : legs) report.length += (leg.to - leg.from).Magnitude();
    CheckTime(route, report);
    return report;
}

void RouteChecker::CheckChain(const RouteSpec& route, RouteReport& report) const {
    if (route.rings.empty()) {
        // Only a free flight to an open pad may go without rings.
        if (route.target != RouteTarget::Pad) report.faults.push_back("the route has no rings");
        return;
    }
    for (size_t i = 0; i < route.rings.size(); ++i) {
        std::string_view n = route.rings[i].name;
        if (!n.empty() && n != mission::kSharpRight && n != mission::kSharpLeft) {
            report.faults.push_back(
                Format("ring %zu has the name '%.*s'; only the target is \"Last\"", i + 1,
                       static_cast<int>(n.size()), n.data()));
        }
        if (route.rings[i].position.y > 900.0f) {
            report.faults.push_back(Format("ring %zu flies above the altimeter's range", i + 1));
        }
    }
}

void RouteChecker::CheckSpawn(const RouteSpec& route, RouteReport& report) const {
    RunwayEnd start = world_.End(route.spawn.runway, route.spawn.heading);
    float ahead = start.Length() - route.spawn.along;
    // The 150 m is a reserve beyond the take-off run. With a takeoffDistance of 400, a 600 m
    // runway allows along up to 50, which leaves exactly 550.
    if (route.spawn.along < 0.0f || ahead < envelope_.takeoffDistance + 150.0f) {
        report.faults.push_back(Format("only %.0f m of runway ahead of the spawn point", ahead));
    }
    // A pad at the end of a chain stays hidden until the last ring; only an open pad can
    // end the mission as the aircraft is created.
    if (route.target != RouteTarget::Pad || !route.rings.empty()) return;
    RunwayEnd pad = route.PadEnd(world_);
    // The offset from the threshold is split into a part along the pad and a part across it, so
    // the test works for a runway at any heading.
    Vector3 rel = route.SpawnPosition(world_) - pad.Threshold();
    float along = Vector3::Dot(rel, pad.Direction());
    float side = std::fabs(Vector3::Dot(rel, Vector3::Cross(Vector3::Up(), pad.Direction())));
    // All four conditions must hold for a fault. On a pad 30 m wide, 15 m to the side still counts
    // as on it and 16 m does not.
    if (along >= route.PadStart() && along <= route.PadStop(world_) &&
        side <= pad.runway->width * 0.5f && std::fabs(rel.y) < 10.0f) {
        report.faults.push_back(
            "the spawn point lies on the target pad: the mission would end at once");
    }
}

void RouteChecker::CheckPad(const RouteSpec& route, RouteReport& report) const {
    RunwayEnd pad = route.PadEnd(world_);
    Vector3 last = route.rings.back().position;
    Vector3 threshold = pad.Threshold();
    float distance = Horizontal(last, threshold);
    // DeltaAngle takes the short way round: headings of 350 and 10 are 20 degrees apart, not 340.
    float off = std::fabs(mathf::DeltaAngle(pad.heading, Heading(last, threshold)));
    if (distance < 250.0f || distance > 1500.0f) {
        report.faults.push_back(Format(
            "the final ring is %.0f m from the threshold (250-1500 lines up a landing)", distance));
    }
    if (off > kLineUpDegrees) {
        report.faults.push_back(
            Format("the final ring is %.0f degrees off the runway's line", off));
    }
    // A ring 87 m above the threshold and 1000 m away gives about 5 degrees. A ring below the
    // threshold gives a negative angle, which is refused as well.
    float glide = std::atan2(last.y - threshold.y, distance) * kRad2Deg;
    if (glide < 0.0f || glide > kMaxGlideDegrees) {
        report.faults.push_back(Format("the final approach descends at %.1f degrees", glide));
    }
}

// Leg i ends at ring i and leg i + 1 leaves it, with one more leg to the target: three rings make
// four legs. CheckLegs and CheckTurns index by this, so keep the order. Without rings there is a
// single leg from lift-off to the target.
std::vector<RouteChecker::Leg> RouteChecker::Legs(const RouteSpec& route) const {
    RunwayEnd start = world_.End(route.spawn.runway, route.spawn.heading);
    Vector3 liftoff = start.At(route.spawn.along + envelope_.takeoffDistance) +
                      Vector3(0.0f, kRunwayLegHeight, 0.0f);
    std::vector<Leg> legs;
    Vector3 at = liftoff;
    for (size_t i = 0; i < route.rings.size(); ++i) {
        legs.push_back({at, route.rings[i].position, i == 0 ? kRunwayLegClearance : kClearance});
        at = route.rings[i].position;
    }
    switch (route.target) {
        case RouteTarget::Pad:
            legs.push_back(
                {at, route.PadEnd(world_).Threshold() + Vector3(0.0f, kRunwayLegHeight, 0.0f),
                 kRunwayLegClearance});
            break;
        case RouteTarget::EndPoint:
            legs.push_back({at, route.endPoint, kClearance});
            break;
        case RouteTarget::TaskZone:
            legs.push_back({at, route.FinishPoint(world_), kClearance});
            break;
    }
    return legs;
}

void RouteChecker::CheckLegs(const RouteSpec& route, const std::vector<Leg>& legs,
                             RouteReport& report) const {
    for (size_t i = 0; i < legs.size(); ++i) {
        const Leg& leg = legs[i];
        float run = Horizontal(leg.from, leg.to);
        float length = (leg.to - leg.from).Magnitude();
        // Leaves out the leg from lift-off and the one to the target. With three rings only legs 2
        // and 3 are tested.
        if (run < 150.0f && i > 0 && i < route.rings.size()) {
            report.faults.push_back(Format("leg %zu is only %.0f m long", i + 1, run));
        }
        bool landingLeg = route.target == RouteTarget::Pad && i + 1 == legs.size();
        // A slope is height over ground distance, so the glide angle goes through tan to be
        // comparable with maxGradient.
        float steep = landingLeg ? std::tan(kMaxGlideDegrees * kDeg2Rad) : envelope_.maxGradient;
        // The first test guards the division. The small slack keeps a leg planned exactly at the
        // limit from failing through rounding.
        if (run > 0.0f && std::fabs(leg.to.y - leg.from.y) / run > steep + 1e-3f) {
            report.faults.push_back(
                Format("leg %zu climbs or dives too steeply (%.0f m over %.0f m)", i + 1,
                       leg.to.y - leg.from.y, run));
        }
        // Rounds down, so a 52 m leg gets 10 steps of 5.2 m. The minimum of one avoids dividing by
        // zero and still probes both ends of a very short leg.
        int steps = std::max(1, static_cast<int>(length / kSampleStep));
        for (int s = 0; s <= steps; ++s) {
            Vector3 p =
                Vector3::Lerp(leg.from, leg.to, static_cast<float>(s) / static_cast<float>(steps));
            if (world_.Blocked(p, leg.margin)) {
                report.faults.push_back(
                    Format("leg %zu runs into something solid at (%.0f, %.0f, %.0f)", i + 1, p.x,
                           p.y, p.z));
                // One fault per leg is enough; a wide obstacle would otherwise add a line for each
                // sample inside it.
                break;
            }
        }
    }
}

void RouteChecker::CheckTurns(const RouteSpec& route, const std::vector<Leg>& legs,
                              RouteReport& report) const {
    // Speed over turn rate is the radius of a steady turn, which holds with the rate in radians
    // per second: 50 m/s at 0.25 gives 200 m.
    const float radius = envelope_.cruiseSpeed / envelope_.turnRate;
    for (size_t i = 0; i + 1 < legs.size() && i < route.rings.size(); ++i) {
        const Leg& in = legs[i];
        const Leg& out = legs[i + 1];
        // Positive is a right turn, since headings grow clockwise: from 350 to 20 is +30.
        float turn = mathf::DeltaAngle(Heading(in.from, in.to), Heading(out.from, out.to));
        float sharp = std::fabs(turn);
        std::string_view name = route.rings[i].name;
        bool right = turn > 0.0f;
        // A named ring must turn the way it says, and by enough to deserve it. The test for
        // unnamed rings uses its own threshold, so an angle between the two may go with or without
        // a warning.
        if (name == mission::kSharpRight && (!right || sharp < kWarnAtLeastDegrees)) {
            report.faults.push_back(
                Format("ring %zu warns of a sharp right turn but turns %.0f degrees", i + 1, turn));
        }
        if (name == mission::kSharpLeft && (right || sharp < kWarnAtLeastDegrees)) {
            report.faults.push_back(
                Format("ring %zu warns of a sharp left turn but turns %.0f degrees", i + 1, turn));
        }
        if (sharp >= kMustWarnDegrees && name != mission::kSharpRight &&
            name != mission::kSharpLeft) {
            report.faults.push_back(
                Format("ring %zu turns %.0f degrees without a warning", i + 1, turn));
        }
        // Distance before the ring at which an arc touching both legs must begin: radius times the
        // tangent of half the turn. At 90 degrees that equals the radius. The cap at 160 keeps the
        // tangent from running off towards infinity near a full reversal.
        float lead = radius * std::tan(std::min(sharp, 160.0f) * 0.5f * kDeg2Rad);
        // The arc takes the same length from both legs, so the shorter one decides. A 90 degree
        // turn of radius 200 between legs of 300 and 180 m is a fault.
        float room = std::min(Horizontal(in.from, in.to), Horizontal(out.from, out.to));
        if (lead > room) {
            report.faults.push_back(Format(
                "ring %zu turns %.0f degrees with only %.0f m to do it in", i + 1, turn, room));
        }
    }
}

void RouteChecker::CheckTime(const RouteSpec& route, RouteReport& report) const {
    float t = envelope_.takeoffSeconds + report.length / envelope_.cruiseSpeed + kPanelDelaySeconds;
    if (route.target == RouteTarget::Pad) t += envelope_.landingSeconds;
    if (route.target == RouteTarget::TaskZone) t += kTaskSeconds;
    // Stored before the limits are looked at, so the estimate is there even when neither applies.
    report.estimatedSeconds = t;
    // A band of zero or less switches this test off; the fuel test below follows the same rule.
    if (limits_.band200 > 0.0f && t > limits_.band200) {
        report.faults.push_back(Format(
            "a good pilot needs %.0f s, beyond the 200-coin band (%.0f s)", t, limits_.band200));
    }
    // Only the fuel outside the reserve may be planned for: with a reserve of 0.2, 100 s of fuel
    // allow a flight of 80 s.
    if (limits_.fuelSeconds > 0.0f && t > limits_.fuelSeconds * (1.0f - kFuelReserve)) {
        report.faults.push_back(
            Format("a good pilot needs %.0f s of %.0f s of fuel, leaving under a fifth", t,
                   limits_.fuelSeconds));
    }
}

}  // namespace bv::tools
