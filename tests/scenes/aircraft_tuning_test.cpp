/*
 * Flies aircraft templates in a running engine to check what the saved level number does to the
 * flight controller. The level goes into prefs, a plane is created, and the controller must have
 * that level's power, brakes, throttle response and trainer flag after one frame. The other tests
 * watch a delayed particle effect and a mission flown from the runway on the throttle alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "mission/game_manager.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/render/particle_system.h"
#include "platform/storage/prefs.h"
#include "platform/ui/scrollbar.h"
#include "scenes/aircraft_templates.h"
#include "scenes/build_list.h"
#include "state/level_table.h"
#include "state/saved_keys.h"
#include "support/engine_fixture.h"
#include "tools/mission_run.h"

namespace bv::scenes {
namespace {

class AircraftTuning : public test::EngineTest {
protected:
    // Returns a controller that has not run a frame yet, so the caller can still read its untuned
    // values. The plane starts at height 300.
    FlightController& Fly(int level, const Template& aircraft) {
        Prefs::SetInt(keys::kCurrentLevel, level);
        GameObject* plane = GameObject::Instantiate(aircraft, {0.0f, 300.0f, 0.0f}, Quaternion());
        return *plane->GetComponent<FlightController>();
    }
};

TEST_F(AircraftTuning, EveryAircraftGetsTheEngineOfTheLevelAtItsFirstFrame) {
    const FlightTuning stock;
    // Every level, and saves that name none or a bad one (full power, the controller's own
    // brakes and throttle response).
    for (int level = levels::kFirstLevel - 1; level <= levels::kLastLevel + 1; ++level) {
        const levels::LevelRow* row = levels::Find(level);
        const levels::EngineTuning want = row ? row->tuning : levels::EngineTuning{};
        for (const Template& t : {PlayerAircraft(3), AiAircraft(5, {})}) {
            FlightController& fc = Fly(level, t);
            EXPECT_FLOAT_EQ(fc.MaxEnginePower(), stock.maxEnginePower)
                << "tuned before its first frame";
            Frames(1);
            EXPECT_FLOAT_EQ(fc.MaxEnginePower(), want.maxEnginePower) << level;
            // A negative brake or throttle value means the level leaves the controller's stock one
            // in place. Power has no such marker and is compared as it stands.
            EXPECT_FLOAT_EQ(fc.AirBrakesEffect(), want.airBrakesEffect >= 0 ? want.airBrakesEffect
                                                                            : stock.airBrakesEffect)
                << level;
            EXPECT_FLOAT_EQ(fc.ThrottleChangeSpeed(), want.throttleChangeSpeed >= 0
                                                          ? want.throttleChangeSpeed
                                                          : stock.throttleChangeSpeed)
                << level;
            EXPECT_EQ(fc.Trainer(), level == levels::kTutorialLevel) << level;
            GameObject::Destroy(fc.GetGameObject());
        }
    }
    // Two templates fly each level once, so 2 is one line per aircraft on a single level.
    EXPECT_EQ(log_->Count("level_1 in areoplane control"), 2);
}

TEST_F(AircraftTuning, IntroFollowUpLevelsStartTheFirstEffectTwoSecondsIn) {
    for (auto [level, plays] : {std::pair{18, true}, std::pair{24, true}, std::pair{17, false}}) {
        FlightController& fc = Fly(level, PlayerAircraft(0));
        auto* effect = fc.GetGameObject()->Child(0)->GetComponent<ParticleSystem>();
        // Stopped by hand, so an effect found playing later must have been started again.
        effect->Stop();
        Frames(1);
        // 1.9 s and then 0.2 s more bracket the two-second mark. Level 17 is the counterexample:
        // silent at both checks.
        RunSeconds(1.9);
        EXPECT_FALSE(effect->IsPlaying()) << level;
        RunSeconds(0.2);
        EXPECT_EQ(effect->IsPlaying(), plays) << level;
        GameObject::Destroy(fc.GetGameObject());
        Frames(1);
    }
}

// The first level hides the stick and teaches the throttle and yaw: the throttle slider
// alone takes its aircraft off the runway. Every other level still needs the stick.
TEST_F(AircraftTuning, OnTheFirstLevelTheThrottleSliderAloneTakesTheAircraftUp) {
    engine_->SetBuildList(BuildList());
    for (auto [level, leaves] : {std::pair{1, true}, std::pair{2, false}}) {
        SCOPED_TRACE(level);
        tools::StartMission(*engine_, level, 1);
        Frames(2);
        GameManager* gm = GameManager::Instance.Get();
        ASSERT_TRUE(gm && gm->throttle && gm->CurrentPlane);
        gm->throttle->SetValue(1.0f);
        auto* fc = gm->CurrentPlane->GetComponent<FlightController>();
        RunSeconds(12.0);
        if (!leaves) {
            EXPECT_LT(fc->Altitude(), 5.0f);
            continue;
        }
        RunSeconds(8.0);
        EXPECT_TRUE(gm->GetMissionContinue());
        EXPECT_FALSE(fc->Grounded());
        EXPECT_GT(fc->Altitude(), 40.0f);
        // The y of a unit axis is the sine of its angle to the horizon: 0.05 is a nose about 3
        // degrees up, and 0.02 a bank of about 1 degree.
        EXPECT_GT(fc->GetTransform().Forward().y, 0.05f) << "climbing nose up";
        EXPECT_LT(std::fabs(fc->GetTransform().Right().y), 0.02f) << "wings level";
    }
}

}  // namespace
}  // namespace bv::scenes
