/*
 * Flies the flight model through whole flights and checks the results against ranges, not exact
 * values. A small harness feeds the model the body state and three wheel contacts, takes back
 * velocity and spin, then adds gravity and moves the body itself. Helpers build the pilot's inputs
 * and read bank, heading and nose angle from the body's rotation. The tests share no state, as
 * each builds its own harness, but within a test every phase starts from where the last one left
 * the aircraft.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/aircraft/ai_steering.h"
#include "platform/aircraft/flight_model.h"

namespace bv::test {
namespace {

// Fifty steps to a second, so a flight of 40 seconds is 2000 calls to Step.
constexpr float kDt = 0.02f;
constexpr float kGravity = 9.81f;

// The model over an endless flat field at y = 0, with the world's part (gravity and the
// integration of motion) done the simple way a physics step does it.
struct FieldFlight {
    FlightModel model;
    // The body starts 0.6 above the field and the mounts sit 0.5 below its centre, so the wheels
    // begin 0.1 off the ground.
    FlightBody body{{0.0f, 0.6f, 0.0f}, Quaternion::Identity(), {}, {}};
    std::array<Vector3, 3> mounts{
        {{0.0f, -0.5f, 2.0f}, {-1.5f, -0.5f, -0.5f}, {1.5f, -0.5f, -0.5f}}};
    bool grounded = false;
    // Holds the z of the last grounded step. A run starts at z = 0, so once the aircraft is up
    // this is the length of runway it used.
    float distanceOnGround = 0.0f;

    // One tick in a fixed order: contacts from the current pose, then the model, then gravity,
    // position and rotation. The model sees the pose before it moves, so grounded describes the
    // start of the tick.
    void Step(const FlightInputs& in) {
        std::array<WheelContact, 3> wheels;
        const Vector3 down = body.rotation * Vector3::Down();
        for (size_t i = 0; i < mounts.size(); ++i) {
            WheelContact& w = wheels[i];
            w.mount = body.position + body.rotation * mounts[i];
            // The ray runs along the body's own down axis. It can meet the field just when that
            // axis points downwards and the mount is not below the field; the small margin also
            // keeps the division on the next line away from zero.
            w.hit = down.y < -1e-3f && w.mount.y >= 0.0f;
            // Distance is measured along the tilted ray, not straight down. With a mount 1 m up
            // and the body tilted 60 degrees, down.y is -0.5 and the distance is 2 m. No upper
            // limit is set here, so a hit is reported from high up as well.
            w.distance = w.hit ? w.mount.y / -down.y : 0.0f;
        }
        FlightStepResult r = model.Step(body, in, wheels, kGravity, kDt);
        grounded = r.grounded;
        // Gravity is added here, about 0.196 m/s a tick, on top of the velocity the model returns.
        // The position below then uses this new velocity, not the old one.
        body.velocity = r.velocity + Vector3::Down() * (kGravity * kDt);
        body.angularVelocity = r.angularVelocity;
        body.position += body.velocity * kDt;
        float w = body.angularVelocity.Magnitude();
        // The axis is the angular velocity divided by its length, so a body that hardly spins must
        // skip this.
        if (w > 1e-6f) {
            // Angular velocity is in world space, so the turn is multiplied on the left. At 1
            // rad/s a tick turns the body by about 1.15 degrees. Normalizing stops rounding errors
            // from building up over thousands of ticks.
            body.rotation = (Quaternion::AngleAxis(w * kDt * kRad2Deg, body.angularVelocity / w) *
                             body.rotation)
                                .Normalized();
        }
        if (grounded) distanceOnGround = body.position.z;
    }
    // Speed along the nose, not the length of the velocity: sideslip and sink do not count, and
    // moving backwards gives a negative value.
    float ForwardSpeed() const {
        return Vector3::Dot(body.velocity, body.rotation * Vector3::Forward());
    }
    // The angle of the nose above the horizon in degrees. It says where the aircraft points, not
    // whether it is gaining height.
    float Climb() const { return std::asin((body.rotation * Vector3::Forward()).y) * kRad2Deg; }
};

// Full throttle down the field, the nose raised gently once the wings can carry the weight.
void TakeOff(FieldFlight& f, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        FlightInputs in;
        in.throttle = 1.0f;
        // The stick stays centred until the wings carry over 0.8 of the share the model reports.
        // After that it is pulled on each tick that finds the nose under 15 degrees, which holds
        // the climb near that angle.
        bool flying = f.model.LiftShare(f.ForwardSpeed()) > 0.8f;
        if (flying && f.Climb() < 15.0f) in.pitch = 0.4f;
        f.Step(in);
    }
}

TEST(FlightModelTest, EachEnginePowerLeavesTheRunwayWithinAFewHundredMetresAndClimbs) {
    struct Case {
        float power;
        float maxRunway;
        float minTopSpeed;
        float maxTopSpeed;
    };
    // The speed ranges of the two stronger engines overlap, but each case has its own runway
    // limit, which shrinks as the power grows.
    const Case cases[] = {{11.0f, 450.0f, 60.0f, 110.0f},
                          {35.0f, 250.0f, 140.0f, 190.0f},
                          {45.0f, 200.0f, 160.0f, 210.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        FieldFlight f;
        f.model.tuning.maxEnginePower = c.power;
        TakeOff(f, 40.0f);
        EXPECT_FALSE(f.grounded);
        EXPECT_LT(f.distanceOnGround, c.maxRunway);
        EXPECT_GT(f.body.position.y, 100.0f);
        // Level off and let the speed settle at full throttle.
        for (int i = 0; i < 120 / kDt; ++i) {
            FlightInputs in;
            in.throttle = 1.0f;
            f.Step(in);
        }
        EXPECT_GT(f.ForwardSpeed(), c.minTopSpeed);
        EXPECT_LT(f.ForwardSpeed(), c.maxTopSpeed);
        EXPECT_GT(f.body.position.y, 50.0f);
    }
}

// The first level's trainer: engine 11, and the stick is never touched.
FieldFlight Trainer(bool on) {
    // The harness is returned by value, so each call gives a separate aircraft at the start of the
    // runway. Both settings of the flag share the other tuning, so a difference between two
    // flights comes from the trainer mode.
    FieldFlight f;
    f.model.tuning.maxEnginePower = 11.0f;
    f.model.tuning.airBrakesEffect = 10.0f;
    f.model.tuning.throttleChangeSpeed = 1.5f;
    f.model.tuning.trainer.enabled = on;
    return f;
}

// Sets throttle, yaw and brakes and leaves the other inputs at their defaults, so these flights
// include no pull on the stick.
FlightInputs Hands(float throttle, float yaw = 0.0f, bool brakes = false) {
    FlightInputs in;
    in.throttle = throttle;
    in.yaw = yaw;
    in.airBrakes = brakes;
    return in;
}

float Bank(const FieldFlight& f) {
    const Vector3 right = f.body.rotation * Vector3::Right();
    const Vector3 up = f.body.rotation * Vector3::Up();
    return std::atan2(-right.y, up.y) * kRad2Deg;
}

// Zero along +z and 90 along +x. The result jumps from 180 to -180, so the difference of two
// headings needs unwrapping.
float Heading(const FieldFlight& f) {
    const Vector3 nose = f.body.rotation * Vector3::Forward();
    return std::atan2(nose.x, nose.z) * kRad2Deg;
}

TEST(FlightModelTest, OnlyATrainerRisesOffTheRunwayOnTheThrottleAlone) {
    for (bool trainer : {false, true}) {
        SCOPED_TRACE(trainer);
        FieldFlight f = Trainer(trainer);
        float leftGroundAt = 0.0f;
        float topBank = 0.0f;
        for (int i = 0; i < static_cast<int>(40.0f / kDt); ++i) {
            f.Step(Hands(1.0f));
            // Overwritten on each grounded tick, so a bounce after the first hop moves the
            // take-off point further on.
            if (f.grounded) leftGroundAt = f.body.position.z;
            topBank = std::max(topBank, std::fabs(Bank(f)));
        }
        if (!trainer) {
            // Any other aircraft needs the stick: its wings carry it, its nose stays level.
            EXPECT_LT(f.body.position.y, 5.0f);
            continue;
        }
        EXPECT_FALSE(f.grounded);
        EXPECT_GT(leftGroundAt, 120.0f);
        EXPECT_LT(leftGroundAt, 450.0f);
        EXPECT_GT(f.body.position.y, 150.0f);
        // A gentle climb, wings level all the way.
        EXPECT_GT(f.Climb(), 5.0f);
        EXPECT_LT(f.Climb(), 15.0f);
        EXPECT_LT(topBank, 1.0f);
    }
}

TEST(FlightModelTest, ATrainersThrottleDecidesClimbAndDescentAndItSettlesOnTheField) {
    FieldFlight f = Trainer(true);
    // Captures the aircraft by reference, so each call carries on from the last one: climb, hold,
    // glide, then stop on the field.
    auto fly = [&](float seconds, const FlightInputs& in) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) f.Step(in);
    };
    fly(25.0f, Hands(1.0f));
    ASSERT_GT(f.body.position.y, 60.0f);
    EXPECT_GT(f.body.velocity.y, 5.0f);
    // Somewhere in the middle of the slider it holds its height near the take-off speed.
    fly(30.0f, Hands(0.15f));
    EXPECT_LT(std::fabs(f.body.velocity.y), 1.0f);
    EXPECT_NEAR(f.ForwardSpeed(), f.model.tuning.liftSpeed, 4.0f);
    // Throttle off: below the take-off speed the nose sinks and it glides down onto the
    // field, gently enough for its wheels, and stays there.
    float sinkAtTouchdown = -1.0f;
    float topSink = 0.0f;
    for (int i = 0; i < static_cast<int>(200.0f / kDt) && sinkAtTouchdown < 0.0f; ++i) {
        // Read before the step, because the step that reports the wheels on the ground may already
        // have slowed the fall.
        const float sink = -f.body.velocity.y;
        f.Step(Hands(0.0f));
        topSink = std::max(topSink, sink);
        if (f.grounded) sinkAtTouchdown = sink;
    }
    ASSERT_GE(sinkAtTouchdown, 0.0f) << "never came down";
    EXPECT_GT(topSink, 1.5f);
    EXPECT_LT(topSink, 4.0f);
    EXPECT_LT(std::fabs(Bank(f)), 1.0f);
    fly(20.0f, Hands(0.0f, 0.0f, true));
    EXPECT_TRUE(f.grounded);
    EXPECT_LT(f.body.velocity.Magnitude(), 0.5f);
}

TEST(FlightModelTest, ATrainerBrakedInTheAirSinksNoFasterThanItsWheelsTake) {
    for (bool trainer : {false, true}) {
        SCOPED_TRACE(trainer);
        FieldFlight f = Trainer(trainer);
        // Starting in the air at 60 m/s keeps the take-off out of this test. Both aircraft get the
        // same start and the same inputs.
        f.body.position = {0.0f, 300.0f, 0.0f};
        f.body.velocity = {0.0f, 0.0f, 60.0f};
        float topSink = 0.0f;
        for (int i = 0; i < static_cast<int>(40.0f / kDt) && !f.grounded; ++i) {
            f.Step(Hands(0.0f, 0.0f, true));
            topSink = std::max(topSink, -f.body.velocity.y);
        }
        // Read from the tuning, so the test follows a changed limit. The margins, 0.25 above it
        // for the trainer and 2 above it for the other, keep the two outcomes clearly apart.
        const float limit = f.model.tuning.trainer.maxSinkRate;
        if (trainer) {
            EXPECT_LT(topSink, limit + 0.25f);
        } else {
            EXPECT_GT(topSink, limit + 2.0f) << "only the trainer is cushioned";
        }
    }
}

TEST(FlightModelTest, ATrainerTurnsOnYawWithAGentleBankAndLevelsItsWingsAfter) {
    FieldFlight f = Trainer(true);
    f.body.position = {0.0f, 300.0f, 0.0f};
    f.body.velocity = {0.0f, 0.0f, 45.0f};
    // Five seconds without yaw let the aircraft settle, so the first turn is not measured from the
    // artificial start.
    for (int i = 0; i < static_cast<int>(5.0f / kDt); ++i) f.Step(Hands(0.3f));
    for (float yaw : {1.0f, -1.0f}) {
        SCOPED_TRACE(yaw);
        const float before = Heading(f);
        const float heightBefore = f.body.position.y;
        float topBank = 0.0f;
        for (int i = 0; i < static_cast<int>(3.0f / kDt); ++i) {
            f.Step(Hands(0.3f, yaw));
            // Multiplying by the yaw sign makes a bank into the turn positive both ways: -15
            // degrees on a left turn counts as 15.
            topBank = std::max(topBank, Bank(f) * yaw);
        }
        float turned = (Heading(f) - before) * yaw;
        // Unwraps a turn across the 180 degree line. From 170 to -130 the difference is -300,
        // which becomes 60. A turn of 20 degrees the wrong way becomes 340 and fails the upper
        // bound.
        if (turned < 0.0f) turned += 360.0f;
        EXPECT_GT(turned, 45.0f);
        EXPECT_LT(turned, 150.0f);
        EXPECT_GT(topBank, 10.0f);
        EXPECT_LT(topBank, 25.0f);
        EXPECT_GT(f.body.position.y, heightBefore - 10.0f) << "a turn on yaw keeps its height";
        for (int i = 0; i < static_cast<int>(4.0f / kDt); ++i) f.Step(Hands(0.3f));
        EXPECT_LT(std::fabs(Bank(f)), 1.0f);
    }
}

TEST(FlightModelTest, AiSteeringTakesOffAndFliesThroughThreeTargetsAKilometreApart) {
    FieldFlight f;
    f.model.tuning.maxEnginePower = 45.0f;
    AiSteering pilot;
    pilot.wanderSeed = 37.0f;
    // A climb straight ahead, then two right-angle turns.
    const Vector3 targets[] = {
        {0.0f, 150.0f, 1000.0f}, {1000.0f, 200.0f, 1000.0f}, {1000.0f, 100.0f, 0.0f}};
    const float startHeight = f.body.position.y;
    int reached = 0;
    // The test on reached also keeps targets[reached] inside the array, since the index moves on
    // as soon as a target is met.
    for (int i = 0; i < static_cast<int>(120.0f / kDt) && reached < 3; ++i) {
        FlightInputs in = pilot.Steer(f.body, targets[reached], i * kDt,
                                      f.body.position.y - startHeight, f.model.tuning.liftSpeed);
        EXPECT_FALSE(in.airBrakes);
        EXPECT_EQ(in.throttle, 0.5f);
        f.Step(in);
        ASSERT_GT(f.body.position.y, 0.0f) << "flew into the ground at t=" << i * kDt;
        // Passing within 60 m counts as reached, and the next tick already steers for the
        // following target.
        if (Vector3::Distance(f.body.position, targets[reached]) < 60.0f) ++reached;
    }
    EXPECT_EQ(reached, 3);
}

}  // namespace
}  // namespace bv::test
