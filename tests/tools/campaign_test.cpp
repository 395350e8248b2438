#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "mission/game_manager.h"
#include "scenes/build_list.h"
#include "scenes/mission_routes.h"
#include "support/engine_fixture.h"
#include "tools/mission_run.h"

namespace bv::scenes {

using namespace tools;
namespace {

// The autopilot flies each landing mission of the first 25 levels from the runway to a
// stop on its pad, headless, and earns at least one star; the task levels likewise.
class CampaignTest : public test::EngineTest, public ::testing::WithParamInterface<int> {};
class DeterminismTest : public test::EngineTest {};

TEST_P(CampaignTest, AutopilotLandsTheMissionWithAStar) {
    const int level = GetParam();
    engine_->SetBuildList(BuildList());
    MissionOutcome out = FlyMission(*engine_, level, 1);
    std::printf("%s\n", out.Describe(level, 1).c_str());
    ASSERT_TRUE(out.finished) << out.Describe(level, 1);
    EXPECT_TRUE(out.success) << out.Describe(level, 1);
    EXPECT_GE(out.stars, 1);
    EXPECT_GT(out.fuel, 0.0f);
    EXPECT_GE(out.coins, 6100);
}

std::vector<int> LandingLevels() {
    std::vector<int> levels;
    for (int level = 1; level <= 25; ++level) {
        if (FindRoute(level)->target == RouteTarget::Pad) levels.push_back(level);
    }
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Landings, CampaignTest, ::testing::ValuesIn(LandingLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// The cargo and rescue levels: the autopilot flies the route to the task zone and presses
// the task button once the zone reveals it; the box or the water finishes the mission.
std::vector<int> TaskLevels() {
    std::vector<int> levels;
    for (const RouteSpec& route : AllRoutes()) {
        if (route.target == RouteTarget::TaskZone) levels.push_back(route.level);
    }
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Tasks, CampaignTest, ::testing::ValuesIn(TaskLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// Everything the game does is repeatable: the same flight twice, each in a fresh engine,
// ends in the same outcome at the same place, to the bit. Benchmarks, the campaign figures
// and recorded journeys rely on it.
TEST_F(DeterminismTest, TheSameFlightTwiceEndsTheSame) {
    struct Run {
        std::string outcome;
        Vector3 position;
        uint64_t frames = 0;
    };
    auto fly = [&] {
        RestartEngine(DefaultConfig());
        engine_->SetBuildList(BuildList());
        Run run;
        run.outcome = FlyMission(*engine_, 9, 4).Describe(9, 4);
        GameManager* gm = GameManager::Instance.Get();
        if (gm && gm->CurrentPlane) run.position = gm->CurrentPlane->GetTransform().Position();
        run.frames = engine_->Clock().frameCount;
        return run;
    };
    const Run first = fly();
    const Run second = fly();
    EXPECT_NE(first.outcome.find("mission complete"), std::string::npos) << first.outcome;
    EXPECT_EQ(first.outcome, second.outcome);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(std::memcmp(&first.position, &second.position, sizeof(Vector3)), 0)
        << first.position.x << "," << first.position.y << "," << first.position.z << " vs "
        << second.position.x << "," << second.position.y << "," << second.position.z;
}

}  // namespace
}  // namespace bv::scenes
