/*
 * Flies whole aircraft through the physics simulation and checks the outcome against broad limits:
 * take-off, landing, altitude, the AI pilot and the handling of player input. Control runs from
 * the input axes through PilotInput, or from AiPilot or a direct Move() call, into the
 * FlightController, which acts on the rigid body. The fixture lays a flat field and builds
 * aircraft with a given position and velocity; RunUntil steps frames until a condition holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/aircraft/ai_pilot.h"
#include "platform/aircraft/aircraft_builder.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/aircraft/pilot_input.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"
#include "platform/ui/scrollbar.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

// Flies like a player holding the stick: full throttle, the nose raised gently once the
// wings can carry the aircraft, held at a steady climb.
class TakeOffScript : public Behaviour {
public:
    float climbDegrees = 12.0f;
    void Update() override {
        auto* fc = GetGameObject()->GetComponent<FlightController>();
        // The height of the unit forward vector is the sine of the nose's angle: 0.208 gives about
        // 12 degrees.
        float climb = std::asin(GetTransform().Forward().y) * kRad2Deg;
        bool flying = fc->ForwardSpeed() > 0.9f * fc->tuning.liftSpeed;
        // A simple on-off control: the stick is pulled by 0.4 while the nose is below the wanted
        // climb and centred otherwise. Below 0.9 of the lift speed it stays centred, so the nose
        // is not raised before the wings can carry the aircraft. PilotInput has to be on the same
        // aircraft to pass the axis on.
        Input::SetAxis(PilotInput::kPitchAxis, flying && climb < climbDegrees ? 0.4f : 0.0f);
    }
};

class FlightControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A flat field 10 km across with its surface at y = 0.
        GameObject* ground = GameObject::Create("Ground");
        // Centre at -5 plus half the height of 10 puts the top at 0. The field reaches 5000 m from
        // the origin along x and z, which the altitude test relies on.
        ground->GetTransform().SetPosition({0.0f, -5.0f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({10000.0f, 10.0f, 10000.0f});
    }

    // The aircraft stays in the scene after a case; loops that reuse the same spot must destroy it
    // themselves.
    FlightController* Aircraft(Vector3 at, Vector3 velocity = {}) {
        AircraftDef def;
        def.position = at;
        FlightController* fc = BuildAircraft(def);
        fc->GetGameObject()->GetComponent<Rigidbody>()->SetVelocity(velocity);
        return fc;
    }
    // Degrees of roll, positive with the right wing down: a right vector with y = -0.5 and an up
    // vector with y = 0.866 give 30. Using atan2 keeps the angle correct up to 180 degrees, when
    // the aircraft is inverted.
    static float Bank(const Transform& t) { return std::atan2(-t.Right().y, t.Up().y) * kRad2Deg; }

    // Runs until `done` or `seconds` pass; returns whether `done` came true.
    template <class F>
    bool RunUntil(double seconds, F done) {
        // The limit is in game time, so time must be running or the loop may not end. `done` is
        // called once after each frame, and callers use it to record positions along the way.
        double end = Time::GameTime() + seconds;
        while (Time::GameTime() < end) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(FlightControllerTest, ScriptedTakeOffLeavesTheRunwayAndClimbsTo100) {
    struct Case {
        float power;
        float maxRunway;
    };
    // 11 is the gentlest engine the game tunes through the start hook; 45 its usual one.
    for (Case c : {Case{11.0f, 450.0f}, Case{45.0f, 250.0f}}) {
        SCOPED_TRACE(c.power);
        FlightController* fc = Aircraft({0.0f, 1.5f, 0.0f});
        int hookRuns = 0;
        // Set before the first frame, because the hook runs when the controller starts. It refers
        // to locals of this iteration, and the aircraft is destroyed before they go.
        fc->onBeforeStart = [&](FlightController& self) {
            ++hookRuns;
            self.SetMaxEnginePower(c.power);
        };
        auto* pilot = fc->GetGameObject()->AddComponent<PilotInput>();
        pilot->SetThrottleInput(1.0f);
        fc->GetGameObject()->AddComponent<TakeOffScript>();

        Frames(60);
        EXPECT_TRUE(fc->Grounded());
        EXPECT_GT(fc->Throttle(), 0.4f);  // the engine setting follows the input over time
        float leftGroundAt = 0.0f;
        ASSERT_TRUE(RunUntil(30.0, [&] {
            // Overwritten on each grounded frame, so it ends up as the place of the last contact
            // with the runway, even if the wheels bounce.
            if (fc->Grounded()) leftGroundAt = fc->GetTransform().Position().z;
            return fc->Altitude() >= 100.0f;
        }));
        EXPECT_EQ(hookRuns, 1);
        EXPECT_EQ(fc->MaxEnginePower(), c.power);
        EXPECT_GT(leftGroundAt, 30.0f);
        EXPECT_LT(leftGroundAt, c.maxRunway);
        EXPECT_GT(fc->ForwardSpeed(), 40.0f);
        EXPECT_LT(fc->ForwardSpeed(), 200.0f);
        EXPECT_LT(std::fabs(Bank(fc->GetTransform())), 2.0f);
        EXPECT_NEAR(fc->GetTransform().Position().x, 0.0f, 1.0f);
        // The next case starts from the same spot, so this aircraft has to go, and the axes are
        // zeroed so that the script's last pull does not carry over. The frame lets the removal
        // take effect.
        GameObject::Destroy(fc->GetGameObject());
        Input::ResetInputAxes();
        Frames(1);
    }
}

// The first level's trainer, tuned by the start hook as the level table does it: its own
// gentle engine flies it, and the throttle alone takes it off the runway and up.
TEST_F(FlightControllerTest, ATrainerFliesTheEngineItsStartHookSetsAndClimbsOnTheThrottle) {
    FlightController* fc = Aircraft({0.0f, 1.5f, 0.0f});
    fc->onBeforeStart = [](FlightController& self) {
        self.SetMaxEnginePower(11.0f);
        self.SetThrottleChangeSpeed(1.5f);
        self.SetTrainer(true);
    };
    fc->GetGameObject()->AddComponent<PilotInput>()->SetThrottleInput(1.0f);
    RunSeconds(5.0);
    // Power 11 pushes 4.4 m/s^2 at full throttle: about 20 m/s after five seconds.
    EXPECT_TRUE(fc->Grounded());
    // A constant 4.4 m/s^2 would give 22 m/s after five seconds; the limits leave room for the
    // throttle building up and for resistance.
    EXPECT_GT(fc->ForwardSpeed(), 15.0f);
    EXPECT_LT(fc->ForwardSpeed(), 25.0f);
    float leftGroundAt = 0.0f;
    ASSERT_TRUE(RunUntil(40.0, [&] {
        if (fc->Grounded()) leftGroundAt = fc->GetTransform().Position().z;
        return fc->Altitude() >= 100.0f;
    }));
    EXPECT_GT(leftGroundAt, 120.0f);
    EXPECT_LT(leftGroundAt, 450.0f);
    // Exactly zero: no stick was used, so the climb came from the throttle alone.
    EXPECT_EQ(fc->Inputs().pitch, 0.0f);
    EXPECT_LT(std::fabs(Bank(fc->GetTransform())), 1.0f);
    EXPECT_NEAR(fc->GetTransform().Position().x, 0.0f, 1.0f);
}

TEST_F(FlightControllerTest, AltitudeIsTheHeightAboveWhateverLiesBelow) {
    GameObject* roof = GameObject::Create("Roof");
    // Centre at 30 and height 60 put the roof at 60 m, so an aircraft at 120 m reads 60.
    roof->GetTransform().SetPosition({500.0f, 30.0f, 0.0f});
    roof->AddComponent<BoxCollider>()->SetSize({40.0f, 60.0f, 40.0f});
    struct Case {
        Vector3 at;
        float altitude;
    };
    const Case cases[] = {
        {{0.0f, 120.0f, 0.0f}, 120.0f},     // over the field
        {{500.0f, 120.0f, 0.0f}, 60.0f},    // over a 60 m building
        {{0.0f, 120.0f, 6000.0f}, 120.0f},  // past the edge of the field: height over sea level
    };
    for (const Case& c : cases) {
        FlightController* fc = Aircraft(c.at);
        // Kinematic, so that gravity does not move the aircraft during the frame that measures its
        // height.
        fc->GetGameObject()->GetComponent<Rigidbody>()->SetIsKinematic(true);
        Frames(1);
        EXPECT_NEAR(fc->Altitude(), c.altitude, 0.05f) << c.at.x << "," << c.at.z;
    }
}

TEST_F(FlightControllerTest, ImmobilisedAircraftIgnoresTheStickButKeepsFlyingAndFalls) {
    // Two equal aircraft, 400 m apart so that they do not meet, get the same commands. The free
    // one proves that the stick would have rolled the other.
    FlightController* free = Aircraft({-200.0f, 300.0f, 0.0f}, {0.0f, 0.0f, 80.0f});
    FlightController* held = Aircraft({200.0f, 300.0f, 0.0f}, {0.0f, 0.0f, 80.0f});
    for (FlightController* fc : {free, held}) fc->Move(0.0f, 0.0f, 0.0f, 1.0f, false);
    Frames(30);
    held->Immobilize();
    float speedBefore = held->ForwardSpeed();
    float zBefore = held->GetTransform().Position().z;
    for (int i = 0; i < 60; ++i) {
        // Full roll and air brakes on each frame; the immobilised aircraft must report neither.
        for (FlightController* fc : {free, held}) fc->Move(1.0f, 0.0f, 0.0f, 1.0f, true);
        Frames(1);
    }
    EXPECT_GT(std::fabs(Bank(free->GetTransform())), 45.0f);
    EXPECT_LT(std::fabs(Bank(held->GetTransform())), 1.0f);
    EXPECT_TRUE(held->Immobilized());
    EXPECT_EQ(held->Inputs().roll, 0.0f);
    EXPECT_FALSE(held->Inputs().airBrakes);
    // Momentum stays: a second later it is still moving on at about the same speed...
    Vector3 v = held->Body()->Velocity();
    EXPECT_GT(held->GetTransform().Position().z - zBefore, 0.9f * speedBefore);
    EXPECT_GT(v.z, 0.9f * speedBefore);
    // ...but the wings no longer carry it.
    EXPECT_LT(v.y, -8.0f);
    // One second of free fall from rest drops about 4.9 m and reaches about 9.8 m/s, so a start at
    // 300 m ends near 295. The limits of 296 m and 8 m/s leave a little slack.
    EXPECT_LT(held->GetTransform().Position().y, 296.0f);
}

TEST_F(FlightControllerTest, LandingOnTheRunwayWithBrakesRollsToAStop) {
    struct Case {
        bool brakes;
        float maxRollOut;
    };
    // Indexed by the `brakes` flag: 0 without brakes, 1 with them.
    float rollOut[2] = {};
    for (Case c : {Case{true, 250.0f}, Case{false, 3000.0f}}) {
        SCOPED_TRACE(c.brakes);
        // Gliding in on idle, 6 m up at 40 m/s, sinking gently.
        FlightController* fc = Aircraft({0.0f, 6.0f, 0.0f}, {0.0f, -2.0f, 40.0f});
        float touchdownZ = 0.0f;
        ASSERT_TRUE(RunUntil(30.0, [&] {
            fc->Move(0.0f, 0.0f, 0.0f, 0.0f, false);
            // The run ends on the first grounded frame, so this is the point of touchdown.
            if (fc->Grounded()) touchdownZ = fc->GetTransform().Position().z;
            return fc->Grounded();
        }));
        bool stopped = RunUntil(120.0, [&] {
            fc->Move(0.0f, 0.0f, 0.0f, 0.0f, c.brakes);
            // Both roll-outs are measured down to 10 m/s so that they can be compared; the braked
            // aircraft is then run on until it practically stands.
            return fc->Body()->Velocity().Magnitude() < 10.0f;
        });
        EXPECT_TRUE(stopped);
        rollOut[c.brakes] = fc->GetTransform().Position().z - touchdownZ;
        EXPECT_LT(rollOut[c.brakes], c.maxRollOut);
        // Upright on its wheels, on a 30 m wide runway.
        EXPECT_TRUE(fc->Grounded());
        EXPECT_GT(fc->GetTransform().Up().y, 0.98f);
        EXPECT_NEAR(fc->GetTransform().Position().x, 0.0f, 15.0f);
        if (c.brakes) {
            RunSeconds(5.0);
            EXPECT_LT(fc->Body()->Velocity().Magnitude(), 0.5f);
        }
        GameObject::Destroy(fc->GetGameObject());
        Frames(1);
    }
    // Guards the effect of the brakes themselves, which the two separate distance limits would not
    // prove.
    EXPECT_LT(rollOut[true], 0.5f * rollOut[false]);
}

TEST_F(FlightControllerTest, AiPilotFliesThreeTargetsAKilometreApartThenGlidesWithoutOne) {
    FlightController* fc = Aircraft({0.0f, 1.5f, 0.0f});
    // The pilot starts from the runway, so reaching the first target at 150 m includes taking off
    // by itself.
    auto* ai = fc->GetGameObject()->AddComponent<AiPilot>();
    GameObject* targets[3];
    const Vector3 where[3] = {
        {0.0f, 150.0f, 1000.0f}, {1000.0f, 200.0f, 1000.0f}, {1000.0f, 150.0f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
        targets[i] = GameObject::Create("Target");
        targets[i]->GetTransform().SetPosition(where[i]);
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The target is switched in flight with no reset between, so the aircraft enters the next
        // leg with the attitude and speed of the last.
        ai->SetTarget(&targets[i]->GetTransform());
        EXPECT_TRUE(RunUntil(60.0, [&] {
            return Vector3::Distance(fc->GetTransform().Position(), where[i]) < 60.0f;
        }));
        EXPECT_FALSE(fc->Inputs().airBrakes);
        EXPECT_EQ(fc->Inputs().throttle, 0.5f);
    }

    ai->SetTarget(nullptr);
    // Positive means sinking. If the aircraft is still climbing here the value is negative, and
    // the limit of 5 m/s in the last check takes over; five seconds of free fall would reach about
    // 49 m/s.
    float sinkBefore = -fc->Body()->Velocity().y;
    RunSeconds(5.0);
    const FlightInputs& in = fc->Inputs();
    EXPECT_EQ(in.roll, 0.0f);
    EXPECT_EQ(in.pitch, 0.0f);
    EXPECT_EQ(in.yaw, 0.0f);
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_LT(fc->Throttle(), 0.01f);
    // Gliding, not dropping: still fast and airborne, the nose easing back toward level so
    // the sink rate falls instead of growing as in a fall.
    EXPECT_GT(fc->ForwardSpeed(), 30.0f);
    EXPECT_FALSE(fc->Grounded());
    EXPECT_LT(-fc->Body()->Velocity().y, std::max(sinkBefore, 5.0f));
}

TEST_F(FlightControllerTest, PilotInputFeedsTheAxesUntilDisabledAndResetsAllFive) {
    FlightController* fc = Aircraft({0.0f, 300.0f, 0.0f}, {0.0f, 0.0f, 80.0f});
    auto* pilot = fc->GetGameObject()->AddComponent<PilotInput>();
    pilot->SetThrottleInput(0.7f);
    Input::SetAxis("Horizontal", 0.5f);
    Input::SetAxis("Vertical", -0.25f);
    Input::SetAxis("Mouse X", 0.75f);
    Input::SetAxis("Mouse Y", 0.3f);
    Input::SetAxis("Fire1", 1.0f);
    Frames(1);
    FlightInputs in = fc->Inputs();
    // Exact comparison: the axis values reach the controller without smoothing or scaling.
    EXPECT_EQ(in.roll, 0.5f);
    EXPECT_EQ(in.pitch, -0.25f);
    EXPECT_EQ(in.yaw, 0.75f);
    EXPECT_EQ(in.throttle, 0.7f);
    EXPECT_TRUE(in.airBrakes);

    pilot->SetEnabled(false);
    Input::SetAxis("Horizontal", -1.0f);
    pilot->SetThrottleInput(0.1f);
    Frames(1);
    // Disabling the component stops the feed but does not centre anything; the controller holds
    // the last inputs it was given.
    EXPECT_EQ(fc->Inputs().roll, 0.5f);
    EXPECT_EQ(fc->Inputs().throttle, 0.7f);

    // Works while the component is disabled. It zeroes the axes but leaves the throttle lever
    // alone, so the 0.1 set above arrives once the pilot is enabled again.
    pilot->ResetInput();
    for (const char* axis : {"Mouse X", "Mouse Y", "Fire1", "Horizontal", "Vertical"}) {
        EXPECT_EQ(Input::GetAxis(axis), 0.0f) << axis;
    }
    pilot->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(fc->Inputs().roll, 0.0f);
    EXPECT_FALSE(fc->Inputs().airBrakes);
    EXPECT_EQ(fc->Inputs().throttle, 0.1f);
}

TEST_F(FlightControllerTest, ThrottlePushMovesTheSliderOrTheLeverAtItsRate) {
    FlightController* fc = Aircraft({0.0f, 300.0f, 0.0f}, {0.0f, 0.0f, 80.0f});
    auto* pilot = fc->GetGameObject()->AddComponent<PilotInput>();
    auto* slider = GameObject::Create("Throttle Slider")->AddComponent<Scrollbar>();
    slider->SetValue(0.5f);
    pilot->SetThrottleSlider(slider);

    Input::SetAxis(PilotInput::kThrottlePushAxis, 1.0f);
    RunSeconds(0.5);
    // The lever moves by rate times time: half a second of full push adds half of
    // kThrottlePushRate to the starting 0.5.
    EXPECT_NEAR(slider->Value(), 0.5f + 0.5f * PilotInput::kThrottlePushRate, 0.02f);
    RunSeconds(2.0);
    // Pushing on past the end stops at exactly 1.
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(fc->Inputs().throttle, 1.0f);

    // Released, the lever stays where it was pushed to; without a slider the pilot's own
    // lever moves.
    Input::SetAxis(PilotInput::kThrottlePushAxis, 0.0f);
    RunSeconds(0.5);
    EXPECT_EQ(slider->Value(), 1.0f);
    // Null detaches the slider, and the lever set by SetThrottleInput counts again.
    pilot->SetThrottleSlider(nullptr);
    pilot->SetThrottleInput(0.2f);
    Input::SetAxis(PilotInput::kThrottlePushAxis, -1.0f);
    RunSeconds(1.0);
    // Pushed down from 0.2, the lever stops at exactly 0 and does not go negative.
    EXPECT_EQ(pilot->ThrottleInput(), 0.0f);
}

TEST_F(FlightControllerTest, InputsThatAreNotFiniteReadAsACentredStick) {
    FlightController* fc = Aircraft({0.0f, 300.0f, 0.0f}, {0.0f, 0.0f, 80.0f});
    auto* pilot = fc->GetGameObject()->AddComponent<PilotInput>();
    pilot->SetThrottleInput(0.8f);
    Frames(1);
    // Bad values are replaced axis by axis: roll and yaw read zero while the valid pitch of 0.3
    // gets through.
    Input::SetAxis(PilotInput::kRollAxis, std::numeric_limits<float>::quiet_NaN());
    Input::SetAxis(PilotInput::kYawAxis, std::numeric_limits<float>::infinity());
    Input::SetAxis(PilotInput::kPitchAxis, 0.3f);
    RunSeconds(2.0);
    EXPECT_EQ(fc->Inputs().roll, 0.0f);
    EXPECT_EQ(fc->Inputs().yaw, 0.0f);
    EXPECT_EQ(fc->Inputs().pitch, 0.3f);
    // A throttle that is not a number keeps the last good setting, 0.8, because reading it as zero
    // would cut the engine.
    fc->Move(0.0f, 0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_EQ(fc->Inputs().throttle, 0.8f);
    // Two seconds of bad frames and the extra Move() leave one message, so the warning does not
    // flood the log.
    EXPECT_EQ(
        log_->CountContaining("FlightController on \"Aircraft\": an input is not a finite number"),
        1);
    // Still flying: a sound pose, and the good axis still pulls the nose up.
    const Transform& t = fc->GetTransform();
    // One NaN in a force would spread into position and rotation and stay there, so finite values
    // here show that none got through.
    EXPECT_TRUE(std::isfinite(t.Position().y) && std::isfinite(t.Rotation().w));
    EXPECT_GT(t.Forward().y, 0.1f);
    EXPECT_GT(fc->ForwardSpeed(), 40.0f);
}

}  // namespace
}  // namespace bv::test
