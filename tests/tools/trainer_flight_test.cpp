#include <gtest/gtest.h>

#include <cstdio>

#include "mission/game_manager.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/aircraft/pilot_input.h"
#include "platform/input/input.h"
#include "platform/time/time.h"
#include "scenes/build_list.h"
#include "support/engine_fixture.h"
#include "tools/mission_run.h"

namespace bv::tools {
namespace {

class TrainerFlightTest : public test::EngineTest {};

// The first level as its tutorial teaches it, with the stick hidden: the autopilot on the
// throttle slider, yaw and the brake takes off, flies the rings, lands on the pad and stops,
// and the success panel comes up. Neither stick axis is touched at any frame.
TEST_F(TrainerFlightTest, LevelOneIsFlownToTheSuccessPanelOnItsOwnControls) {
    engine_->SetBuildList(scenes::BuildList());
    AutopilotEveryMission(true, AutopilotInputs::Trainer);
    StartMission(*engine_, 1, 1);
    Frames(1);
    AutopilotEveryMission(false);
    auto* pilot = GameObject::FindObjectOfType<Autopilot>();
    ASSERT_NE(pilot, nullptr);
    int stickFrames = 0;
    float highest = 0.0f;
    MissionOutcome out;
    const double end = Time::GameTime() + 300.0;
    while (Time::GameTime() < end && !out.finished) {
        Frames(1);
        GameManager* gm = GameManager::Instance.Get();
        auto* fc =
            gm && gm->CurrentPlane ? gm->CurrentPlane->GetComponent<FlightController>() : nullptr;
        ASSERT_NE(fc, nullptr);
        if (Input::GetAxis(PilotInput::kRollAxis) != 0.0f ||
            Input::GetAxis(PilotInput::kPitchAxis) != 0.0f || fc->Inputs().roll != 0.0f ||
            fc->Inputs().pitch != 0.0f) {
            ++stickFrames;
        }
        highest = std::max(highest, fc->Altitude());
        out = pilot->Outcome();
    }
    std::printf("%s\n", out.Describe(1, 1).c_str());
    EXPECT_EQ(stickFrames, 0);
    ASSERT_TRUE(out.finished) << out.Describe(1, 1);
    EXPECT_TRUE(out.success) << out.Describe(1, 1);
    EXPECT_TRUE(GameManager::Instance->MC_Panel->ActiveSelf());
    EXPECT_EQ(out.stars, 3);
    // It really flew the rings: the last one before the pad is 80 m up.
    EXPECT_GT(highest, 60.0f);
}

}  // namespace
}  // namespace bv::tools
