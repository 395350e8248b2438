#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "mission/game_manager.h"
#include "scenes/build_list.h"
#include "scenes/mission_routes.h"
#include "state/level_table.h"
#include "support/engine_fixture.h"
#include "tools/mission_run.h"

namespace bv::scenes {

using namespace tools;
namespace {

// The autopilot flies every mission of the campaign, headless, as a player who wants three
// stars would: the landings to a stop on their pads, the races and chases to their finish
// gates, the escorts beside the president, the cargo and rescue tasks over their zones.
class CampaignTest : public test::EngineTest, public ::testing::WithParamInterface<int> {};
class DeterminismTest : public test::EngineTest {};

TEST_P(CampaignTest, AutopilotEarnsThreeStars) {
    const int level = GetParam();
    engine_->SetBuildList(BuildList());
    MissionOutcome out = FlyMission(*engine_, level, 1);
    std::printf("%s\n", out.Describe(level, 1).c_str());
    ASSERT_TRUE(out.finished) << out.Describe(level, 1);
    EXPECT_TRUE(out.success) << out.Describe(level, 1);
    EXPECT_EQ(out.stars, 3) << out.Describe(level, 1);
    EXPECT_GT(out.fuel, 0.0f);
    EXPECT_GE(out.coins, 6100);
}

std::vector<int> Missions() {
    std::vector<int> all;
    for (int level = levels::kFirstLevel; level <= levels::kLastMission; ++level)
        all.push_back(level);
    return all;
}

INSTANTIATE_TEST_SUITE_P(AllMissions, CampaignTest, ::testing::ValuesIn(Missions()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// The president's long flight with the aircraft that lost him at the turns: one pass through
// a ring can count twice on the chain and show the next two rings at once, and an escort that
// took the count at its word cut across to the second while he flew the first. The escort
// flies every ring he does and stays beside him the whole way.
class EscortTest : public test::EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(EscortTest, StaysBesideThePresidentAllTheWay) {
    const int aircraft = GetParam();
    engine_->SetBuildList(BuildList());
    MissionOutcome out = FlyMission(*engine_, 15, aircraft);
    GameManager* gm = GameManager::Instance.Get();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(out.finished && out.success) << out.Describe(15, aircraft);
    EXPECT_LT(gm->MaxDistance, 350.0f) << out.Describe(15, aircraft);
    EXPECT_EQ(out.stars, 3) << out.Describe(15, aircraft);
}

INSTANTIATE_TEST_SUITE_P(Level15, EscortTest, ::testing::Values(4, 5, 7, 9),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Aircraft" + std::to_string(info.param);
                         });

// The extra level: a free flight to its pad, which opens the level chooser.
TEST_F(DeterminismTest, TheExtraLevelLandsAndOpensTheChooser) {
    engine_->SetBuildList(BuildList());
    MissionOutcome out = FlyMission(*engine_, levels::kExtraLevel, 1);
    EXPECT_TRUE(out.finished && out.levelSelect) << out.Describe(levels::kExtraLevel, 1);
}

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
