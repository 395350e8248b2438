/*
 * Checks the computer-flown opponent: how the game manager tracks it, what its distance from the
 * player does to health and stars, and how it follows its route to the finish. The opponent has no
 * flight controller, so tests move it by setting its position and the distances stay exact. The
 * level number decides its role: escort on 6 and 15, chase on 9 and 12, race on 3. Each level must
 * be started before the opponent is created, because the opponent is placed relative to the
 * player's aircraft.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mission/mission_fixture.h"
#include "mission/route_pilot.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"

namespace bv::test {
namespace {

class RoutePilotTest : public MissionTest {
protected:
    /// A computer-flown aircraft at `at` with a route through `points`. It has no flight
    /// controller, so it stays where it is put.
    RoutePilot& Opponent(Vector3 at, const std::vector<Vector3>& points) {
        std::vector<Ref<Transform>> route;
        for (Vector3 p : points) {
            GameObject* w = GameObject::Create("Waypoint");
            w->GetTransform().SetPosition(p);
            route.emplace_back(&w->GetTransform());
        }
        // The builder captures the local route by reference, so it has to run before this function
        // returns. It fills in the waypoints while building, so the pilot has its route before its
        // first frame.
        GameObject* ai = GameObject::Instantiate(
            [&route]() {
                GameObject* o = GameObject::Create("Opponent");
                o->SetTag("opponent");
                o->AddComponent<Rigidbody>()->SetUseGravity(false);
                o->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 8.0f});
                o->AddComponent<RoutePilot>()->waypoints = route;
                return o;
            },
            at, Quaternion());
        return *ai->GetComponent<RoutePilot>();
    }

    Vector3 PlaneAt() { return Plane().GetTransform().Position(); }
    // Health is the fill of the image on the bar's first child, where 1 is full.
    float Health() { return gm_->HealthBar->Child(0)->GetComponent<Image>()->FillAmount(); }
};

// Escort levels get a range of 500 and chase levels 1000, and only chase levels show the health
// bar. On the others the manager keeps no opponent and a range of 0.
TEST_F(RoutePilotTest, EscortAndChaseLevelsTrackTheOpponentOtherLevelsAreLeftAlone) {
    struct Case {
        int level;
        bool tracked;
        float range;
        bool health;
    };
    for (Case c : {Case{6, true, 500.0f, false}, Case{15, true, 500.0f, false},
                   Case{9, true, 1000.0f, true}, Case{12, true, 1000.0f, true},
                   Case{3, false, 0.0f, false}, Case{2, false, 0.0f, false}}) {
        Fresh();
        GameManager& gm = StartLevel(c.level);
        // Hidden by hand first, so that a visible bar can only come from the opponent's setup.
        gm.HealthBar->SetActive(false);
        RoutePilot& ai =
            Opponent(PlaneAt() + Vector3{300.0f, 0.0f, 0.0f}, {{0.0f, 500.0f, 5000.0f}});
        Frames(1);
        EXPECT_EQ(ai.missionNo, c.level);
        EXPECT_EQ(gm.StartCalculatingDistance, c.tracked) << c.level;
        EXPECT_EQ(gm.Opponent.Get(), c.tracked ? ai.GetGameObject() : nullptr) << c.level;
        EXPECT_FLOAT_EQ(gm.Range, c.range) << c.level;
        EXPECT_EQ(Shown(gm.DistanceText), c.tracked) << c.level;
        EXPECT_EQ(Shown(gm.HealthBar), c.health) << c.level;
    }
}

TEST_F(RoutePilotTest, ChasedOpponentLosesHealthOnlyWhileThePlayerIsClose) {
    StartLevel(9);
    RoutePilot& ai = Opponent(PlaneAt() + Vector3{250.0f, 0.0f, 0.0f}, {{0.0f, 500.0f, 5000.0f}});
    Frames(10);
    EXPECT_FLOAT_EQ(Health(), 1.0f);
    ai.GetTransform().SetPosition(PlaneAt() + Vector3{150.0f, 0.0f, 0.0f});
    // One frame lets the new position take effect before the starting value is read.
    Frames(1);
    float before = Health();
    Frames(10);
    EXPECT_NEAR(Health(), before - 10 * 0.0002f, 1e-5f);
}

TEST_F(RoutePilotTest, EscortStarsFollowTheLargestGapToTheOpponent) {
    GameManager& gm = StartLevel(6);
    RoutePilot& ai = Opponent(PlaneAt() + Vector3{380.0f, 0.0f, 0.0f}, {{0.0f, 500.0f, 5000.0f}});
    Frames(5);
    // Closing in to 50 must not lower the recorded gap, which keeps its largest value of 380.
    ai.GetTransform().SetPosition(PlaneAt() + Vector3{50.0f, 0.0f, 0.0f});
    Frames(5);
    EXPECT_NEAR(gm.MaxDistance, 380.0f, 0.5f);
    gm.Mission_Complete();
    RunSeconds(2.1);
    EXPECT_EQ(StarShown(), 1);  // two stars: the gap reached 350 but not 400
}

// On level 6 the opponent is the one being escorted, so its arrival at the finish must not fail
// the mission. It must not complete it either, on any of these levels.
TEST_F(RoutePilotTest, ReachingTheEndPointFirstFailsOnlyTheRaceAndChaseLevels) {
    for (auto [level, fails] :
         {std::pair{9, true}, std::pair{3, true}, std::pair{12, true}, std::pair{6, false}}) {
        Fresh();
        GameManager& gm = StartLevel(level);
        GameObject& end = Tagged("Finish", "EndPoint");
        end.GetTransform().SetPosition({2000.0f, 500.0f, 0.0f});
        auto* trigger = end.AddComponent<BoxCollider>();
        trigger->SetSize({80.0f, 80.0f, 20.0f});
        trigger->SetIsTrigger(true);
        // Starts 300 units from a trigger only 20 deep, so the mission is still open before the
        // opponent is moved.
        RoutePilot& ai = Opponent({2000.0f, 500.0f, 300.0f}, {{0.0f, 500.0f, 5000.0f}});
        Frames(3);
        ASSERT_TRUE(gm.GetMissionContinue());
        // Through the finish, out and back in again.
        for (float z : {0.0f, 300.0f, 0.0f}) {
            // Three frames at each stop let the trigger notice both entering and leaving. The last
            // stop is a second entry, after which there must still be just the one result.
            ai.GetTransform().SetPosition({2000.0f, 500.0f, z});
            Frames(3);
        }
        EXPECT_EQ(gm.GetMissionContinue(), !fails) << level;
        RunSeconds(4.1);
        EXPECT_EQ(Shown(gm.MF_Panel), fails) << level;
        EXPECT_FALSE(Shown(gm.MC_Panel)) << level;
    }
}

TEST_F(RoutePilotTest, RouteAdvancesOncePerApproachAndEndsInAGlide) {
    // On level 2 the manager doesn't track the opponent, so only the route following is at work.
    StartLevel(2);
    const Vector3 at{3000.0f, 500.0f, 0.0f};
    // Waypoints 0 and 1 both lie within reach of the start; waypoint 2 is far away.
    RoutePilot& ai =
        Opponent(at, {at + Vector3{100.0f, 0.0f, 0.0f}, at + Vector3{0.0f, 0.0f, 150.0f},
                      at + Vector3{0.0f, 0.0f, 4000.0f}});
    EXPECT_EQ(ai.Target(), ai.waypoints[0].Get());
    Frames(2);
    EXPECT_EQ(ai.CurrentWayPoint, 1);
    EXPECT_EQ(ai.Target(), ai.waypoints[1].Get());
    EXPECT_TRUE(ai.callonce);
    // An advance is followed by a hold of about five seconds. Waypoint 1 is already in reach at
    // 150 units, yet at 4.8 s the index is still 1. The 0.4 s after that ends the hold and the
    // index moves to 2.
    RunSeconds(4.8);
    EXPECT_EQ(ai.CurrentWayPoint, 1) << "waypoint 1 was skipped while the advance was held";
    EXPECT_NEAR(ai.distanceBtwAIagentandPosition, 150.0f, 0.5f);
    RunSeconds(0.4);
    EXPECT_EQ(ai.CurrentWayPoint, 2);

    // At the last waypoint the pilot lets go (once the hold of the last advance is over);
    // coming back to it changes nothing.
    ai.GetTransform().SetPosition(at + Vector3{0.0f, 0.0f, 3900.0f});
    RunSeconds(4.0);
    EXPECT_EQ(ai.Target(), ai.waypoints[2].Get());
    RunSeconds(1.1);
    EXPECT_EQ(ai.Target(), nullptr);
    // The index stays on the last waypoint instead of running past the end of the route; only the
    // target becomes null.
    EXPECT_EQ(ai.CurrentWayPoint, 2);
    // Longer than a full hold, so another advance would have shown by now.
    RunSeconds(6.0);
    EXPECT_EQ(ai.Target(), nullptr);
    EXPECT_EQ(ai.CurrentWayPoint, 2);
}

}  // namespace
}  // namespace bv::test
