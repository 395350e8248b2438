/*
 * Missions are played on a simulated clock, ended in different ways, and checked for panels,
 * coins, unlocks, stars and ad events. A test starts a level, ends it through the game manager or
 * by handing contacts and triggers to the plane, then runs time to just before and just after the
 * expected moment. Success shows its panel two seconds after completion, a crash four seconds
 * after the hit, water six seconds after the splash. The first ending wins, so several tests pile
 * on later events and check that the totals don't move. Saved values outlive a level, so tables
 * that need a known start call Fresh() before seeding them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mission/mission_fixture.h"
#include "mission/mission_names.h"
#include "mission/park_plane.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/aircraft/pilot_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/rigs/chase_camera.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/saved_keys.h"

namespace bv::test {
namespace {

using Outcome = MissionTest;

/// Degrees of turn between two orientations.
float AngleBetween(Quaternion a, Quaternion b) {
    // A quaternion and its negative are the same orientation, hence the absolute value. Rounding
    // can push the dot product slightly above 1, where acos would return NaN, so it is capped. The
    // dot product is the cosine of half the angle, which is why the result is doubled before the
    // change to degrees.
    float d = std::min(std::fabs(Quaternion::Dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * 57.29578f;
}

// Reads the canvas's enabled flag on the map's second child, not whether the object is active, so
// a map hidden by disabling its canvas counts as hidden.
bool MapShown(GameManager& gm) { return gm.MiniMap->Child(1)->GetComponent<Canvas>()->Enabled(); }

TEST_F(Outcome, SuccessFreezesAtOnceAndPaysTwoSecondsLaterWithTheClockStillRunning) {
    Prefs::SetInt(keys::kCoins, 100);
    GameManager& gm = StartLevel(1);
    // 22.9 s of flight plus the 2 s delay gives 24.9 s, just inside the 25 s band that pays 600.
    RunSeconds(22.9);
    gm.Mission_Complete();
    EXPECT_FALSE(gm.GetMissionContinue());
    EXPECT_TRUE(Flight().Immobilized());
    EXPECT_FALSE(gm.MainCamera->GetComponent<ChaseCamera>()->Enabled());
    EXPECT_FALSE(MapShown(gm));
    // Stops 0.1 s short of the delay: the flight is already frozen, but neither the panel nor the
    // coins may have come yet. The next 0.2 s crosses it.
    RunSeconds(1.9);
    EXPECT_FALSE(Shown(gm.MC_Panel));
    EXPECT_EQ(Prefs::GetInt(keys::kCoins, 0), 100);
    RunSeconds(0.2);
    // Finished within 25 s on the clock, the 2 s delay included.
    ASSERT_TRUE(Shown(gm.MC_Panel));
    EXPECT_FALSE(Shown(gm.GamePlay));
    EXPECT_EQ(gm.time_reward->GetText(), "600");
    EXPECT_EQ(gm.level_reward->GetText(), "6000");
    EXPECT_EQ(gm.total_coins->GetText(), "6600");
    // The 100 coins saved before the level stay in the balance: 100 + 6000 + 600 = 6700, while the
    // panel's total shows only the 6600 just earned.
    EXPECT_EQ(Prefs::GetInt(keys::kCoins, 0), 6700);
    EXPECT_EQ(Prefs::GetInt(keys::kLevelUnlocked, 0), 2);
    EXPECT_EQ(Banner(), "Congratulations Captain!.");
    EXPECT_EQ(ads_->shows, 1);
    ASSERT_EQ(ads_->events.size(), 1u);
    const RecordingAds::Event& e = ads_->events[0];
    EXPECT_EQ(e.name, "MissionPassed");
    EXPECT_EQ(e.param1, "Mode");
    EXPECT_EQ(e.value1, "GameWinPanel");
    EXPECT_EQ(e.param2, "LevelNo");
    EXPECT_EQ(e.value2, "1");
}

// Completion comes at 23.5 s, which alone would still earn 600. The bonus is worked out when the
// panel opens, at about 25.5 s, so it drops to the next band, 400.
TEST_F(Outcome, TheDelayCountsTowardTheBonus) {
    GameManager& gm = StartLevel(1);
    RunSeconds(23.5);
    gm.Mission_Complete();
    RunSeconds(2.1);
    EXPECT_GT(gm.GetTotal(), 0);
    EXPECT_EQ(gm.time_reward->GetText(), "400");
}

TEST_F(Outcome, TwoCompletionsInOneFramePayOnce) {
    GameManager& gm = StartLevel(2);
    GameObject& pad = Tagged("Pad", std::string(mission::kPadTag));
    GameObject& goal = Tagged("Goal", std::string(mission::kGoalTag));
    // At rest, the pad contact would count as a landing at once, so each of the three calls below
    // could end the mission by itself. No frame runs between them.
    Body().SetVelocity({});
    Park().TriggerEntered(goal);
    Park().TriggerStayed(pad);
    Park().TriggerEntered(goal);
    RunSeconds(3.0);
    // The balance starts empty, so a second payment would show as at least 6000 coins too many.
    EXPECT_EQ(Prefs::GetInt(keys::kCoins, 0), 6000 + gm.GetTotal());
    EXPECT_EQ(ads_->shows, 1);
    EXPECT_EQ(ads_->events.size(), 1u);
}

// Both limits of the gauge are exclusive: 0.2 gives two stars and 0.21 three, while 0.1 gives only
// one. Levels 3, 6 and 15 ignore the gauge: level 3 gets three stars on an empty tank, and level
// 15 gets one on a full tank once the gap reaches 400. A gap of 399 still earns two.
TEST_F(Outcome, StarsFollowTheGaugeOrTheEscortGap) {
    const struct {
        int level;
        float fuel;
        float maxDistance;
        int display;  // 0 one star, 1 two, 2 three
    } cases[] = {
        // Level 22 burns no fuel, so the gauge holds exactly what is set here.
        {22, 0.2f, 0.0f, 1},  {22, 0.1f, 0.0f, 0},   {22, 0.21f, 0.0f, 2},  {3, 0.0f, 0.0f, 2},
        {6, 1.0f, 399.0f, 1}, {15, 0.0f, 120.0f, 2}, {15, 1.0f, 400.0f, 0},
    };
    for (const auto& c : cases) {
        Fresh();
        GameManager& gm = StartLevel(c.level);
        // Set after the level has started and just before completion, so these values are the ones
        // the rating sees.
        gm.fill_Image->SetFillAmount(c.fuel);
        gm.MaxDistance = c.maxDistance;
        gm.Mission_Complete();
        RunSeconds(2.1);
        EXPECT_EQ(StarShown(), c.display) << "level " << c.level << " fuel " << c.fuel;
        // The log line is expected for level 6 alone, so this checks both that it appears there
        // and that it stays away elsewhere.
        EXPECT_EQ(log_->Has("my current level"), c.level == 6) << "level " << c.level;
    }
}

// The saved rating counts stars from 1 to 3, one more than the display index StarShown() returns.
// Fuel 0.15 saves 2. Fuel 0.05 is worth one star and must not lower a stored 2, while 0.5 raises
// it to 3.
TEST_F(Outcome, EachLevelKeepsItsBestRatingForTheMenu) {
    const struct {
        int stored;  // -1: never finished
        float fuel;
        int best;
    } cases[] = {{-1, 0.15f, 2}, {2, 0.05f, 2}, {2, 0.5f, 3}};
    for (const auto& c : cases) {
        Fresh();
        if (c.stored >= 0) Prefs::SetInt(keys::LevelStarsKey(22), c.stored);
        GameManager& gm = StartLevel(22);
        gm.fill_Image->SetFillAmount(c.fuel);
        gm.Mission_Complete();
        RunSeconds(2.1);
        EXPECT_EQ(Prefs::GetInt(keys::LevelStarsKey(22), 0), c.best) << "fuel " << c.fuel;
        // The default of -1 tells a missing key from a stored rating, so this shows that finishing
        // level 22 writes nothing for level 23.
        EXPECT_EQ(Prefs::GetInt(keys::LevelStarsKey(23), -1), -1);
    }
}

// Finishing level 3 with 5 unlocked leaves 5, and finishing 5 moves it to 6. When nothing is
// stored, the level just finished decides: level 1 gives 2 and level 36 gives 37.
TEST_F(Outcome, UnlockRisesOnlyFromTheFrontierAndLevel36PaysTheBareReward) {
    const struct {
        int stored;  // -1: absent
        int level;
        int unlocked;
    } cases[] = {{5, 3, 5}, {5, 5, 6}, {-1, 1, 2}, {36, 36, 37}, {-1, 36, 37}};
    for (const auto& c : cases) {
        Fresh();
        // Goes between Fresh() and StartLevel(): earlier and it would be wiped, later and the
        // level would already be running without it. The -1 cases leave the key absent instead of
        // storing a number.
        if (c.stored >= 0) Prefs::SetInt(keys::kLevelUnlocked, c.stored);
        GameManager& gm = StartLevel(c.level);
        gm.Mission_Complete();
        RunSeconds(2.1);
        EXPECT_EQ(Prefs::GetInt(keys::kLevelUnlocked, 0), c.unlocked) << "level " << c.level;
        if (c.level == 36) {
            // No band and no message: the bonus stays what a fresh scene holds.
            EXPECT_EQ(gm.total_coins->GetText(), "6000");
            EXPECT_EQ(Prefs::GetInt(keys::kCoins, 0), 6000);
            EXPECT_EQ(gm.time_reward->GetText(), "");
        }
    }
}

// Only 647 coins fit below the largest 32-bit int, and the reward alone is 6000. A plain addition
// would overflow, so the balance has to stop at 2147483647.
TEST_F(Outcome, ABalanceAtTheTopOfTheRangeStaysThere) {
    Prefs::SetInt(keys::kCoins, 2147483000);
    GameManager& gm = StartLevel(2);
    gm.Mission_Complete();
    RunSeconds(2.1);
    EXPECT_EQ(Prefs::GetInt(keys::kCoins, 0), 2147483647);
}

// Winning and losing report to the ads through separate events, so both endings are run without
// the managers.
TEST_F(Outcome, WithoutAdOrBannerManagersMissionsStillEndAndPay) {
    withAds_ = false;
    GameManager& won = StartLevel(2);
    won.Mission_Complete();
    RunSeconds(2.1);
    EXPECT_TRUE(Shown(won.MC_Panel));
    EXPECT_EQ(Prefs::GetInt(keys::kCoins, 0), 6000 + won.GetTotal());
    EXPECT_EQ(Prefs::GetInt(keys::kLevelUnlocked, 0), 3);

    Fresh();
    GameManager& lost = StartLevel(4);
    Park().SolidContact(Tagged("Tower", "Untagged"));
    RunSeconds(4.1);
    EXPECT_TRUE(Shown(lost.MF_Panel));
    EXPECT_EQ(Banner(), "Oops! Better luck next time Cap.");
}

// Two delays run from the splash: the camera reset ends at five seconds and the failure panel
// opens at six. The check at 5.05 s falls between them, and the one at 6.05 s comes after both.
TEST_F(Outcome, WaterSinksTheAircraftAndFailsSixSecondsLater) {
    GameManager& gm = StartLevel(4);
    Park().TriggerEntered(Tagged("Sea", std::string(mission::kWaterTag)));
    EXPECT_TRUE(log_->Has("drop inm water"));
    EXPECT_EQ(splashes_, 1);
    EXPECT_FALSE(Plane().GetComponent<PilotInput>()->Enabled());
    EXPECT_FLOAT_EQ(Body().Drag(), 5.0f);
    EXPECT_TRUE(gm.GetResetCamera());
    RunSeconds(5.05);
    EXPECT_FALSE(gm.GetResetCamera());
    EXPECT_FALSE(Shown(gm.MF_Panel));
    RunSeconds(1.0);
    ASSERT_TRUE(Shown(gm.MF_Panel));
    EXPECT_FALSE(Shown(gm.GamePlay));
    EXPECT_TRUE(Flight().Immobilized());
    EXPECT_EQ(Banner(), "Oops! Better luck next time Cap.");
    ASSERT_EQ(ads_->events.size(), 1u);
    EXPECT_EQ(ads_->events[0].name, "MissionFailed");
    EXPECT_EQ(ads_->events[0].value1, "GameFailedPanel");
    EXPECT_EQ(ads_->events[0].value2, "4");
}

TEST_F(Outcome, ACrashFailsFourSecondsLaterAndNothingAfterItCounts) {
    GameManager& gm = StartLevel(4);
    Park().SolidContact(Tagged("Tower", "Untagged"));
    EXPECT_TRUE(Park().Fire->ActiveSelf());
    // Water, a landing and a goal after the crash change nothing.
    Park().TriggerEntered(Tagged("Sea", std::string(mission::kWaterTag)));
    // With the speed at zero the pad contact below would be a valid landing, so only the earlier
    // crash can be what blocks it.
    Body().SetVelocity({});
    Park().TriggerStayed(Tagged("Pad", std::string(mission::kPadTag)));
    Park().TriggerEntered(Tagged("Goal", std::string(mission::kGoalTag)));
    EXPECT_EQ(splashes_, 0);
    // 3.95 s and then 0.1 s more bracket the four-second delay. The camera reset lasts until the
    // panel opens.
    RunSeconds(3.95);
    EXPECT_TRUE(gm.GetResetCamera());
    EXPECT_FALSE(Shown(gm.MF_Panel));
    RunSeconds(0.1);
    EXPECT_TRUE(Shown(gm.MF_Panel));
    EXPECT_FALSE(gm.GetResetCamera());
    // Brings the total to about 8 s after the crash, past the two seconds of a success and the six
    // of a water failure, so a leftover timer from either would have fired by now.
    RunSeconds(4.0);
    EXPECT_FALSE(Shown(gm.MC_Panel));
    EXPECT_EQ(ads_->events.size(), 1u);
    EXPECT_EQ(Prefs::GetInt(keys::kCoins, 0), 0);
}

// Despite its name, the obstacle tag marks things that may be touched: neither a solid contact nor
// a trigger with it ends the mission.
TEST_F(Outcome, SafeObjectsNeverCrashAndAnEndPointFiresOnce) {
    GameManager& gm = StartLevel(5);
    GameObject& runway = Tagged("Runway", std::string(mission::kObstacleTag));
    Park().SolidContact(runway);
    Park().TriggerEntered(runway);
    EXPECT_TRUE(gm.GetMissionContinue());
    GameObject& end = Tagged("End", std::string(mission::kEndPointTag));
    auto* box = end.AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    Park().TriggerEntered(end);
    EXPECT_TRUE(log_->Has("endpoint"));
    // The end point switches its own collider off when it fires, so the aircraft can't set it off
    // again.
    EXPECT_FALSE(box->Enabled());
    EXPECT_FALSE(gm.GetMissionContinue());
    EXPECT_TRUE(Park().FinalEventDelivered());
}

TEST_F(Outcome, APadTouchedTooFastCompletesOnceTheAircraftSlowsBelowTen) {
    GameManager& gm = StartLevel(7);
    // A pad the aircraft sits in, and a drag that slows it from 12 through 10.
    GameObject& pad = Tagged("Pad", std::string(mission::kPadTag));
    pad.GetTransform().SetPosition(Plane().GetTransform().Position());
    auto* volume = pad.AddComponent<BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({400.0f, 400.0f, 400.0f});
    // Holds the flight controller still so that the drag set below decides the speed, not the
    // throttle.
    Flight().Immobilize();
    Body().SetVelocity(Plane().GetTransform().Forward() * 12.0f);
    Body().SetDrag(0.5f);
    int frames = 0;
    // The frame limit turns a landing that never comes into a failed assertion instead of an
    // endless loop. Speed is checked after every frame, so completing too early is caught at the
    // frame where it happens.
    for (; frames < 300 && gm.GetMissionContinue(); ++frames) {
        Frames(1);
        if (Body().Velocity().Magnitude() >= 10.0f) {
            EXPECT_TRUE(gm.GetMissionContinue()) << "completed at speed 10 or more";
        }
    }
    ASSERT_FALSE(gm.GetMissionContinue());
    EXPECT_LT(Body().Velocity().Magnitude(), 10.0f);
    // Slowing from 12 to 10 at a drag of 0.5 takes about ln(1.2) / 0.5 = 0.36 s. A count of ten or
    // fewer would mean the pad completed on first touch.
    EXPECT_GT(frames, 10);
    EXPECT_FALSE(volume->Enabled());
    // Hitting something after the landing changes nothing.
    Park().SolidContact(Tagged("Hangar", "Untagged"));
    EXPECT_FALSE(Park().Fire->ActiveSelf());
    RunSeconds(4.1);
    EXPECT_TRUE(Shown(gm.MC_Panel));
    EXPECT_FALSE(Shown(gm.MF_Panel));
}

// On level 36 the pad opens the level chooser and leaves the mission running. Its collider stays
// enabled, unlike that of an ordinary pad, and a second contact does no harm.
TEST_F(Outcome, LandingInTheExtraLevelOpensTheLevelChooserAndPaysNothing) {
    GameManager& gm = StartLevel(36);
    GameObject& pad = Tagged("Pad", std::string(mission::kPadTag));
    pad.AddComponent<BoxCollider>()->SetIsTrigger(true);
    Body().SetVelocity({});
    Park().TriggerStayed(pad);
    Park().TriggerStayed(pad);
    EXPECT_TRUE(Shown(gm.level_select));
    EXPECT_TRUE(gm.GetMissionContinue());
    EXPECT_TRUE(pad.GetComponent<BoxCollider>()->Enabled());
    RunSeconds(3.0);
    EXPECT_FALSE(Shown(gm.MC_Panel));
    EXPECT_EQ(Prefs::GetInt(keys::kCoins, 0), 0);
}

TEST_F(Outcome, AfterACrashTheCameraEasesUprightKeepingItsHeading) {
    GameManager& gm = StartLevel(4);
    Transform& camera = gm.MainCamera->GetTransform();
    camera.SetRotation(Quaternion::Euler(40.0f, 30.0f, 25.0f));
    Park().SolidContact(Tagged("Tower", "Untagged"));
    // The goal keeps the camera's own yaw and drops only pitch and roll. It is taken before any
    // frame runs, so it holds the heading from the moment of the crash.
    Quaternion upright = Quaternion::Euler(0.0f, camera.EulerAngles().y, 0.0f);
    float before = AngleBetween(camera.Rotation(), upright);
    RunSeconds(1.0);
    float after = AngleBetween(camera.Rotation(), upright);
    // Each frame closes 0.25 x frame time of what is left: about 22 % in a second.
    EXPECT_NEAR(after / before, std::exp(-0.25f), 0.02f);
    // The heading wanders a little as pitch and roll unwind; it is not pulled toward north.
    EXPECT_NEAR(camera.EulerAngles().y, 30.0f, 3.5f);
    // Passes four seconds since the crash, when the camera reset ends. From then on the rotation
    // has to stay exactly equal, not merely close.
    RunSeconds(3.1);
    Quaternion stopped = camera.Rotation();
    RunSeconds(1.0);
    EXPECT_EQ(camera.Rotation(), stopped);
}

// The turn is the speed itself in degrees per frame, not scaled by frame time: at speed 30 a hub
// stands at about 30 degrees after one frame. Four hubs exist in each case, so the ones that must
// stay still are checked too. With neither count set nothing turns, even though ISPropeller is on.
TEST_F(Outcome, PropellersTurnBySpeedEachFrameOnlyWhenTheirCountIsSet) {
    const struct {
        bool pro2, pro4;
        int turning;
    } cases[] = {{true, false, 2}, {false, true, 4}, {false, false, 0}};
    for (const auto& c : cases) {
        Fresh();
        StartLevel(21);
        parkPlane& park = Park();
        park.ISPropeller = true;
        park.Pro2 = c.pro2;
        park.Pro4 = c.pro4;
        for (int i = 0; i < 4; ++i)
            park.Pro.push_back(&GameObject::Create("Hub", &Plane())->GetTransform());
        Flight().Immobilize();
        Body().SetVelocity(Plane().GetTransform().Forward() * 30.0f);
        Frames(1);
        EXPECT_NEAR(park.LastPropellerSpeed(), 30.0f, 0.5f);
        for (int i = 0; i < 4; ++i) {
            float turned = park.Pro[i]->LocalEulerAngles().z;
            if (i < c.turning) {
                EXPECT_NEAR(turned, park.LastPropellerSpeed(), 0.5f) << "hub " << i;
            } else {
                EXPECT_FLOAT_EQ(turned, 0.0f) << "hub " << i;
            }
        }
    }
}

}  // namespace
}  // namespace bv::test
