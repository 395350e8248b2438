/*
 * Checks the mission routes against the level table, then has the route checker judge each one
 * under limits worked out from the mission's own rules. LimitsOf and EnvelopeFor turn a level
 * number into the fuel, time band and aircraft performance the checker needs, and a failing route
 * prints the faults it reports. The second suite tests the checker itself: it spoils copies of one
 * good route, one mistake at a time, and looks for the matching fault.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "mission/game_manager.h"
#include "mission/mission_levels.h"
#include "mission/mission_names.h"
#include "scenes/mission_routes.h"
#include "scenes/world_layout.h"
#include "state/level_table.h"
#include "tools/route_checker.h"

namespace bv::scenes {

using namespace tools;
namespace {

/// The level's limits as the mission controller applies them: its fuel budget in seconds
/// (ticks of the fuel timer) and the longest time that still pays the 200-coin bonus.
LevelLimits LimitsOf(int level) {
    LevelLimits limits;
    if (const levels::LevelRow* row = levels::Find(level)) {
        limits.fuelSeconds = static_cast<float>(row->fuelTicks) * GameManager::kFuelTickPeriod;
    }
    // Steps through time by quarter seconds and keeps the last one that still pays 200, so a band
    // ending at 100.1 s gives 100.0. Stopping at the first lower bonus relies on the bonus not
    // rising again with time. If even t = 0 pays less, band200 keeps its default.
    for (float t = 0.0f; t < 1000.0f; t += 0.25f) {
        auto bonus = mission::TimeBonus(level, t);
        if (!bonus || *bonus < 200) break;
        limits.band200 = t;
    }
    return limits;
}

FlightEnvelope EnvelopeFor(int level) {
    FlightEnvelope e;
    const float power = levels::Find(level)->tuning.maxEnginePower;
    if (power < 20.0f) {  // the tutorial's trainer engine
        e.cruiseSpeed = 55.0f;
        e.takeoffSeconds = 12.0f;
        e.takeoffDistance = 450.0f;
    } else if (power < levels::EngineTuning{}.maxEnginePower) {
        e.cruiseSpeed = 70.0f;
    }
    return e;
}

TEST(MissionRoutesTest, EveryLevelHasARouteInOrder) {
    ASSERT_EQ(AllRoutes().size(), 36u);
    for (int level = 1; level <= 36; ++level) {
        const RouteSpec* r = FindRoute(level);
        ASSERT_NE(r, nullptr) << level;
        EXPECT_EQ(r->level, level);
    }
    EXPECT_EQ(FindRoute(0), nullptr);
    EXPECT_EQ(FindRoute(37), nullptr);
}

TEST(MissionRoutesTest, TargetsMatchTheLevelKinds) {
    using levels::Kind;
    for (const RouteSpec& r : AllRoutes()) {
        const Kind kind = levels::Find(r.level)->kind;
        // These three kinds have an opponent and finish at an end point, so the same flag decides
        // both the expected target and whether the route must hold an opponent.
        const bool raced = kind == Kind::Race || kind == Kind::Escort || kind == Kind::Chase;
        RouteTarget want = raced                  ? RouteTarget::EndPoint
                           : levels::IsTask(kind) ? RouteTarget::TaskZone
                                                  : RouteTarget::Pad;
        EXPECT_EQ(r.target, want) << "level " << r.level;
        EXPECT_EQ(r.opponent.has_value(), raced) << "level " << r.level;
        const TaskKind task = kind == Kind::Cargo    ? TaskKind::Cargo
                              : kind == Kind::Rescue ? TaskKind::Rescue
                                                     : TaskKind::None;
        EXPECT_EQ(r.task, task) << "level " << r.level;
    }
    EXPECT_TRUE(FindRoute(36)->rings.empty());
}

TEST(MissionRoutesTest, SharpTurnLevelsWarnOfTheirTurns) {
    for (int level : {5, 11}) {
        int warnings = 0;
        // A ring with a name counts as a warning; the negated test adds 1 for it and 0 for a
        // nameless ring.
        for (const RingSpec& ring : FindRoute(level)->rings) warnings += !ring.name.empty();
        EXPECT_GE(warnings, 3) << "level " << level;
    }
}

TEST(MissionRoutesTest, EveryRouteIsFlyableWithinItsFuelAndTimeBand) {
    const WorldLayout& world = WorldLayout::City();
    for (const RouteSpec& r : AllRoutes()) {
        LevelLimits limits = LimitsOf(r.level);
        // Level 36 is left out of the bonus check, but its route is still flown below.
        if (r.level <= 35) {
            EXPECT_GT(limits.band200, 0.0f) << r.level;
        }
        RouteReport report = RouteChecker(world, EnvelopeFor(r.level), limits).Check(r);
        std::string faults;
        for (const std::string& f : report.faults) faults += "\n  " + f;
        EXPECT_TRUE(report.Ok()) << "level " << r.level << " (" << report.length << " m, "
                                 << report.estimatedSeconds << " s):" << faults;
    }
}

}  // namespace
}  // namespace bv::scenes

namespace bv::scenes {
namespace {

// A small route the checker must fault in each of the ways a designer gets it wrong.
TEST(RouteCheckerTest, FaultsTheMistakesOfAFlawedRoute) {
    const WorldLayout& world = WorldLayout::City();
    // The tallest downtown tower, to fly a ring into.
    const Building* tower = &world.Buildings().front();
    for (const Building& b : world.Buildings()) {
        if (b.Top() > tower->Top()) tower = &b;
    }
    const Box& base = tower->parts[0];
    RouteSpec good = *FindRoute(7);
    LevelLimits limits{300.0f, 0.0f, 0.0f, 200.0f};

    struct Case {
        const char* what;
        // Changes its own copy of the route or the limits, so one case's mistake never reaches the
        // next.
        std::function<void(RouteSpec&, LevelLimits&)> spoil;
        const char* fault;
    };
    const Case cases[] = {
        {"ring inside a tower",
         [&](RouteSpec& r, LevelLimits&) {
             r.rings[1].position = {base.center.x, base.center.y, base.center.z};
         },
         "runs into something solid"},
        {"hairpin without a warning",
         [](RouteSpec& r, LevelLimits&) {
             // Goes in as the third ring, which bends the path sharply; the empty name is what
             // leaves the turn unannounced.
             r.rings.insert(r.rings.begin() + 2, RingSpec{{1400.0f, 110.0f, -1500.0f}, {}, false});
         },
         "without a warning"},
        {"right-turn warning on a left turn",
         [](RouteSpec& r, LevelLimits&) { r.rings[1].name = mission::kSharpRight; },
         "sharp right turn"},
        {"final ring off the runway's line",
         [](RouteSpec& r, LevelLimits&) { r.rings.back().position.z += 400.0f; },
         "off the runway's line"},
        {"too slow for the 200-coin band", [](RouteSpec&, LevelLimits& l) { l.band200 = 40.0f; },
         "beyond the 200-coin band"},
        {"fuel too short", [](RouteSpec&, LevelLimits& l) { l.fuelSeconds = 60.0f; }, "of fuel"},
        {"ring named like the target",
         [](RouteSpec& r, LevelLimits&) { r.rings[0].name = mission::kLastMember; },
         "only the target"},
    };
    // The unspoiled route must pass under the same limits, or a fault found below could not be put
    // down to the case's change.
    EXPECT_TRUE(RouteChecker(world, {}, limits).Check(good).Ok());
    for (const Case& c : cases) {
        RouteSpec r = good;
        LevelLimits l = limits;
        c.spoil(r, l);
        RouteReport report = RouteChecker(world, {}, l).Check(r);
        bool found = false;
        // One fault containing the phrase is enough, because a single mistake may bring others
        // with it.
        for (const std::string& f : report.faults)
            found = found || f.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << c.what;
    }
}

}  // namespace
}  // namespace bv::scenes
