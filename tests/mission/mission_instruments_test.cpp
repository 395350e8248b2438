/*
 * Runs the controller frame by frame and compares the gauges with the fuel budget, the aircraft's
 * own readings and the distance to a chased target. Fuel is driven by a repeating timer, so those
 * tests step in whole tick periods. The markers and the pursuit are updated per frame and are
 * tested by moving objects and running a few frames. Expected values come from the live altitude
 * and speed where the simulation may shift them.
 */
#include <gtest/gtest.h>

#include "mission/mission_fixture.h"
#include "mission/mission_format.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bv::test {
namespace {

class Instruments : public MissionTest {
protected:
    /// A target to chase, set up as the computer-flown aircraft of the pursuit levels does.
    GameObject& Chase(GameManager& gm) {
        // Call this after StartLevel, as it switches on the tracking of a controller that already
        // runs. The range of 1000 is the limit that the out-of-range test crosses.
        GameObject& target = Tagged("Terrorist", "Untagged");
        gm.Opponent = &target;
        gm.Range = 1000.0f;
        gm.StartCalculatingDistance = true;
        gm.DistanceText->SetActive(true);
        return target;
    }
};

constexpr float kTick = GameManager::kFuelTickPeriod;
constexpr const char* kOutOfFuel = "Hurry up Captain. You are out of fuel.";

TEST_F(Instruments, FuelEmptiesWithTheBudgetWarnsOnceAndThenKillsTheEngine) {
    GameManager& gm = StartLevel(2);  // 150 ticks
    Image& gauge = *gm.fill_Image;
    EXPECT_FLOAT_EQ(gm.GetValueToMinus(), 1.0f / 150.0f);
    // The extra 0.01 s puts the test just past a tick, so each later step of one period takes in
    // exactly one tick instead of landing on its edge.
    RunSeconds(kTick + 0.01);
    EXPECT_EQ(gm.GetLevelTime(), 149);
    EXPECT_NEAR(gauge.FillAmount(), 149.0f / 150.0f, 1e-5f);
    // 149 / 150 is 99.33 percent, shown rounded as 99.
    EXPECT_EQ(gm.FuelConter->GetText(), "99");

    // A fifth of the budget left is a gauge at 0.2 exactly: tick 120 warns, 119 does not.
    while (gm.GetLevelTime() > 31) RunSeconds(kTick);
    // With 31 ticks left the gauge stands at 31 / 150, about 0.207, so the warning must still be
    // absent; the next tick brings 30 / 150 = 0.2.
    EXPECT_GT(gauge.FillAmount(), 0.2f);
    EXPECT_NE(Banner(), kOutOfFuel);
    RunSeconds(kTick);
    EXPECT_EQ(gm.GetLevelTime(), 30);
    EXPECT_FLOAT_EQ(gauge.FillAmount(), 0.2f);
    EXPECT_EQ(Banner(), kOutOfFuel);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(gauge.GetColor(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(gm.FuelConter->GetColor(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    // Longer than the five seconds a message stays up, so the banner is gone before the check for
    // a repeat begins.
    RunSeconds(6.0);
    EXPECT_FALSE(BannerShown());
    // Four more ticks keep the gauge below 0.2, where a warning without a memory of having been
    // given would show again.
    RunSeconds(4 * kTick);
    EXPECT_FALSE(BannerShown()) << "the warning came again";

    while (gm.GetLevelTime() > 0) RunSeconds(kTick);
    // Empty with the budget, not a hair above it.
    EXPECT_EQ(gauge.FillAmount(), 0.0f);
    EXPECT_EQ(gm.FuelConter->GetText(), "00");
    // Reaching zero does not stop the engine. The tick after it does, and that same tick ends the
    // timer.
    EXPECT_FALSE(Flight().Immobilized());
    RunSeconds(kTick);
    EXPECT_TRUE(Flight().Immobilized());
    EXPECT_FLOAT_EQ(gauge.FillAmount(), 0.0f);
    EXPECT_FALSE(gm.IsInvoking(&GameManager::Timer_Start));
    // Out of fuel is not a failure by itself.
    EXPECT_TRUE(gm.GetMissionContinue());
}

TEST_F(Instruments, LevelsWithoutABudgetFlyOnAFullGauge) {
    // Level 24 has no fuel budget, so the timer is not started and ten periods leave the gauge
    // untouched.
    GameManager& gm = StartLevel(24);
    RunSeconds(10 * kTick);
    EXPECT_FLOAT_EQ(gm.fill_Image->FillAmount(), 1.0f);
    EXPECT_FALSE(Flight().Immobilized());
    EXPECT_FALSE(gm.IsInvoking(&GameManager::Timer_Start));
}

TEST_F(Instruments, NoFuelTickWhileAPanelIsUp) {
    GameManager& gm = StartLevel(3);
    gm.MC_Panel->SetActive(true);
    RunSeconds(3 * kTick);
    // 170 is the full budget of level 3: three periods went by without taking a tick.
    EXPECT_EQ(gm.GetLevelTime(), 170);
    EXPECT_FLOAT_EQ(gm.fill_Image->FillAmount(), 1.0f);
}

TEST_F(Instruments, ReadoutsFollowTheAircraftAndMarkersHoldOutsideTheirRange) {
    // Set before StartLevel because the mission template reads the spawn point while the level is
    // being built.
    spawn_ = {0.0f, 290.0f, 0.0f};
    GameManager& gm = StartLevel(21);
    // The engine is cut first so that thrust does not pull the speed away from the value set next.
    Flight().Immobilize();
    Body().SetVelocity(Plane().GetTransform().Forward() * 100.0f);
    Frames(1);
    // The frame may have moved the aircraft a little, so the tight checks below use these
    // readings, not 290 and 100. At exactly those values the altitude marker would be at -70, the
    // speed marker at 5 and the speed text at 200.
    float altitude = Flight().Altitude();
    float speed = Flight().ForwardSpeed();
    EXPECT_NEAR(altitude, 290.0f, 5.0f);
    EXPECT_NEAR(speed, 100.0f, 1.0f);
    EXPECT_NEAR(gm.AltiTag->GetTransform().LocalPosition().y, altitude / 2.9f - 170.0f, 1e-3f);
    EXPECT_NEAR(gm.AltiTudeFillImg->FillAmount(), altitude / 1000.0f, 1e-5f);
    EXPECT_NEAR(gm.SpeedTag->GetTransform().LocalPosition().y, speed * 1.75f - 170.0f, 1e-3f);
    EXPECT_EQ(gm.SpeedText->GetText(), mission::FormatWhole(speed * 2.0f));

    // Backwards and too high: the numbers go on, marker and bars stay.
    Vector3 speedMarker = gm.SpeedTag->GetTransform().LocalPosition();
    Vector3 altitudeMarker = gm.AltiTag->GetTransform().LocalPosition();
    // 1500 is above the altitude bar's range and a speed of -20 is below the speed bar's, so
    // neither gets a new position.
    Plane().GetTransform().SetPosition({0.0f, 1500.0f, 0.0f});
    Body().SetVelocity(Plane().GetTransform().Forward() * -20.0f);
    Frames(2);
    EXPECT_EQ(gm.Altitude->GetText(), mission::FormatWhole(Flight().Altitude()));
    EXPECT_EQ(gm.SpeedText->GetText().front(), '-');
    EXPECT_EQ(gm.SpeedTag->GetTransform().LocalPosition(), speedMarker);
    EXPECT_EQ(gm.AltiTag->GetTransform().LocalPosition(), altitudeMarker);
}

TEST_F(Instruments, PursuitDrainsTheTargetsHealthOnlyWhenCloseAndCompletesAtZero) {
    GameManager& gm = StartLevel(9);
    GameObject& target = Chase(gm);
    Image& health = *gm.HealthBar->Child(0)->GetComponent<Image>();
    Vector3 at = Plane().GetTransform().Position();

    // 250 is inside the tracking range but too far to do damage, so the distance is shown and the
    // health stays full.
    target.GetTransform().SetPosition(at + Vector3{250.0f, 0.0f, 0.0f});
    Frames(10);
    EXPECT_FLOAT_EQ(health.FillAmount(), 1.0f);
    EXPECT_EQ(gm.DistanceText->Child(1)->GetComponent<Text>()->GetText(), "250");

    target.GetTransform().SetPosition(at + Vector3{150.0f, 0.0f, 0.0f});
    Frames(10);
    // Close by, each frame takes 0.0002: ten frames leave 0.998, which the text still rounds to
    // 100.
    EXPECT_NEAR(health.FillAmount(), 1.0f - 10 * 0.0002f, 1e-5f);
    EXPECT_EQ(gm.HealthBar->Child(1)->GetComponent<Text>()->GetText(), "100");
    // The largest gap is kept after the target comes closer; it feeds the star rating of some
    // levels.
    EXPECT_FLOAT_EQ(gm.MaxDistance, 250.0f);

    // One frame leaves about 0.0001 and the mission goes on; the second uses that up and completes
    // it.
    health.SetFillAmount(0.0003f);
    Frames(1);
    EXPECT_TRUE(gm.GetMissionContinue());
    Frames(1);
    EXPECT_FALSE(gm.GetMissionContinue());
    EXPECT_FALSE(gm.StartCalculatingDistance);
}

TEST_F(Instruments, TrackingStopsForGoodBeyondRange) {
    GameManager& gm = StartLevel(12);
    GameObject& target = Chase(gm);
    Vector3 at = Plane().GetTransform().Position();
    target.GetTransform().SetPosition(at + Vector3{0.0f, 0.0f, 1200.0f});
    Frames(1);
    EXPECT_FALSE(gm.StartCalculatingDistance);
    EXPECT_FALSE(Shown(gm.DistanceText));
    // Back at 50 the target would lose health if tracking had resumed, so a full bar shows that
    // leaving the range is final.
    target.GetTransform().SetPosition(at + Vector3{0.0f, 0.0f, 50.0f});
    Frames(10);
    EXPECT_FLOAT_EQ(gm.HealthBar->Child(0)->GetComponent<Image>()->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(gm.MaxDistance, 1200.0f);
}

}  // namespace
}  // namespace bv::test
