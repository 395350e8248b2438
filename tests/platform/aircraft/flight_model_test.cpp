#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/aircraft/ai_steering.h"
#include "platform/aircraft/flight_model.h"

namespace bv::test {
namespace {

constexpr float kDt = 0.02f;
constexpr float kGravity = 9.81f;

// The model over an endless flat field at y = 0, with the world's part (gravity and the
// integration of motion) done the simple way a physics step does it.
struct FieldFlight {
    FlightModel model;
    FlightBody body{{0.0f, 0.6f, 0.0f}, Quaternion::Identity(), {}, {}};
    std::array<Vector3, 3> mounts{
        {{0.0f, -0.5f, 2.0f}, {-1.5f, -0.5f, -0.5f}, {1.5f, -0.5f, -0.5f}}};
    bool grounded = false;
    float distanceOnGround = 0.0f;

    void Step(const FlightInputs& in) {
        std::array<WheelContact, 3> wheels;
        const Vector3 down = body.rotation * Vector3::Down();
        for (size_t i = 0; i < mounts.size(); ++i) {
            WheelContact& w = wheels[i];
            w.mount = body.position + body.rotation * mounts[i];
            w.hit = down.y < -1e-3f && w.mount.y >= 0.0f;
            w.distance = w.hit ? w.mount.y / -down.y : 0.0f;
        }
        FlightStepResult r = model.Step(body, in, wheels, kGravity, kDt);
        grounded = r.grounded;
        body.velocity = r.velocity + Vector3::Down() * (kGravity * kDt);
        body.angularVelocity = r.angularVelocity;
        body.position += body.velocity * kDt;
        float w = body.angularVelocity.Magnitude();
        if (w > 1e-6f) {
            body.rotation = (Quaternion::AngleAxis(w * kDt * kRad2Deg, body.angularVelocity / w) *
                             body.rotation)
                                .Normalized();
        }
        if (grounded) distanceOnGround = body.position.z;
    }
    float ForwardSpeed() const {
        return Vector3::Dot(body.velocity, body.rotation * Vector3::Forward());
    }
    float Climb() const { return std::asin((body.rotation * Vector3::Forward()).y) * kRad2Deg; }
};

// Full throttle down the field, the nose raised gently once the wings can carry the weight.
void TakeOff(FieldFlight& f, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        FlightInputs in;
        in.throttle = 1.0f;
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
    for (int i = 0; i < static_cast<int>(120.0f / kDt) && reached < 3; ++i) {
        FlightInputs in = pilot.Steer(f.body, targets[reached], i * kDt,
                                      f.body.position.y - startHeight, f.model.tuning.liftSpeed);
        EXPECT_FALSE(in.airBrakes);
        EXPECT_EQ(in.throttle, 0.5f);
        f.Step(in);
        ASSERT_GT(f.body.position.y, 0.0f) << "flew into the ground at t=" << i * kDt;
        if (Vector3::Distance(f.body.position, targets[reached]) < 60.0f) ++reached;
    }
    EXPECT_EQ(reached, 3);
}

}  // namespace
}  // namespace bv::test
