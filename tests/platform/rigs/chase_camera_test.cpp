/*
 * Checks how a chase camera follows a moving aircraft: without lag in straight flight, with a
 * swing after a turn, and not at all when it is frozen or has lost its target. The aircraft moves
 * itself in Update, the anchor rides along as its child, and the rig follows the anchor. The
 * camera must be placed after that move in each frame, or it would trail by one frame's flight.
 */
#include <gtest/gtest.h>

#include "platform/rigs/chase_camera.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

// Flies its object straight ahead at a steady speed.
class Cruise : public Behaviour {
public:
    float speed = 200.0f;
    void Update() override {
        // The move is along the object's own axes, so after a turn it flies the new way.
        GetTransform().Translate(Vector3::Forward() * (speed * Time::DeltaTime()));
    }
};

class ChaseCameraTest : public EngineTest {
protected:
    // The base class goes first, as it sets up the engine these objects live in.
    void SetUp() override {
        EngineTest::SetUp();
        aircraft_ = GameObject::Create("aircraft");
        aircraft_->AddComponent<Cruise>();
        anchor_ = GameObject::Create("anchor", aircraft_);
        // 3 up and 12 behind, in the aircraft's own space, so a turn swings the anchor around it.
        anchor_->GetTransform().SetLocalPosition({0.0f, 3.0f, -12.0f});
        rig_ = GameObject::Create("camera")->AddComponent<ChaseCamera>();
        rig_->SetTarget(&anchor_->GetTransform());
    }
    Vector3 CameraPosition() const { return rig_->GetTransform().Position(); }

    GameObject* aircraft_ = nullptr;
    GameObject* anchor_ = nullptr;
    ChaseCamera* rig_ = nullptr;
};

TEST_F(ChaseCameraTest, SitsOnTheAnchorAtAnySpeedAndSwingsAfterTurns) {
    Frames(60);
    // Straight flight at 200 m/s: no lag behind the anchor.
    EXPECT_LT(Vector3::Distance(CameraPosition(), anchor_->GetTransform().Position()), 1e-3f);

    aircraft_->GetTransform().Rotate(Vector3::Up(), 90.0f);
    Frames(1);
    float lag =
        Quaternion::Angle(rig_->GetTransform().Rotation(), anchor_->GetTransform().Rotation());
    // One frame after a 90 degree turn the camera has started to swing but has neither snapped
    // round nor stood still.
    EXPECT_GT(lag, 60.0f);
    EXPECT_LT(lag, 90.0f);
    // While it lags, the camera still keeps the anchor's distance from the aircraft.
    float reach = Vector3::Distance(CameraPosition(), aircraft_->GetTransform().Position());
    // The reach is sqrt(9 + 144), about 12.37: the camera moves on an arc and does not cut the
    // corner.
    EXPECT_NEAR(reach, Vector3(0.0f, 3.0f, -12.0f).Magnitude(), 1e-3f);

    RunSeconds(2.0);
    EXPECT_LT(
        Quaternion::Angle(rig_->GetTransform().Rotation(), anchor_->GetTransform().Rotation()),
        0.5f);
    // Half a degree at a reach of 12.37 is about 0.11, so this bound fits the angle allowed above.
    EXPECT_LT(Vector3::Distance(CameraPosition(), anchor_->GetTransform().Position()), 0.2f);
}

TEST_F(ChaseCameraTest, StaysPutWhileDisabledPausedOrWithoutTarget) {
    Frames(10);
    struct Case {
        const char* what;
        // Plain function pointers take only lambdas without captures, which is why the rig and
        // anchor are passed in.
        void (*freeze)(ChaseCamera&);
        void (*thaw)(ChaseCamera&, Transform&);
    };
    const Case cases[] = {
        {"disabled", [](ChaseCamera& r) { r.SetEnabled(false); },
         [](ChaseCamera& r, Transform&) { r.SetEnabled(true); }},
        {"paused", [](ChaseCamera&) { Time::SetTimeScale(0.0f); },
         [](ChaseCamera&, Transform&) { Time::SetTimeScale(1.0f); }},
        {"no target", [](ChaseCamera& r) { r.SetTarget(nullptr); },
         [](ChaseCamera& r, Transform& anchor) { r.SetTarget(&anchor); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.freeze(*rig_);
        Vector3 frozenAt = CameraPosition();
        Quaternion frozenView = rig_->GetTransform().Rotation();
        // Moving the aircraft by hand gives the camera something to follow even while time stands
        // still.
        aircraft_->GetTransform().Rotate(Vector3::Up(), 45.0f);
        aircraft_->GetTransform().Translate({0.0f, 0.0f, 50.0f});
        Frames(30);
        // The comparison is exact, so even a slight drift fails.
        EXPECT_EQ(CameraPosition(), frozenAt);
        EXPECT_EQ(rig_->GetTransform().Rotation(), frozenView);

        c.thaw(*rig_, anchor_->GetTransform());
        // Catching up also gives the next case a camera that is following again.
        RunSeconds(2.0);
        EXPECT_LT(Vector3::Distance(CameraPosition(), anchor_->GetTransform().Position()), 0.2f);
    }
}

TEST_F(ChaseCameraTest, DestroyedTargetLeavesTheCameraWhereItWas) {
    GameObject::Destroy(aircraft_);
    Frames(1);  // the aircraft goes at the end of this frame
    Vector3 at = CameraPosition();
    Frames(5);
    // The anchor is destroyed with its parent, and the rig then reports no target.
    EXPECT_EQ(rig_->Target(), nullptr);
    EXPECT_EQ(CameraPosition(), at);
}

}  // namespace
}  // namespace bv::test
