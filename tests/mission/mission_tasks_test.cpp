/*
 * Covers the missions completed by a task, not a landing: dropping the supply box and playing the
 * water shower. Both schedule the completion three seconds ahead in game time, and the success
 * panel follows two seconds after that. Until the completion arrives the mission is still open, so
 * a crash in between decides the result. The fixture adds the box and the particle effects that
 * the manager acts on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mission/mission_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/time/time.h"

namespace bv::test {
namespace {

class MissionTasks : public MissionTest {
protected:
    /// The supply box as the scene has it: tagged, held still until dropped.
    Rigidbody& Box() {
        // Kinematic and without gravity at first, so that a drop shows up as both flags changing.
        GameObject& box = Tagged("Supply Box", "box");
        auto* body = box.AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        return *body;
    }

    ParticleSystem* AddEffect(GameObject* parent, const char* name) {
        auto* ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
        ps->Stop();  // it woke playing
        return ps;
    }

    /// Moves the aircraft's own children behind three effects, as the real aircraft has
    /// them; returns the one on child 0.
    ParticleSystem* EffectsOnPlane() {
        // The children are gathered before any is moved, because detaching one shifts the indices
        // the loop walks over. Effects are found by child index, so the three new ones must take
        // 0, 1 and 2 before the old children return behind them.
        std::vector<GameObject*> own;
        for (int i = 0; Plane().Child(i); ++i) own.push_back(Plane().Child(i));
        for (GameObject* o : own) o->SetParent(nullptr, false);
        ParticleSystem* first = AddEffect(&Plane(), "Smoke Left");
        AddEffect(&Plane(), "Smoke Right");
        AddEffect(&Plane(), "Shower");
        for (GameObject* o : own) o->SetParent(&Plane(), false);
        return first;
    }
};

// The manager finds the box on every level listed, cargo or not. It is still visible at 1.1 s, and
// by 1.4 s it is hidden on levels 27 and 5.
TEST_F(MissionTasks, TheBoxShowsOnlyOnCargoLevelsOnceItHasBeenFound) {
    for (auto [level, shown] :
         {std::pair{28, true}, std::pair{26, true}, std::pair{27, false}, std::pair{5, false}}) {
        Fresh();
        GameObject* box = Box().GetGameObject();
        GameManager& gm = StartLevel(level);
        RunSeconds(1.1);
        EXPECT_EQ(gm.box.Get(), box) << level;
        EXPECT_TRUE(box->ActiveSelf()) << level;
        RunSeconds(0.3);
        EXPECT_EQ(box->ActiveSelf(), shown) << level;
    }
}

TEST_F(MissionTasks, DroppedBoxFallsAndTheMissionCompletesThreeSecondsLater) {
    Rigidbody& box = Box();
    GameManager& gm = StartLevel(26);
    // Gives the manager time to find the box, since the drop acts on the one it holds.
    RunSeconds(1.5);
    gm.drop_box();
    gm.drop_box();  // a second press only schedules an ignored completion
    EXPECT_TRUE(box.UseGravity());
    EXPECT_FALSE(box.IsKinematic());
    // 2.9 s and then 0.2 s bracket the three-second wait. The 2.1 s after that cover the delay
    // before the success panel.
    RunSeconds(2.9);
    EXPECT_TRUE(gm.GetMissionContinue());
    RunSeconds(0.2);
    EXPECT_FALSE(gm.GetMissionContinue());
    RunSeconds(2.1);
    EXPECT_TRUE(Shown(gm.MC_Panel));
    EXPECT_FALSE(Shown(gm.MF_Panel));
}

TEST_F(MissionTasks, ACrashDuringTheWaitBeatsTheTaskSuccess) {
    Box();
    GameManager& gm = StartLevel(28);
    RunSeconds(1.5);
    gm.drop_box();
    // The hit comes two seconds into the wait, so the task's completion falls due one second later
    // and has to be ignored. Running 4.5 s passes both that moment and the four-second failure
    // delay.
    RunSeconds(2.0);
    gm.Player_Got_Hit();
    RunSeconds(4.5);
    EXPECT_TRUE(Shown(gm.MF_Panel));
    EXPECT_FALSE(Shown(gm.MC_Panel));
}

TEST_F(MissionTasks, ShowerPlaysOnTheAircraftAndCompletesOnlyWhileGameTimeRuns) {
    GameManager& gm = StartLevel(27);
    ParticleSystem* smoke = EffectsOnPlane();
    ParticleSystem* shower = Plane().Child(2)->GetComponent<ParticleSystem>();
    // A child of the shower effect, to show that playing reaches nested effects while the smoke on
    // child 0 stays off.
    ParticleSystem* mist = AddEffect(shower->GetGameObject(), "Mist");
    gm.shower_play();
    EXPECT_TRUE(shower->IsPlaying());
    EXPECT_TRUE(mist->IsPlaying());
    EXPECT_FALSE(smoke->IsPlaying());

    RunSeconds(1.0);
    // At time scale 0 the 300 frames add nothing to the wait. Game time is 1.0 + 1.9 = 2.9 s at
    // the next check and 3.1 s at the last.
    Time::SetTimeScale(0.0f);
    Frames(300);
    EXPECT_TRUE(gm.GetMissionContinue());
    Time::SetTimeScale(1.0f);
    RunSeconds(1.9);
    EXPECT_TRUE(gm.GetMissionContinue());
    RunSeconds(0.2);
    EXPECT_FALSE(gm.GetMissionContinue());
}

TEST_F(MissionTasks, AircraftEffectsPlayOnChildrenZeroAndOne) {
    GameManager& gm = StartLevel(16);
    ParticleSystem* left = EffectsOnPlane();
    ParticleSystem* right = Plane().Child(1)->GetComponent<ParticleSystem>();
    ParticleSystem* shower = Plane().Child(2)->GetComponent<ParticleSystem>();
    gm.play_particless();
    EXPECT_TRUE(left->IsPlaying());
    EXPECT_TRUE(right->IsPlaying());
    EXPECT_FALSE(shower->IsPlaying());
}

}  // namespace
}  // namespace bv::test
