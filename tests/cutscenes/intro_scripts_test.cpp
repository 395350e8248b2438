// The intro scenes' scripts on small scenes of their own: the hand-over to "Level 1" by the
// controllers' timers, move_plane's throw, the movers, the lookers and the skip.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "cutscenes/cutscene_names.h"
#include "cutscenes/follow_plane.h"
#include "cutscenes/intro_skip.h"
#include "cutscenes/look.h"
#include "cutscenes/look2.h"
#include "cutscenes/move_cam.h"
#include "cutscenes/move_plane.h"
#include "cutscenes/remove_scene.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "state/scene_list.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

class IntroScriptsTest : public EngineTest {
protected:
    /// Loads an intro scene built by `build`, next to an empty "Level 1".
    void Play(std::function<void()> build) {
        build_ = std::move(build);
        engine_->SetBuildList({
            {0, "intro", [this](Scene&) { build_(); }},
            {scenes_list::kGameplayIndex, std::string(scenes_list::kGameplayName),
             [](Scene&) { GameObject::Create("Gameplay"); }},
        });
        engine_->LoadScene(0);
        Frames(1);
    }
    std::string Running() const { return SceneManager::GetActiveScene()->Name(); }

    /// A kinematic run with a trigger and two effects as children 0 and 1.
    static GameObject* Plane(Vector3 at) {
        GameObject* plane = GameObject::Create("Plane");
        plane->SetTag(cutscenes::kPlayerTag);
        plane->GetTransform().SetPosition(at);
        for (const char* name : {"Smoke L", "Smoke R"}) {
            auto* ps = GameObject::Create(name, plane)->AddComponent<ParticleSystem>();
            ps->Settings().playOnAwake = false;
        }
        auto* body = plane->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* trigger = plane->AddComponent<BoxCollider>();
        trigger->SetSize({4.0f, 3.0f, 4.0f});
        trigger->SetIsTrigger(true);
        return plane;
    }
    /// A hovering body with a box collider of side 1.
    static GameObject* Heli(Vector3 at) {
        GameObject* heli = GameObject::Create("Heli");
        heli->GetTransform().SetPosition(at);
        heli->AddComponent<Rigidbody>()->SetUseGravity(false);
        heli->AddComponent<BoxCollider>();
        return heli;
    }

    /// The throw a body with the box `lo`..`hi` takes from a blast at `at`: 100 falling off
    /// linearly to nothing 3 units from the box, from 5 units below `at`.
    static Vector3 Throw(Vector3 at, Vector3 lo, Vector3 hi) {
        const Vector3 nearest{std::clamp(at.x, lo.x, hi.x), std::clamp(at.y, lo.y, hi.y),
                              std::clamp(at.z, lo.z, hi.z)};
        const float falloff = 1.0f - Vector3::Distance(nearest, at) / move_plane::kBlastRadius;
        const Vector3 from = at - Vector3::Up() * move_plane::kBlastUpwards;
        return ((lo + hi) * 0.5f - from).Normalized() * (move_plane::kBlastStrength * falloff);
    }
    /// Runs until the first physics step, where the trigger meets what it starts over,
    /// and returns the throw expected for the heli's box there.
    Vector3 FirstStepThrow() {
        const Vector3 at = GameObject::Find("Plane")->GetTransform().Position();
        Frames(1);
        return Throw(at, {-0.5f, 1.0f, -0.5f}, {0.5f, 2.0f, 0.5f});
    }

    std::function<void()> build_;
};

// 9 s after it starts, with or without a body to throw on the way.
TEST_F(IntroScriptsTest, MovePlaneHandsOverToLevelOneAfterNineSeconds) {
    for (bool collide : {false, true}) {
        SCOPED_TRACE(collide ? "with a collision" : "without");
        TearDown();
        SetUp();
        Play([collide] {
            GameObject* plane = Plane({});
            auto* run = plane->AddComponent<move_plane>();
            run->heli = Heli({0.0f, 0.0f, collide ? 60.0f : 600.0f});
        });
        RunSeconds(move_plane::kLoadDelay - 0.1);
        EXPECT_EQ(Running(), "intro");
        if (collide) {
            auto* heli = GameObject::Find("Heli")->GetComponent<Rigidbody>();
            EXPECT_TRUE(heli->UseGravity()) << "the plane met the helicopter on the way";
        }
        RunSeconds(0.15);
        EXPECT_EQ(Running(), scenes_list::kGameplayName);
    }
}

// The throw: the plane's effects start, the other body falls under gravity, an upward blast
// of 100 with radius 3 hits it as a change of velocity (its mass does not matter), and
// 0.7 s later `heli` loses its box collider.
TEST_F(IntroScriptsTest, MovePlaneThrowsWhatItMeetsAndTakesTheColliderAway) {
    Play([] {
        GameObject* plane = Plane({});
        auto* run = plane->AddComponent<move_plane>();
        GameObject* heli = Heli({0.0f, 1.5f, 0.0f});
        heli->GetComponent<Rigidbody>()->SetMass(2500.0f);
        run->heli = heli;
    });
    GameObject* plane = GameObject::Find("Plane");
    auto* body = GameObject::Find("Heli")->GetComponent<Rigidbody>();
    auto* box = GameObject::Find("Heli")->GetComponent<BoxCollider>();
    EXPECT_FALSE(body->UseGravity());
    const Vector3 expected = FirstStepThrow();
    EXPECT_TRUE(plane->Child(0)->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(plane->Child(1)->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(body->UseGravity());
    EXPECT_GT(expected.y, 60.0f);
    EXPECT_LT((body->Velocity() - expected).Magnitude(), 0.05f)
        << body->Velocity().x << " " << body->Velocity().y << " " << body->Velocity().z;
    RunSeconds(move_plane::kHeliDelay - 0.05);
    EXPECT_TRUE(box->Enabled());
    RunSeconds(0.1);
    EXPECT_FALSE(box->Enabled());
}

// A body with two colliders meets the trigger with both: it is thrown once, not twice.
TEST_F(IntroScriptsTest, ABodyWithTwoCollidersIsThrownOnce) {
    Play([] {
        Plane({})->AddComponent<move_plane>();
        GameObject* heli = Heli({0.0f, 1.5f, 0.0f});
        heli->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    });
    const Vector3 expected = FirstStepThrow();
    const Vector3 v = GameObject::Find("Heli")->GetComponent<Rigidbody>()->Velocity();
    EXPECT_LT((v - expected).Magnitude(), 0.05f);
}

// move_plane flies the world's +z, move_cam its own forward; each at its speed.
TEST_F(IntroScriptsTest, TheMoversGoTheirWayAtTheirSpeed) {
    Play([] {
        GameObject* plane = GameObject::Create("Turned Plane");
        plane->GetTransform().SetRotation(Quaternion::Euler(-20.0f, 90.0f, 0.0f));
        plane->AddComponent<move_plane>();
        GameObject* cam = GameObject::Create("Camera");
        cam->GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
        cam->AddComponent<move_cam>();
    });
    const Vector3 p0 = GameObject::Find("Turned Plane")->GetTransform().Position();
    const Vector3 c0 = GameObject::Find("Camera")->GetTransform().Position();
    Frames(60);
    const Vector3 p = GameObject::Find("Turned Plane")->GetTransform().Position() - p0;
    const Vector3 c = GameObject::Find("Camera")->GetTransform().Position() - c0;
    EXPECT_NEAR(p.z, move_plane::kSpeed, 1e-2f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    EXPECT_NEAR(c.x, move_cam::kSpeed, 1e-2f);
    EXPECT_NEAR(c.z, 0.0f, 1e-3f);
}

TEST_F(IntroScriptsTest, MoveCamHandsOverAfterFiveSeconds) {
    Play([] { GameObject::Create("Camera")->AddComponent<move_cam>(); });
    RunSeconds(move_cam::kLoadDelay - 0.1);
    EXPECT_EQ(Running(), "intro");
    RunSeconds(0.15);
    EXPECT_EQ(Running(), scenes_list::kGameplayName);
}

TEST_F(IntroScriptsTest, RemoveSceneHidesTheFifthToSeventhChildAfterFiveSeconds) {
    Play([] {
        GameObject* set = GameObject::Create("Set");
        for (int i = 0; i < 8; ++i) GameObject::Create("Piece " + std::to_string(i), set);
        set->AddComponent<remove_scene>();
    });
    GameObject* set = GameObject::Find("Set");
    RunSeconds(remove_scene::kDelay - 0.1);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(set->Child(i)->ActiveSelf()) << i;
    RunSeconds(0.15);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(set->Child(i)->ActiveSelf(), i < 4 || i > 6) << i;
}

// look finds the object tagged "Player" itself; look2 is given its target and sets the game
// running again (an intro reached from a paused mission).
TEST_F(IntroScriptsTest, TheLookersFaceTheirTargetUprightAndLook2RestartsTime) {
    Time::SetTimeScale(0.0f);
    Play([] {
        GameObject* target = GameObject::Create("Target");
        target->SetTag(cutscenes::kPlayerTag);
        target->GetTransform().SetPosition({30.0f, 10.0f, 40.0f});
        GameObject::Create("Looker")->AddComponent<look>();
        GameObject* second = GameObject::Create("Second");
        second->GetTransform().SetPosition({-20.0f, 0.0f, 0.0f});
        second->AddComponent<look2>()->player = &target->GetTransform();
    });
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    const Vector3 target = GameObject::Find("Target")->GetTransform().Position();
    for (const char* name : {"Looker", "Second"}) {
        const Transform& t = GameObject::Find(name)->GetTransform();
        const Vector3 toward = (target - t.Position()).Normalized();
        EXPECT_GT(Vector3::Dot(t.Forward(), toward), 0.9999f) << name;
        EXPECT_NEAR(t.Right().y, 0.0f, 1e-4f) << name << " keeps the world's up";
    }
}

// Per frame, not per second: 12 units away, then 7, then 2, then exactly there.
TEST_F(IntroScriptsTest, FollowPlaneClosesInFiveUnitsAFrame) {
    Play([] {
        GameObject* target = GameObject::Create("Target");
        target->GetTransform().SetPosition({3.0f, 4.0f, 12.0f});
        GameObject* follower = GameObject::Create("Follower");
        follower->GetTransform().SetPosition({3.0f, 4.0f, 0.0f});
        follower->AddComponent<follow_plane>()->plane = target;
    });
    // The first frame (the scene's start) has already closed in once.
    const Transform& f = GameObject::Find("Follower")->GetTransform();
    EXPECT_FLOAT_EQ(f.Position().z, 5.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(f.Position().z, 10.0f);
    Frames(1);
    EXPECT_EQ(f.Position(), (Vector3{3.0f, 4.0f, 12.0f}));
    Frames(1);
    EXPECT_EQ(f.Position(), (Vector3{3.0f, 4.0f, 12.0f}));
}

// A press made after the intro appeared skips it; a press held over from the menu, or one
// landing in the frame the intro was built, does not.
TEST_F(IntroScriptsTest, ANewPressSkipsTheIntroAndAHeldOneDoesNot) {
    struct Case {
        const char* what;
        std::function<void(ScriptedInput&)> script;  // written before the intro loads
        bool skips;
    };
    const Case cases[] = {
        {"a key held from the menu",
         [](ScriptedInput& s) { s.KeyDown(KeyCode::Space).NextFrame(40).KeyUp(KeyCode::Space); },
         false},
        {"a touch held from the menu",
         [](ScriptedInput& s) {
             s.TouchDown(1, {400, 300}).NextFrame(40).TouchUp(1, {400, 300});
         },
         false},
        {"a key in the intro's first frame",
         [](ScriptedInput& s) { s.NextFrame(1).Tap(KeyCode::A); }, false},
        {"a key later", [](ScriptedInput& s) { s.NextFrame(20).Tap(KeyCode::A); }, true},
        {"a click later", [](ScriptedInput& s) { s.NextFrame(20).Tap(KeyCode::Mouse0); }, true},
        {"a tap later",
         [](ScriptedInput& s) {
             s.NextFrame(20).TouchDown(2, {10, 10}).NextFrame().TouchUp(2, {10, 10});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto& script = Input::System()->AddSource<ScriptedInput>();
        c.script(script);
        Frames(1);  // the press (or the first frame of one) lands before the intro
        engine_->SetBuildList({
            {0, "intro",
             [](Scene&) {
                 GameObject* skip = GameObject::Create("Skip");
                 skip->AddComponent<IntroSkip>();
                 GameObject::Create("Camera")->AddComponent<move_cam>();
             }},
            {scenes_list::kGameplayIndex, std::string(scenes_list::kGameplayName),
             [](Scene&) { GameObject::Create("Gameplay"); }},
        });
        engine_->LoadScene(0);
        Frames(45);
        EXPECT_EQ(Running(), c.skips ? scenes_list::kGameplayName : "intro");
    }
}

}  // namespace
}  // namespace bv::test
